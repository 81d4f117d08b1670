Unit Expr;


Interface
uses TavoObjects;



TYPE

   aExpr= class ( aSubMaquina )

   public
      PROCEDURE CriarConfiguracaoInicial;
      override;
      PROCEDURE DefinirConfiguracaoInicial;
      override;
   end;


Implementation
uses TavoErros,Support,TavoSemantica,TavoCompilador,TavoAcaoAdaptativa,
TavoFuncao,SysUtils;



TYPE
   {Declaracao Do Estado e1}

   ae1= class ( aEstado )

   public
      PROCEDURE DefinirConfiguracaoInicial;
      override;
   end;

   {Declaracao Do Estado e2}

   ae2= class ( aEstado )

   public
      PROCEDURE DefinirConfiguracaoInicial;
      override;
   end;

   {Declaracao Do Estado e3}

   ae3= class ( aEstado )

   public
      PROCEDURE DefinirConfiguracaoInicial;
      override;
   end;

   {Implementacao Do Estado e1}
   PROCEDURE ae1.DefinirConfiguracaoInicial;
begin
   inherited DefinirConfiguracaoInicial;
   DefinirTransicao(ORD(digitoTK), (Self.Owner as aSubMaquina).ObterEstadoNome(
    'e2' ), ORD(emptyTK), nil, nil, nil, nil);
end;

{Implementacao Do Estado e2}
PROCEDURE ae2.DefinirConfiguracaoInicial;
begin
   inherited DefinirConfiguracaoInicial;
   DefinirTransicao(ORD(somaTK), (Self.Owner as aSubMaquina).ObterEstadoNome(
    'e1' ), ORD(somaTK), 
   ((Self.Owner as aSubMaquina).Compilador as aCompilador).ObterMaquinaNome(
    'Expr' ), nil, nil, nil);
end;

{Implementacao Do Estado e3}
PROCEDURE ae3.DefinirConfiguracaoInicial;
begin
   inherited DefinirConfiguracaoInicial;
   EstadoFinal := TRUE;
   AtomoFinal := eofTK;
   DefinirTransicao(70, nil, ORD(emptyTK), nil, nil, nil, nil);
end;

{Implementacao Da SubMaquina Expr}
PROCEDURE aExpr.CriarConfiguracaoInicial;

VAR
   EstadoInicial : aEstado;
begin
   GerarImagemAtomo := FALSE;
   FNomeMaquinaEntrada :=  'Lex' ;
   if NOT (Self.Owner as aCompilador).LocalizarMaquinaString(FNomeMaquinaEntrada
   , FMaquinaEntrada) then begin
       raise EAbort.CreateFmt(erMaquinaEntradaInexistente, [FNomeMaquinaEntrada
      , Self.Nome]);
   end;

   if NOT LocalizarEstadoString( 'e1' , EstadoInicial) then begin
      EstadoInicial := ae1.CreateName(Self, CallBackProcs,  'e1' );
      AdicionarEstado(EstadoInicial);
   end;

   DefinirEstadoInicial(EstadoInicial);
   if NOT LocalizarEstadoString( 'e2' , EstadoInicial) then begin
      AdicionarEstado(ae2.CreateName(Self, CallBackProcs,  'e2' ));
   end;

   if NOT LocalizarEstadoString( 'e3' , EstadoInicial) then begin
      AdicionarEstado(ae3.CreateName(Self, CallBackProcs,  'e3' ));
   end;

end;

PROCEDURE aExpr.DefinirConfiguracaoInicial;

VAR
   EstadoInicial : aEstado;
begin
   if LocalizarEstadoString( 'e1' , EstadoInicial) then begin
      EstadoInicial.DefinirConfiguracaoInicial;
   end else begin
      CallBackProcs.AdicionarErro(0,0,0, erInicializacao +  'e1' )end;

   if LocalizarEstadoString( 'e2' , EstadoInicial) then begin
      EstadoInicial.DefinirConfiguracaoInicial;
   end else begin
      CallBackProcs.AdicionarErro(0,0,0, erInicializacao +  'e2' )end;

   if LocalizarEstadoString( 'e3' , EstadoInicial) then begin
      EstadoInicial.DefinirConfiguracaoInicial;
   end else begin
      CallBackProcs.AdicionarErro(0,0,0, erInicializacao +  'e3' )end;

end;


end.
