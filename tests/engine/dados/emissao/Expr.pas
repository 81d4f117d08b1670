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



CONST
   digitoTK = 60;
   somaTK = 61;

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

   {Declaracao da Funcao Limpar}

   aLimpar= class ( aFuncao )

   public
      PROCEDURE DefinirConfiguracaoInicial;
      override;
   end;

   {Declaracao da Funcao Marcar}

   aMarcar= class ( aFuncao )

   public
      PROCEDURE DefinirConfiguracaoInicial;
      override;
   end;

   {Implementacao Do Estado e1}
   PROCEDURE ae1.DefinirConfiguracaoInicial;

VAR
   AcaoPre : aAcaoAdaptativa;
   AcaoPos : aAcaoAdaptativa;
begin
   inherited DefinirConfiguracaoInicial;
   AcaoPos := aAcaoAdaptativa.CreateOwnerFunction(Self,  
   (Self.Owner as aSubMaquina).ObterFuncaoNome( 'Marcar' ));
   AcaoPos.AdicionarParametroAtomo(61);
   AcaoPos.AdicionarParametroEstado((Self.Owner as aSubMaquina).ObterEstadoNome(
    'e3' ));
   DefinirTransicao(ORD(digitoTK), (Self.Owner as aSubMaquina).ObterEstadoNome(
    'e2' ), ORD(emptyTK), nil, nil, nil, AcaoPos);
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

{Implementacao da Funcao Limpar}
PROCEDURE aLimpar.DefinirConfiguracaoInicial;
begin
   NumeroParametros := 0;
   NumeroVariaveis := 0;
   NumeroGeradores := 0;
   inherited DefinirConfiguracaoInicial;
end;

{Implementacao da Funcao Marcar}
PROCEDURE aMarcar.DefinirConfiguracaoInicial;

VAR
   AcaoPre : aAcaoAdaptativa;
   AcaoPos : aAcaoAdaptativa;
   SubMaquina : aSubMaquina;
begin
   NumeroParametros := 2;
   NumeroVariaveis := 1;
   NumeroGeradores := 1;
   inherited DefinirConfiguracaoInicial;
   Self.AdicionarTipoVariavel(TipoAtomo);
   Self.AdicionarTipoVariavel(TipoEstado);
   Self.AdicionarTipoVariavel(TipoEstado);
   Self.AdicionarTipoVariavel(TipoEstado);
   if (Self.Owner.Owner as aCompilador).LocalizarMaquinaString( 'Lex' , 
   SubMaquina) then begin
      AcaoInicial := aAcaoAdaptativa.CreateOwnerFunction(Self,  
      SubMaquina.ObterFuncaoNome( 'Contar' ));
   end;

   AcaoInicial.AdicionarParametroOffset(0);
   AcaoFinal := aAcaoAdaptativa.CreateOwnerFunction(Self,  
   (Self.Owner as aSubMaquina).ObterFuncaoNome( 'Limpar' ));
   DefinirAcaoElementar( 'c' , nil, ORD(digitoTK), nil, -1, nil, nil, nil, nil, 
   1, 2, -1, -1);
   DefinirAcaoElementar( 'e' , (Self.Owner as aSubMaquina).ObterEstadoNome(
    'e1' ), ORD(digitoTK), (Self.Owner as aSubMaquina).ObterEstadoNome( 'e2' ), 
   ORD(emptyTK), nil, nil, nil, nil, -1, -1, -1, -1);
   AcaoPre := aAcaoAdaptativa.CreateOwnerFunction(Self,  
   (Self.Owner as aSubMaquina).ObterFuncaoNome( 'Limpar' ));
   AcaoPre.AdicionarParametroEstado((Self.Owner as aSubMaquina).ObterEstadoNome(
    'e3' ));
   DefinirAcaoElementar( 'i' , nil, -1, nil, ORD(somaTK), 
   ((Self.Owner as aSubMaquina).Compilador as aCompilador).ObterMaquinaNome(
    'Lex' ), GuardarDigito, AcaoPre, nil, 1, 3, 0, -1);
end;

{Implementacao Da SubMaquina Expr}
PROCEDURE aExpr.CriarConfiguracaoInicial;

VAR
   EstadoInicial : aEstado;
   FuncaoAdaptativa : aFuncao;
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

   if NOT LocalizarFuncaoString( 'Limpar' , FuncaoAdaptativa) then begin
      AdicionarFuncao(aLimpar.CreateName(Self,  'Limpar' ));
   end;

   if NOT LocalizarFuncaoString( 'Marcar' , FuncaoAdaptativa) then begin
      AdicionarFuncao(aMarcar.CreateName(Self,  'Marcar' ));
   end;

end;

PROCEDURE aExpr.DefinirConfiguracaoInicial;

VAR
   EstadoInicial : aEstado;
   FuncaoAdaptativa : aFuncao;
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

   if LocalizarFuncaoString( 'Limpar' , FuncaoAdaptativa) then begin
      FuncaoAdaptativa.DefinirConfiguracaoInicial;
   end else begin
      CallBackProcs.AdicionarErro(0,0,0, erInicializacao +  'Limpar' )end;

   if LocalizarFuncaoString( 'Marcar' , FuncaoAdaptativa) then begin
      FuncaoAdaptativa.DefinirConfiguracaoInicial;
   end else begin
      CallBackProcs.AdicionarErro(0,0,0, erInicializacao +  'Marcar' )end;

end;


end.
