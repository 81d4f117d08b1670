// What the build and run code tells the user while it works: the progress
// window (IStatus) and the error list (ITabErros), seen from the core without
// knowing they are windows.
//
// Any thread may call these operations. The windows' adapters run each call
// on the main thread and return when it has run (a direct call when the
// caller is the main thread already), so a worker sees the effect of its call
// before it goes on. The exceptions are said where they are declared: a
// counted line only bumps an atomic counter that the window's one-second
// refresh reads, and `FecharStatus` is posted without waiting. The core
// reports events (an action begun, a module begun and ended, a count, the
// end of the work); the window turns them into its labels and texts. Tests drive
// the core through recording doubles of these classes, without windows.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace tavo {

// What a build or a run is doing now; the progress window shows each as its
// action label's text.
enum class AcaoConstrucao : std::uint8_t {
  Verificando,  // a module's object code checked before it compiles
  Compilando,
  Resolvendo,   // the link's cross references (the module label empties)
  Montando,
  Gerando,      // the recogniser's source written
};

// What a report of the compile or the run counts.
enum class Contagem : std::uint8_t { Linha, Aviso, Erro };

// The counts of one piece of work. Lines come from any thread and are only
// bumped; the window reads them at its refresh.
struct Contadores {
  std::atomic<long> linhas{0};
  std::atomic<int> avisos{0};
  std::atomic<int> erros{0};

  void Contar(Contagem contagem) {
    switch (contagem) {
      case Contagem::Linha:
        linhas.fetch_add(1, std::memory_order_relaxed);
        break;
      case Contagem::Aviso:
        avisos.fetch_add(1, std::memory_order_relaxed);
        break;
      case Contagem::Erro:
        erros.fetch_add(1, std::memory_order_relaxed);
        break;
    }
  }
};

// The work that ended; the window shows its end text for success or for
// errors and warnings, as its counts say.
enum class FimConstrucao : std::uint8_t { Compilacao, Montagem, Geracao };

// How the modal display of the progress window ended: its button read "OK"
// or "Cancelar" (or the window was closed while it did).
enum class ResultadoModal : int { OK = 1, Cancelar = 2 };

// The progress window of a build or of a plain run, told the build's events.
class IStatus {
 public:
  virtual ~IStatus() = default;

  // The work begins: the counters to 0, the clock started.
  virtual void Iniciar() = 0;

  // One more line, warning or error. A line is safe on any thread and never
  // waits for the main thread: a large module must compile at the library's
  // speed.
  virtual void Contar(Contagem contagem) = 0;

  // A module (or the input file of a run) begins; error rows of the workers
  // name it (`Modulo`).
  virtual void DefinirModulo(const std::string& texto) = 0;
  // The input file of a plain run: shown as the module, and named in the
  // caption when there is no project name.
  virtual void DefinirArquivoModulo(const std::string& texto) = 0;
  // The project name and the compiler's name, which form the caption.
  virtual void DefinirProjeto(const std::string& nome) = 0;
  virtual void DefinirCompilador(const std::string& nome) = 0;

  // An action begins.
  virtual void IniciarAcao(AcaoConstrucao acao) = 0;

  // One module ended: its lines join the total, the elapsed time is taken.
  virtual void FinalizarModulo() = 0;
  // The work ended; the button becomes "OK" and closes the window with the
  // OK result.
  virtual void Finalizar(FimConstrucao fim) = 0;

  // The counts that decide whether a build links and whether the window
  // closes by itself.
  virtual int Erros() = 0;
  virtual int Avisos() = 0;
  // The module as last given to `DefinirModulo`.
  virtual std::string Modulo() = 0;

  // The end message: the window shows the build's end and closes itself with
  // the OK result. Posted: returns at once, the window acts on it later.
  virtual void FecharStatus() = 0;

  // Main thread only: shows the window modally until it is closed. Calls of
  // workers into the main thread are served while it is shown.
  virtual ResultadoModal ExibirModal() = 0;
};

// The error list: one row per error, warning or message.
class ITabErros {
 public:
  virtual ~ITabErros() = default;
  // Removes every row.
  virtual void Limpar() = 0;
  // Appends a row. A message that concerns no file has an empty `arquivo`
  // and zeros for the position.
  virtual void AdicionarErro(const std::string& arquivo, int linha, int coluna, int colunaFim,
                             const std::string& descricao) = 0;
  // Main thread only: brings the error list into view.
  virtual void Exibir() = 0;
};

// The row of a failure the compiler did not explain (two blanks after the
// first full stop).
inline constexpr const char* kErroInterno = "Compilação Fracassada.  Erro Interno Detectado no Compilador.";

// The internal-error row of a code file that could not be written, followed
// by the reason (the file, its folder and the system's cause), so that the
// user knows what to fix.
inline std::string ErroInternoGravacao(const std::string& causa) {
  return causa.empty() ? std::string(kErroInterno) : std::string(kErroInterno) + " " + causa;
}

}  // namespace tavo
