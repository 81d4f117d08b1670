// The linker end to end over the fixture modules: each module compiled by a
// fresh in-process loader on a thread of its own, the object codes linked on
// another, the executable code loaded and run on a third.
#include "environment/core/linker.h"

#include <filesystem>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "support/modulos_teste.h"
#include "support/pasta_temporaria.h"

namespace tavo::teste {
namespace {

namespace fs = std::filesystem;

class Linker : public TesteEmPasta {
 protected:
  Linker() {
    fs::create_directory("obj");
    opcoes.MaquinaInicial = "mods/Frase.tzm";
    opcoes.BibliotecaSemantica = SemanticaTeste;
    opcoes.DiretorioSaida = "obj";
  }

  std::string Compilar(const std::string& arquivo, const std::string& texto) {
    std::string objeto;
    std::thread([&] {
      aLoader loader(nullptr);
      loader.SetErrorProc(relatos.Manipulador());
      std::istringstream fonte(texto);
      loader.RunCompiler(arquivo, fonte);
      objeto = loader.SaveObjCode(opcoes.DiretorioSaida, arquivo);
    }).join();
    return objeto;
  }

  std::vector<std::string> Modulos() {
    return {Compilar("mods/Lex.tzm", ModuloLex), Compilar("mods/Frase.tzm", ModuloFrase),
            Compilar("mods/Item.tzm", ModuloItem)};
  }

  // Runs `f` with a new linker on a thread of its own, as the build does.
  template <class F>
  void NaThread(F&& f) {
    std::thread([&] {
      aLinker linker(nullptr, &opcoes);
      f(linker);
    }).join();
  }

  // Links the objects; the executable code's name.
  std::string Ligar(const std::vector<std::string>& objetos) {
    std::string executavel;
    NaThread([&](aLinker& linker) {
      linker.DefinirNome("Projeto");
      for (const std::string& o : objetos) linker.AdicionarObjeto(o);
      linker.ResolverReferencias();
      executavel = linker.SalvarExecutavel();
    });
    return executavel;
  }

  // Loads and runs the executable code over `entrada`; the routines' log.
  std::string Executar(const std::string& executavel, const std::string& entrada) {
    std::string log;
    std::thread([&] {
      aLoader loader(nullptr);
      loader.LoadExeCode(executavel, false);
      EXPECT_EQ(loader.GetNameExeCode(), "Projeto");
      loader.SetErrorProc(relatos.Manipulador());
      std::istringstream fluxo(entrada);
      try {
        loader.RunExeCode("entrada.txt", fluxo);
      } catch (const EAbort& e) {
        relatos.linhas.push_back("abort: " + e.Message());
      }
      log = LerLogSemantico();
    }).join();
    return log;
  }

  aOpcoesProjeto opcoes{nullptr};
  Relatos relatos;
};

TEST_F(Linker, LigaCarregaEExecuta) {
  LerLogSemantico();
  std::string executavel = Ligar(Modulos());
  EXPECT_EQ(executavel, (fs::current_path() / "obj/Projeto.tzl").string());
  EXPECT_TRUE(fs::is_regular_file(executavel));
  ASSERT_EQ(relatos.linhas, std::vector<std::string>{});
  EXPECT_EQ(Executar(executavel, "aba1"), "Anotar()Contar(a)Anotar()Anotar(1)");
  EXPECT_EQ(relatos.linhas, std::vector<std::string>{});
  EXPECT_EQ(Executar(executavel, "1"), "");
  EXPECT_EQ(relatos.linhas, (std::vector<std::string>{"1,1,1 Encontrado Atomo Não Esperado - ", "abort: "}));
}

TEST_F(Linker, ObjetoAusenteParaALigacaoComAMensagem) {
  std::vector<std::string> objetos = Modulos();
  NaThread([&](aLinker& linker) {
    linker.DefinirNome("Projeto");
    linker.AdicionarObjeto(objetos[0]);
    try {
      linker.AdicionarObjeto("obj/Nada.tzo");
      ADD_FAILURE();
    } catch (const EAbort& e) {
      EXPECT_EQ(e.Message(), "O arquivo objeto \"obj/Nada.tzo\" não foi encontrado.");
    }
  });
  EXPECT_FALSE(fs::exists("obj/Projeto.tzl"));
}

TEST_F(Linker, MaquinaInicialSoComONomeExato) {
  std::vector<std::string> objetos = Modulos();
  // "frase.tzm" is not Frase.tzo; with no initial machine the link still
  // writes the executable code, and a run of it says what is missing.
  for (const char* inicial : {"", "mods/frase.tzm"}) {
    SCOPED_TRACE(inicial);
    opcoes.MaquinaInicial = inicial;
    fs::remove("obj/Projeto.tzl");
    std::string executavel = Ligar(objetos);
    EXPECT_EQ(executavel, (fs::current_path() / "obj/Projeto.tzl").string());
    relatos.linhas.clear();
    EXPECT_EQ(Executar(executavel, "aba1"), "");
    EXPECT_EQ(relatos.linhas, (std::vector<std::string>{
                                  "1,1,1 A Máquina Inicial Não Foi Definida no Compilador Projeto", "abort: "}));
  }
}

TEST_F(Linker, SemNomeNemObjetoNaoFazNada) {
  NaThread([&](aLinker& linker) {
    linker.ResolverReferencias();
    linker.GerarCodigoFonte();
    EXPECT_EQ(linker.SalvarExecutavel(), "");
    EXPECT_EQ(linker.Loader(), nullptr);
  });
  EXPECT_TRUE(fs::is_empty(fs::current_path() / "obj"));
}

// The source units go into the output directory, as the executable code
// does; the current directory gets none and stays.
TEST_F(Linker, FontesNoDiretorioDeSaida) {
  const fs::path aqui = fs::current_path();
  std::vector<std::string> objetos = Modulos();
  NaThread([&](aLinker& linker) {
    linker.DefinirNome("Projeto");
    for (const std::string& o : objetos) linker.AdicionarObjeto(o);
    linker.ResolverReferencias();
    linker.GerarCodigoFonte();
    EXPECT_EQ(fs::current_path(), aqui);
  });
  for (const char* unidade : {"Projeto", "Lex", "Frase", "Item"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::path("obj") / (std::string(unidade) + ".pas"))) << unidade;
    EXPECT_FALSE(fs::exists(std::string(unidade) + ".pas")) << unidade;
  }
  EXPECT_EQ(fs::current_path(), aqui);
}

TEST_F(Linker, DiretorioDeSaidaVazioEhAPastaAtualEGeraFontes) {
  opcoes.DiretorioSaida = "";
  std::vector<std::string> objetos = Modulos();
  NaThread([&](aLinker& linker) {
    linker.DefinirNome("Projeto");
    for (const std::string& o : objetos) linker.AdicionarObjeto(o);
    linker.ResolverReferencias();
    EXPECT_EQ(linker.SalvarExecutavel(), (fs::current_path() / "Projeto.tzl").string());
    linker.GerarCodigoFonte();
  });
  EXPECT_TRUE(fs::is_regular_file("Projeto.tzl"));
  EXPECT_TRUE(fs::is_regular_file("Projeto.pas"));
}

}  // namespace
}  // namespace tavo::teste
