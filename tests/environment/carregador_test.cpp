// The loader bound in process and by name: to the build's libtavodll.so, and
// to stand-in libraries that log the calls they get or lack one export.
// Compiles run on worker threads, each with the handles it made itself.
#include "environment/core/carregador.h"

#include <dlfcn.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/biblioteca_dinamica.h"
#include "engine/fluxo_componentes.h"
#include "environment/core/classes_ambiente.h"
#include "support/arquivo_teste.h"
#include "support/modulos_teste.h"
#include "support/pasta_temporaria.h"

namespace tavo::teste {
namespace {

namespace fs = std::filesystem;

const std::string ReconhecedorTeste = Binarios + "/tests/reconhecedor_teste.so";

std::string SemExportacao(const std::string& nome) { return Binarios + "/tests/reconhecedor_sem_" + nome + ".so"; }

// The calls the stand-in library logged since the last look.
std::string ChamadasDoReconhecedor() {
  static void* biblioteca = dlopen(ReconhecedorTeste.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto ler = reinterpret_cast<const char* (*)()>(dlsym(biblioteca, "RegistroChamadas"));
  auto limpar = reinterpret_cast<void (*)()>(dlsym(biblioteca, "LimparRegistroChamadas"));
  std::string log = ler();
  limpar();
  return log;
}

bool Carregada(const std::string& arquivo) {
  void* h = dlopen(arquivo.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h != nullptr) dlclose(h);
  return h != nullptr;
}

// The message of what `f` raises, and whether it was an abort.
template <class F>
std::string Falha(F&& f, bool* abort = nullptr) {
  try {
    f();
  } catch (const EAbort& e) {
    if (abort) *abort = true;
    return e.Message();
  } catch (const Exception& e) {
    if (abort) *abort = false;
    return e.Message();
  }
  return "<nada>";
}

// One compile on a thread of its own, in the compile thread's calling order;
// the object-code file's name, or "" after an error.
std::string Compilar(aLoader& loader, const std::string& arquivo, const std::string& texto, Relatos& relatos) {
  std::string objeto;
  std::thread([&] {
    try {
      loader.GetNameCompiler();
      loader.SetCodeGeneration(true);
      loader.SetErrorProc(relatos.Manipulador());
      loader.SetWarningProc(relatos.Manipulador());
      loader.SetLineProc(TLineProc{nullptr, nullptr});
      loader.SetStepProc(TStepProc{nullptr, nullptr});
      std::istringstream fonte(texto);
      loader.RunCompiler(arquivo, fonte);
      objeto = loader.SaveObjCode("obj", arquivo);
    } catch (const EAbort& e) {
      relatos.linhas.push_back("abort: " + e.Message());
    }
    loader.LiberarHandles();
  }).join();
  return objeto;
}

TEST(LoaderEmProcesso, VinculaNoPrimeiroUsoComAs35Operacoes) {
  aLoader loader(nullptr);
  EXPECT_TRUE(loader.PreCarga());
  EXPECT_FALSE(loader.BibliotecaCarregada());
  std::thread([&] {
    EXPECT_EQ(loader.GetExtensionObjCode(), ".tzo");
    loader.LiberarHandles();
  }).join();
  EXPECT_TRUE(loader.EmProcesso());
  EXPECT_EQ(loader.Biblioteca(), nullptr);
  const aLoader::Campos& c = loader.Pontos();
#define TAVO_IGUAL(nome) EXPECT_EQ(c.F##nome, &::nome) << #nome;
  TAVO_CAMPOS_LOADER(TAVO_IGUAL, TAVO_IGUAL)
  TAVO_IGUAL(GenerateSourceCodeTo)
#undef TAVO_IGUAL
}

TEST(LoaderEmProcesso, CompilacaoSemLigacaoNaoFazNadaENaoVincula) {
  aLoader loader(nullptr);
  loader.SetPreCarga(false);
  std::istringstream fonte(ModuloLex);
  loader.RunCompiler("Lex.tzm", fonte);
  EXPECT_FALSE(loader.BibliotecaCarregada());
  EXPECT_EQ(loader.FCompilador(), nullptr);
  EXPECT_EQ(loader.SaveExeCode("obj"), "");
  EXPECT_EQ(loader.GetNameExeCode(), "");
}

TEST(LoaderEmProcesso, FalhaDaOperacaoVoltaComASuaMensagem) {
  std::thread([] {
    aLoader loader(nullptr);
    bool abort = true;
    EXPECT_NE(Falha([&] { loader.LoadExeCode("nao-existe.tzl", false); }, &abort), "");
    EXPECT_EQ(loader.FCodigoExecutavel(), nullptr);
    EXPECT_EQ(loader.GetNameExeCode(), "");
  }).join();
}

TEST(LoaderEmProcesso, LidoDeUmFluxoComPreCargaVinculaDepoisDaLeitura) {
  RegistrarClassesAmbiente();
  aLoader escrito(nullptr);
  TWriter w;
  w.WriteRootComponent(escrito);
  TReader r(w.Bytes());
  Possuido<TComponent> lido = r.ReadRootComponent();
  auto* loader = dynamic_cast<aLoader*>(lido.get());
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->PreCarga());
  EXPECT_TRUE(loader->EmProcesso());
}

TEST(LoaderBiblioteca, CamposDentroDaLibtavodll) {
  aLoader loader(nullptr);
  loader.SetArquivo(LibTavoDll);
  ASSERT_TRUE(loader.BibliotecaCarregada());
  ASSERT_NE(loader.Biblioteca(), nullptr);
  const aLoader::Campos& c = loader.Pontos();
#define TAVO_DENTRO(nome)                                                                         \
  EXPECT_TRUE(EnderecoPertenceABiblioteca(loader.Biblioteca(), reinterpret_cast<void*>(c.F##nome))) \
      << #nome;                                                                                   \
  EXPECT_NE(reinterpret_cast<void*>(c.F##nome), reinterpret_cast<void*>(&::nome)) << #nome;
#define TAVO_NULO(nome) EXPECT_EQ(c.F##nome, nullptr) << #nome;
  TAVO_CAMPOS_LOADER(TAVO_DENTRO, TAVO_NULO)
  TAVO_DENTRO(GenerateSourceCodeTo)
#undef TAVO_DENTRO
#undef TAVO_NULO
}

TEST(LoaderBiblioteca, SemPreCargaArquivoAusenteFalhaNoPrimeiroUsoDepoisAbortaEmSilencio) {
  aLoader loader(nullptr);
  loader.SetPreCarga(false);
  loader.SetArquivo("/nao/existe/nada.so");
  EXPECT_FALSE(loader.BibliotecaCarregada());
  bool abort = true;
  EXPECT_EQ(Falha([&] { loader.SetErrorProc(TErrorProc{}); }, &abort), "Arquivo /nao/existe/nada.so não encontrado.");
  EXPECT_FALSE(abort);
  EXPECT_TRUE(loader.Falhou());
  EXPECT_EQ(Falha([&] { loader.SetErrorProc(TErrorProc{}); }, &abort), "");
  EXPECT_TRUE(abort);
}

TEST(LoaderBiblioteca, ComPreCargaFalhaAoDefinirOArquivoEFicaFalho) {
  aLoader loader(nullptr);
  EXPECT_THROW(loader.SetArquivo("ausente.so"), ELoaderErro);
  bool abort = false;
  EXPECT_EQ(Falha([&] { loader.SetArquivo(LibTavoDll); }, &abort), "");
  EXPECT_TRUE(abort);
  EXPECT_FALSE(loader.BibliotecaCarregada());
  EXPECT_EQ(loader.SaveObjCode("obj", "a.tzm"), "");
}

TEST(LoaderBiblioteca, CaminhoAusenteCujoNomeEstaNoCaminhoDoSistemaCarregaEsseNome) {
  // The system's libm is found by its file name alone; it lacks the first
  // export, which shows the library was loaded.
  aLoader loader(nullptr);
  EXPECT_EQ(Falha([&] { loader.SetArquivo("/nao/existe/libm.so.6"); }),
            "Não conseguiu obter o endereço da rotina NewCompiler na biblioteca /nao/existe/libm.so.6");
}

TEST(LoaderBiblioteca, ExportacaoAusenteDescarregaABibliotecaEFalha) {
  for (const std::string nome : {"GetStackDirection", "SetCallBackProcs"}) {
    SCOPED_TRACE(nome);
    const std::string arquivo = SemExportacao(nome);
    ASSERT_TRUE(fs::exists(arquivo));
    aLoader loader(nullptr);
    bool abort = true;
    EXPECT_EQ(Falha([&] { loader.SetArquivo(arquivo); }, &abort),
              "Não conseguiu obter o endereço da rotina " + nome + " na biblioteca " + arquivo);
    EXPECT_FALSE(abort);
    EXPECT_FALSE(Carregada(arquivo));
    EXPECT_FALSE(loader.BibliotecaCarregada());
    EXPECT_EQ(loader.Pontos().FNewCompiler, nullptr);
    EXPECT_EQ(loader.GetLineNumber(), 0);  // no call into the unloaded library
    EXPECT_EQ(Falha([&] { loader.CreateCompiler(); }, &abort), "");
    EXPECT_TRUE(abort);
  }
}

TEST(LoaderBiblioteca, ExportacaoAusenteNaoEhProcuradaNasDependencias) {
  // The library depends on libtavodll.so, which exports the name it lacks:
  // an entry point of another library would get this library's handles.
  const std::string arquivo = Binarios + "/tests/reconhecedor_sobre_tavodll.so";
  ASSERT_TRUE(fs::exists(arquivo));
  aLoader loader(nullptr);
  EXPECT_EQ(Falha([&] { loader.SetArquivo(arquivo); }),
            "Não conseguiu obter o endereço da rotina GetStackDirection na biblioteca " + arquivo);
  EXPECT_FALSE(loader.BibliotecaCarregada());
  EXPECT_FALSE(Carregada(arquivo));
}

// The source goes into the folder given and the current directory stays:
// through GenerateSourceCodeTo while the call runs; a library without it
// binds all the same, and its GenerateSourceCode runs with that folder as
// the current directory, put back after the call, also when the folder
// cannot be entered. The stand-in's unit holds the current directory of the
// call.
struct CasoFonte {
  const char* nome;
  std::string biblioteca;
  bool pelaPastaAtual;  // the call ran with the folder as current directory
};

class FonteDoLoader : public TesteEmPasta, public ::testing::WithParamInterface<CasoFonte> {};

TEST_P(FonteDoLoader, NaPastaDadaSemMudarAPastaAtual) {
  const fs::path aqui = fs::current_path();
  fs::create_directory("saida");
  aLoader loader(nullptr);
  loader.SetArquivo(GetParam().biblioteca);
  EXPECT_EQ(loader.Pontos().FGenerateSourceCodeTo == nullptr, GetParam().pelaPastaAtual);
  loader.SetNameCompiler("Projeto");
  loader.GenerateSourceCode("saida");
  EXPECT_EQ(fs::current_path(), aqui);
  EXPECT_FALSE(fs::exists("Fonte.pas"));
  EXPECT_EQ(Ler(aqui / "saida" / "Fonte.pas"), GetParam().pelaPastaAtual ? (aqui / "saida").string() : aqui.string());

  loader.GenerateSourceCode("");
  EXPECT_EQ(Ler("Fonte.pas"), aqui.string());
  if (GetParam().pelaPastaAtual) {
    EXPECT_THROW(loader.GenerateSourceCode("ausente"), EInOutError);
    EXPECT_EQ(fs::current_path(), aqui);
  }
}

INSTANTIATE_TEST_SUITE_P(Bibliotecas, FonteDoLoader,
                         ::testing::Values(CasoFonte{"ComAPasta", ReconhecedorTeste, false},
                                           CasoFonte{"SemAPasta", SemExportacao("GenerateSourceCodeTo"), true}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(LoaderBiblioteca, ArquivoRedefinidoMantemAPrimeiraBiblioteca) {
  aLoader loader(nullptr);
  loader.SetArquivo(ReconhecedorTeste);
  void* primeira = loader.Biblioteca();
  loader.SetArquivo(LibTavoDll);
  EXPECT_EQ(loader.Biblioteca(), primeira);
  EXPECT_EQ(loader.Arquivo(), LibTavoDll);
  EXPECT_EQ(loader.GetExtensionObjCode(), ".obj");
}

TEST(LoaderBiblioteca, DestruicaoLiberaRegistroCompiladorExecutavelEDescarrega) {
  ChamadasDoReconhecedor();
  {
    aLoader loader(nullptr);
    loader.SetArquivo(ReconhecedorTeste);
    loader.SetNameCompiler("Projeto");
    loader.LoadExeCode("p.tzl", false);
    EXPECT_EQ(loader.GetNameExeCode(), "Executavel");
    EXPECT_EQ(ChamadasDoReconhecedor(),
              "CreateCallBackProcs,NewCompiler,SetNameCompiler,LoadExeCode,GetNameExeCode");
  }
  EXPECT_EQ(ChamadasDoReconhecedor(), "ReleaseCallBackProcs,ReleaseCompiler,ReleaseExeCode");
  // An in-process loader releases nothing on destruction.
}

TEST(LoaderBiblioteca, FalhasDaBibliotecaVoltamComoExcecoes) {
  aLoader loader(nullptr);
  loader.SetArquivo(ReconhecedorTeste);
  loader.SetNameCompiler("Projeto");
  std::istringstream vazio;
  const struct {
    const char* arquivo;
    bool abort;
    const char* mensagem;
  } casos[] = {{"silenciosa", true, ""}, {"abortar", true, "abortado"}, {"outra", false, "outra falha"}};
  for (const auto& caso : casos) {
    bool abort = !caso.abort;
    EXPECT_EQ(Falha([&] { loader.RunCompiler(caso.arquivo, vazio); }, &abort), caso.mensagem) << caso.arquivo;
    EXPECT_EQ(abort, caso.abort) << caso.arquivo;
  }
  // A create operation that gives no handle and reports nothing.
  EXPECT_EQ(Falha([&] { loader.CreateCompiler(); }),
            "A operação CreateCompiler da biblioteca " + ReconhecedorTeste + " não devolveu o objeto pedido.");
  EXPECT_EQ(loader.FCompilador(), nullptr);
}

TEST(LoaderBiblioteca, TextosCortadosNoTamanhoDosBuffers) {
  aLoader loader(nullptr);
  loader.SetArquivo(ReconhecedorTeste);
  loader.SetNameCompiler("Projeto");
  EXPECT_EQ(loader.GetNameCompiler(), std::string(1024, 'n'));
  EXPECT_EQ(loader.GetCurrentState(), std::string(64, 'e'));
  EXPECT_EQ(loader.GetStackedState(), std::string(64, 'p'));
  EXPECT_EQ(loader.GetCurrentMachine(), std::string(64, 'm'));
  EXPECT_EQ(loader.GetLineNumber(), 7);
  EXPECT_EQ(loader.GetStackDirection(), 1);
  ChamadasDoReconhecedor();
  // A library binding has no new-line or step entry points: nothing happens.
  loader.SetLineProc(TLineProc{nullptr, nullptr});
  loader.SetStepProc(TStepProc{nullptr, nullptr});
  EXPECT_EQ(ChamadasDoReconhecedor(), "");
}

// Compiles on two threads through one loader of the registry, as the build
// does with a registered extension: each compile makes its own handles.
class LoaderRegistrado : public TesteEmPasta, public ::testing::WithParamInterface<std::string> {
 protected:
  LoaderRegistrado() { fs::create_directory("obj"); }
};

TEST_P(LoaderRegistrado, CadaCompilacaoNaSuaThreadComOsSeusHandles) {
  aLoader loader(nullptr);
  loader.SetArquivo(GetParam());
  Relatos primeiro, segundo, terceiro;
  std::string lex = Compilar(loader, "mods/Lex.tzm", ModuloLex, primeiro);
  std::string quebrado = Compilar(loader, "mods/Quebrado.tzm", ModuloComErro, segundo);
  std::string item = Compilar(loader, "mods/Item.tzm", ModuloItem, terceiro);
  EXPECT_EQ(lex, (fs::current_path() / "obj/Lex.tzo").string());
  EXPECT_EQ(item, (fs::current_path() / "obj/Item.tzo").string());
  EXPECT_TRUE(fs::is_regular_file(lex));
  EXPECT_TRUE(fs::is_regular_file(item));
  EXPECT_EQ(quebrado, "");
  EXPECT_EQ(primeiro.linhas, std::vector<std::string>{});
  EXPECT_EQ(terceiro.linhas, std::vector<std::string>{});
  ASSERT_EQ(segundo.linhas.size(), 2u);
  EXPECT_EQ(segundo.linhas.back(), "abort: ");
}

INSTANTIATE_TEST_SUITE_P(EmProcessoEBiblioteca, LoaderRegistrado, ::testing::Values(std::string(), LibTavoDll),
                         [](const auto& info) { return info.param.empty() ? "EmProcesso" : "Libtavodll"; });

}  // namespace
}  // namespace tavo::teste
