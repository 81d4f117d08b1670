/* Expressions each ended by ';': sums of products of numbers, names and
   expressions in parentheses. */
%define api.prefix {expressao}
%{
int expressaolex(void);
static void expressaoerror(const char*) {}
%}
%token NUM ID ERRO
%%
programa: %empty | programa expressao ';' ;
expressao: termo | expressao '+' termo ;
termo: fator | termo '*' fator ;
fator: NUM | ID | '(' expressao ')' ;
%%
