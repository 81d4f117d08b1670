/* Parser of the flex + bison side of the a^n b^n c^n benchmark: lines of
   a^n b^n (the context-free part, by centre recursion), then c's whose count
   is checked against n. */
%define api.prefix {anbncn}
%{
#include <cstdio>
int anbncnlex();
void anbncnerror(const char*) {}
#define YYMAXDEPTH 100000000
%}
%token A B C NL OUTRO
%%
texto: %empty | texto linha ;
linha: ab cs NL { if ($1 != $2) YYABORT; } ;
ab: A ab B { $$ = $2 + 1; } | A B { $$ = 1; } ;
cs: C { $$ = 1; } | cs C { $$ = $1 + 1; } ;
%%
