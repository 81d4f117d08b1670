// Several threads of one process compiling, linking and running recognisers
// of their own at once, through libtavodll.so as hosts drive it. Every thread
// hears exactly the reports of its own inputs and no failure; the shared
// statistics file in the current folder always holds one whole run. Built
// under ThreadSanitizer as well, where these runs show any data race between
// the threads' contexts.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/arquivo_teste.h"
#include "support/fonte_texto.h"
#include "support/operacoes.h"
#include "support/pasta_temporaria.h"

namespace tavo::teste {
namespace {

namespace fs = std::filesystem;

// A function-local static, so the library is opened once, on first use, and every thread works
// through the same Operacoes; the language makes that first initialisation safe when several
// threads reach it together.
Operacoes& Ops() {
  static Operacoes ops(std::string(TAVO_BINARY_DIR) + "/library/libtavodll.so");
  return ops;
}

// What one thread hears, as lines "line,start,end message".
struct Relatos {
  std::vector<std::string> linhas;
  static void Erro(void* self, int32_t l, int32_t ci, int32_t cf, const char* msg) {
    static_cast<Relatos*>(self)->linhas.push_back(std::to_string(l) + "," + std::to_string(ci) + "," +
                                                  std::to_string(cf) + " " + msg);
  }
  // Warnings land in the same list behind "aviso: ", so any warning makes a thread's list differ
  // from Esperados.
  static void Aviso(void* self, int32_t l, int32_t ci, int32_t cf, const char* msg) {
    Erro(self, l, ci, cf, std::string("aviso: ").append(msg).c_str());
  }
  // Records a call's failure only when one was raised, as "<operation> falha <kind>: <message>";
  // the expected "run falha 1: " comes from here.
  void Falhou(const char* operacao, const TavoFailure& f) {
    if (f.kind != TavoNothingRaised)
      linhas.push_back(std::string(operacao) + " falha " + std::to_string(f.kind) + ": " + f.message);
  }
};

// One thread's recogniser: M<n> reads a+b.
class Trabalho {
 public:
  // Each thread gets its own folder t<n> and sub-machine M<n>, so objects and executables of
  // different threads never share a name.
  explicit Trabalho(int n) : n_(n), pasta_("t" + std::to_string(n)), maquina_("M" + std::to_string(n)) {
    fs::create_directory(pasta_);
  }

  // Rounds of compile, link and two runs; every report heard.
  std::vector<std::string> Rodadas(int rodadas) {
    // The callback context &relatos_ is taken here, after the vector of Trabalho is complete, so
    // moves made while that vector grew cannot leave the library holding a stale pointer.
    cb_ = Ops().CreateCallBackProcs(nullptr);
    Ops().SetErrorProc(cb_, TErrorProc{&Relatos::Erro, &relatos_}, nullptr);
    Ops().SetWarningProc(cb_, TErrorProc{&Relatos::Aviso, &relatos_}, nullptr);
    for (int r = 0; r < rodadas; ++r) {
      std::string executavel = Ligar(Compilar());
      Executar(executavel, "aab");
      Executar(executavel, "a!");
    }
    Ops().ReleaseCallBackProcs(cb_, nullptr);
    return relatos_.linhas;
  }

  // The reports `rodadas` rounds must give.
  static std::vector<std::string> Esperados(int rodadas) {
    // Two lines per round, both from the "a!" run, in the order they are heard: 6 rounds give 12
    // lines.
    std::vector<std::string> linhas;
    for (int r = 0; r < rodadas; ++r) {
      linhas.push_back("1,2,2 Encontrado Atomo Não Esperado - ");
      linhas.push_back("run falha 1: ");
    }
    return linhas;
  }

 private:
  std::string Compilar() {
    TavoFailure f{};
    HCompiler c = Ops().CreateCompiler(cb_, &f);
    relatos_.Falhou("create", f);
    FonteTexto fonte("submaquina " + maquina_ + " (m) entrada CadeiaEntrada producoes\n"
                     "(e1, 'a') -> e2.\n(e2, 'a') -> e2.\n(e2, 'b') -> e3.\n(^*, e3) -> (^, *, m).\n");
    TavoStream fluxo = fonte.Fluxo();
    std::string modulo = "/mods/" + maquina_ + ".tzm";
    Ops().RunCompiler(c, cb_, modulo.c_str(), &fluxo, &f);
    relatos_.Falhou("compile", f);
    // One byte more than the 1024 given to the library, leaving room for a terminator after a path
    // of full length.
    char objeto[1025] = "";
    Ops().SaveObjCode(c, pasta_.c_str(), modulo.c_str(), objeto, 1024, &f);
    relatos_.Falhou("save", f);
    Ops().ReleaseCompiler(c, &f);
    return objeto;
  }

  std::string Ligar(const std::string& objeto) {
    TavoFailure f{};
    HCompiler c = Ops().NewCompiler(cb_, &f);
    // The compiler's name heads its statistics, which EsperarEstatisticasInteiras matches against
    // Projeto<n>.
    std::string nome = "Projeto" + std::to_string(n_);
    Ops().SetNameCompiler(c, nome.c_str(), nullptr);
    Ops().LoadObjCode(c, objeto.c_str(), 1, &f);
    relatos_.Falhou("load", f);
    Ops().FixupReferences(c, &f);
    relatos_.Falhou("link", f);
    char executavel[1025] = "";
    Ops().SaveExeCode(c, pasta_.c_str(), executavel, 1024, &f);
    relatos_.Falhou("save exe", f);
    Ops().ReleaseCompiler(c, &f);
    return executavel;
  }

  void Executar(const std::string& executavel, const std::string& entrada) {
    TavoFailure f{};
    HExeCode exe = Ops().LoadExeCode(executavel.c_str(), 0, &f);
    relatos_.Falhou("load exe", f);
    FonteTexto fonte(entrada);
    TavoStream fluxo = fonte.Fluxo();
    Ops().RunExeCode(exe, cb_, "entrada.txt", &fluxo, &f);
    relatos_.Falhou("run", f);
    Ops().ReleaseExeCode(exe, &f);
  }

  int n_;
  std::string pasta_;
  std::string maquina_;
  HCallBackProcs cb_ = nullptr;
  Relatos relatos_;
};

using ::tavo::teste::Ler;

// One whole run's statistics: the compiler's, or one thread's recogniser
// with its one machine.
void EsperarEstatisticasInteiras(const std::string& texto, int threads) {
  const std::string cabecalho = "Estatisticas de Execucao do Compilador ";
  ASSERT_TRUE(texto.starts_with(cabecalho)) << texto;
  // The name runs from the end of the header to the first CRLF: "...Compilador Projeto3\r\n" gives
  // Projeto3.
  std::string nome = texto.substr(cabecalho.size(), texto.find("\r\n") - cabecalho.size());
  // A second header anywhere past the start means two runs were written into one file.
  EXPECT_EQ(texto.find(cabecalho, 1), std::string::npos) << texto;
  ASSERT_TRUE(texto.ends_with("  Funcoes Adaptativas:\r\n\r\n")) << texto;
  // Statistics of this compiler are taken as whole once the header and the ending match.
  if (nome == "Duror200") return;
  for (int n = 0; n < threads; ++n) {
    if (nome != "Projeto" + std::to_string(n)) continue;
    EXPECT_NE(texto.find("\r\nSub Maquina M" + std::to_string(n) + "\r\n"), std::string::npos) << texto;
    // First and last "Sub Maquina" at one position means exactly one machine, so no other thread's
    // M<k> got mixed in.
    EXPECT_EQ(texto.find("Sub Maquina"), texto.rfind("Sub Maquina")) << texto;
    return;
  }
  ADD_FAILURE() << "statistics of an unknown compiler: " << texto;
}

class ExecucoesConcorrentes : public TesteEmPasta, public ::testing::WithParamInterface<int> {};

TEST_P(ExecucoesConcorrentes, CadaThreadOuveSoOsSeusRelatos) {
  ASSERT_EQ(Ops().faltando, "");
  const int threads = GetParam();
  // The same 48 rounds in all: 24 per thread with 2 threads, 6 per thread with 8.
  const int rodadas = 48 / threads;
  std::vector<Trabalho> trabalhos;
  for (int n = 0; n < threads; ++n) trabalhos.emplace_back(n);
  std::vector<std::vector<std::string>> relatos(static_cast<std::size_t>(threads));
  {
    // Each jthread joins when this block ends, so the results are read only after every thread has
    // finished; each thread writes only its own relatos[n].
    std::vector<std::jthread> execucoes;
    for (int n = 0; n < threads; ++n)
      execucoes.emplace_back([&, n] { relatos[n] = trabalhos[n].Rodadas(rodadas); });
  }
  for (int n = 0; n < threads; ++n) EXPECT_EQ(relatos[n], Trabalho::Esperados(rodadas)) << "thread " << n;
  // The statistics file and its .BAK copy must each hold one whole run, whichever thread wrote
  // last.
  EsperarEstatisticasInteiras(Ler("Estatisticas.txt"), threads);
  EsperarEstatisticasInteiras(Ler("Estatisticas.BAK"), threads);
}

INSTANTIATE_TEST_SUITE_P(Threads, ExecucoesConcorrentes, ::testing::Values(2, 8),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace tavo::teste
