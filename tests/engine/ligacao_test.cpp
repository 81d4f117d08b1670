// The link step over recognisers built in memory, with the semantic library
// of the tests (tests/fixtures/semantica_teste.cpp) loaded by file name, and
// the library file resolution rule.
#include <dlfcn.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/acao_adaptativa.h"
#include "engine/biblioteca_dinamica.h"
#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/contexto.h"
#include "engine/estado.h"
#include "engine/funcao.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// The built semantic library lives in the build tree's tests folder; the fixture sets its full
// path as the compiler's library.
const std::string PastaTestes = std::string(TAVO_BINARY_DIR) + "/tests";
const std::string SemanticaTeste = PastaTestes + "/SemanticaTeste.so";

// The address of `nome` in the test library as the system loader sees it.
void* Rotina(const std::string& biblioteca, const char* nome) {
  // RTLD_NOLOAD returns a handle only if the library is already loaded, so the result is null
  // unless a link loaded it. dlclose drops only the reference this call took.
  void* h = dlopen(biblioteca.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h == nullptr) return nullptr;
  void* endereco = dlsym(h, nome);
  dlclose(h);
  return endereco;
}

// A compiler with machines A (calls B) and B (character level), each with an
// initial state e1, and a way to add transitions registered for the link.
struct Ligacao : teste::TesteEmPasta {
  aCallBackProcs* cb = new aCallBackProcs;
  // The compiler owns the machines created under it. Members are initialised in declaration order,
  // so c exists before Maquina builds a and b.
  Possuido<aCompilador> c{new aCompilador(nullptr, cb, "Projeto")};
  aSubMaquina* a = Maquina("A", "B");
  aSubMaquina* b = Maquina("B", "CadeiaEntrada");
  // The input chain that a machine naming "CadeiaEntrada" as its input is bound to by the link.
  aCadeiaEntrada entrada{nullptr};

  Ligacao() {
    c->BibliotecaSemantica = SemanticaTeste;
    // The link reads the thread's current input chain. It is set here and cleared in the
    // destructor so that no later test sees a pointer to this fixture's chain.
    Contexto().CadeiaEntradaAtual = &entrada;
  }
  ~Ligacao() override { Contexto().CadeiaEntradaAtual = nullptr; }

  aSubMaquina* Maquina(const std::string& nome, const std::string& entrada) {
    auto* m = new aSubMaquina(c.get(), cb, nome);
    m->NomeMaquinaEntrada = entrada;
    auto* e1 = new aEstado(m, cb, "e1");
    m->AdicionarEstado(e1);
    m->DefinirEstadoInicial(e1);
    c->AdicionarMaquina(m);
    return m;
  }
  // Makes a self-loop on the machine's initial state, naming a machine to call and a semantic
  // routine, then registers it for the link. Registration may resolve the machine at once, as the
  // next tests show.
  aTransicao* Transicao(aSubMaquina* m, int32_t atomo, const std::string& chama, const std::string& rotina) {
    aEstado* e1 = m->ObterEstadoInicial();
    e1->DefinirTransicaoSemantica(atomo, e1, 0, chama, rotina, nullptr, nullptr);
    aTransicao* t = e1->ObterTransicaoAtomo(atomo);
    c->RegistrarTransicao(t);
    return t;
  }
  // Each action gets a new owner function, named from the count of m's functions, so that owner
  // names do not collide. The composite flag and the two names are what the link resolves.
  aAcaoAdaptativa* Composta(aSubMaquina* m, const std::string& maquina, const std::string& funcao) {
    auto* dona = new aFuncao(m, "dona" + std::to_string(m->Funcoes().Count()));
    auto* acao = new aAcaoAdaptativa(dona);
    acao->Composta = true;
    acao->FuncaoCompostaSubMaquina = maquina;
    acao->FuncaoCompostaNome = funcao;
    c->RegistrarAcaoComposta(acao);
    return acao;
  }
  // Turns the link's outcome into one string, either the abort message or "ligou", so that failure
  // cases compare only the message.
  std::string MensagemDaLigacao() {
    try {
      c->Ligar();
    } catch (const EAbort& e) {
      return e.Message();
    }
    return "ligou";
  }
};

TEST_F(Ligacao, ResolveChamadasRotinasEntradasEAcoesCompostas) {
  aTransicao* chamada = Transicao(a, 60, "B", "Anotar");
  aTransicao* simples = Transicao(b, 65, "", "Contar");
  auto* f = new aFuncao(b, "f");
  // The action names machine "b" in lower case and function "F", yet resolves to B's function f.
  aAcaoAdaptativa* composta = Composta(a, "b", "F");
  // Both transitions are kept for the link because each names a routine, even though machine B
  // already exists.
  EXPECT_EQ(c->TransicoesLigar->size(), 2u);
  c->Ligar();
  EXPECT_EQ(chamada->SubMaquina(), b);
  EXPECT_FALSE(chamada->Pendente);
  EXPECT_EQ(reinterpret_cast<void*>(chamada->EnderecoRotina()), Rotina(SemanticaTeste, "Anotar"));
  EXPECT_EQ(reinterpret_cast<void*>(simples->EnderecoRotina()), Rotina(SemanticaTeste, "Contar"));
  EXPECT_EQ(c->EnderecoSalvarMaquinaGerada, Rotina(SemanticaTeste, "SalvarMaquinaGerada"));
  // A's input machine is B by name, and B, whose input is named "CadeiaEntrada", is bound to the
  // current input chain.
  EXPECT_EQ(a->FMaquinaEntrada, b);
  EXPECT_EQ(b->FMaquinaEntrada, &entrada);
  EXPECT_EQ(composta->Funcao, f);
  EXPECT_FALSE(c->TransicoesLigar) << "the transitions of one link are not visited again";

  // The bound entry point is the library's routine.
  aSubMaquina* m = a;
  // Calling the bound routine with "x" makes the library record "Anotar(x)". That record is then
  // cleared so that later calls start empty.
  chamada->EnderecoRotina()(m, nullptr, "x");
  auto chamadas = reinterpret_cast<const char* (*)()>(Rotina(SemanticaTeste, "ChamadasSemantica"));
  EXPECT_STREQ(chamadas(), "Anotar(x)");
  reinterpret_cast<void (*)()>(Rotina(SemanticaTeste, "LimparChamadasSemantica"))();

  // A second link re-resolves composite actions and visits no transition.
  composta->Funcao = nullptr;
  simples->DefinirEnderecoRotina(nullptr);
  c->Ligar();
  EXPECT_EQ(composta->Funcao, f);
  EXPECT_EQ(simples->EnderecoRotina(), nullptr);
}

// A transition that names a machine already present and no routine is resolved at registration and
// not kept, and one that names neither is ignored. Null is accepted by both registrations.
// Registering the action again after clearing Composta adds nothing, so only the first entry
// remains.
TEST_F(Ligacao, RegistroResolveMaquinaPresenteEIgnoraTransicaoSemNomes) {
  aTransicao* resolvida = Transicao(a, 60, "b", "");
  EXPECT_EQ(resolvida->SubMaquina(), b);
  EXPECT_FALSE(resolvida->Pendente);
  Transicao(a, 61, "", "");
  EXPECT_TRUE(c->TransicoesLigar->empty());
  c->RegistrarTransicao(nullptr);
  c->RegistrarAcaoComposta(nullptr);
  aAcaoAdaptativa* simples = Composta(a, "B", "f");
  simples->Composta = false;
  c->RegistrarAcaoComposta(simples);
  EXPECT_EQ(c->AcoesCompostas->size(), 1u);
}

struct CasoFalha {
  const char* nome;
  void (*preparar)(Ligacao&);
  const char* mensagem;
};

class FalhaDaLigacao : public Ligacao, public ::testing::WithParamInterface<CasoFalha> {};

// Each case changes the fixture, then expects the exact abort message from Ligar.
TEST_P(FalhaDaLigacao, AbortaComAMensagem) {
  GetParam().preparar(*this);
  EXPECT_EQ(MensagemDaLigacao(), GetParam().mensagem);
}

// The routine lookup is case-sensitive, so "anotar" fails although "Anotar" exists. Names that
// other loaded libraries define are not found through the semantic library's handle.
INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaDaLigacao,
    ::testing::Values(
        CasoFalha{"MaquinaDeEntrada", [](Ligacao& l) { l.b->NomeMaquinaEntrada = "Scan"; },
                  "A sub maquina de entrada \"Scan\" da sub maquina \"B\" não foi encontrada."},
        CasoFalha{"Biblioteca", [](Ligacao& l) { l.c->BibliotecaSemantica = "/nao/existe/Nenhuma.dll"; },
                  "Não conseguiu carregar a biblioteca de rotinas semânticas \"/nao/existe/Nenhuma.dll\""},
        CasoFalha{"SubMaquinaDaTransicao", [](Ligacao& l) { l.Transicao(l.a, 60, "Prod", ""); },
                  "Erro na Link-Edição.  Projeto não contém Sub Maquina Prod"},
        CasoFalha{"SubMaquinaDaAcao", [](Ligacao& l) { l.Composta(l.a, "Func", "f"); },
                  "Erro na Link-Edição.  Projeto não contém Sub Maquina Func"},
        CasoFalha{"FuncaoDaAcao", [](Ligacao& l) { l.Composta(l.a, "B", "g"); },
                  "Erro na Link-Edição.  Projeto não contém Funcao Adaptativa g"},
        CasoFalha{"RotinaComOutraCaixa", [](Ligacao& l) { l.Transicao(l.b, 66, "", "anotar"); },
                  "Não conseguiu obter o endereço da rotina semântica anotar na biblioteca " TAVO_BINARY_DIR
                  "/tests/SemanticaTeste.so"},
        // Names that only the libraries the semantic library depends on define.
        CasoFalha{"RotinaExitDaBibliotecaC", [](Ligacao& l) { l.Transicao(l.b, 66, "", "exit"); },
                  "Não conseguiu obter o endereço da rotina semântica exit na biblioteca " TAVO_BINARY_DIR
                  "/tests/SemanticaTeste.so"},
        CasoFalha{"RotinaAbortDaBibliotecaC", [](Ligacao& l) { l.Transicao(l.b, 66, "", "abort"); },
                  "Não conseguiu obter o endereço da rotina semântica abort na biblioteca " TAVO_BINARY_DIR
                  "/tests/SemanticaTeste.so"},
        CasoFalha{"RotinaFreeDaBibliotecaC", [](Ligacao& l) { l.Transicao(l.b, 66, "", "free"); },
                  "Não conseguiu obter o endereço da rotina semântica free na biblioteca " TAVO_BINARY_DIR
                  "/tests/SemanticaTeste.so"},
        CasoFalha{"RotinaPutsDaBibliotecaC", [](Ligacao& l) { l.Transicao(l.b, 66, "", "puts"); },
                  "Não conseguiu obter o endereço da rotina semântica puts na biblioteca " TAVO_BINARY_DIR
                  "/tests/SemanticaTeste.so"},
        CasoFalha{"RotinaDaBibliotecaDoMotor", [](Ligacao& l) { l.Transicao(l.b, 66, "", "_ZN4tavo8ContextoEv"); },
                  "Não conseguiu obter o endereço da rotina semântica _ZN4tavo8ContextoEv na biblioteca " TAVO_BINARY_DIR
                  "/tests/SemanticaTeste.so"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Transitions are bound in registration order: primeira is bound, then errada fails. The failure
// keeps errada and every later transition for the next link, and a retry fails again on the same
// routine. After the name is changed, one link binds both and releases the list.
TEST_F(Ligacao, FalhaGuardaOQueFaltaLigar) {
  aTransicao* primeira = Transicao(b, 65, "", "Anotar");
  aTransicao* errada = Transicao(b, 66, "", "Nenhuma");
  aTransicao* chamada = Transicao(a, 60, "B", "Contar");
  EXPECT_THROW(c->Ligar(), EAbort);
  EXPECT_NE(primeira->EnderecoRotina(), nullptr);
  ASSERT_TRUE(c->TransicoesLigar);
  EXPECT_EQ(*c->TransicoesLigar, (std::vector<aTransicao*>{errada, chamada}));
  EXPECT_THROW(c->Ligar(), EAbort) << "a later link does not succeed around the unbound routine";
  errada->RotinaSemantica = "Contar";
  c->Ligar();
  EXPECT_NE(errada->EnderecoRotina(), nullptr);
  EXPECT_EQ(chamada->SubMaquina(), b);
  EXPECT_NE(chamada->EnderecoRotina(), nullptr);
  EXPECT_FALSE(c->TransicoesLigar);
}

// With no library name, the link loads nothing, clears any routine address a transition already
// held and leaves the save-routine address null.
TEST_F(Ligacao, SemBibliotecaNenhumaRotinaFicaLigada) {
  c->BibliotecaSemantica.clear();
  aTransicao* t = Transicao(b, 65, "", "Anotar");
  t->DefinirEnderecoRotina([](aSubMaquina*&, aCadeiaEntrada*, const std::string&) {});
  c->Ligar();
  EXPECT_EQ(t->EnderecoRotina(), nullptr);
  EXPECT_EQ(c->Biblioteca, nullptr);
  EXPECT_EQ(c->EnderecoSalvarMaquinaGerada, nullptr);
}

// With no current input chain, a character-level machine's input is set to null, replacing
// whatever was there.
TEST_F(Ligacao, SemCadeiaDeEntradaAMaquinaDeCaracteresFicaSemEntrada) {
  Contexto().CadeiaEntradaAtual = nullptr;
  b->FMaquinaEntrada = a;
  c->Ligar();
  EXPECT_EQ(b->FMaquinaEntrada, nullptr);
}

// Linking twice under one name keeps a single handle. Under a new name (a copy in the temporary
// folder), the link loads that file, rebinds routines and SalvarMaquinaGerada to addresses inside
// it, and closes the old library, so NOLOAD no longer finds it.
TEST_F(Ligacao, ReligarComOutraBibliotecaLigaDeNovoAsRotinas) {
  aTransicao* t = Transicao(b, 65, "", "Anotar");
  c->Ligar();
  void* primeira = c->Biblioteca;
  c->Ligar();
  EXPECT_EQ(c->Biblioteca, primeira) << "the same library is kept with one load";

  fs::copy_file(SemanticaTeste, "Outra.so");
  c->BibliotecaSemantica = "Outra.so";
  c->Ligar();
  EXPECT_NE(c->Biblioteca, primeira);
  EXPECT_TRUE(EnderecoPertenceABiblioteca(c->Biblioteca, reinterpret_cast<void*>(t->EnderecoRotina())));
  EXPECT_EQ(c->EnderecoSalvarMaquinaGerada, EnderecoBiblioteca(c->Biblioteca, "SalvarMaquinaGerada"));
  EXPECT_EQ(dlopen(SemanticaTeste.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the previous library is closed";
}

// The resolution rule, seen through the paths handed to the system loader.
struct Resolucao : teste::TesteEmPasta {
  Resolucao() {
    fs::create_directory("sub");
    for (const char* nome : {"local.so", "sub/lib.so", "twin.so"}) std::ofstream(nome) << "x";
  }
};

TEST_F(Resolucao, CandidatosSeguemARegra) {
  // An existing bare name gets "./", and a relative path with a folder is kept with backslashes
  // turned into slashes. A missing ".DLL" falls back to the existing ".so" of the same stem. A
  // missing absolute path is tried in the build's tests folder, with .dll mapped to .so. A Windows
  // path found nowhere gives the bare name and its .so form. Any other name is passed as is, and
  // an empty name gives no candidate.
  const std::pair<std::string, std::vector<std::string>> casos[] = {
      {"local.so", {"./local.so"}},
      {"sub/lib.so", {"sub/lib.so"}},
      {"sub\\lib.so", {"sub/lib.so"}},
      {"twin.DLL", {"./twin.so"}},
      {"/nao/existe/SemanticaTeste.so", {PastaTestes + "/SemanticaTeste.so"}},
      {"/nao/existe/SemanticaTeste.dll", {PastaTestes + "/SemanticaTeste.so"}},
      {"C:\\libs\\Tavo100Seman.dll", {"Tavo100Seman.dll", "Tavo100Seman.so"}},
      {"libm.so.6", {"libm.so.6"}},
      {"", {}},
  };
  for (const auto& [nome, esperados] : casos) EXPECT_EQ(CandidatosBiblioteca(nome), esperados) << nome;
}

TEST_F(Resolucao, CarregaPelaPastaDoProgramaEPeloCaminhoDeBusca) {
  // The first name loads through the build's tests folder and the second through the loader's
  // search path.
  for (const char* nome : {"/nao/existe/SemanticaTeste.dll", "libm.so.6"}) {
    HBiblioteca h = CarregarBiblioteca(nome);
    EXPECT_NE(h, nullptr) << nome;
    LiberarBiblioteca(h);
  }
  // A file that is found but is not a library yields a null handle, and a null handle yields no
  // address.
  EXPECT_EQ(CarregarBiblioteca("local.so"), nullptr) << "an existing file that is no library";
  EXPECT_EQ(EnderecoBiblioteca(nullptr, "x"), nullptr);
}

}  // namespace
}  // namespace tavo
