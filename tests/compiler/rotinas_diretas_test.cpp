// The semantic routines called directly, for what the grammar machines never
// do: the internal errors, routines that no transition names, compiler mode,
// the export table and the module state between compilations.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "compiler/semantics/erros.h"
#include "compiler/semantics/rotinas_semanticas.h"
#include "engine/cadeia_entrada.h"
#include "engine/compilador.h"
#include "engine/fluxo_componentes.h"
#include "engine/funcao.h"
#include "support/descricao_modulo.h"
#include "support/modulo_teste.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

// A machine under construction and the routine calls of a grammar.
struct Rotinas : ::testing::Test {
  // The fixture owns the machine through dono, while routines get M, which is passed so that a
  // routine can change it. In compiler mode DefinirMaquinaCorrente does change it, and the test
  // then follows the new value.
  Possuido<aSubMaquina> dono{new aSubMaquina(nullptr)};
  aSubMaquina* M = dono.get();
  Possuido<aCadeiaEntrada> entrada{new aCadeiaEntrada(nullptr)};

  // Every test starts with M named as the current machine, so each one begins from the fresh
  // module state that EstadoReiniciadoEmCadaCompilacao checks.
  Rotinas() { Chamar(DefinirMaquinaCorrente, "M"); }

  void Chamar(aRotinaSemantica rotina, const std::string& imagem = "") { rotina(M, entrada.get(), imagem); }
  // The message of the abort that the call raises.
  std::string Falha(aRotinaSemantica rotina, const std::string& imagem = "") {
    try {
      Chamar(rotina, imagem);
    } catch (const EAbort& e) {
      return e.Message();
    }
    // This text is returned when the call completes, so an expectation on a message also fails
    // when no abort was raised.
    return "(nenhuma falha)";
  }
  // Naming CadeiaEntrada as the input machine puts the production routines in character mode,
  // where atoms are quoted characters.
  void ModoCaracteres() { Chamar(DefinirSubMaquinaEntrada, "CadeiaEntrada"); }
  // Function mode inside a new function F.
  void Funcao(const std::string& nome = "F") {
    Chamar(InicioCompilacaoFuncao);
    Chamar(DefinirFuncaoCorrente, nome);
  }
};

// Builds the fixed text that every internal error carries after its code, so the tests differ only
// in the E9xx code.
std::string Interno(const char* codigo) {
  return std::string(codigo) + " - Erro interno do sistema.  Favor entrar em contato com suporte.";
}

TEST_F(Rotinas, ErrosInternosDeProducoesIncompletas) {
  // The production is opened with nothing in it, so each completion routine finds a missing part.
  // A transition or an atom-final with no origin state gives E901, and an origin-final gives E906.
  Chamar(InicializarProducao);
  EXPECT_EQ(Falha(DefinirTransicaoAnalisada), Interno("E901")) << "no origin state";
  EXPECT_EQ(Falha(DefinirEstadoOrigemFinal), Interno("E906"));
  EXPECT_EQ(Falha(DefinirEstadoAtomoFinal), Interno("E901"));

  ModoCaracteres();
  Chamar(InicializarProducao);
  Chamar(LocalizarCriarEstadoOrigem, "e1");
  Chamar(DefinirAtomoOrigemStringMenos, std::string("'\0'", 3));
  Chamar(LocalizarCriarEstadoDestino, "e2");
  // The minus prefix on the character '\0' asks for the complement of code 0, which is -1 and not
  // a valid atom. So completing the transition fails with E900.
  EXPECT_EQ(Falha(DefinirTransicaoAnalisada), Interno("E900")) << "the complement of code 0 is -1";

  // Inside function F an inclusion action makes the next production a pattern. The same empty
  // production there gives E903, and both forms of naming an adaptive action give E905.
  Funcao();
  Chamar(DefinirAcaoElementarInclusao);
  Chamar(InicializarProducao);
  EXPECT_EQ(Falha(DefinirTransicaoAnalisada), Interno("E903")) << "a pattern without origin";
  EXPECT_EQ(Falha(DefinirAcaoAdaptativaNaoComposta, "x"), Interno("E905"));
  EXPECT_EQ(Falha(DefinirAcaoAdaptativaComposta, "x"), Interno("E905"));
}

TEST_F(Rotinas, RotinaChamadaAntesDoQueElaUsaEE907) {
  Chamar(InicializarProducao);
  // E907 marks a routine that is called before the routine that sets up what it uses.
  EXPECT_EQ(Falha(AdicionarArgumentoAcao, "e1"), Interno("E907")) << "no action receives arguments";
  EXPECT_EQ(Falha(AdicionarParametroFuncao, "x"), Interno("E907")) << "no current function";
  aSubMaquina* nenhuma = nullptr;
  // This call is made directly because Chamar always passes the fixture's machine, and here the
  // machine pointer must be null.
  EXPECT_THROW(DefinirAtomoSubMaquina(nenhuma, entrada.get(), "a"), EAbort);

  Funcao();
  Chamar(DefinirAcaoElementarConsulta);
  Chamar(AdicionarAcaoElementar);
  // The first hand-over takes the pending action, so a second one has nothing to hand over and
  // fails. The function still holds exactly one action.
  EXPECT_EQ(Falha(AdicionarAcaoElementar), Interno("E907")) << "an elementary action is handed over once";
  EXPECT_EQ(M->ObterFuncaoNome("F")->AcoesElementares.Count(), 1);
}

TEST_F(Rotinas, FormasQueAGramaticaNaoUsa) {
  Funcao();
  // In function mode a plain state name must be declared in the function, so the undeclared e1
  // gives E019.
  EXPECT_EQ(Falha(LocalizarCriarEstado, "e1"),
            "E019 - A declaracao incorreta do estado \"e1\" na acao adaptativa elementar.");
  // Kind and name in one call, without the duplicate check.
  Chamar(AdicionarParametroEstadoFuncao, "x");
  // The type codes in the expected description follow call order. The parameters are state, atom
  // and machine (0 2 1), the variables are atom, state and machine (2 0 1), and the state
  // generator is 0. The atom and machine generators h and k do not appear in it.
  Chamar(AdicionarParametroAtomoFuncao, "x");
  Chamar(AdicionarParametroSubMaquinaFuncao, "m");
  Chamar(AdicionarVariavelAtomoFuncao, "v");
  Chamar(AdicionarVariavelEstadoFuncao, "w");
  Chamar(AdicionarVariavelSubMaquinaFuncao, "s");
  Chamar(AdicionarGeradorEstadoFuncao, "g");
  Chamar(AdicionarGeradorAtomoFuncao, "h");
  Chamar(AdicionarGeradorSubMaquinaFuncao, "k");
  // G becomes the initial action, and the non-compound form completes it with no qualifier. G is
  // never defined, so it is listed as an undefined function.
  Chamar(DefinirAcaoAdaptativaInicial, "G");
  Chamar(DefinirAcaoAdaptativaNaoComposta, "G");
  EXPECT_EQ(Falha(AdicionarArgumentoAcaoMaquina, "m"),
            "O seguinte recurso não foi implementado. (Argumento do tipo Sub Maquina na chamada de uma funcao "
            "adaptativa.)");
  // An atom argument is accepted only when it names an atom symbol of the function, so the unknown
  // e9 falls into the not-implemented message. "V" finds variable v, so this lookup ignores case.
  // Each argument is shown as @ plus the symbol's position in the name list: v is at 3 and w at 4.
  EXPECT_EQ(Falha(AdicionarArgumentoAcaoAtomo, "e9"),
            "O seguinte recurso não foi implementado. (Argumento do tipo Atomo na chamada de uma funcao adaptativa.)");
  Chamar(AdicionarArgumentoAcaoAtomo, "V");
  Chamar(AdicionarArgumentoAcaoEstado, "w");
  EXPECT_EQ(DescreverMaquina(*M),
            "submaquina M entrada  inicial -\n"
            "exports emptyTK\n"
            "imports emptyTK\n"
            "funcao F definida p3 v3 g1 tipos 0 2 1 2 0 1 0 nomes x x m v w s g\n"
            "  inicial G(@3, @4)\n"
            "funcao G indefinida p0 v0 g0\n");

  // After the function ends, x is no longer in scope, so the same call takes the not-implemented
  // branch.
  Chamar(TerminoCompilacaoFuncao);
  EXPECT_EQ(Falha(AdicionarArgumentoAcaoAtomo, "x"),
            "O seguinte recurso não foi implementado. (Argumento do tipo Atomo na chamada de uma funcao adaptativa.)")
      << "outside a function no symbol is an atom";
}

// A return transition calls no machine, in a production and in a pattern,
// even when a called machine was named before its destination.
TEST_F(Rotinas, TransicaoDeRetornoNaoChamaMaquina) {
  // a becomes the machine's return atom, which is then used as the destination atom of the
  // production below.
  Chamar(DefinirAtomoSubMaquina, "a");
  // The production names the called machine Outra before the return atom a and then ends as a
  // final transition. In the expected description both the machine's transition and F's inclusion
  // pattern go to ^ and push a with no call to Outra, and e1 becomes the initial state.
  auto retornoDepoisDeChamada = [this] {
    Chamar(InicializarProducao);
    Chamar(LocalizarCriarEstadoOrigem, "e1");
    Chamar(LocalizarCriarMaquinaDestino, "Outra");
    Chamar(DefinirAtomoDestino, "a");
    Chamar(DefinirEstadoAtomoFinal);
  };
  retornoDepoisDeChamada();
  Funcao();
  Chamar(DefinirAcaoElementarInclusao);
  retornoDepoisDeChamada();
  Chamar(AdicionarAcaoElementar);
  EXPECT_EQ(DescreverMaquina(*M),
            "submaquina M entrada  inicial e1\n"
            "exports emptyTK a\n"
            "imports emptyTK\n"
            "estado e1 linha 0\n"
            "  emptyTK -> ^ empilha a\n"
            "funcao F definida p0 v0 g0\n"
            "  inclusao e1 emptyTK -> ^ empilha a\n");
}

// With both names pending, an action completes the initial one first.
TEST_F(Rotinas, NomeInicialPendenteAntesDoFinal) {
  Funcao();
  Chamar(DefinirAcaoAdaptativaInicial, "A");
  Chamar(DefinirAcaoAdaptativaFinal, "B");
  // "(" completes the pending initial name A with an empty qualifier, and C then completes the
  // final name B as B.C. Only A is listed as an undefined function.
  Chamar(DefinirAcaoAdaptativaNaoComposta, "(");
  Chamar(DefinirAcaoAdaptativaComposta, "C");
  EXPECT_EQ(DescreverMaquina(*M),
            "submaquina M entrada  inicial -\n"
            "exports emptyTK\n"
            "imports emptyTK\n"
            "funcao F definida p0 v0 g0\n"
            "  inicial A()\n"
            "  final B.C()\n"
            "funcao A indefinida p0 v0 g0\n");
}

TEST_F(Rotinas, DescricoesNuncaPreenchidas) {
  // The description tables are never filled, so any code, 0 included, gives the unknown text.
  EXPECT_EQ(ObterDescricaoAtomo(1), "AtomoDesconhecido");
  EXPECT_EQ(ObterDescricaoAtomo(0), "AtomoDesconhecido");
  EXPECT_EQ(ObterDescricaoRotina(1), "RotinaDesconhecida");
}

// The image restarts, and the next character consumed stays out of it.
TEST_F(Rotinas, LimparImagemUltimoAtomo) {
  std::istringstream texto("abcd");
  entrada->AbrirEntrada("t", texto);
  // Each Executar consumes one character into the image, which gives "ab" after two steps.
  entrada->Executar();
  entrada->Executar();
  ASSERT_EQ(entrada->ObterImagem(), "ab");
  Chamar(LimparImagemUltimoAtomo);
  EXPECT_EQ(entrada->ObterImagem(), "");
  // Traced: "ab" is cleared, the next step consumes c without keeping it, and the step after that
  // adds d.
  entrada->Executar();
  entrada->Executar();
  EXPECT_EQ(entrada->ObterImagem(), "d");
}

struct Salvar : teste::TesteEmPasta {};

TEST_F(Salvar, MaquinaGravadaComoUmFluxoDeComponentes) {
  // A one-production machine with return atom a and routine R is compiled. It is saved over a file
  // that already holds text, and the stream read back below starts at the file's first byte, so
  // that old text must be gone.
  teste::Compilacao c = teste::CompilarModulo(
      "submaquina S (a) entrada CadeiaEntrada\nproducoes\n(e1, 'x') -> (e2, a) <R>.\n(e2).\n");
  ASSERT_TRUE(c.Erros.empty()) << c.Erros.front();
  std::ofstream("s.bin") << "conteudo anterior";
  SalvarMaquinaGerada("s.bin", c.Maquina.get());
  std::ifstream arquivo("s.bin", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  Possuido<aSubMaquina> lida(new aSubMaquina(nullptr));
  // TReader rebuilds a new machine from the raw bytes alone, which makes the description below a
  // check of what the stream carries.
  TReader(bytes).ReadRootComponent(*lida);
  lida->Exports().ImagemAtomos = c.Maquina->Exports().ImagemAtomos;  // kept apart in object code
  // Definido is not part of the stream.
  EXPECT_EQ(DescreverMaquina(*lida),
            "submaquina S entrada CadeiaEntrada imagem inicial e1\n"
            "exports emptyTK a\n"
            "imports emptyTK\n"
            "estado e1 linha 3 indefinido\n"
            "  'x' -> e2 empilha a rotina R\n"
            "estado e2 linha 4 indefinido\n");
  // A null machine is rejected with Exception.
  EXPECT_THROW(SalvarMaquinaGerada("nada.bin", nullptr), Exception);
}

TEST(TabelaDeExportacao, SessentaECincoRotinasNaOrdemDeExportacao) {
  EXPECT_EQ(RotinasExportadas.front().Nome, "AdicionarArgumentoAcao");
  EXPECT_EQ(RotinasExportadas[35].Nome, "TerminoCompilacaoFuncao");
  EXPECT_EQ(RotinasExportadas[36].Nome, "AdicionarAcaoElementar");
  EXPECT_EQ(RotinasExportadas.back().Nome, "VerificarErrosSemanticos");
  int formaDeRotina = 0;
  for (const RotinaExportada& r : RotinasExportadas) {
    // Every entry fills exactly one of its three pointers. The count of routine-shaped entries
    // must be 62, and entries 33 and 63 hold the atom description and the save function.
    bool umaForma = (r.Rotina != nullptr) + (r.Salvar != nullptr) + (r.Descricao != nullptr) == 1;
    EXPECT_TRUE(umaForma) << r.Nome;
    formaDeRotina += r.Rotina != nullptr;
  }
  EXPECT_EQ(formaDeRotina, 62);
  EXPECT_EQ(RotinasExportadas[33].Descricao, &ObterDescricaoAtomo);
  EXPECT_EQ(RotinasExportadas[63].Salvar, &SalvarMaquinaGerada);
}

TEST(TabelaDeExportacao, BuscaPeloNomeExato) {
  // The lookup uses the exact, case-sensitive name and returns only routine-shaped entries. The
  // save entry, a description entry and an empty name therefore all give null.
  EXPECT_EQ(ObterRotinaSemantica("DefinirTransicaoAnalisada"), &DefinirTransicaoAnalisada);
  EXPECT_EQ(ObterRotinaSemantica("definirtransicaoanalisada"), nullptr);
  EXPECT_EQ(ObterRotinaSemantica("SalvarMaquinaGerada"), nullptr) << "not of the routine shape";
  EXPECT_EQ(ObterRotinaSemantica("ObterDescricaoAtomo"), nullptr);
  EXPECT_EQ(ObterRotinaSemantica(""), nullptr);
}

TEST(Catalogo, ContainerInvalidoTemOTextoDoCatalogo) {
  TComponent dono(nullptr);
  try {
    // Building a function under an owner that is not a machine aborts, and the message is the
    // catalog text for E010 formatted with the function's name.
    aFuncao f(&dono, "F");
    FAIL();
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), FormatarMensagem(Mensagem::E010, "F"));
  }
}

// The module state belongs to one compilation: naming the next module's
// machine frees what the last one left pending and leaves function mode.
TEST_F(Rotinas, EstadoReiniciadoEmCadaCompilacao) {
  Funcao();
  Chamar(InicializarProducao);
  Chamar(DefinirAcaoAdaptativaPre, "G");  // left pending: freed below
  // A fresh machine stands for the next module, and the first machine is freed before N is named,
  // as happens between two compilations.
  Possuido<aSubMaquina> outra(new aSubMaquina(nullptr));
  M = outra.get();
  dono.reset();
  Chamar(DefinirMaquinaCorrente, "N");
  Chamar(InicializarProducao);
  Chamar(LocalizarCriarEstadoOrigem, "e1");  // production mode: created, not looked up in a function
  // In production mode the first origin state becomes the machine's initial state.
  EXPECT_EQ(M->ObterEstadoInicial(), M->ObterEstadoNome("e1"));
  // No function is current after the reset, so adding an argument fails with E907.
  EXPECT_EQ(Falha(AdicionarArgumentoAcao, "e1"), Interno("E907"));
}

struct ModoCompilador : teste::TesteEmPasta {};

TEST_F(ModoCompilador, MaquinasDeUmCompiladorProprioEOFonteGerado) {
  Possuido<aSubMaquina> entregue(new aSubMaquina(nullptr));
  aSubMaquina* M = entregue.get();
  Possuido<aCadeiaEntrada> entrada(new aCadeiaEntrada(nullptr));
  // In compiler mode the empty call to DefinirSubMaquinaInicial comes before any machine is named,
  // and the compiler's initial machine ends up as Primeira, the first one named. Each
  // DefinirMaquinaCorrente then replaces M with a machine owned by the compiler.
  DefinirCompiladorCorrente(M, entrada.get(), "Proprio");
  DefinirSubMaquinaInicial(M, entrada.get(), "");
  DefinirMaquinaCorrente(M, entrada.get(), "Primeira");
  ASSERT_NE(M, entregue.get());
  aSubMaquina* primeira = M;
  DefinirMaquinaCorrente(M, entrada.get(), "Segunda");
  // "primeira" finds Primeira, so the name lookup ignores case and no third machine is created,
  // which the count of two confirms.
  DefinirMaquinaCorrente(M, entrada.get(), "primeira");
  EXPECT_EQ(M, primeira) << "found again by name";
  auto* compilador = dynamic_cast<aCompilador*>(primeira->Owner());
  ASSERT_NE(compilador, nullptr);
  EXPECT_EQ(compilador->Nome(), "Proprio");
  EXPECT_EQ(compilador->MaquinaInicial, primeira);
  EXPECT_EQ(compilador->Maquinas().Count(), 2);

  // Generation writes units named after the compiler and its machines into the current folder, and
  // it gives back the M that the run handed over.
  GerarCompiladorCorrente(M, entrada.get(), "");
  EXPECT_EQ(M, entregue.get()) << "the machine the run handed over is back";
  EXPECT_TRUE(std::filesystem::exists("Proprio.pas"));
  EXPECT_TRUE(std::filesystem::exists("Primeira.pas"));
  GerarCompiladorCorrente(M, entrada.get(), "");  // none current: nothing happens
  EXPECT_EQ(M, entregue.get());
}

// A unit whose text cannot all reach the disk (here a file-size limit, as a
// full disk would) fails the routine instead of passing for written.
TEST_F(ModoCompilador, FonteQueNaoChegaAoDiscoFalha) {
  Possuido<aSubMaquina> entregue(new aSubMaquina(nullptr));
  aSubMaquina* M = entregue.get();
  Possuido<aCadeiaEntrada> entrada(new aCadeiaEntrada(nullptr));
  DefinirCompiladorCorrente(M, entrada.get(), "Curto");
  // The file-size limit is lowered to 64 bytes and SIGXFSZ is ignored, so a write past the limit
  // fails instead of ending the process. Both are restored before the next call.
  rlimit antes{};
  getrlimit(RLIMIT_FSIZE, &antes);
  rlimit curto = antes;
  curto.rlim_cur = 64;
  auto sinal = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &curto);
  EXPECT_THROW(GerarCompiladorCorrente(M, entrada.get(), ""), EInOutError);
  setrlimit(RLIMIT_FSIZE, &antes);
  std::signal(SIGXFSZ, sinal);
  // With the limit restored, another generation does not throw and leaves M as handed over.
  GerarCompiladorCorrente(M, entrada.get(), "");
  EXPECT_EQ(M, entregue.get());
}

}  // namespace
}  // namespace tavo
