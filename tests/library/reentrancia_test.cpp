// A host whose input stream or error handler calls the operations again while
// a compile or a run is in progress on the same thread: the calls that would
// free or replace the running compiler, the executable code or the input
// string are refused with a failure, and the run ends as it would have.
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/operacoes.h"
#include "support/pasta_temporaria.h"

namespace tavo::teste {
namespace {

// A single Operacoes bound to the built library, created on first use and shared by every case in
// this file.
Operacoes& Ops() {
  static Operacoes ops(std::string(TAVO_BINARY_DIR) + "/library/libtavodll.so");
  return ops;
}

// Source of a character-reading sub-machine M; Preparar compiles and links it into the executable
// code that each case loads and runs.
const char* const Modulo =
    "submaquina M (m) entrada CadeiaEntrada producoes\n"
    "(e1, 'a') -> e2.\n(e2, 'a') -> e2.\n(e2, 'b') -> e3.\n(^*, e3) -> (^, *, m).\n";

// What the host hears and what its re-entrant call gave.
struct Host {
  std::function<void()> reentrar;  // the call made once from inside the run
  // Set before reentrar is called, so the operation runs at most once however many reads or error
  // reports follow.
  bool reentrou = false;
  std::vector<std::string> linhas;
  std::string texto;
  // Bytes of texto already handed out by Ler; Ler never copies past texto.size().
  std::size_t lidos = 0;
  bool noFluxo = false;  // re-enter from the stream (else from the error handler)

  void Reentrar() {
    if (reentrou) return;
    reentrou = true;
    reentrar();
  }
  // Stream callback: copies at most count bytes from texto starting at lidos and returns how many.
  // For texto "a!" and a count of 1024 the first call returns 2 and later calls return 0. When
  // noFluxo is set, the re-entrant call happens on the first read, before any byte is handed out,
  // so its refusal is recorded before any error line.
  static int64_t Ler(void* self, void* buffer, int64_t count) {
    auto* h = static_cast<Host*>(self);
    if (h->noFluxo) h->Reentrar();
    auto n = std::min<std::size_t>(static_cast<std::size_t>(count), h->texto.size() - h->lidos);
    std::copy_n(h->texto.data() + h->lidos, n, static_cast<char*>(buffer));
    h->lidos += n;
    return static_cast<int64_t>(n);
  }
  // Records each report as "line,first column,last column message", then re-enters when not in
  // stream mode, so the refusal line follows the first error line.
  static void Erro(void* self, int32_t l, int32_t ci, int32_t cf, const char* msg) {
    auto* h = static_cast<Host*>(self);
    h->linhas.push_back(std::to_string(l) + "," + std::to_string(ci) + "," + std::to_string(cf) + " " + msg);
    if (!h->noFluxo) h->Reentrar();
  }
  // Only real failures are recorded, as "operation falha kind: message"; a record with
  // TavoNothingRaised adds nothing.
  void Falhou(const char* operacao, const TavoFailure& f) {
    if (f.kind != TavoNothingRaised)
      linhas.push_back(std::string(operacao) + " falha " + std::to_string(f.kind) + ": " + f.message);
  }
};

// Compiles and links Modulo; the executable code's name.
std::string Preparar() {
  HCallBackProcs cb = Ops().CreateCallBackProcs(nullptr);
  HCompiler c = Ops().CreateCompiler(cb, nullptr);
  std::string texto = Modulo;
  // Source host with a no-op reentrar; no error handler is installed on this record, so only Ler
  // is used.
  Host fonte{[] {}, false, {}, texto};
  TavoStream fluxo{&Host::Ler, &fonte};
  Ops().RunCompiler(c, cb, "/mods/M.tzm", &fluxo, nullptr);
  // Buffers of 1025 bytes with a maximum of 1024 leave room for the terminating zero.
  char objeto[1025] = "";
  Ops().SaveObjCode(c, ".", "/mods/M.tzm", objeto, 1024, nullptr);
  // Link step: a second compiler named P loads the object code, resolves references and writes the
  // executable code whose name is returned.
  HCompiler l = Ops().NewCompiler(cb, nullptr);
  Ops().SetNameCompiler(l, "P", nullptr);
  Ops().LoadObjCode(l, objeto, 1, nullptr);
  Ops().FixupReferences(l, nullptr);
  char executavel[1025] = "";
  Ops().SaveExeCode(l, ".", executavel, 1024, nullptr);
  Ops().ReleaseCompiler(l, nullptr);
  Ops().ReleaseCallBackProcs(cb, nullptr);
  return executavel;
}

enum class Operacao { ReleaseExeCode, ReleaseCompiler, LoadExeCode, CreateCompiler, NewCompiler, RunExeCode };
enum class Execucao { Compilar, Executar };

struct Caso {
  const char* nome;
  Execucao execucao;
  bool noFluxo;
  Operacao operacao;
};

// Expected refusal exactly as Falhou formats it, with failure kind 3.
const std::string Recusa =
    "falha 3: Operação recusada: há uma compilação ou execução em andamento nesta thread, que usa o compilador, o "
    "código executável e a cadeia de entrada atuais.";

class Reentrancia : public TesteEmPasta, public ::testing::WithParamInterface<Caso> {};

TEST_P(Reentrancia, OperacaoRecusadaEExecucaoTerminaComoTerminaria) {
  ASSERT_EQ(Ops().faltando, "");
  const Caso caso = GetParam();
  std::vector<std::string> linhas;
  // Every handle is created, used and released on this one thread, including those made by
  // Preparar.
  std::thread([&] {
    std::string executavel = Preparar();
    HCallBackProcs cb = Ops().CreateCallBackProcs(nullptr);
    HCompiler compilador = Ops().CreateCompiler(cb, nullptr);
    HExeCode exe = Ops().LoadExeCode(executavel.c_str(), 0, nullptr);
    Host host;
    host.noFluxo = caso.noFluxo;
    // Builds a second stream over "ab" in case the run is attempted again, tries the case's
    // operation on the compiler, executable code and record in use, and records its failure as
    // "dentro".
    host.reentrar = [&] {
      TavoFailure f{};
      Host outro{[] {}, false, {}, "ab"};
      TavoStream fluxo{&Host::Ler, &outro};
      switch (caso.operacao) {
        case Operacao::ReleaseExeCode: Ops().ReleaseExeCode(exe, &f); break;
        case Operacao::ReleaseCompiler: Ops().ReleaseCompiler(compilador, &f); break;
        case Operacao::LoadExeCode: Ops().LoadExeCode(executavel.c_str(), 0, &f); break;
        case Operacao::CreateCompiler: Ops().CreateCompiler(cb, &f); break;
        case Operacao::NewCompiler: Ops().NewCompiler(cb, &f); break;
        case Operacao::RunExeCode: Ops().RunExeCode(exe, cb, "outra.txt", &fluxo, &f); break;
      }
      host.Falhou("dentro", f);
    };
    // Errors from the compile or run reach Erro with host as its context, which is where the
    // error-handler cases re-enter.
    Ops().SetErrorProc(cb, TErrorProc{&Host::Erro, &host}, nullptr);
    TavoStream fluxo{&Host::Ler, &host};
    TavoFailure f{};
    if (caso.execucao == Execucao::Compilar) {
      // The trailing '!' alone on the fourth line is the unexpected atom, reported at 4,1,1.
      host.texto = "submaquina X (x) entrada CadeiaEntrada producoes\n(e1, 'a') -> e2.\n(^*, e2) -> (^, *, x).\n!";
      Ops().RunCompiler(compilador, cb, "/mods/X.tzm", &fluxo, &f);
    } else {
      host.texto = "a!";
      Ops().RunExeCode(exe, cb, "entrada.txt", &fluxo, &f);
    }
    // The outer run still ends with its own failure, kind 1 with an empty message, as it would
    // without the re-entrant call.
    host.Falhou("fora", f);
    // What the run used is still there and current.
    TavoFailure depois{};
    // These releases must add no lines: the refused call left the executable code and the compiler
    // in place and current.
    Ops().ReleaseExeCode(exe, &depois);
    host.Falhou("release exe", depois);
    Ops().ReleaseCompiler(compilador, &depois);
    host.Falhou("release", depois);
    Ops().ReleaseCallBackProcs(cb, nullptr);
    linhas = host.linhas;
  }).join();

  // The refusal comes before the error line when re-entry is from the stream and after it when
  // from the error handler.
  std::vector<std::string> esperadas;
  if (caso.noFluxo) esperadas.push_back("dentro " + Recusa);
  esperadas.push_back(caso.execucao == Execucao::Compilar ? "4,1,1 Encontrado Atomo Não Esperado - "
                                                           : "1,2,2 Encontrado Atomo Não Esperado - ");
  if (!caso.noFluxo) esperadas.push_back("dentro " + Recusa);
  esperadas.push_back("fora falha 1: ");
  EXPECT_EQ(linhas, esperadas);
}

// Two runs, two re-entry points and six operations give 24 cases.
std::vector<Caso> Casos() {
  static const std::pair<Operacao, const char*> operacoes[] = {
      {Operacao::ReleaseExeCode, "ReleaseExeCode"}, {Operacao::ReleaseCompiler, "ReleaseCompiler"},
      {Operacao::LoadExeCode, "LoadExeCode"},       {Operacao::CreateCompiler, "CreateCompiler"},
      {Operacao::NewCompiler, "NewCompiler"},       {Operacao::RunExeCode, "RunExeCode"}};
  // Static so that the c_str pointers stored in each Caso stay valid after return; they are taken
  // only once the vector has stopped growing, since reallocation can move short strings.
  static std::vector<std::string> nomes;
  std::vector<Caso> casos;
  for (Execucao execucao : {Execucao::Compilar, Execucao::Executar})
    for (bool noFluxo : {true, false})
      for (const auto& [operacao, nome] : operacoes) {
        nomes.push_back(std::string(execucao == Execucao::Compilar ? "Compilacao" : "Execucao") +
                        (noFluxo ? "Fluxo" : "Erro") + nome);
        casos.push_back({nullptr, execucao, noFluxo, operacao});
      }
  for (std::size_t i = 0; i < casos.size(); ++i) casos[i].nome = nomes[i].c_str();
  return casos;
}

// Case names such as "CompilacaoFluxoReleaseExeCode".
INSTANTIATE_TEST_SUITE_P(Hospedeiro, Reentrancia, ::testing::ValuesIn(Casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace tavo::teste
