// Modules compiled, written as object code, linked and run over inputs, as
// a project is built and run: a recogniser of a^n b^n c^n that grows its own
// transitions through an adaptive function, a scanner module feeding a
// parser module, and a generator declared of kind "atomo".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/modulo_abc.h"
#include "support/modulo_teste.h"
#include "support/pasta_temporaria.h"

namespace tavo::teste {
namespace {

struct Caso {
  const char* entrada;
  std::vector<ErroReportado> erros;  // none: the input is accepted
};

void ExecutarCasos(const std::vector<std::string>& objetos, const std::vector<Caso>& casos) {
  for (const Caso& caso : casos) {
    Execucao e = ExecutarModulos(objetos, caso.entrada);
    EXPECT_EQ(e.Erros, caso.erros) << "entrada \"" << caso.entrada << "\"";
    EXPECT_EQ(e.Aceitou, caso.erros.empty()) << "entrada \"" << caso.entrada << "\"";
  }
}

void Compilar(const char* texto, const std::string& objeto) {
  Compilacao c = CompilarModulo(texto, objeto);
  ASSERT_TRUE(c.Erros.empty()) << c.Erros.front();
}

ErroReportado Inesperado(int32_t linha, int32_t coluna) {
  return {linha, coluna, coluna, "Encontrado Atomo Não Esperado - "};
}

struct ModulosExecutados : TesteEmPasta {};


TEST_F(ModulosExecutados, AnBnCnPorFuncaoAdaptativa) {
  Compilar(kModuloABC, "abc.tzo");
  ExecutarCasos({"abc.tzo"}, {
                                 {"", {}},
                                 {"abc", {}},
                                 {"aabbcc", {}},
                                 {"aaabbbccc", {}},
                                 {"aaaaaaabbbbbbbccccccc", {}},
                                 {"a", {Inesperado(1, 1)}},
                                 {"c", {Inesperado(1, 1)}},
                                 {"ba", {Inesperado(1, 1)}},
                                 {"abbcc", {Inesperado(1, 3)}},
                                 {"aabcc", {Inesperado(1, 4)}},
                                 {"abcc", {Inesperado(1, 4)}},
                                 {"abcabc", {Inesperado(1, 4)}},
                                 {"aabbc", {Inesperado(1, 5)}},
                                 {"aabbccc", {Inesperado(1, 7)}},
                                 {"aaabbbcc", {Inesperado(1, 8)}},
                             });
}

// The parser reads the atoms that the scanner module exports and pushes;
// both are renumbered into the recogniser's atom list when linked.
TEST_F(ModulosExecutados, AnalisadorSobreUmModuloLexico) {
  Compilar(
      "submaquina Lexico (num, mais, fim) entrada CadeiaEntrada\n"
      "producoes\n"
      "(e1, ' ') -> e1.\n"
      "(e1, '1') -> e2.\n"
      "(e2, '1') -> e2.\n"
      "(^*, e2) -> (^,*, num).\n"
      "(e1, '+') -> (e3, mais).\n"
      "(e1, 255) -> (e3, fim).\n"
      "(^*, e3) -> (^,*, emptyTK).\n",
      "lexico.tzo");
  Compilar(
      "submaquina Soma (ok) entrada Lexico\n"
      "producoes\n"
      "(e1, num) -> e2.\n"
      "(e2, mais) -> e1.\n"
      "(e2, fim) -> e3.\n"
      "(^*, e3) -> (^,*, emptyTK).\n",
      "soma.tzo");
  ExecutarCasos({"soma.tzo", "lexico.tzo"}, {
                                                {"1", {}},
                                                {"11 + 1", {}},
                                                {"1+1+111", {}},
                                                {"", {Inesperado(1, 0)}},
                                                {"1+", {Inesperado(1, 2)}},
                                                {"+1", {Inesperado(1, 2)}},
                                                {"1 1", {Inesperado(1, 3)}},
                                                {"1\n+1", {Inesperado(2, 0)}},
                                            });
}

// A generator always creates a state, whatever kind it was declared with;
// read as an atom it fails with the stack's message.
TEST_F(ModulosExecutados, GeradorDeclaradoAtomoContemUmEstado) {
  Compilar(
      "submaquina G (f) entrada CadeiaEntrada\n"
      "producoes\n"
      "(e1, 'a') -> e1 : F.\n"
      "(e1, 255) -> e2.\n"
      "(^*, e2) -> (^,*, emptyTK).\n"
      "funcoes\n"
      "F = { atomo *g :\n"
      "  +[(e1, g) -> e1]\n"
      "}\n",
      "g.tzo");
  ExecutarCasos({"g.tzo"}, {
                               {"", {}},
                               {"a", {{1, 1, 1, "A variavel(0) definida na pilha nao é do tipo \"atomo\""}}},
                           });
}

// A recogniser built on the compiler's own routines creates states named
// after what it reads. A name too long to be written is no fault while
// nothing is written: the run goes on.
TEST_F(ModulosExecutados, EstadoDeNomeLongoCriadoNaExecucao) {
  Compilar(
      "submaquina S (s) entrada CadeiaEntrada\n"
      "producoes\n"
      "(e1, 'n') -> e2.\n"
      "(e2, 'n') -> e2.\n"
      "(e2, ';') -> e3 <LocalizarCriarEstadoDestino>.\n"
      "(e3, 255) -> e4.\n"
      "(^*, e4) -> (^,*, emptyTK).\n",
      "s.tzo");
  const std::string n255(255, 'n'), n257(257, 'n');
  for (const std::string& entrada : {n255 + ";", n257 + ";"}) {
    Execucao e = ExecutarModulos({"s.tzo"}, entrada, TAVO_BINARY_DIR "/library/Tavo100Seman.so");
    EXPECT_EQ(e.Erros, std::vector<ErroReportado>{}) << entrada.size();
    EXPECT_TRUE(e.Aceitou) << entrada.size();
  }
}

ErroReportado TipoIndefinido(int32_t coluna, const char* funcao) {
  return {1, coluna, coluna, std::string("Tipo indefinido do parametro passado para a funcao ") + funcao + "."};
}

// Offset arguments, of an initial action or of an action that an insertion
// copies into a new transition, are read by the kind the function declares
// for their slot: a value of that kind is passed on; an unbound variable
// skips the call, whatever the other slots hold; a value of another kind, or
// anything read through a sub-machine slot, is refused where it would be
// pushed.
TEST_F(ModulosExecutados, ArgumentosLidosPeloTipoDeclarado) {
  const struct {
    const char* nome;
    const char* chamada;
    const char* funcoes;
    std::vector<Caso> casos;
  } tabela[] = {
      {"EstadoNoParametroEstado", "F(e1)",
       "F (estado p) = { G(p) }\n"
       "G (estado x) = { +[(x, 'b') -> x] }\n",
       {{"a", {}}, {"ab", {}}, {"abb", {}}}},
      {"AtomoNoParametroAtomo", "F('b')",
       "F (atomo p) = { G(p) }\n"
       "G (atomo c) = { +[(e1, c) -> e1] }\n",
       {{"ab", {}}, {"abc", {Inesperado(1, 3)}}}},
      {"VariavelLivrePulaAChamada", "F(e1)",
       "F (submaquina p) = { estado v : G(v, p) }\n"
       "G (estado x, submaquina y) = { +[(x, 'b') -> x] }\n",
       {{"a", {}}, {"ab", {Inesperado(1, 2)}}}},
      {"EstadoNoParametroSubmaquina", "F(e1)",
       "F (submaquina p) = { G(p) }\n"
       "G (estado x) = { }\n",
       {{"", {}}, {"a", {TipoIndefinido(1, "G")}}}},
      {"EstadoNoParametroAtomo", "F(e1)",
       "F (atomo p) = { G(p) }\n"
       "G (atomo c) = { +[(e1, c) -> e1] }\n",
       {{"a", {TipoIndefinido(1, "G")}}}},
      {"AtomoNoParametroEstado", "F('b')",
       "F (estado p) = { G(p) }\n"
       "G (estado x) = { +[(x, 'b') -> x] }\n",
       {{"a", {TipoIndefinido(1, "G")}}}},
      {"GeradorAtomoPassado", "F",
       "F = { atomo *g : G(g) }\n"
       "G (atomo c) = { }\n",
       {{"a", {TipoIndefinido(1, "G")}}}},
      {"AcaoCopiadaComEstado", "F(e1)",
       "F (estado p) = { +[(e1, 'b') -> e1 : G(p)] }\n"
       "G (estado x) = { +[(x, 'c') -> x] }\n",
       {{"ab", {}}, {"abc", {}}}},
      {"AcaoCopiadaComEstadoNoParametroAtomo", "F(e1)",
       "F (atomo p) = { +[(e1, 'b') -> e1 : G(p)] }\n"
       "G (atomo c) = { }\n",
       {{"a", {}}, {"ab", {TipoIndefinido(2, "G")}}}},
  };
  for (const auto& t : tabela) {
    SCOPED_TRACE(t.nome);
    std::string texto = std::string("submaquina A (f) entrada CadeiaEntrada\n"
                                    "producoes\n"
                                    "(e1, 'a') -> e1 : ") +
                        t.chamada +
                        ".\n"
                        "(e1, 255) -> e2.\n"
                        "(^*, e2) -> (^,*, emptyTK).\n"
                        "funcoes\n" +
                        t.funcoes;
    Compilacao c = CompilarModulo(texto, "a.tzo");
    ASSERT_EQ(c.Erros, std::vector<ErroReportado>{});
    ExecutarCasos({"a.tzo"}, t.casos);
  }
}

}  // namespace
}  // namespace tavo::teste
