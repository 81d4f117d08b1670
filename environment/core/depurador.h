// aDepurador: the run controller. It runs a built recogniser (its
// executable-code file) over the project's input file (option
// ArquivoEntrada) on a run thread of its own, either at once while the
// progress window is shown (Executar) or step by step while the execution
// window is shown (ExecutarPassoAPasso). The main window makes one at
// start-up with its error list; the project window hands it the options and
// the run's window with each run.
//
// How a caller runs (main thread):
//   TStatus status(pai);
//   depurador.Executar(executavel, opcoes, status.Saida());  // returns once the window closed
// or, step by step:
//   TDebugStatus debugStatus(pai);  // an IJanelaExecucao
//   depurador.ExecutarPassoAPasso(executavel, opcoes, debugStatus);
//
// Both return only after the run thread has ended: a window the user closes
// early is shown again (plain run) or stays until the run's end (step run),
// so the input stream and the window outlive every use the thread makes of
// them. When the input file is missing, a row says so and nothing runs; an
// input that is no regular file (a FIFO, a device) raises EInOutError naming
// it, and nothing runs.
#pragma once

#include <istream>
#include <memory>
#include <string>

#include "engine/componente.h"

namespace tavo {

class aOpcoesProjeto;
class aThreadExecucao;
class IJanelaExecucao;
class IStatus;
class ITabErros;

class aDepurador : public TComponent {
 public:
  explicit aDepurador(TComponent* owner);
  // The main window's controller: with its error list.
  aDepurador(TComponent* owner, ITabErros* tabErros);
  ~aDepurador() override;

  std::string ClassName() const override;

  // A plain run of `executavel` over the input file of `opcoes`, shown in
  // `status`; returns when the progress window's modal display has ended
  // after the run. The error list is shown when the run counted an error or
  // a warning.
  void Executar(const std::string& executavel, const aOpcoesProjeto& opcoes, IStatus& status);
  // A step run of `executavel` over the input file of `opcoes`, shown in
  // `janela`; returns when the execution window's modal display has ended
  // after the run. The error list is shown afterwards.
  void ExecutarPassoAPasso(const std::string& executavel, const aOpcoesProjeto& opcoes, IJanelaExecucao& janela);

 private:
  // The row of a missing input file; false when the file is there.
  bool FaltaEntrada(const std::string& arquivoEntrada, const std::string& executavel);
  // Opens the input file into FEntrada.
  void AbrirEntrada(const std::string& arquivoEntrada);
  void ExibirErros();

  ITabErros* FTabErros = nullptr;  // may be null: no rows; not owned
  std::unique_ptr<std::istream> FEntrada;
  std::unique_ptr<aThreadExecucao> FThread;
};

// Registers aDepurador by its class name.
void RegistrarDepurador();

}  // namespace tavo
