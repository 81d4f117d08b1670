Unit Lex;


Interface
uses TavoObjects;



TYPE

   aLex= class ( aSubMaquina )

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

   {Declaracao da Funcao Contar}

   aContar= class ( aFuncao )

   public
      PROCEDURE DefinirConfiguracaoInicial;
      override;
   end;

   {Implementacao Do Estado e1}
   PROCEDURE ae1.DefinirConfiguracaoInicial;
begin
   inherited DefinirConfiguracaoInicial;
   DefinirTransicao(48, (Self.Owner as aSubMaquina).ObterEstadoNome( 'e2' ), 60
   , nil, GuardarDigito, nil, nil);
   DefinirTransicao(255, nil, ORD(emptyTK), nil, nil, nil, nil);
end;

{Implementacao Do Estado e2}
PROCEDURE ae2.DefinirConfiguracaoInicial;

VAR
   AcaoPre : aAcaoAdaptativa;
   AcaoPos : aAcaoAdaptativa;
begin
   inherited DefinirConfiguracaoInicial;
   EstadoFinal := TRUE;
   AtomoFinal := digitoTK;
   AcaoPre := aAcaoAdaptativa.CreateOwnerFunction(Self,  
   (Self.Owner as aSubMaquina).ObterFuncaoNome( 'Contar' ));
   AcaoPre.AdicionarParametroAtomo(5);
   DefinirTransicao(49, (Self.Owner as aSubMaquina).ObterEstadoNome( 'e1' ), ORD
   (emptyTK), nil, nil, AcaoPre, nil);
end;

{Implementacao da Funcao Contar}
PROCEDURE aContar.DefinirConfiguracaoInicial;
begin
   NumeroParametros := 1;
   NumeroVariaveis := 0;
   NumeroGeradores := 0;
   inherited DefinirConfiguracaoInicial;
   Self.AdicionarTipoVariavel(TipoAtomo);
   DefinirAcaoElementar( 'i' , (Self.Owner as aSubMaquina).ObterEstadoNome(
    'e2' ), -1, (Self.Owner as aSubMaquina).ObterEstadoNome( 'e1' ), -1, nil, 
   nil, nil, nil, -1, -1, 0, -1);
end;

{Implementacao Da SubMaquina Lex}
PROCEDURE aLex.CriarConfiguracaoInicial;

VAR
   EstadoInicial : aEstado;
   FuncaoAdaptativa : aFuncao;
begin
   GerarImagemAtomo := TRUE;
   FNomeMaquinaEntrada :=  'CadeiaEntrada' ;
   FMaquinaEntrada := CadeiaEntrada;
   if NOT LocalizarEstadoString( 'e1' , EstadoInicial) then begin
      EstadoInicial := ae1.CreateName(Self, CallBackProcs,  'e1' );
      AdicionarEstado(EstadoInicial);
   end;

   DefinirEstadoInicial(EstadoInicial);
   if NOT LocalizarEstadoString( 'e2' , EstadoInicial) then begin
      AdicionarEstado(ae2.CreateName(Self, CallBackProcs,  'e2' ));
   end;

   if NOT LocalizarFuncaoString( 'Contar' , FuncaoAdaptativa) then begin
      AdicionarFuncao(aContar.CreateName(Self,  'Contar' ));
   end;

end;

PROCEDURE aLex.DefinirConfiguracaoInicial;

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

   if LocalizarFuncaoString( 'Contar' , FuncaoAdaptativa) then begin
      FuncaoAdaptativa.DefinirConfiguracaoInicial;
   end else begin
      CallBackProcs.AdicionarErro(0,0,0, erInicializacao +  'Contar' )end;

end;


end.
