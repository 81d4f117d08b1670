// The adaptive recogniser of lines a^n b^n c^n beside a flex + bison
// recogniser of the same lines (a^n b^n by the grammar, the c's counted), over
// one line of growing n and over a 100 MB file of short lines. The inputs are
// written into a temporary folder, which is also where the runs leave their
// statistics file.
//
// Counters: bytes per second; for the adaptive side the states generated and
// the transitions inserted and deleted by one timed run. Each call of Estender generates 3
// states, deletes 1 transition and inserts 5; each line runs Ligar once,
// which deletes 1 and inserts 1.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/cadeia_entrada.h"
#include "engine/contexto.h"
#include "support/reconhecedor_anbncn.h"

int anbncnparse();
extern FILE* anbncnin;
void anbncnrestart(FILE*);

namespace tavo {
namespace {

namespace fs = std::filesystem;

// The temporary folder of the run, made the current directory.
class Pasta {
 public:
  Pasta() : anterior_(fs::current_path()) {
    std::string modelo = (fs::temp_directory_path() / "tavo-bench-XXXXXX").string();
    if (mkdtemp(modelo.data()) == nullptr) throw std::runtime_error("mkdtemp");
    caminho_ = modelo;
    fs::current_path(caminho_);
  }
  ~Pasta() {
    std::error_code ec;
    fs::current_path(anterior_, ec);
    fs::remove_all(caminho_, ec);
  }

 private:
  fs::path anterior_, caminho_;
};

Pasta& PastaDaExecucao() {
  static Pasta pasta;
  return pasta;
}

struct Entrada {
  std::string arquivo;
  int64_t bytes = 0;
  int64_t linhas = 0;
};

void EscreverLinha(std::ofstream& out, int n) {
  out << std::string(n, 'a') << std::string(n, 'b') << std::string(n, 'c') << '\n';
}

Entrada UmaLinha(int n) {
  PastaDaExecucao();
  Entrada e{"linha_" + std::to_string(n) + ".txt", 3 * int64_t{n} + 1, 1};
  std::ofstream out(e.arquivo, std::ios::binary);
  EscreverLinha(out, n);
  return e;
}

// About 100 MB of lines with n drawn from 1..8 (a fixed seed).
const Entrada& ArquivoDeLinhasCurtas() {
  static const Entrada e = [] {
    PastaDaExecucao();
    Entrada r{"linhas_curtas.txt"};
    std::ofstream out(r.arquivo, std::ios::binary);
    std::mt19937 gerador(20240611);
    std::uniform_int_distribution<int> tamanho(1, 8);
    while (r.bytes < 100'000'000) {
      int n = tamanho(gerador);
      EscreverLinha(out, n);
      r.bytes += 3 * n + 1;
      ++r.linhas;
    }
    return r;
  }();
  return e;
}

// An adaptive recogniser and what its runs reported.
struct Adaptativo {
  aCallBackProcs* cb = new aCallBackProcs;
  Possuido<aCompilador> compilador{new aCompilador(nullptr, cb, "AnBnCn")};
  aSubMaquina* maquina = teste::MontarAnBnCn(*compilador, true);
  bool erro = false;
  Adaptativo() {
    cb->AdicionarErro = [this](int32_t, int32_t, int32_t, const std::string&) { erro = true; };
  }
};

// One run of the run driver over the file; returns the states it generated.
int64_t Executar(Adaptativo& a, const Entrada& entrada) {
  int64_t antes = a.maquina->NumeroGerados;
  Contexto().CadeiaEntradaAtual = new aCadeiaEntrada(nullptr);
  std::ifstream texto(entrada.arquivo, std::ios::binary);
  try {
    a.compilador->ExecutarCompilador(entrada.arquivo, texto);
  } catch (const EAbort&) {
    a.erro = true;
  }
  return a.maquina->NumeroGerados - antes;
}

// Counters of one run that generated `gerados` states.
void Contar(benchmark::State& state, const Entrada& entrada, int64_t gerados, bool erro) {
  if (erro) state.SkipWithError("o reconhecedor adaptativo recusou a entrada");
  int64_t estender = gerados / 3;
  state.SetBytesProcessed(state.iterations() * entrada.bytes);
  state.counters["estados_gerados"] = static_cast<double>(gerados);
  state.counters["inseridas"] = static_cast<double>(5 * estender + entrada.linhas);
  state.counters["excluidas"] = static_cast<double>(estender + entrada.linhas);
}

// Each run on a fresh recogniser, which builds its levels as it reads; making
// and freeing the recogniser is not timed.
void AdaptativoNovo(benchmark::State& state, const Entrada& entrada) {
  int64_t gerados = 0;
  bool erro = false;
  for (auto _ : state) {
    state.PauseTiming();
    auto a = std::make_unique<Adaptativo>();
    state.ResumeTiming();
    gerados = Executar(*a, entrada);
    state.PauseTiming();
    erro = erro || a->erro;
    a.reset();
    state.ResumeTiming();
  }
  Contar(state, entrada, gerados, erro);
}

// Runs on one recogniser that a first, untimed run over `antes` already
// extended.
void AdaptativoReusado(benchmark::State& state, const Entrada& antes, const Entrada& entrada) {
  Adaptativo a;
  Executar(a, antes);
  int64_t gerados = 0;
  for (auto _ : state) gerados = Executar(a, entrada);
  Contar(state, entrada, gerados, a.erro);
}

void FlexBison(benchmark::State& state, const Entrada& entrada) {
  bool aceito = true;
  for (auto _ : state) {
    FILE* f = std::fopen(entrada.arquivo.c_str(), "rb");
    anbncnrestart(f);
    aceito = anbncnparse() == 0;
    std::fclose(f);
  }
  if (!aceito) state.SkipWithError("flex + bison recusou a entrada");
  state.SetBytesProcessed(state.iterations() * entrada.bytes);
}

Entrada LinhaDoTamanho(const benchmark::State& state) { return UmaLinha(static_cast<int>(state.range(0))); }

void BM_Adaptativo_UmaLinha(benchmark::State& state) { AdaptativoNovo(state, LinhaDoTamanho(state)); }
void BM_AdaptativoReusado_UmaLinha(benchmark::State& state) {
  AdaptativoReusado(state, LinhaDoTamanho(state), LinhaDoTamanho(state));
}
void BM_FlexBison_UmaLinha(benchmark::State& state) { FlexBison(state, LinhaDoTamanho(state)); }
void BM_Adaptativo_LinhasCurtas100MB(benchmark::State& state) { AdaptativoNovo(state, ArquivoDeLinhasCurtas()); }
// The same file after a line of n = 100000 left 300000 generated states.
void BM_AdaptativoApos300kEstados_LinhasCurtas100MB(benchmark::State& state) {
  AdaptativoReusado(state, UmaLinha(100'000), ArquivoDeLinhasCurtas());
}
void BM_FlexBison_LinhasCurtas100MB(benchmark::State& state) { FlexBison(state, ArquivoDeLinhasCurtas()); }

BENCHMARK(BM_Adaptativo_UmaLinha)->RangeMultiplier(10)->Range(100, 100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdaptativoReusado_UmaLinha)->RangeMultiplier(10)->Range(100, 100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlexBison_UmaLinha)->RangeMultiplier(10)->Range(100, 100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Adaptativo_LinhasCurtas100MB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdaptativoApos300kEstados_LinhasCurtas100MB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlexBison_LinhasCurtas100MB)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavo

BENCHMARK_MAIN();
