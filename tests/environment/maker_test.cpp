// The build thread over fixture projects of .tzm modules, driven through
// recording doubles of the progress window, the error list and the editor:
// which files each action writes, whether it links, the end texts and the
// error list's rows.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <iterator>
#include <streambuf>
#include <mutex>

#include <gtest/gtest.h>

#include "environment/core/carregador.h"
#include "environment/core/maker.h"
#include "environment/core/tab_compiladores.h"
#include "support/arquivo_teste.h"
#include "support/modulos_teste.h"
#include "support/pasta_temporaria.h"
#include "support/saida_gravada.h"

namespace tavo::teste {
namespace {

namespace fs = std::filesystem;

const std::string CompilacaoOk = "Compilação Finalizada Com Sucesso.";
const std::string CompilacaoFalhas = "Compilação Finalizada com Erros ou Avisos.";
const std::string MontagemOk = "Montagem Finalizada com Sucesso.";
const std::string MontagemFalhas = "Montagem Finalizada com Erros ou Avisos.";
const std::string GeracaoOk = "Geração dos Arquivos Fontes Finalizada com Sucesso.";
const std::string GeracaoFalhas = "Geração dos Arquivos Fontes Finalizada com Erros ou Avisos.";

// The registration dialog, answering OK with the given rows.
class DialogoFixo : public IDialogoReconhecedores {
 public:
  explicit DialogoFixo(std::vector<Associacao> linhas) : linhas_(std::move(linhas)) {}
  void LimparAssociacoes() override {}
  void AdicionarAssociacao(const std::string&, const TExtensaoItem&) override {}
  std::vector<Associacao> Associacoes() const override { return linhas_; }
  bool Executar() override { return true; }
  void MostrarFalha(const std::string& mensagem) override { ADD_FAILURE() << mensagem; }

 private:
  std::vector<Associacao> linhas_;
};

struct Construcao : TesteEmPasta {
  StatusGravado status;
  TabErrosGravada tabErros;
  EditorGravado editor;
  Possuido<aTabCompiladores> tabela{new aTabCompiladores(nullptr)};
  Possuido<aOpcoesProjeto> opcoes{new aOpcoesProjeto(nullptr)};
  std::string executavel;

  Construcao() {
    fs::create_directory("obj");
    opcoes->DiretorioSaida = "obj";
    opcoes->MaquinaInicial = "Frase.tzm";
    opcoes->BibliotecaSemantica = SemanticaTeste;
  }

  static std::string Absoluto(const std::string& arquivo) { return (fs::current_path() / arquivo).string(); }

  static void Escrever(const std::string& arquivo, const std::string& texto) {
    fs::path caminho(arquivo);
    if (caminho.has_parent_path()) fs::create_directories(caminho.parent_path());
    std::ofstream(arquivo, std::ios::binary) << texto;
  }

  PedidoConstrucao Pedido(TAcaoProjeto acao, const std::vector<std::string>& modulos) {
    return {.acao = acao,
            .modulos = modulos,
            .nomeProjeto = "Projeto",
            .arquivoProjeto = "projeto.tzp",
            .opcoes = opcoes.get(),
            .status = &status,
            .tabErros = &tabErros};
  }

  bool falhou = false;

  void Construir(TAcaoProjeto acao, const std::vector<std::string>& modulos) {
    PedidoConstrucao pedido = Pedido(acao, modulos);
    pedido.editor = &editor;
    pedido.tabCompiladores = tabela.get();
    aMaker maker(std::move(pedido));
    maker.Iniciar();
    maker.Juntar();
    executavel = maker.Executavel();
    falhou = maker.Falhou();
  }

  // The files in obj/ with extension `extensao`, sorted.
  static std::vector<std::string> Arquivos(const std::string& extensao) {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator("obj"))
      if (e.path().extension() == extensao) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }

  void Registrar(const std::string& extensao, const std::string& biblioteca, bool preCarga) {
    DialogoFixo dialogo({{extensao, {biblioteca, preCarga}}});
    ASSERT_TRUE(tabela->Editar(dialogo));
  }
};

const std::map<std::string, std::map<std::string, const char*>> Projetos = {
    {"tres", {{"Lex.tzm", ModuloLex}, {"Frase.tzm", ModuloFrase}, {"Item.tzm", ModuloItem}}},
    {"segundoComErro", {{"Lex.tzm", ModuloLex}, {"Quebrado.tzm", ModuloComErro}, {"Item.tzm", ModuloItem}}},
    {"vazio", {}},
};
const std::map<std::string, std::vector<std::string>> Ordem = {
    {"tres", {"Lex.tzm", "Frase.tzm", "Item.tzm"}},
    {"segundoComErro", {"Lex.tzm", "Quebrado.tzm", "Item.tzm"}},
    {"vazio", {}},
};

struct CasoAcao {
  TAcaoProjeto acao;
  std::string projeto;
  std::vector<std::string> objetos;  // object-code files written
  bool ligou;                        // executable code written
  bool fonte;                        // source units written
  std::vector<std::string> fins;     // end texts shown
  std::vector<std::string> linhas;   // error rows; "@" stands for the temporary folder
  bool fechou;                       // the end message was posted
};

const std::string ErroQuebrado = "@/Quebrado.tzm|2|0|0|Encontrado Atomo Não Esperado - ";
const std::string LinhaErroInterno = std::string("|0|0|0|") + kErroInterno;
const std::vector<std::string> Todos = {"Frase.tzo", "Item.tzo", "Lex.tzo"};

const CasoAcao CasosAcao[] = {
    {acCompilarModulo, "tres", {"Lex.tzo"}, false, false, {CompilacaoOk}, {}, false},
    {acCompilarProjeto, "tres", Todos, false, false, {CompilacaoOk}, {}, false},
    {acChecarModulo, "tres", {}, false, false, {CompilacaoOk}, {}, false},
    {acChecarProjeto, "tres", {}, false, false, {CompilacaoOk}, {}, false},
    {acMontar, "tres", Todos, true, false, {MontagemOk}, {}, false},
    {acPrepararExecucao, "tres", Todos, true, false, {MontagemOk}, {}, true},
    {acGerarCodigoFonte, "tres", Todos, true, true, {MontagemOk, GeracaoOk}, {}, false},

    {acCompilarModulo, "segundoComErro", {"Lex.tzo"}, false, false, {CompilacaoOk}, {}, false},
    {acCompilarProjeto, "segundoComErro", {"Lex.tzo"}, false, false, {CompilacaoFalhas}, {ErroQuebrado}, false},
    {acChecarModulo, "segundoComErro", {}, false, false, {CompilacaoOk}, {}, false},
    {acChecarProjeto, "segundoComErro", {}, false, false, {CompilacaoFalhas}, {ErroQuebrado}, false},
    {acMontar, "segundoComErro", {"Lex.tzo"}, false, false, {MontagemFalhas}, {ErroQuebrado}, false},
    {acPrepararExecucao, "segundoComErro", {"Lex.tzo"}, false, false, {MontagemFalhas}, {ErroQuebrado}, false},
    {acGerarCodigoFonte, "segundoComErro", {"Lex.tzo"}, false, false, {MontagemFalhas, GeracaoFalhas},
     {ErroQuebrado}, false},

    // No module: the first entry is read before the count is compared; the
    // action still ends closable.
    {acCompilarModulo, "vazio", {}, false, false, {CompilacaoFalhas}, {LinhaErroInterno}, false},
    {acCompilarProjeto, "vazio", {}, false, false, {CompilacaoFalhas}, {LinhaErroInterno}, false},
    {acChecarModulo, "vazio", {}, false, false, {CompilacaoFalhas}, {LinhaErroInterno}, false},
    {acChecarProjeto, "vazio", {}, false, false, {CompilacaoFalhas}, {LinhaErroInterno}, false},
    {acMontar, "vazio", {}, false, false, {MontagemFalhas}, {LinhaErroInterno}, false},
    {acPrepararExecucao, "vazio", {}, false, false, {MontagemFalhas}, {LinhaErroInterno}, false},
    {acGerarCodigoFonte, "vazio", {}, false, false, {MontagemFalhas, GeracaoFalhas}, {LinhaErroInterno}, false},
};

void PrintTo(const CasoAcao& caso, std::ostream* saida) {
  *saida << "acao " << int(caso.acao) << " sobre " << caso.projeto;
}

class AcoesSobreProjetos : public Construcao, public ::testing::WithParamInterface<CasoAcao> {};

TEST_P(AcoesSobreProjetos, WritesLinksEndsAndListsAsTheActionSays) {
  const CasoAcao& caso = GetParam();
  for (const auto& [arquivo, texto] : Projetos.at(caso.projeto)) Escrever(arquivo, texto);
  const fs::path antes = fs::current_path();
  Construir(caso.acao, Ordem.at(caso.projeto));

  EXPECT_EQ(Arquivos(".tzo"), caso.objetos);
  EXPECT_EQ(!Arquivos(".tzl").empty(), caso.ligou);
  EXPECT_EQ(executavel.empty(), !caso.ligou);
  if (caso.ligou) {
    EXPECT_EQ(executavel, Absoluto("obj/Projeto.tzl"));
  }
  EXPECT_EQ(!Arquivos(".pas").empty(), caso.fonte);
  EXPECT_EQ(status.Fins(), caso.fins);
  EXPECT_EQ(falhou, !caso.linhas.empty());
  std::vector<std::string> linhas;
  for (std::string linha : caso.linhas) {
    if (linha.starts_with("@")) linha = antes.string() + linha.substr(1);
    linhas.push_back(linha);
  }
  EXPECT_EQ(tabErros.Linhas(), linhas);
  EXPECT_EQ(status.Fechado(), caso.fechou);
  EXPECT_EQ(tabErros.Limpezas(), 1);
  EXPECT_EQ(fs::current_path(), antes);
}

std::string NomeDoCaso(const ::testing::TestParamInfo<CasoAcao>& info) {
  return "acao" + std::to_string(info.param.acao) + "_" + info.param.projeto;
}

INSTANTIATE_TEST_SUITE_P(Tabela, AcoesSobreProjetos, ::testing::ValuesIn(CasosAcao), NomeDoCaso);

// The progress window hears of one module in this order; its line count
// reaches the module's line ends before the module's end adds it up.
TEST_F(Construcao, OneModuleReportsInOrderAndCountsItsLines) {
  Escrever("Lex.tzm", ModuloLex);
  Construir(acCompilarModulo, {"Lex.tzm"});
  EXPECT_EQ(status.Chamadas(), (std::vector<std::string>{
                                   "Iniciar",
                                   "DefinirProjeto Projeto",
                                   "DefinirModulo " + Absoluto("Lex.tzm"),
                                   "AcaoVerificando",
                                   "DefinirCompilador Duror200",
                                   "AcaoCompilando",
                                   "FinalizarModulo 9",
                                   "Fim " + CompilacaoOk,
                               }));
}

// After an error the later modules are still compiled (their errors are
// listed) but write no object code.
TEST_F(Construcao, AfterAnErrorLaterModulesAreCompiledWithoutObjectCode) {
  Escrever("Lex.tzm", ModuloLex);
  Escrever("Quebrado.tzm", ModuloComErro);
  Escrever("Outro.tzm", "submaquina Outro )\n");
  Construir(acCompilarProjeto, {"Lex.tzm", "Quebrado.tzm", "Outro.tzm"});
  EXPECT_EQ(Arquivos(".tzo"), std::vector<std::string>{"Lex.tzo"});
  std::vector<std::string> linhas = tabErros.Linhas();
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[1], Absoluto("Outro.tzm") + "|2|0|0|Encontrado Atomo Não Esperado - ");
  EXPECT_EQ(status.Erros(), 2);
}

TEST_F(Construcao, AModuleWithoutACompilerForItsExtensionIsAMessageRow) {
  Escrever("Lex.tzm", ModuloLex);
  Construir(acCompilarProjeto, {"LEIAME", "notas.txt", "Lex.tzm"});
  EXPECT_EQ(tabErros.Linhas(),
            (std::vector<std::string>{"|0|0|0|A extensão \"\" não possui um compilador para seu reconhecimento.",
                                      "|0|0|0|A extensão \".txt\" não possui um compilador para seu reconhecimento."}));
  EXPECT_EQ(status.Erros(), 2);
  EXPECT_EQ(Arquivos(".tzo"), std::vector<std::string>{"Lex.tzo"});
  EXPECT_EQ(status.Fins(), std::vector<std::string>{CompilacaoFalhas});
}

TEST_F(Construcao, AModuleOpenInTheEditorIsCompiledFromItsUnsavedText) {
  Escrever("Lex.tzm", ModuloComErro);
  editor.paginas[Absoluto("Lex.tzm")] = ModuloLex;
  Construir(acCompilarModulo, {"Lex.tzm"});
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{});
  EXPECT_EQ(Arquivos(".tzo"), std::vector<std::string>{"Lex.tzo"});
}

// A module file that cannot be opened ends the action with one row; the
// window still reaches its end.
TEST_F(Construcao, AMissingModuleFileEndsTheActionClosable) {
  Escrever("Lex.tzm", ModuloLex);
  Construir(acMontar, {"Falta.tzm", "Lex.tzm"});
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{LinhaErroInterno});
  EXPECT_EQ(status.Fins(), std::vector<std::string>{MontagemFalhas});
  EXPECT_EQ(Arquivos(".tzo"), std::vector<std::string>{});
}

// Two modules whose object code would have the same name: the second is
// only checked, the first one's object code stays, and there is no link.
TEST_F(Construcao, TwoModulesOfOneObjectCodeNameAreAnError) {
  Escrever("a/Lex.tzm", ModuloLex);
  Escrever("b/Lex.tzm", "submaquina Lex (letra) entrada CadeiaEntrada producoes\n(^*, e1) -> (^, *, letra).\n");
  Construir(acMontar, {"a/Lex.tzm", "b/Lex.tzm"});
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{"|0|0|0|Os módulos \"" + Absoluto("a/Lex.tzm") + "\" e \"" +
                                                        Absoluto("b/Lex.tzm") +
                                                        "\" gravariam o mesmo arquivo objeto."});
  EXPECT_EQ(status.Fins(), std::vector<std::string>{MontagemFalhas});
  EXPECT_TRUE(executavel.empty());
  std::ifstream objeto("obj/Lex.tzo", std::ios::binary);
  std::string conteudo((std::istreambuf_iterator<char>(objeto)), std::istreambuf_iterator<char>());
  EXPECT_NE(conteudo.find("digito"), std::string::npos);  // a/Lex.tzm's exports
}

// A loader whose library cannot be bound: the first module shows the
// loader's message, the next (a silent abort from the failed loader) the
// internal-error text; the build never ends as a success.
TEST_F(Construcao, ALoaderThatFailedLeavesARowForEveryModuleItSkipped) {
  Registrar("tzm", "/nao/existe/libReconhecedor.so", false);
  Escrever("Lex.tzm", ModuloLex);
  Escrever("Item.tzm", ModuloItem);
  Construir(acCompilarProjeto, {"Lex.tzm", "Item.tzm"});
  EXPECT_EQ(tabErros.Linhas(),
            (std::vector<std::string>{Absoluto("Lex.tzm") + "|1|1|1|Arquivo /nao/existe/libReconhecedor.so não encontrado.",
                                      Absoluto("Item.tzm") + "|1|1|1|" + kErroInterno}));
  EXPECT_EQ(status.Fins(), std::vector<std::string>{CompilacaoFalhas});
  EXPECT_EQ(Arquivos(".tzo"), std::vector<std::string>{});
}

// The registry's loader bound to libtavodll.so serves two builds in a row
// (each on threads of its own) and is still usable afterwards.
TEST_F(Construcao, TwoBuildsInARowThroughARegisteredLibrary) {
  Registrar("tzm", LibTavoDll, true);
  for (const auto& [arquivo, texto] : Projetos.at("tres")) Escrever(arquivo, texto);
  for (int vez = 0; vez < 2; ++vez) {
    status.Esquecer();
    Construir(acMontar, Ordem.at("tres"));
    EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{}) << vez;
    EXPECT_EQ(status.Fins(), std::vector<std::string>{MontagemOk}) << vez;
    EXPECT_EQ(executavel, Absoluto("obj/Projeto.tzl")) << vez;
    fs::remove("obj/Projeto.tzl");
  }
  EXPECT_EQ(tabela->Loader(0)->GetExtensionObjCode(), ".tzo");
  SalvarTabelaCompiladores(*tabela, "regcomp.tzr");
  EXPECT_GT(fs::file_size("regcomp.tzr"), 0u);
}

// Source generation writes the recogniser's units into the output folder
// and leaves the current directory as it was; a second generation keeps the
// first one's units as backups. Writing that fails (a folder stands where a
// backup goes) is the internal-error row, and the current directory stays.
TEST_F(Construcao, SourceGenerationWritesIntoTheOutputFolderAndLeavesTheCurrentDirectory) {
  for (const auto& [arquivo, texto] : Projetos.at("tres")) Escrever(arquivo, texto);
  const fs::path antes = fs::current_path();
  const std::vector<std::string> Unidades = {"Frase.pas", "Item.pas", "Lex.pas", "Projeto.pas"};
  std::map<std::string, std::string> primeiras;
  for (int vez = 0; vez < 2; ++vez) {
    status.Esquecer();
    Construir(acGerarCodigoFonte, Ordem.at("tres"));
    EXPECT_EQ(fs::current_path(), antes) << vez;
    EXPECT_EQ(status.Fins(), (std::vector<std::string>{MontagemOk, GeracaoOk})) << vez;
    ASSERT_EQ(Arquivos(".pas"), Unidades) << vez;
    for (const std::string& unidade : Unidades) {
      EXPECT_FALSE(fs::exists(unidade)) << unidade;
      fs::path pas = fs::path("obj") / unidade, copia = fs::path(pas).replace_extension(".BAK");
      if (vez == 0) primeiras[unidade] = Ler(pas);
      EXPECT_EQ(Ler(pas), primeiras[unidade]) << unidade;
      EXPECT_EQ(fs::exists(copia), vez == 1) << unidade;
      EXPECT_EQ(Ler(copia), vez == 1 ? primeiras[unidade] : "") << unidade;
    }
  }

  for (const std::string& unidade : Unidades) {
    fs::path copia = fs::path("obj") / unidade;
    copia.replace_extension(".BAK");
    fs::remove(copia);
    Escrever((copia / "ocupado").string(), "x");
  }
  status.Esquecer();
  Construir(acGerarCodigoFonte, Ordem.at("tres"));
  EXPECT_EQ(fs::current_path(), antes);
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{LinhaErroInterno});
  EXPECT_EQ(status.Fins(), (std::vector<std::string>{MontagemOk, GeracaoFalhas}));
}

// A progress window that, as source generation starts, takes the current
// directory away from the build: it enters a folder of its own and removes
// it, so nothing can read or change the current directory and find its way
// back.
class StatusSemPastaAtual : public StatusGravado {
 public:
  explicit StatusSemPastaAtual(fs::path pasta) : pasta_(std::move(pasta)) {}
  void IniciarAcao(AcaoConstrucao acao) override {
    StatusGravado::IniciarAcao(acao);
    if (acao != AcaoConstrucao::Gerando) return;
    fs::create_directory(pasta_);
    fs::current_path(pasta_);
    fs::remove(pasta_);
  }

 private:
  fs::path pasta_;
};

// Source generation needs no current directory: the output folder was made
// absolute when the build was asked for, and the units go there even when
// the current directory is gone while they are written.
TEST_F(Construcao, SourceGenerationNeedsNoCurrentDirectory) {
  for (const auto& [arquivo, texto] : Projetos.at("tres")) Escrever(arquivo, texto);
  const fs::path aqui = fs::current_path();
  StatusSemPastaAtual semPasta(aqui / "efemera");
  PedidoConstrucao pedido = Pedido(acGerarCodigoFonte, Ordem.at("tres"));
  pedido.status = &semPasta;
  {
    aMaker maker(std::move(pedido));
    maker.Iniciar();
    maker.Juntar();
  }
  fs::current_path(aqui);
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{});
  EXPECT_EQ(semPasta.Fins(), (std::vector<std::string>{MontagemOk, GeracaoOk}));
  EXPECT_EQ(Arquivos(".pas"), (std::vector<std::string>{"Frase.pas", "Item.pas", "Lex.pas", "Projeto.pas"}));
}

// An object code that cannot be written keeps the internal-error row and
// says why: the file, in the folder the user must mend, and the system's
// reason. There is no link after it.
struct SaidaImpossivel {
  const char* nome;
  const char* preparar;  // what stands where the output folder should be
  const char* motivo;
};

class ObjetoNaoGravado : public Construcao, public ::testing::WithParamInterface<SaidaImpossivel> {};

TEST_P(ObjetoNaoGravado, TheRowSaysWhichFolderAndWhy) {
  Escrever("Lex.tzm", ModuloLex);
  opcoes->DiretorioSaida = "saida";
  if (std::string(GetParam().preparar) == "arquivo") Escrever("saida", "não sou pasta");
  Construir(acMontar, {"Lex.tzm"});
  EXPECT_EQ(tabErros.Linhas(),
            std::vector<std::string>{Absoluto("Lex.tzm") + "|1|1|1|" + kErroInterno +
                                     " Não foi possível gravar o arquivo " + Absoluto("saida/Lex.tzo") + ": " +
                                     GetParam().motivo + "."});
  EXPECT_EQ(status.Fins(), std::vector<std::string>{MontagemFalhas});
  EXPECT_TRUE(executavel.empty());
}

INSTANTIATE_TEST_SUITE_P(Saidas, ObjetoNaoGravado,
                         ::testing::Values(SaidaImpossivel{"PastaAusente", "", "arquivo ou pasta inexistente"},
                                           SaidaImpossivel{"ArquivoNoLugarDaPasta", "arquivo",
                                                           "uma parte do caminho não é uma pasta"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The executable code that cannot be written: the same row, with the
// reason, after a link that went well.
TEST_F(Construcao, AnExecutableThatCannotBeWrittenSaysWhy) {
  for (const auto& [arquivo, texto] : Projetos.at("tres")) Escrever(arquivo, texto);
  fs::create_directory("obj/Projeto.tzl");
  Construir(acMontar, Ordem.at("tres"));
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{LinhaErroInterno + " Não foi possível gravar o arquivo " +
                                                        Absoluto("obj/Projeto.tzl") + ": é uma pasta."});
  EXPECT_EQ(status.Fins(), std::vector<std::string>{MontagemFalhas});
  EXPECT_TRUE(executavel.empty());
}

// A stop request ends the build: no module is compiled after it, nothing is
// linked, and one row says so. (No registry given: the environment's own
// modules compile in process.)
TEST_F(Construcao, AStopRequestEndsTheBuildWithARow) {
  for (const auto& [arquivo, texto] : Projetos.at("tres")) Escrever(arquivo, texto);
  aMaker maker(Pedido(acMontar, Ordem.at("tres")));
  maker.Parar();
  maker.Iniciar();
  maker.Juntar();
  EXPECT_EQ(Arquivos(".tzo"), std::vector<std::string>{});
  EXPECT_TRUE(maker.Executavel().empty());
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{"|0|0|0|Compilação Interrompida pelo Usuário."});
  EXPECT_EQ(status.Fins(), std::vector<std::string>{MontagemFalhas});
}

// A module that is no regular file is never opened for a blocking read: it
// is its own error row, naming it, and the other modules are compiled.
TEST_F(Construcao, AModuleThatIsNoRegularFileIsItsErrorRowAndTheBuildGoesOn) {
  Escrever("Lex.tzm", ModuloLex);
  ASSERT_EQ(::mkfifo("Fila.tzm", 0600), 0);
  fs::create_directory("Pasta.tzm");
  fs::create_symlink("/dev/zero", "Zero.tzm");
  Construir(acCompilarProjeto, {"Fila.tzm", "Pasta.tzm", "Zero.tzm", "Lex.tzm"});
  std::vector<std::string> linhas;
  for (const char* modulo : {"Fila.tzm", "Pasta.tzm", "Zero.tzm"})
    linhas.push_back(Absoluto(modulo) + "|1|1|1|Não foi possível ler o arquivo " + Absoluto(modulo) +
                     ": não é um arquivo comum");
  EXPECT_EQ(tabErros.Linhas(), linhas);
  EXPECT_EQ(status.Erros(), 3);
  EXPECT_EQ(Arquivos(".tzo"), std::vector<std::string>{"Lex.tzo"});
  EXPECT_EQ(status.Fins(), std::vector<std::string>{CompilacaoFalhas});
}

// A module text that never ends: blank lines, block after block, until the
// test gives up on it.
class TextoSemFim : public std::streambuf {
 public:
  // Waits until `n` blocks have been read, or the deadline passes: false then.
  bool EsperarBlocos(int n, std::chrono::seconds prazo) {
    std::unique_lock<std::mutex> t(m_);
    return lido_.wait_for(t, prazo, [&] { return blocos_ >= n; });
  }
  void Desistir() {
    std::lock_guard<std::mutex> t(m_);
    desistir_ = true;
  }

 protected:
  int_type underflow() override {
    {
      std::lock_guard<std::mutex> t(m_);
      if (desistir_) return traits_type::eof();
      ++blocos_;
    }
    lido_.notify_all();
    std::fill(std::begin(bloco_), std::end(bloco_), '\n');
    setg(bloco_, bloco_, std::end(bloco_));
    return traits_type::to_int_type(*gptr());
  }

 private:
  char bloco_[4096];
  std::mutex m_;
  std::condition_variable lido_;
  int blocos_ = 0;
  bool desistir_ = false;
};

// A stop request ends a compile that is reading, however long its text:
// the compile stops at its next read, lists nothing more and writes no
// object code.
TEST_F(Construcao, AStopCutsOffAModuleThatNeverEnds) {
  TextoSemFim texto;
  std::istream fonte(&texto);
  aLoader loader(nullptr);
  aThreadCompilador compilador(true, &fonte, &status, &tabErros, &loader, Absoluto("Sem.tzm"), Absoluto("obj"));
  compilador.Iniciar();
  EXPECT_TRUE(texto.EsperarBlocos(3, std::chrono::seconds(60))) << "the compile did not read its text";
  compilador.Parar();
  const bool terminou = compilador.Esperar(std::chrono::seconds(60));
  if (!terminou) texto.Desistir();
  compilador.Juntar();
  EXPECT_TRUE(terminou) << "the stop did not end the compile";
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{});
  EXPECT_TRUE(compilador.ArquivoObjeto().empty());
  EXPECT_EQ(Arquivos(".tzo"), std::vector<std::string>{});
}

// Warnings only: a build whose window stays up failed, the preparation of a
// run did not. Each compile's statistics cannot be written (the old file's
// backup name is a folder), which the engine reports as a warning.
TEST_F(Construcao, WarningsOnlyFailAnActionWhoseWindowStaysUp) {
  for (const auto& [arquivo, texto] : Projetos.at("tres")) Escrever(arquivo, texto);
  Escrever("Estatisticas.txt", "anterior");
  Escrever("Estatisticas.BAK/ocupado", "x");
  for (const auto& [acao, falha] : {std::pair{acMontar, true}, std::pair{acPrepararExecucao, false}}) {
    status.Esquecer();
    Construir(acao, Ordem.at("tres"));
    EXPECT_GT(status.Avisos(), 0) << int(acao);
    EXPECT_EQ(status.Erros(), 0) << int(acao);
    EXPECT_EQ(falhou, falha) << int(acao);
  }
}

}  // namespace
}  // namespace tavo::teste
