// The front end's machines as the compiler of the specification language
// builds them: states, initial states, entry machines and transitions,
// checked against the machines' tables, and the reports of the generic
// generated machine when a name it configures cannot be found.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/generated/maquina_gerada.h"
#include "compiler/library/duror200.h"
#include "compiler/semantics/rotinas_semanticas.h"
#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/contexto.h"
#include "engine/tabela_atomos.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

// Makes `entrada` the thread's input string, which Scan200 binds when it is
// configured.
aCadeiaEntrada* TornarAtual(aCadeiaEntrada* entrada) {
  // Called inside the fixtures' member initializers, so the context holds the input string before
  // the compiler is built; returning the pointer lets the same expression hand it to Possuido.
  Contexto().CadeiaEntradaAtual = entrada;
  return entrada;
}

// Records every error reported, as "line:start:end message".
struct Erros {
  // Each report is kept as "line:start:end message". Initialization errors have no position, so
  // they read "0:0:0 Erro Interno de Inicialização - Name".
  std::vector<std::string> mensagens;
  // Each call allocates a fresh callback set and hands it to the compiler's constructor. The
  // lambda captures this, so the Erros object must outlive whatever holds the callbacks.
  aCallBackProcs* Registro() {
    auto* cb = new aCallBackProcs;
    cb->AdicionarErro = [this](int32_t l, int32_t ci, int32_t cf, const std::string& m) {
      mensagens.push_back(std::to_string(l) + ":" + std::to_string(ci) + ":" + std::to_string(cf) + " " + m);
    };
    return cb;
  }
};

// Members are built in declaration order and destroyed in reverse. The input string becomes
// current before the compiler configures Scan200. erros is built before compilador and outlives
// it, which keeps the captured this valid.
struct FrontEnd : ::testing::Test {
  Possuido<aCadeiaEntrada> entrada{TornarAtual(new aCadeiaEntrada(nullptr))};
  Erros erros;
  Possuido<aDuror200> compilador{new aDuror200(nullptr, erros.Registro(), "Duror200")};

  // A missing machine is recorded as a non-fatal failure, with its name, and null is still
  // returned. Callers that dereference the result ASSERT on it first.
  aSubMaquina* Maquina(const std::string& nome) {
    aSubMaquina* m = compilador->ObterMaquinaNome(nome);
    EXPECT_NE(m, nullptr) << nome;
    return m;
  }
};

// The range is inclusive and the index is appended to the prefix. Nomes("e14", 1, 9) gives e141 to
// e149, Nomes("e12_", 1, 5) gives e12_1 to e12_5, and de > ate gives an empty list.
std::vector<std::string> Nomes(const char* prefixo, int de, int ate) {
  std::vector<std::string> nomes;
  for (int i = de; i <= ate; ++i) nomes.push_back(prefixo + std::to_string(i));
  return nomes;
}

// Parts are concatenated in order and duplicates are kept. A repeated name would still pass the
// set comparison but fail the size check in the state test.
std::vector<std::string> Juntar(std::vector<std::vector<std::string>> partes) {
  std::vector<std::string> todos;
  for (auto& p : partes) todos.insert(todos.end(), p.begin(), p.end());
  return todos;
}

// transicoes counts every non-null transition across all atoms of all states. comTransicaoVazia
// names the states that have an emptyTK transition.
struct MaquinaEsperada {
  std::string nome;
  std::string entrada;
  bool gerarImagem;
  std::vector<std::string> estados;
  int transicoes;
  std::vector<std::string> comTransicaoVazia;
};

// Scan200's total works out to 88 + 762 + 64 + 11 + 7 + 89 + 1 + 2 + 1 + 1 = 1026. Its states
// count to 12 + 5 + 9 + 6 + 4 + 8 + 6 + 4 + 7 = 61, and Prod200 and Func200 have 60 and 42.
std::vector<MaquinaEsperada> MaquinasEsperadas() {
  return {
      {"Scan200", "CadeiaEntrada", true,
       Juntar({Nomes("e", 1, 12), {"e14", "e15", "e17", "e18", "e19"}, Nomes("e14", 1, 9), Nomes("e15", 1, 6),
               Nomes("e118", 2, 5), Nomes("e16", 1, 8), Nomes("e17", 1, 6), Nomes("e19", 1, 4),
               Nomes("e115", 1, 7)}),
       // e1: 4 blanks, 3 openers, 16 symbols, "-", 10 digits, 53 letters and "_", end of input;
       // e7, e10, e11: 254 each; e9: 63 and empty; e14: 11; seven keyword ends;
       // 44 chain states with two transitions, e151 with three; e2, e3, e8, e12.
       88 + 3 * 254 + 64 + 11 + 7 + 89 + 1 + 2 + 1 + 1,
       Juntar({{"e2", "e3", "e4", "e5", "e6", "e8", "e9", "e12", "e14", "e15", "e17", "e18", "e19"},
               Nomes("e14", 1, 9), Nomes("e15", 1, 6), Nomes("e118", 2, 5), Nomes("e16", 1, 8),
               Nomes("e17", 1, 6), Nomes("e19", 1, 4), Nomes("e115", 1, 7)})},
      {"Gram200", "Scan200", false, Nomes("e", 1, 12), 20, {"e9"}},
      {"Prod200", "Scan200", false, Juntar({Nomes("e", 1, 56), {"e7_1", "e7_2", "e37_1", "e37_2"}}), 98,
       {"e25", "e27", "e32", "e35", "e46", "e48", "e53", "e56"}},
      {"Func200", "Scan200", false,
       Juntar({Nomes("e", 1, 13), Nomes("e", 16, 20), {"e3_1", "e5_1", "e9_1"}, Nomes("e12_", 1, 5),
               Nomes("e16_", 0, 15)}),
       90, {"e16_1", "e16_7", "e20"}},
  };
}

// Comparing sets ignores order and collapses duplicates, so the state test checks the count
// separately.
std::set<std::string> Conjunto(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

// Building the compiler must report no errors. Scan200 reads the input string made current by the
// fixture, and the other three machines read Scan200. Equal machine and component counts mean
// every owned component is one of the four machines.
TEST_F(FrontEnd, CompiladorComQuatroMaquinasEGram200Inicial) {
  EXPECT_EQ(erros.mensagens, std::vector<std::string>{});
  EXPECT_EQ(compilador->Nome(), "Duror200");
  EXPECT_EQ(compilador->ClassName(), "aDuror200");
  EXPECT_EQ(compilador->Versao, "1.00");
  EXPECT_EQ(compilador->Maquinas().Count(), 4);
  EXPECT_EQ(compilador->MaquinaInicial, Maquina("Gram200"));
  EXPECT_EQ(Maquina("Scan200")->FMaquinaEntrada, entrada.get());
  for (const char* nome : {"Gram200", "Prod200", "Func200"})
    EXPECT_EQ(Maquina(nome)->FMaquinaEntrada, Maquina("Scan200")) << nome;
  EXPECT_EQ(compilador->Maquinas().Count(), compilador->ComponentCount());
}

// Every state of every machine is walked, tallying names, total transitions and states with an
// empty-atom transition, then compared with the expected table.
TEST_F(FrontEnd, EstadosETransicoesDeCadaMaquina) {
  int estados = 0;
  for (const MaquinaEsperada& esperada : MaquinasEsperadas()) {
    SCOPED_TRACE(esperada.nome);
    aSubMaquina* m = Maquina(esperada.nome);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ClassName(), "a" + esperada.nome);
    EXPECT_EQ(m->NomeMaquinaEntrada, esperada.entrada);
    EXPECT_EQ(m->GerarImagemAtomo, esperada.gerarImagem);
    EXPECT_EQ(m->CallBackProcs, compilador->CallBackProcs.get());
    ASSERT_NE(m->EstadoInicial, nullptr);
    EXPECT_EQ(m->EstadoInicial->Nome(), "e1");

    std::vector<std::string> nomes;
    std::vector<std::string> comVazia;
    int transicoes = 0;
    // States are compared as a set, so the order of Ordenadas does not matter here.
    for (const aEstado* estado : m->Estados().Ordenadas()) {
      const std::string& nome = estado->Nome();
      nomes.push_back(nome);
      EXPECT_EQ(estado->ClassName(), "a" + nome);
      EXPECT_EQ(estado->CallBackProcs, m->CallBackProcs);
      EXPECT_FALSE(estado->EstadoFinal);
      if (estado->ObterTransicaoAtomo(emptyTK) != nullptr) comVazia.push_back(nome);
      // Each atom index is probed on its own, so a state covering a character range contributes
      // one per character. For example, e7 adds 254.
      for (int atomo = 0; atomo < estado->Transicoes().Count(); ++atomo) {
        aTransicao* t = estado->ObterTransicaoAtomo(atomo);
        if (t == nullptr) continue;
        ++transicoes;
        EXPECT_EQ(t->AcaoPre(), nullptr);
        EXPECT_EQ(t->AcaoPos(), nullptr);
        // The stored routine name, resolved again through ObterRotinaSemantica, must give the
        // address the transition holds. Names and addresses therefore stay in step for every
        // transition.
        EXPECT_EQ(t->EnderecoRotina(), ObterRotinaSemantica(t->RotinaSemantica)) << nome << " " << atomo;
        // A transition that calls a sub-machine must come back to its own state.
        if (t->SubMaquina() != nullptr) {
          EXPECT_EQ(t->ProximoEstado(), estado) << nome << " calls";
        }
      }
    }
    EXPECT_EQ(static_cast<int>(nomes.size()), static_cast<int>(esperada.estados.size()));
    EXPECT_EQ(Conjunto(nomes), Conjunto(esperada.estados));
    EXPECT_EQ(transicoes, esperada.transicoes);
    EXPECT_EQ(Conjunto(comVazia), Conjunto(esperada.comTransicaoVazia));
    // Summing states over all four machines: 61 + 12 + 60 + 42 = 175.
    estados += m->Estados().Count();
  }
  EXPECT_EQ(estados, 175);
}

// One transition: `proximo` "" for a transition that returns.
struct TransicaoEsperada {
  // For Scan200 the atom is a character code. For the other machines it is a token constant.
  // empilha 0 means nothing is pushed, and rotina "" and chamada "" mean no routine and no call.
  const char* maquina;
  const char* estado;
  int atomo;
  const char* proximo;
  int empilha;
  const char* rotina;
  const char* chamada;
};

// A few transitions of each machine are checked in full. For Scan200, code 255 from e1 pushes
// eofTK, and the emptyTK rows with "" as next state return.
const TransicaoEsperada transicoesEsperadas[] = {
    {"Gram200", "e1", automatoTK, "e2", 0, "", ""},
    {"Gram200", "e2", idTK, "e3", 0, "DefinirMaquinaCorrente", ""},
    {"Gram200", "e4", idTK, "e4", 0, "", "Prod200"},
    {"Gram200", "e4", lparenTK, "e4", 0, "", "Prod200"},
    {"Gram200", "e4", eofTK, "e9", SBGrammarTK, "VerificarErrosSemanticos", ""},
    {"Gram200", "e9", emptyTK, "", 0, "", ""},
    {"Gram200", "e12", idTK, "e12", 0, "InicioCompilacaoFuncao", "Func200"},
    {"Gram200", "e12", SBFunctionTK, "e12", 0, "TerminoCompilacaoFuncao", ""},
    {"Prod200", "e7", anyTK, "e7_1", 0, "", ""},
    {"Prod200", "e7_2", numTK, "e8", 0, "DefinirAtomoOrigemNumeroMenos", ""},
    {"Prod200", "e25", emptyTK, "", SBProductionTK, "", ""},
    {"Prod200", "e37_1", commaTK, "e37_2", 0, "", ""},
    {"Prod200", "e45", rparenTK, "e46", 0, "DefinirEstadoAtomoFinal", ""},
    {"Prod200", "e56", emptyTK, "", SBProductionTK, "", ""},
    {"Func200", "e9", idTK, "e16_1", 0, "DefinirAcaoAdaptativaInicial", ""},
    {"Func200", "e12_3", tokenTK, "e12_4", 0, "DefinirVarAtomoFuncao", ""},
    {"Func200", "e16_1", emptyTK, "e16_0", 0, "DefinirAcaoAdaptativaNaoComposta", ""},
    {"Func200", "e16_4", idTK, "e16_5", 0, "AdicionarArgumentoAcaoAdaptativa", ""},
    {"Func200", "e16_8", rbraceTK, "e20", 0, "DefinirAcaoAdaptativaNaoComposta", ""},
    {"Func200", "e17", lparenTK, "e17", 0, "", "Prod200"},
    {"Func200", "e18", rbracketTK, "e19", 0, "AdicionarAcaoElementar", ""},
    {"Func200", "e20", emptyTK, "", SBFunctionTK, "", ""},
    {"Scan200", "e1", ' ', "e1", 0, "", ""},
    {"Scan200", "e1", '(', "e2", lparenTK, "", ""},
    {"Scan200", "e1", '_', "e9", 0, "", ""},
    {"Scan200", "e1", 'q', "e1151", 0, "", ""},
    {"Scan200", "e1", 255, "e2", eofTK, "", ""},
    {"Scan200", "e2", emptyTK, "", 0, "", ""},
    {"Scan200", "e3", '>', "e2", arrowTK, "", ""},
    {"Scan200", "e3", emptyTK, "e2", minusTK, "", ""},
    {"Scan200", "e7", '\'', "e7", 0, "", ""},
    {"Scan200", "e7", '"', "e8", 0, "", ""},
    {"Scan200", "e9", emptyTK, "", idTK, "", ""},
    {"Scan200", "e10", 10, "e1", 0, "", ""},
    {"Scan200", "e10", 13, "e1", 0, "", ""},
    {"Scan200", "e10", 254, "e10", 0, "", ""},
    {"Scan200", "e11", '\'', "e12", 0, "", ""},
    {"Scan200", "e151", 's', "e1182", 0, "", ""},
    {"Scan200", "e151", emptyTK, "e9", 0, "", ""},
    {"Scan200", "e1157", 'r', "e15", 0, "", ""},
    {"Scan200", "e15", emptyTK, "", anyTK, "", ""},
};

// An ASSERT inside the loop ends the whole test at the first row whose state or transition is
// missing. The remaining rows are then not checked.
TEST_F(FrontEnd, TransicoesComoAsTabelas) {
  for (const TransicaoEsperada& e : transicoesEsperadas) {
    SCOPED_TRACE(std::string(e.maquina) + " " + e.estado + " " + std::to_string(e.atomo));
    aSubMaquina* m = Maquina(e.maquina);
    aEstado* estado = m->ObterEstadoNome(e.estado);
    ASSERT_NE(estado, nullptr);
    aTransicao* t = estado->ObterTransicaoAtomo(e.atomo);
    ASSERT_NE(t, nullptr);
    // A non-empty proximo is looked up in the same machine, and an empty one requires a null next
    // state, which is a return.
    EXPECT_EQ(t->ProximoEstado(), *e.proximo ? m->ObterEstadoNome(e.proximo) : nullptr);
    EXPECT_EQ(t->AtomoAEmpilhar(), e.empilha);
    EXPECT_EQ(t->RotinaSemantica, e.rotina);
    // The called machine must be the compiler's own instance, not merely one with the same name.
    EXPECT_EQ(t->SubMaquina(), *e.chamada ? Maquina(e.chamada) : nullptr);
    EXPECT_EQ(t->Pendente, nullptr);
  }
}

// These atoms must have no transition. e7's transitions cover codes 1 to 254, so both 0 and 255
// are listed for it.
TEST_F(FrontEnd, AtomosSemTransicao) {
  const struct {
    const char* maquina;
    const char* estado;
    int atomo;
  } semTransicao[] = {
      {"Scan200", "e1", 0},   {"Scan200", "e1", '!'}, {"Scan200", "e1", '|'}, {"Scan200", "e1", 127},
      {"Scan200", "e1", 200}, {"Scan200", "e7", 255}, {"Scan200", "e10", 255}, {"Scan200", "e11", 255},
      {"Scan200", "e7", 0},   {"Scan200", "e9", '-'}, {"Gram200", "e3", idTK},  {"Prod200", "e1", idTK},
      {"Func200", "e9", lparenTK},
  };
  for (const auto& c : semTransicao)
    EXPECT_EQ(Maquina(c.maquina)->ObterEstadoNome(c.estado)->ObterTransicaoAtomo(c.atomo), nullptr)
        << c.maquina << " " << c.estado << " " << c.atomo;
}

// A compiler that holds only some of the machines that a generated machine
// names.
struct Incompleto : ::testing::Test {
  // A bare compiler with no machines of its own. Each test adds generated machines by hand to
  // leave some named machines absent.
  Possuido<aCadeiaEntrada> entrada{TornarAtual(new aCadeiaEntrada(nullptr))};
  Erros erros;
  Possuido<aCompilador> compilador{new aCompilador(nullptr, erros.Registro(), "C")};
};

// Gram200 names Scan200 as its input machine, and Scan200 was never added, so the initial
// configuration must abort with this message.
TEST_F(Incompleto, MaquinaDeEntradaAusenteAbortaComAMensagem) {
  auto* gram = new aMaquinaGerada(compilador.get(), compilador->CallBackProcs.get(), Gram200);
  try {
    gram->CriarConfiguracaoInicial();
    FAIL() << "no abort";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), "A sub maquina de entrada \"Scan200\" da sub maquina \"Gram200\" não foi encontrada.");
  }
}

// Scan200 and Gram200 are added, so configuration finds the input machine. Prod200 and Func200 are
// absent, so the transitions that call them cannot be linked.
TEST_F(Incompleto, MaquinaChamadaAusenteEReportadaEATransicaoFicaSemEla) {
  aCallBackProcs* cb = compilador->CallBackProcs.get();
  auto* scan = new aMaquinaGerada(compilador.get(), cb, Scan200);
  auto* gram = new aMaquinaGerada(compilador.get(), cb, Gram200);
  compilador->AdicionarMaquina(scan);
  compilador->AdicionarMaquina(gram);
  gram->CriarConfiguracaoInicial();
  // Reports from the creation step are dropped, so only those of the definition step are examined.
  erros.mensagens.clear();
  gram->DefinirConfiguracaoInicial();
  const std::string prefixo = "0:0:0 Erro Interno de Inicialização - ";
  for (const char* chamada : {"Prod200", "Func200"})
    EXPECT_NE(std::find(erros.mensagens.begin(), erros.mensagens.end(), prefixo + chamada), erros.mensagens.end());
  aTransicao* t = gram->ObterEstadoNome("e4")->ObterTransicaoAtomo(idTK);
  ASSERT_NE(t, nullptr);
  // The e4/idTK transition still exists but calls no machine; the missing callee leaves it with no
  // sub-machine rather than removing it.
  EXPECT_EQ(t->SubMaquina(), nullptr);
}

TEST_F(Incompleto, RotinaDesconhecidaEReportadaEONomeFica) {
  // A description of two states: e1 goes to e2 on idTK through an unknown routine, and e2 returns
  // on the empty atom.
  static const LinhaTransicao linhas[] = {{"e1", idTK, "e2", "RotinaQueNaoExiste"}, {"e2", emptyTK, Retorna}};
  static const DescricaoMaquina descricao{"Teste", "CadeiaEntrada", false, linhas};
  auto* m = new aMaquinaGerada(compilador.get(), compilador->CallBackProcs.get(), descricao);
  m->CriarConfiguracaoInicial();
  m->DefinirConfiguracaoInicial();
  // The unknown routine is reported exactly once, with no position. The transition keeps its name
  // and target but gets no address.
  EXPECT_EQ(erros.mensagens, std::vector<std::string>{"0:0:0 Erro Interno de Inicialização - RotinaQueNaoExiste"});
  aTransicao* t = m->ObterEstadoNome("e1")->ObterTransicaoAtomo(idTK);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->EnderecoRotina(), nullptr);
  EXPECT_EQ(t->RotinaSemantica, "RotinaQueNaoExiste");
  EXPECT_EQ(t->ProximoEstado(), m->ObterEstadoNome("e2"));
  EXPECT_EQ(m->ClassName(), "aTeste");
  EXPECT_EQ(m->Estados().Count(), 2);
}

// A routine that fails with an exception other than an abort is named in the
// report: the generated transitions keep their routine names.
struct RotinaQueFalha : teste::TesteEmPasta {};

// Order of setup: add the machine, make it initial, create, define, then run. Reading '1' moves to
// e2, and reading 'a' then runs the routine on e3's way.
TEST_F(RotinaQueFalha, RelatorioNomeiaARotina) {
  // The machine under construction cannot take the image "1" as its name.
  static const LinhaTransicao linhas[] = {
      {"e1", '1', "e2"}, {"e2", 'a', "e3", "DefinirMaquinaCorrente"}, {"e3", emptyTK, Retorna}};
  static const DescricaoMaquina descricao{"Teste", "CadeiaEntrada", true, linhas};
  Erros erros;
  Possuido<aCompilador> compilador(new aCompilador(nullptr, erros.Registro(), "C"));
  Contexto().CadeiaEntradaAtual = new aCadeiaEntrada(nullptr);  // the run frees it
  auto* m = new aMaquinaGerada(compilador.get(), compilador->CallBackProcs.get(), descricao);
  compilador->AdicionarMaquina(m);
  compilador->DefinirMaquinaInicial(m);
  m->CriarConfiguracaoInicial();
  m->DefinirConfiguracaoInicial();
  std::istringstream fonte("1a");
  // A routine failure that is not an abort comes out of ExecutarCompilador as EComponentError. The
  // single report stands at 1:1:1 with the routine name appended.
  EXPECT_THROW(compilador->ExecutarCompilador("teste.txt", fonte), EComponentError);
  const std::string relatorio = "1:1:1 Ocorreu um Erro na Execução de uma Ação Semântica.DefinirMaquinaCorrente";
  EXPECT_EQ(erros.mensagens, std::vector<std::string>{relatorio});
}

}  // namespace
}  // namespace tavo
