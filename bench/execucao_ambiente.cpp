// A plain run from the environment's run controller beside the same run
// through the recogniser-library operations alone: what the environment adds
// on top of the recogniser (its run thread, its loader, the per-line count
// for the progress window, the window calls at the start and the end).
//
// The recogniser is the Frase/Item pair of the tests (a sub-machine call on
// every line); the input is MB megabytes of lines "a1", the worst case for
// the per-line handler (one line every three bytes). Each side runs
// `repeticoes` times, alternately, each end to end (load and run) on a
// thread of its own; the minimum and the median of each side are printed
// with their ratio. Usage: execucao_ambiente [MB [repeticoes]].
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "environment/core/depurador.h"
#include "environment/core/opcoes_projeto.h"
#include "environment/core/saida_construcao.h"
#include "library/tavodll.h"
#include "support/reconhecedor_frase_item.h"

namespace tavo::bench {
namespace {

using Relogio = std::chrono::steady_clock;

double Segundos(Relogio::time_point desde) { return std::chrono::duration<double>(Relogio::now() - desde).count(); }

// The progress window without a display: counters, and a modal display
// that lasts until the run's end.
class StatusSemJanela : public IStatus {
 public:
  void Iniciar() override {}
  void Contar(Contagem contagem) override { contadores_.Contar(contagem); }
  void DefinirModulo(const std::string&) override {}
  void DefinirArquivoModulo(const std::string&) override {}
  void DefinirProjeto(const std::string&) override {}
  void DefinirCompilador(const std::string&) override {}
  void IniciarAcao(AcaoConstrucao) override {}
  void FinalizarModulo() override {}
  // A run ends as a compile does.
  void Finalizar(FimConstrucao) override {
    std::lock_guard<std::mutex> t(m_);
    fim_ = true;
    terminou_.notify_all();
  }
  int Erros() override { return contadores_.erros; }
  int Avisos() override { return contadores_.avisos; }
  std::string Modulo() override { return {}; }
  void FecharStatus() override {}
  ResultadoModal ExibirModal() override {
    std::unique_lock<std::mutex> t(m_);
    terminou_.wait(t, [this] { return fim_; });
    return ResultadoModal::OK;
  }
  long Linhas() const { return contadores_.linhas; }

 private:
  std::mutex m_;
  std::condition_variable terminou_;
  bool fim_ = false;
  Contadores contadores_;
};

class TabErrosContada : public ITabErros {
 public:
  void Limpar() override {}
  void AdicionarErro(const std::string&, int, int, int, const std::string& texto) override {
    std::lock_guard<std::mutex> t(m_);
    ultima = texto;
    ++linhas;
  }
  void Exibir() override {}
  std::mutex m_;
  std::string ultima;
  int linhas = 0;
};

// The environment: one plain run of the run controller.
double PeloAmbiente(const std::string& executavel, const aOpcoesProjeto& opcoes, bool* ok) {
  StatusSemJanela status;
  TabErrosContada erros;
  aDepurador depurador(nullptr, &erros);
  auto inicio = Relogio::now();
  depurador.Executar(executavel, opcoes, status);
  double s = Segundos(inicio);
  *ok = erros.linhas == 0 && status.Linhas() > 0;
  if (erros.linhas != 0) std::fprintf(stderr, "ambiente: %s\n", erros.ultima.c_str());
  return s;
}

// The input file offered through the stream callback, read with fread.
int64_t LerArquivo(void* self, void* buffer, int64_t count) {
  std::size_t n = std::fread(buffer, 1, static_cast<std::size_t>(count), static_cast<std::FILE*>(self));
  return std::ferror(static_cast<std::FILE*>(self)) ? -1 : static_cast<int64_t>(n);
}

// The operations alone, on a thread of their own: load and run, no handler.
double PelaBiblioteca(const std::string& executavel, const std::string& entrada, bool* ok) {
  double s = 0;
  std::thread([&] {
    auto inicio = Relogio::now();
    std::FILE* arquivo = std::fopen(entrada.c_str(), "rb");
    HCallBackProcs cb = CreateCallBackProcs(nullptr);
    TavoFailure falha{};
    HExeCode exe = LoadExeCode(executavel.c_str(), 0, &falha);
    TavoStream fluxo{&LerArquivo, arquivo};
    if (exe != nullptr) RunExeCode(exe, cb, entrada.c_str(), &fluxo, &falha);
    *ok = exe != nullptr && falha.kind == TavoNothingRaised;
    if (!*ok) std::fprintf(stderr, "biblioteca: %d %s\n", falha.kind, falha.message);
    ReleaseExeCode(exe, nullptr);
    ReleaseCallBackProcs(cb, nullptr);
    std::fclose(arquivo);
    s = Segundos(inicio);
  }).join();
  return s;
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace
}  // namespace tavo::bench

int main(int argc, char** argv) {
  using namespace tavo;
  using namespace tavo::bench;
  const long mb = argc > 1 ? std::atol(argv[1]) : 100;
  const int repeticoes = argc > 2 ? std::atoi(argv[2]) : 5;
  const std::filesystem::path pasta = std::filesystem::temp_directory_path() / "tavo-execucao-ambiente";
  std::filesystem::create_directories(pasta);
  std::filesystem::current_path(pasta);

  teste::SalvarFraseItem("Frases.tzl");
  const std::string entrada = "entrada.txt";
  const long linhas = mb * 1000 * 1000 / 3;
  if (!std::filesystem::exists(entrada) || std::filesystem::file_size(entrada) != static_cast<uintmax_t>(linhas * 3 - 1)) {
    std::ofstream f(entrada, std::ios::binary);
    std::string bloco;
    for (int i = 0; i < 4096; ++i) bloco += "a1\n";
    long escritas = 0;
    for (; escritas + 4096 < linhas; escritas += 4096) f << bloco;
    for (; escritas < linhas - 1; ++escritas) f << "a1\n";
    f << "a1";
  }
  aOpcoesProjeto opcoes(nullptr);
  opcoes.ArquivoEntrada = entrada;

  std::vector<double> ambiente, biblioteca;
  for (int i = 0; i < repeticoes; ++i) {
    bool ok1 = false, ok2 = false;
    biblioteca.push_back(PelaBiblioteca("Frases.tzl", entrada, &ok1));
    ambiente.push_back(PeloAmbiente("Frases.tzl", opcoes, &ok2));
    if (!ok1 || !ok2) {
      std::fprintf(stderr, "a run failed\n");
      return 1;
    }
  }
  const double bMin = *std::min_element(biblioteca.begin(), biblioteca.end());
  const double aMin = *std::min_element(ambiente.begin(), ambiente.end());
  std::printf("Plain run over %ld MB (%ld lines \"a1\", a sub-machine call per line), %d runs each\n", mb, linhas,
              repeticoes);
  std::printf("  library operations alone: min %.3f s  median %.3f s\n", bMin, Mediana(biblioteca));
  std::printf("  environment run:          min %.3f s  median %.3f s\n", aMin, Mediana(ambiente));
  std::printf("  ratio environment/library: min %.3f  median %.3f  (bound 1.10)\n", aMin / bMin,
              Mediana(ambiente) / Mediana(biblioteca));
  return 0;
}
