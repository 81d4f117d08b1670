// The side-by-side benchmark: for each language, the engine's recogniser and
// its flex (and bison) peer over the same generated file of 100 MB. Each
// benchmark reports bytes per second and labels its run "aceito" or
// "rejeitado"; before measuring, both sides must agree on small inputs with
// and without an error.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "pares.h"

int lexicolex();
void lexicorestart(FILE*);
void parentesesrestart(FILE*);
int parentesesparse();

namespace tavo::bench {

uint64_t atomosFlex = 0;

namespace {

// Runs a generated scanner or parser over the file: accepted when it
// answers 0.
bool SobreArquivo(const std::string& arquivo, void (*reiniciar)(FILE*), int (*reconhecer)()) {
  FILE* f = std::fopen(arquivo.c_str(), "rb");
  if (f == nullptr) return false;
  reiniciar(f);
  int r = reconhecer();
  std::fclose(f);
  return r == 0;
}

}  // namespace

bool LexicoFlex(const std::string& arquivo) { return SobreArquivo(arquivo, lexicorestart, lexicolex); }
bool ParentesesBison(const std::string& arquivo) { return SobreArquivo(arquivo, parentesesrestart, parentesesparse); }

namespace {

constexpr std::size_t Tamanho = 100u << 20;
const std::string ArquivoLexico = "lexico.txt";
const std::string ArquivoParenteses = "parenteses.txt";

void Medir(benchmark::State& state, bool (*reconhecer)(const std::string&), const std::string& arquivo) {
  bool aceito = false;
  for (auto _ : state) aceito = reconhecer(arquivo);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Tamanho));
  state.SetLabel(aceito ? "aceito" : "rejeitado");
}

BENCHMARK_CAPTURE(Medir, LexicoMotor, LexicoMotor, ArquivoLexico)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Medir, LexicoFlex, LexicoFlex, ArquivoLexico)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Medir, ParentesesMotor, ParentesesMotor, ArquivoParenteses)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Medir, ParentesesBison, ParentesesBison, ArquivoParenteses)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Small inputs, valid and not: the two sides must give the same answer.
bool Concordam() {
  struct Amostra {
    bool (*motor)(const std::string&);
    bool (*par)(const std::string&);
    const char* texto;
  };
  const Amostra amostras[] = {
      {LexicoMotor, LexicoFlex, "abc 12 x_9\r\n\tq1\n"}, {LexicoMotor, LexicoFlex, "abc 12 x#9\n"},
      {LexicoMotor, LexicoFlex, ""},                      {ParentesesMotor, ParentesesBison, "(()(()))()"},
      {ParentesesMotor, ParentesesBison, "(()"},          {ParentesesMotor, ParentesesBison, "())("},
      {ParentesesMotor, ParentesesBison, "(x)"},          {ParentesesMotor, ParentesesBison, ""},
  };
  bool ok = true;
  for (const Amostra& a : amostras) {
    std::ofstream("amostra.txt", std::ios::binary) << a.texto;
    bool motor = a.motor("amostra.txt");
    bool par = a.par("amostra.txt");
    if (motor != par) {
      std::fprintf(stderr, "discordam sobre \"%s\": motor %d, par %d\n", a.texto, motor, par);
      ok = false;
    }
  }
  return ok;
}

}  // namespace
}  // namespace tavo::bench

int main(int argc, char** argv) {
  using namespace tavo::bench;
  GerarLexico(ArquivoLexico, Tamanho);
  GerarParenteses(ArquivoParenteses, Tamanho, 1000);
  if (!Concordam()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
