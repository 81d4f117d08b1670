// A whole project through libtavodll.so, in the calling orders of the
// environment, each on a worker thread of its own: modules compiled and
// saved as object code, linked with a semantic library into an executable
// code, which is loaded and run over inputs. The semantic library is the
// tests' own (tests/fixtures/semantica_teste.cpp), whose routines log their
// calls.
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/arquivo_teste.h"
#include "support/fonte_texto.h"
#include "support/modulos_teste.h"
#include "support/operacoes.h"
#include "support/pasta_temporaria.h"

namespace tavo::teste {
namespace {

Operacoes& Ops() {
  static Operacoes ops(Binarios + "/library/libtavodll.so");
  return ops;
}

// The test library stays loaded, so that its log outlives each run.
struct Log {
  void* biblioteca = dlopen(SemanticaTeste.c_str(), RTLD_NOW | RTLD_LOCAL);
  std::string Ler() {
    auto ler = reinterpret_cast<const char* (*)()>(dlsym(biblioteca, "ChamadasSemantica"));
    auto limpar = reinterpret_cast<void (*)()>(dlsym(biblioteca, "LimparChamadasSemantica"));
    std::string log = ler();
    limpar();
    return log;
  }
};

Log& LogSemantico() {
  static Log log;
  return log;
}

// A scanner of letters and digits (the shared one, with a letter whose
// routine fails); Frase and Item are the shared modules.
const char* const Lex =
    "submaquina Lex (letra, digito, fim) entrada CadeiaEntrada\n"
    "producoes\n"
    "(e1, 'a') -> e2 <Anotar>.\n"
    "(e1, 'b') -> e2.\n"
    "(e1, 'x') -> e2 <Falhar>.\n"
    "(e1, '1') -> e3.\n"
    "(e1, 255) -> e4.\n"
    "(^*, e2) -> (^, *, letra).\n"
    "(^*, e3) -> (^, *, digito).\n"
    "(^*, e4) -> (^, *, fim).\n";

// What a host hears: error and warning reports, and the failure of the
// last operation that raised.
struct Relatos {
  std::vector<std::string> linhas;
  static void Erro(void* self, int32_t l, int32_t ci, int32_t cf, const char* msg) {
    static_cast<Relatos*>(self)->linhas.push_back(std::to_string(l) + "," + std::to_string(ci) + "," +
                                                  std::to_string(cf) + " " + msg);
  }
  static void Aviso(void* self, int32_t l, int32_t ci, int32_t cf, const char* msg) {
    Erro(self, l, ci, cf, std::string("aviso: ").append(msg).c_str());
  }
  void Falhou(const TavoFailure& f) {
    if (f.kind != TavoNothingRaised) linhas.push_back("falha " + std::to_string(f.kind) + ": " + f.message);
  }
  void Instalar(HCallBackProcs cb) {
    Ops().SetCodeGeneration(cb, 1, nullptr);
    Ops().SetErrorProc(cb, TErrorProc{&Relatos::Erro, this}, nullptr);
    Ops().SetWarningProc(cb, TErrorProc{&Relatos::Aviso, this}, nullptr);
  }
};

std::string Buffer1024(void (*ler)(char*, int32_t)) {
  char b[1025];
  ler(b, 1024);
  return b;
}

// The environment's calling orders, each on a thread of its own.
struct Projeto : TesteEmPasta {
  Relatos relatos;
  Projeto() { std::filesystem::create_directory("obj"); }

  // Compiles one module; the object-code file's name, or "" after an error.
  std::string Compilar(const std::string& arquivo, const std::string& texto) {
    std::string objeto;
    std::thread([&] {
      HCallBackProcs cb = Ops().CreateCallBackProcs(nullptr);
      HCompiler c = Ops().CreateCompiler(cb, nullptr);
      relatos.Instalar(cb);
      FonteTexto fonte(texto);
      TavoStream fluxo = fonte.Fluxo();
      TavoFailure f{};
      std::size_t antes = relatos.linhas.size();
      Ops().RunCompiler(c, cb, arquivo.c_str(), &fluxo, &f);
      relatos.Falhou(f);
      if (relatos.linhas.size() != antes) return;
      char nome[1025] = "";
      Ops().SaveObjCode(c, "obj", arquivo.c_str(), nome, 1024, &f);
      relatos.Falhou(f);
      objeto = nome;
    }).join();
    return objeto;
  }

  // Links the object codes (the one of `inicial` holds the initial machine);
  // the executable code's name, or "" after a failure.
  std::string Ligar(const std::vector<std::string>& objetos, const std::string& inicial,
                    const std::string& biblioteca) {
    std::string executavel;
    std::thread([&] {
      HCallBackProcs cb = Ops().CreateCallBackProcs(nullptr);
      HCompiler c = Ops().NewCompiler(cb, nullptr);
      Ops().SetNameCompiler(c, "Projeto", nullptr);
      std::string extensao = Buffer1024(Ops().GetExtensionObjCode);
      for (const std::string& objeto : objetos)
        Ops().LoadObjCode(c, objeto.c_str(), objeto.ends_with("/" + inicial + extensao), nullptr);
      TavoFailure f{};
      Ops().SetSemanticLibrary(c, biblioteca.c_str(), nullptr);
      Ops().FixupReferences(c, &f);
      relatos.Falhou(f);
      if (f.kind != TavoNothingRaised) return;
      char nome[1025] = "";
      Ops().SaveExeCode(c, "obj", nome, 1024, &f);
      relatos.Falhou(f);
      executavel = nome;
    }).join();
    return executavel;
  }

  // Runs the executable code over `entrada`; the routines' log.
  std::string Executar(const std::string& executavel, const std::string& entrada) {
    std::string log;
    std::thread([&] {
      HCallBackProcs cb = Ops().CreateCallBackProcs(nullptr);
      TavoFailure f{};
      HExeCode exe = Ops().LoadExeCode(executavel.c_str(), 0, &f);
      relatos.Falhou(f);
      char nome[1025] = "";
      Ops().GetNameExeCode(exe, nome, 1024, nullptr);
      EXPECT_STREQ(nome, "Projeto");
      relatos.Instalar(cb);
      FonteTexto fonte(entrada);
      TavoStream fluxo = fonte.Fluxo();
      Ops().RunExeCode(exe, cb, "entrada.txt", &fluxo, &f);
      relatos.Falhou(f);
      log = LogSemantico().Ler();
    }).join();
    return log;
  }

  std::vector<std::string> Modulos() {
    return {Compilar("/mods/Lex.tzm", Lex), Compilar("/mods/Frase.tzm", ModuloFrase), Compilar("/mods/Item.tzm", ModuloItem)};
  }
};

TEST_F(Projeto, CompilaLigaEExecuta) {
  ASSERT_EQ(Ops().faltando, "");
  LogSemantico();
  std::vector<std::string> objetos = Modulos();
  EXPECT_EQ(objetos[1], std::filesystem::current_path().string() + "/obj/Frase.tzo");
  std::string executavel = Ligar(objetos, "Frase", SemanticaTeste);
  EXPECT_EQ(executavel, "obj/Projeto.tzl");
  ASSERT_EQ(relatos.linhas, std::vector<std::string>{});

  // Each routine runs with the image of the atom: the scanner's before it
  // reads the letter, the sentence's and the called machine's after.
  EXPECT_EQ(Executar(executavel, "aba1"), "Anotar()Contar(a)Anotar()Anotar(1)");
  EXPECT_EQ(relatos.linhas, std::vector<std::string>{});

  const struct {
    const char* entrada;
    const char* log;
    std::vector<std::string> relatos;
  } casos[] = {
      {"a1b", "Anotar()Contar(a)Anotar(1)", {"1,3,3 Encontrado Atomo Não Esperado - ", "falha 1: "}},
      {"1", "", {"1,1,1 Encontrado Atomo Não Esperado - ", "falha 1: "}},
      // A routine's abort is reported once, then reaches the host with its message.
      {"ax", "Anotar()Contar(a)", {"1,2,2 falha em ", "falha 2: falha em "}},
  };
  for (const auto& c : casos) {
    relatos.linhas.clear();
    EXPECT_EQ(Executar(executavel, c.entrada), c.log) << c.entrada;
    EXPECT_EQ(relatos.linhas, c.relatos) << c.entrada;
  }
}

TEST_F(Projeto, ErroDeCompilacaoNaoGeraCodigoObjeto) {
  EXPECT_EQ(Compilar("/mods/Vazio.tzm", "submaquina Vazio ()"), "");
  EXPECT_EQ(relatos.linhas, (std::vector<std::string>{"1,19,19 Encontrado Atomo Não Esperado - ", "falha 1: "}));
  EXPECT_FALSE(std::filesystem::exists("obj/Vazio.tzo"));
}

// What compiling a module ends with at the library boundary: the reports,
// the failure of the operation that raised, and whether an object code was
// written. A duplicate transition is reported once and reaches the host as
// the abort with its message; a name too long to be stored compiles, and the
// object code is refused when written.
TEST_F(Projeto, CompilacaoAteOCodigoObjeto) {
  const std::string n255(255, 'n'), n256(256, 'n');
  const std::string duplicada = "O estado de origem e1 já possui uma transição definida para o átomo \"a\"";
  const std::string longo =
      "E021 - O nome \"" + n256.substr(0, 32) + "...\" tem mais de 255 caracteres e não pode ser gravado.";
  auto modulo = [](const std::string& destino) {
    return "submaquina A (f) entrada CadeiaEntrada producoes\n(e1, 'a') -> " + destino + ".\n(^*, " + destino +
           ") -> (^,*, f).\n";
  };
  const struct {
    const char* nome;
    std::string texto;
    std::vector<std::string> relatos;
  } casos[] = {
      {"TransicaoDuplicada",
       "submaquina A (f) entrada CadeiaEntrada producoes\n(e1, 'a') -> e2.\n(e1, 'a') -> e3.\n",
       {"4,0,0 " + duplicada, "falha 2: " + duplicada}},
      {"EstadoDe256", modulo(n256), {"falha 2: " + longo}},
      {"EstadoDe255", modulo(n255), {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    relatos.linhas.clear();
    std::filesystem::remove("obj/A.tzo");
    std::string objeto = Compilar("/mods/A.tzm", c.texto);
    EXPECT_EQ(relatos.linhas, c.relatos);
    EXPECT_EQ(!objeto.empty(), c.relatos.empty());
    EXPECT_EQ(std::filesystem::exists("obj/A.tzo"), c.relatos.empty());
  }
}

TEST_F(Projeto, FalhasDaLigacaoComSuasMensagens) {
  std::vector<std::string> objetos = Modulos();
  std::string chamaOutra = Compilar("/mods/Chama.tzm",
                                    "submaquina Chama (c) entrada Lex producoes\n"
                                    "(e1, letra) -> (^e1, Nada).\n"
                                    "(^*, e1) -> (^, *, c).\n");
  std::string semEntrada = Compilar("/mods/Orfa.tzm", "submaquina Orfa (o) entrada Nenhuma producoes\n"
                                                      "(^*, e1) -> (^, *, o).\n");
  const std::string Seman = Binarios + "/library/Tavo100Seman.so";
  const struct {
    std::vector<std::string> objetos;
    std::string biblioteca;
    std::string mensagem;
  } casos[] = {
      {{objetos[0], chamaOutra}, SemanticaTeste, "Erro na Link-Edição.  Projeto não contém Sub Maquina Nada"},
      {{semEntrada}, SemanticaTeste, "A sub maquina de entrada \"Nenhuma\" da sub maquina \"Orfa\" não foi encontrada."},
      {objetos, "/nao/existe/Nenhuma.dll",
       "Não conseguiu carregar a biblioteca de rotinas semânticas \"/nao/existe/Nenhuma.dll\""},
      {objetos, Seman, "Não conseguiu obter o endereço da rotina semântica Anotar na biblioteca " + Seman},
  };
  for (const auto& c : casos) {
    relatos.linhas.clear();
    EXPECT_EQ(Ligar(c.objetos, "Frase", c.biblioteca), "");
    EXPECT_EQ(relatos.linhas, std::vector<std::string>{"falha 2: " + c.mensagem});
  }
}

// The units that GenerateSourceCodeTo writes into a folder given (here a
// relative one) are, byte for byte and with their backups, those that
// GenerateSourceCode writes into the current directory; the current
// directory stays.
TEST_F(Projeto, FonteNaPastaDadaIgualAFonteNaPastaAtual) {
  namespace fs = std::filesystem;
  ASSERT_EQ(Ops().faltando, "");
  std::vector<std::string> objetos = Modulos();
  const fs::path aqui = fs::current_path();
  fs::create_directory("dada");
  fs::create_directory("atual");
  std::thread([&] {
    HCallBackProcs cb = Ops().CreateCallBackProcs(nullptr);
    HCompiler c = Ops().NewCompiler(cb, nullptr);
    Ops().SetNameCompiler(c, "Projeto", nullptr);
    for (const std::string& objeto : objetos)
      Ops().LoadObjCode(c, objeto.c_str(), objeto.ends_with("/Frase.tzo"), nullptr);
    TavoFailure f{};
    Ops().SetSemanticLibrary(c, SemanticaTeste.c_str(), nullptr);
    Ops().FixupReferences(c, &f);
    relatos.Falhou(f);
    for (int vez = 0; vez < 2; ++vez) {
      Ops().GenerateSourceCodeTo(c, "dada", &f);
      relatos.Falhou(f);
      EXPECT_EQ(fs::current_path(), aqui);
      fs::current_path("atual");
      Ops().GenerateSourceCode(c, &f);
      relatos.Falhou(f);
      fs::current_path(aqui);
    }
    Ops().ReleaseCompiler(c, nullptr);
    Ops().ReleaseCallBackProcs(cb, nullptr);
  }).join();
  EXPECT_EQ(relatos.linhas, std::vector<std::string>{});
  auto conteudo = [](const fs::path& pasta) {
    std::map<std::string, std::string> arquivos;
    for (const auto& e : fs::directory_iterator(pasta)) arquivos[e.path().filename().string()] = Ler(e.path());
    return arquivos;
  };
  std::map<std::string, std::string> atual = conteudo("atual");
  EXPECT_EQ(conteudo("dada"), atual);
  for (const char* unidade : {"Projeto", "Lex", "Frase", "Item"}) {
    EXPECT_TRUE(atual.contains(std::string(unidade) + ".pas")) << unidade;
    EXPECT_EQ(atual[std::string(unidade) + ".BAK"], atual[std::string(unidade) + ".pas"]) << unidade;
  }
}

// The system's own semantic library binds by name like any other.
TEST_F(Projeto, LigaComAsRotinasDeTavo100Seman) {
  std::string objeto = Compilar("/mods/S.tzm",
                                "submaquina S (s) entrada CadeiaEntrada producoes\n"
                                "(e1, 'a') -> e2 <InicializarProducao>.\n"
                                "(^*, e2) -> (^, *, s).\n");
  EXPECT_EQ(Ligar({objeto}, "S", Binarios + "/library/Tavo100Seman.dll"), "obj/Projeto.tzl");
  EXPECT_EQ(relatos.linhas, std::vector<std::string>{});
}

// A routine binds only to what the semantic library itself defines: names of
// the C library it depends on are link errors, not calls into the host.
TEST_F(Projeto, RotinasSoDaBibliotecaCNaoLigam) {
  const std::string Seman = Binarios + "/library/Tavo100Seman.so";
  for (const char* rotina : {"exit", "abort", "free", "puts"}) {
    std::string objeto = Compilar("/mods/S.tzm", std::string("submaquina S (s) entrada CadeiaEntrada producoes\n"
                                                             "(e1, 'a') -> e2 <") +
                                                     rotina + ">.\n(^*, e2) -> (^, *, s).\n");
    relatos.linhas.clear();
    EXPECT_EQ(Ligar({objeto}, "S", Seman), "") << rotina;
    EXPECT_EQ(relatos.linhas, std::vector<std::string>{"falha 2: Não conseguiu obter o endereço da rotina semântica " +
                                                       std::string(rotina) + " na biblioteca " + Seman});
  }
}

}  // namespace
}  // namespace tavo::teste
