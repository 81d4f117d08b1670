// Runs of small automata built through the construction operations: each
// case is a recogniser, an input and the exact outcome (how the run ended
// and every error reported).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/aninhamento.h"
#include "engine/debug_info.h"
#include "engine/erros.h"
#include "support/reconhecedor_teste.h"

namespace tavo::teste {
namespace {

// The outcome text of an aborted run; an accepted run gives an empty one.
const std::string Silencioso = "(abort silencioso)";
// Reported after acceptance when text is left over; the cases show one leftover character is taken
// silently but two are not.
const std::string Finalizacao = "Erro na finalizacao do texto fonte.";
constexpr int32_t Fim = aCadeiaEntrada::AtomoFim;
// Atom 0 labels an empty transition, taken without consuming; a '\0' in the text selects it too
// and is not consumed either.
constexpr int32_t Vazio = 0;

// The expected errors are compared in order with the fixture's erros; the line-break cases show
// the first number is the line.
struct Caso {
  const char* nome;
  // Builds the recogniser and returns its initial machine.
  std::function<aSubMaquina*(Reconhecedor&)> montar;
  std::string texto;
  std::string fim;
  std::vector<Erro> erros;
};

// e1 -a-> e2 -b-> accepts.
aSubMaquina* AB(Reconhecedor& r) {
  aSubMaquina* m = r.M("M");
  r.T(r.E(m, "e1"), 'a', r.E(m, "e2"));
  r.T(r.E(m, "e2"), 'b', nullptr);
  return m;
}

// Reads 'a', CR and LF in e1 and accepts on 'z'.
aSubMaquina* Linhas(Reconhecedor& r) {
  aSubMaquina* m = r.M("M");
  aEstado* e1 = r.E(m, "e1");
  // CR and LF are ordinary atoms here, and the cases show CR, LF and CRLF each start a new line in
  // error positions.
  for (int32_t c : {int32_t{'a'}, 13, 10}) r.T(e1, c, e1);
  r.T(e1, 'z', nullptr);
  return m;
}

// Accepts on 'a'.
aSubMaquina* A(Reconhecedor& r) {
  aSubMaquina* m = r.M("M");
  r.T(r.E(m, "e1"), 'a', nullptr);
  return m;
}

// e1 -b-> e2 -c-> accepts; e1 -empty-> e3 -a-> accepts.
aSubMaquina* ComVazia(Reconhecedor& r) {
  aSubMaquina* m = r.M("M");
  aEstado* e1 = r.E(m, "e1");
  r.T(e1, 'b', r.E(m, "e2"));
  r.T(r.E(m, "e2"), 'c', nullptr);
  // An atom with its own transition is taken before the empty one, as the "bc" case shows.
  r.T(e1, Vazio, r.E(m, "e3"));
  r.T(r.E(m, "e3"), 'a', nullptr);
  return m;
}

// P calls Q on 'a'; Q accepts 'a' and pushes 200; P takes 200, then 'b'.
aSubMaquina* ChamadaComRetorno(Reconhecedor& r) {
  aSubMaquina* p = r.M("P");
  aSubMaquina* q = r.M("Q");
  aEstado* p1 = r.E(p, "p1");
  // The fifth argument names a machine to call and the fourth an atom pushed on acceptance; 'a'
  // only selects the call, since Q reads the single 'a' of "ab" and pushes 200, and P, back in p1,
  // takes 200 to p2.
  r.T(p1, 'a', nullptr, 0, q);
  r.T(p1, 200, r.E(p, "p2"));
  r.T(r.E(p, "p2"), 'b', nullptr);
  r.T(r.E(q, "q1"), 'a', nullptr, 200);
  return p;
}

// Balanced parentheses: P reads '(' , calls itself for the inside, reads ')'.
aSubMaquina* Parenteses(Reconhecedor& r) {
  aSubMaquina* p = r.M("P");
  aEstado* p1 = r.E(p, "p1");
  aEstado* p2 = r.E(p, "p2");
  r.T(p1, '(', p2);
  r.T(p1, Vazio, nullptr);
  // For "(()": p1 reads '(' to p2, and the next '(' calls P, which reads "()" and accepts through
  // the empty move; the caller is left in p2 with the text over, which is reported as
  // AtomoInesperado.
  r.T(p2, '(', nullptr, 0, p);
  r.T(p2, ')', p1);
  return p;
}

// fim is the run's outcome, empty when it accepted, and erros is the exact list of errors
// reported.
const Caso casos[] = {
    {"AceitaNoFimDoTexto", AB, "ab", "", {}},
    {"AtomoInesperadoNaLinhaENaColuna", AB, "ax", Silencioso, {{1, 2, 2, AtomoInesperado}}},
    {"LinhasComCRLF", Linhas, "a\r\na\r\nx", Silencioso, {{3, 2, 2, AtomoInesperado}}},
    {"LinhasComLF", Linhas, "a\na\nx", Silencioso, {{3, 1, 1, AtomoInesperado}}},
    {"LinhasComCR", Linhas, "a\ra\rx", Silencioso, {{3, 1, 1, AtomoInesperado}}},
    {"FimDoTextoNoMeioDoReconhecimento", AB, "a", Silencioso, {{1, 1, 1, AtomoInesperado}}},
    {"UmCaractereSobrandoEhConsumido", A, "ab", "", {}},
    {"DoisCaracteresSobrando", A, "abc", "", {{1, 1, 1, Finalizacao}}},
    {"SobraNaLinhaSeguinte", A, "a\r\nb", "", {{2, 1, 1, Finalizacao}}},
    {"VaziaTomadaSemConsumir", ComVazia, "a", "", {}},
    {"AtomoDefinidoAntesDaVazia", ComVazia, "bc", "", {}},
    {"ChamadaConsomeORetornoDesempilhando", ChamadaComRetorno, "ab", "", {}},
    {"ParentesesAninhados", Parenteses, "(()(()))", "", {}},
    {"ParentesesSemFechar", Parenteses, "(()", Silencioso, {{1, 3, 3, AtomoInesperado}}},
    {"AceitaEEmpilhaSemSobra",
     [](Reconhecedor& r) {
       aSubMaquina* m = r.M("M");
       // Accepting 'a' pushes 'b', and the run still ends accepted with no Finalizacao error.
       r.T(r.E(m, "e1"), 'a', nullptr, 'b');
       return m;
     },
     "a", "", {}},
    {"Caractere0EscolheAVaziaENaoEhConsumido",
     [](Reconhecedor& r) {
       aSubMaquina* m = r.M("M");
       // The '\0' picks the empty move but is not consumed, so e2 meets it instead of 'x'.
       r.T(r.E(m, "e1"), Vazio, r.E(m, "e2"));
       r.T(r.E(m, "e2"), 'x', nullptr);
       return m;
     },
     std::string("\0x", 2), Silencioso, {{1, 1, 1, AtomoInesperado}}},
    {"Caractere0AceitoPelaVazia",
     [](Reconhecedor& r) {
       aSubMaquina* m = r.M("M");
       r.T(r.E(m, "e1"), Vazio, nullptr);
       return m;
     },
     std::string("\0", 1), "", {}},
    {"MaquinaSemEstadoInicial", [](Reconhecedor& r) { return r.M("Q"); }, "a", Silencioso,
     {{1, 1, 1, "O Estado Inicial Não Foi Definido na Sub Máquina Q"}}},
    {"MaquinaDeEntradaInexistente",
     [](Reconhecedor& r) {
       aSubMaquina* m = A(r);
       // Names an input machine that no built machine has.
       m->NomeMaquinaEntrada = "Lexico";
       return m;
     },
     "a", Silencioso, {{1, 1, 1, erMaquinaEntradaInexistente("Lexico", "M")}}},
    {"TransicoesSemFimNoFimDoTexto",
     [](Reconhecedor& r) {
       aSubMaquina* m = r.M("M");
       aEstado* e1 = r.E(m, "e1");
       // Looping on Fim never accepts, and the run ends with AtomoInesperado instead of going on.
       r.T(e1, 'a', e1);
       r.T(e1, Fim, e1);
       return m;
     },
     "aa", Silencioso, {{1, 2, 2, AtomoInesperado}}},
    {"ChamadasSemFimNoFimDoTexto",
     [](Reconhecedor& r) {
       aSubMaquina* p = r.M("P");
       aSubMaquina* q = r.M("Q");
       // With empty text, P calls Q on Fim, Q accepts at once through the empty move, and P is
       // back in p1 facing Fim again.
       r.T(r.E(p, "p1"), Fim, nullptr, 0, q);
       r.T(r.E(q, "q1"), Vazio, nullptr);
       return p;
     },
     "", Silencioso, {{1, 0, 0, AtomoInesperado}}},
    {"VaziasEmCicloSemConsumir",
     [](Reconhecedor& r) {
       aSubMaquina* m = r.M("M");
       r.T(r.E(m, "e1"), Vazio, r.E(m, "e2"));
       r.T(r.E(m, "e2"), Vazio, r.E(m, "e1"));
       return m;
     },
     "x", Silencioso, {{1, 1, 1, AtomoInesperado}}},
    {"RecursaoSemFim",
     [](Reconhecedor& r) {
       aSubMaquina* p = r.M("P");
       // P calls itself on the empty move without consuming anything, so nesting grows until
       // LimiteAninhamento is passed.
       r.T(r.E(p, "p1"), Vazio, nullptr, 0, p);
       return p;
     },
     "x", Silencioso,
     {{1, 1, 1,
       "Excedido o limite de " + std::to_string(LimiteAninhamento) +
           " chamadas aninhadas de sub máquinas e ações adaptativas"}}},
};

// As a Reconhecedor, the fixture passes itself to montar and holds the run's erros and context.
class Execucoes : public Reconhecedor, public ::testing::WithParamInterface<Caso> {};

// Whether the run accepts or aborts, it leaves no input chain and nesting 0 in the thread's
// context, and Estatisticas.txt exists exactly when it accepted.
TEST_P(Execucoes, DesfechoEErros) {
  aSubMaquina* inicial = GetParam().montar(*this);
  EXPECT_EQ(Executar(inicial, GetParam().texto), GetParam().fim);
  EXPECT_EQ(erros, GetParam().erros);
  EXPECT_EQ(Contexto().CadeiaEntradaAtual, nullptr);
  EXPECT_EQ(Contexto().Aninhamento, 0);
  EXPECT_EQ(std::filesystem::exists("Estatisticas.txt"), GetParam().fim.empty());
}

// Machines and states without a record (read from a stream in a thread that
// had none) report through their compiler's, exactly as they would through
// their own.
TEST_P(Execucoes, SemRegistroNasMaquinasInformamPeloDoCompilador) {
  aSubMaquina* inicial = GetParam().montar(*this);
  SoORegistroDoCompilador();
  EXPECT_EQ(Executar(inicial, GetParam().texto), GetParam().fim);
  EXPECT_EQ(erros, GetParam().erros);
}

// Each nome becomes a test name, so the names must be distinct.
INSTANTIATE_TEST_SUITE_P(Automatos, Execucoes, ::testing::ValuesIn(casos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace tavo::teste
