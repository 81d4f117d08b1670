Unit C;


Interface
uses TavoCompilador,Classes,TavoaCallBack;



TYPE

   aC= class ( aCompilador )

   public
      CONSTRUCTOR CreateName(AOwner:TComponent; ACallBack:aCallBackProcs; nm:
      string );
   end;


VAR
   Compilador : aC;

Implementation
uses TavoObjects,TavoErros,Expr,Lex;


CONSTRUCTOR aC.CreateName(AOwner:TComponent; ACallBack:aCallBackProcs; nm:string
 );

VAR
   MaquinaInicial : aSubMaquina;
begin
   inherited CreateName(AOwner, ACallBack, nm);
   MaquinaInicial := aExpr.CreateName(Self, CallBackProcs,  'Expr' );
   AdicionarMaquina(MaquinaInicial);
   DefinirMaquinaInicial(MaquinaInicial);
   AdicionarMaquina(aLex.CreateName(Self, CallBackProcs,  'Lex' ));
   if LocalizarMaquinaString( 'Expr' , MaquinaInicial) then begin
      MaquinaInicial.CriarConfiguracaoInicial;
   end else begin
      CallBackProcs.AdicionarErro(0,0,0, erInicializacao +  'Expr' )end;

   if LocalizarMaquinaString( 'Lex' , MaquinaInicial) then begin
      MaquinaInicial.CriarConfiguracaoInicial;
   end else begin
      CallBackProcs.AdicionarErro(0,0,0, erInicializacao +  'Lex' )end;

   if LocalizarMaquinaString( 'Expr' , MaquinaInicial) then begin
      MaquinaInicial.DefinirConfiguracaoInicial;
   end else begin
      CallBackProcs.AdicionarErro(0,0,0, erInicializacao +  'Expr' )end;

   if LocalizarMaquinaString( 'Lex' , MaquinaInicial) then begin
      MaquinaInicial.DefinirConfiguracaoInicial;
   end else begin
      CallBackProcs.AdicionarErro(0,0,0, erInicializacao +  'Lex' )end;

end;


end.
