/* Parser of the flex + bison side of the a^n b^n c^n words without
   routines: lines of a^n b^n (by centre recursion), then one or more c's,
   whose count is not checked, as the engine's side counts nothing. */
%define api.prefix {anbn}
%{
int anbnlex();
void anbnerror(const char*) {}
#define YYMAXDEPTH 100000000
%}
%token A B C NL OUTRO
%%
texto: %empty | texto linha ;
linha: ab cs NL ;
ab: A ab B | A B ;
cs: C | cs C ;
%%
