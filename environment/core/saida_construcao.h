// What the build and run code tells the user while it works: the progress
// window (IStatus) and the error list (ITabErros), seen from the core without
// knowing they are windows.
//
// Any thread may call these operations. The windows' adapters run each call
// on the main thread and return when it has run (a direct call when the
// caller is the main thread already), so a worker sees the effect of its call
// before it goes on. The exceptions are said where they are declared:
// `IncLinha` only bumps an atomic counter that the window's one-second
// refresh reads, and `FecharStatus` is posted without waiting. Tests drive
// the core through recording doubles of these classes, without windows.
#pragma once

#include <string>

namespace tavo {

// The progress window of a build or of a plain run.
class IStatus {
 public:
  virtual ~IStatus() = default;

  // The four counters to 0, the per-module and total line labels greyed,
  // the clock started, the one-second refresh on.
  virtual void Iniciar() = 0;

  // One more line of the current module. Safe on any thread and never waits
  // for the main thread: a large module must compile at the library's speed.
  virtual void IncLinha() = 0;
  virtual void IncAviso() = 0;
  virtual void IncErro() = 0;

  // The module (or input file) in the module label; error rows of the
  // workers name it (`Modulo`).
  virtual void DefinirModulo(const std::string& texto) = 0;
  // The input file of a plain run: the module label, and the caption's file
  // part when there is no project name.
  virtual void DefinirArquivoModulo(const std::string& texto) = 0;
  virtual void DefinirAcao(const std::string& texto) = 0;
  // The project name and the compiler's name, which form the caption.
  virtual void DefinirProjeto(const std::string& nome) = 0;
  virtual void DefinirCompilador(const std::string& nome) = 0;

  // The action label's fixed texts ("Compilando...", ...); `AcaoResolvendo`
  // also empties the module label.
  virtual void AcaoVerificando() = 0;
  virtual void AcaoCompilando() = 0;
  virtual void AcaoResolvendo() = 0;
  virtual void AcaoMontando() = 0;
  virtual void AcaoGerando() = 0;

  // End of one module: its lines join the total, the elapsed time is taken.
  virtual void FinalizarModulo() = 0;
  // End of the work, each with its pair of end texts; the button becomes
  // "OK" and closes the window with the OK result.
  virtual void FinalizarCompilacao() = 0;
  virtual void FinalizarMontagem() = 0;
  virtual void FinalizarGeracao() = 0;

  // The counts that decide whether a build links and whether the window
  // closes by itself.
  virtual int Erros() = 0;
  virtual int Avisos() = 0;
  // The module label's text as last set by `DefinirModulo`.
  virtual std::string Modulo() = 0;

  // The end message: the window shows the build's end and closes itself with
  // the OK result. Posted: returns at once, the window acts on it later.
  virtual void FecharStatus() = 0;

  // Main thread only: shows the window modally until it is closed; the
  // result is 1 (OK) or 2 (Cancel). Calls of workers into the main thread
  // are served while it is shown.
  virtual int ExibirModal() = 0;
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
