// Module texts of the benchmark languages. The lexer-like module is written
// out by program (one production per character class member).
#include "linguagens.h"

#include "support/modulo_abc.h"

namespace tavo::bench {

namespace {

const std::string Letras = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
const std::string Digitos = "0123456789";
const int Brancos[] = {' ', '\t', '\r', '\n'};

std::string Atomo(int c) {
  if (c > ' ' && c < 127 && c != '\'') return std::string("'") + static_cast<char>(c) + "'";
  return std::to_string(c);
}

std::string Producao(const std::string& de, int c, const std::string& para) {
  return "(" + de + ", " + Atomo(c) + ") -> " + para + ".\n";
}

}  // namespace

// e1 between tokens, e2 in an identifier, e3 in a number; a blank goes back
// to e1, which empties the image; each state accepts at the end.
Projeto ProjetoLexico() {
  std::string t = "submaquina Lexico (fimLexico) entrada CadeiaEntrada\nproducoes\n";
  for (const char* e : {"e1", "e2", "e3"}) {
    for (char c : Letras) t += Producao(e, c, "e2");
    for (int c : Brancos) t += Producao(e, c, "e1");
  }
  for (char c : Digitos) t += Producao("e1", c, "e3") + Producao("e2", c, "e2") + Producao("e3", c, "e3");
  for (const char* e : {"e1", "e2", "e3"}) t += std::string("(^*, ") + e + ") -> (^,*, emptyTK).\n";
  return {{"Lexico.tzm", t}};
}

// P reads '(' and calls itself for what is inside, until ')'.
Projeto ProjetoParenteses() {
  return {{"P.tzm",
           "submaquina P (fimP) entrada CadeiaEntrada\n"
           "producoes\n"
           "(p1, '(') -> p2.\n"
           "(p2, '(') -> (^p2, P).\n"
           "(p2, ')') -> p1.\n"
           "(^*, p1) -> (^,*, emptyTK).\n"}};
}

namespace {

// W reads 'a', calls itself while another 'a' follows, then reads 'b'; it
// returns pushing 'B', which its caller drops. Linhas calls W for the a's
// and b's, then reads the c's and the line end. Each routine name is given
// with its brackets, or "" where the transition calls none.
Projeto Palavras(const std::string& contarA, const std::string& contarC, const std::string& fecharLinha) {
  return {{"Linhas.tzm",
           "submaquina Linhas (fimLinhas) entrada CadeiaEntrada\n"
           "producoes\n"
           "(l1, 'a') -> (^l1, W).\n"
           "(l1, 'B') -> l2.\n"
           "(l2, 'c') -> l3" + contarC + ".\n"
           "(l3, 'c') -> l3" + contarC + ".\n"
           "(l3, 10) -> l1" + fecharLinha + ".\n"
           "(^*, l1) -> (^,*, emptyTK).\n"},
          {"W.tzm",
           "submaquina W (fimW) entrada CadeiaEntrada\n"
           "producoes\n"
           "(w1, 'a') -> w2" + contarA + ".\n"
           "(w2, 'a') -> (^w2, W).\n"
           "(w2, 'B') -> w4.\n"
           "(w4, 'b') -> w3.\n"
           "(w2, 'b') -> w3.\n"
           "(^*, w3) -> (^,*, 'B').\n"}};
}

}  // namespace

Projeto ProjetoPalavras() { return Palavras(" <ContarA>", " <ContarC>", " <FecharLinha>"); }

Projeto ProjetoPalavrasSemRotinas() { return Palavras("", "", ""); }

// Programa: expressions each ended by ';', up to the end. Expressao: termos
// joined by '+'; Termo: fatores joined by '*'; Fator: a number, a name or
// an expression in parentheses. Lex is the scanner all of them read from.
Projeto ProjetoExpressoes() {
  std::string lex = "submaquina Lex (num, id, mais, vezes, abre, fecha, pv, fim) entrada CadeiaEntrada\nproducoes\n";
  for (int c : Brancos) lex += Producao("e1", c, "e1");
  for (char c : Letras) lex += Producao("e1", c, "e2") + Producao("e2", c, "e2");
  for (char c : Digitos) lex += Producao("e1", c, "e3") + Producao("e2", c, "e2") + Producao("e3", c, "e3");
  lex += "(^*, e2) -> (^,*, id).\n(^*, e3) -> (^,*, num).\n";
  const struct {
    char c;
    const char* atomo;
  } simbolos[] = {{'+', "mais"}, {'*', "vezes"}, {'(', "abre"}, {')', "fecha"}, {';', "pv"}};
  for (const auto& s : simbolos) lex += Producao("e1", s.c, std::string("(e4, ") + s.atomo + ")");
  lex += "(e1, 255) -> (e4, fim).\n(^*, e4) -> (^,*, emptyTK).\n";
  auto inicios = [](const std::string& estado, const std::string& chamada) {
    std::string t;
    for (const char* a : {"num", "id", "abre"}) t += "(" + estado + ", " + a + ") -> (^" + estado + ", " + chamada + ").\n";
    return t;
  };
  return {{"Programa.tzm", "submaquina Programa (fimPrograma) entrada Lex\nproducoes\n" + inicios("p1", "Expressao") +
                               "(p1, expr) -> p2.\n(p2, pv) -> p1.\n(p1, fim) -> p3.\n(^*, p3) -> (^,*, emptyTK).\n"},
          {"Expressao.tzm", "submaquina Expressao (expr) entrada Lex\nproducoes\n" + inicios("x1", "Termo") +
                                "(x1, termo) -> x2.\n(x2, mais) -> x1.\n(^*, x2) -> (^,*, expr).\n"},
          {"Termo.tzm", "submaquina Termo (termo) entrada Lex\nproducoes\n" + inicios("t1", "Fator") +
                            "(t1, fator) -> t2.\n(t2, vezes) -> t1.\n(^*, t2) -> (^,*, termo).\n"},
          {"Fator.tzm", "submaquina Fator (fator) entrada Lex\nproducoes\n"
                        "(f1, num) -> f3.\n(f1, id) -> f3.\n(f1, abre) -> f2.\n" +
                            inicios("f2", "Expressao") +
                            "(f2, expr) -> f4.\n(f4, fecha) -> f3.\n(^*, f3) -> (^,*, fator).\n"},
          {"Lex.tzm", lex}};
}

// The adaptive word a^n b^n c^n of the compiler's run tests.
Projeto ProjetoAdaptativo() { return {{"ABC.tzm", teste::kModuloABC}}; }

}  // namespace tavo::bench
