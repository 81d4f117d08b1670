/* Balanced parentheses: a sequence of groups, each holding a sequence. */
%define api.prefix {parenteses}
%{
int parenteseslex(void);
static void parenteseserror(const char*) {}
%}
%token ERRO
%%
sequencia: %empty | sequencia '(' sequencia ')' ;
%%
