// The execution window of a step run as the run controller and the
// step-run thread see it, without knowing it is a window; and the step-run
// thread as the window sees it.
//
// The step-run thread stops before each step of the recogniser: it hands the
// window the stop's values (Aguardar), waits until one of the window's
// buttons resumes it with a command, switches the window back to running
// (Prosseguir) and returns the command to the engine. The run controller
// gives the window its input file, shows it modally and, at the run's end,
// calls Finalizado.
//
// Threads: the calls that change the window come from the run thread or
// from the main thread; an implementation that owns widgets makes every call
// on its own thread and returns when it has been made there. ExibirModal is
// called on the main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "environment/core/visao_depuracao.h"

namespace tavo {

// The command a stopped step run goes on with: the byte its step handler
// returns to the engine.
enum ComandoPasso : uint8_t {
  kProximoEstado = 0,      // stop again before the next step
  kProximaSubMaquina = 1,  // the same as 0; no button gives it
  kFinalizarExecucao = 2,  // no more stops: the run goes on to its end
};

// A step-run thread that a window can resume.
class IThreadPassoAPasso {
 public:
  virtual ~IThreadPassoAPasso() = default;
  // True while the thread waits for a command.
  virtual bool Suspensa() const = 0;
  // Stores the command and resumes the waiting thread; false, and nothing
  // done, when the thread is not waiting.
  virtual bool Retomar(uint8_t comando) = 0;
};

class IJanelaExecucao {
 public:
  virtual ~IJanelaExecucao() = default;
  // The input file of the run, shown in the window and named in the step
  // run's error rows.
  virtual void DefinirArquivoEntrada(const std::string& arquivo) = 0;
  virtual std::string ArquivoEntrada() = 0;
  // The thread the buttons resume; nullptr when there is none.
  virtual void DefinirThread(IThreadPassoAPasso* thread) = 0;
  // The executable code's name, for the caption.
  virtual void DefinirCompilador(const std::string& nome) = 0;
  // The values of a stop, then the waiting mode: the window refreshed, the
  // buttons that resume the thread enabled.
  virtual void Aguardar(const SituacaoPasso& situacao) = 0;
  // The running mode: the buttons disabled.
  virtual void Prosseguir() = 0;
  // The run's end: the window forgets its thread and its one enabled button
  // closes it.
  virtual void Finalizado() = 0;
  // Shows the window modally; returns when it has been closed, which is
  // never before Finalizado.
  virtual void ExibirModal() = 0;
};

}  // namespace tavo
