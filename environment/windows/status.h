// The progress window: the modal dialog shown while a build action or a
// plain run works on a worker thread. It shows the module (or input file)
// being processed, the current action, the line, warning and error counts
// and the elapsed time, and keeps the error and warning counts that decide
// whether a build links. Its one button reads "Cancelar" (Cancel result)
// while the work runs and "OK" (OK result) once an end operation has run.
//
// Its operations run on the main thread, except counting a line, which only
// bumps an atomic counter and may be done from any thread; worker threads
// use `Saida()`, whose calls are made on the main thread.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include <QDialog>
#include <QString>

#include "environment/core/saida_construcao.h"

class QLabel;
class QPushButton;
class QTimer;

namespace tavo {

class aMaker;

class TStatus : public QDialog {
  Q_OBJECT

 public:
  explicit TStatus(QWidget* pai = nullptr);
  ~TStatus() override;

  void Iniciar();
  void DefinirModulo(const std::string& texto);
  void DefinirArquivoModulo(const std::string& texto);
  void DefinirAcao(const std::string& texto);
  void DefinirProjeto(const std::string& nome);
  void DefinirCompilador(const std::string& nome);
  // The events of the build and run code, shown as the labels and texts
  // of each. Counting a line only bumps an atomic counter: any thread may.
  void Contar(Contagem contagem);
  void IniciarAcao(AcaoConstrucao acao);
  void FinalizarModulo();
  void Finalizar(FimConstrucao fim);
  void AtualizarEstatisticas();
  // The end message: the build's end, then the modal display ends with OK.
  void WMFimMontagem();

  int Erros() const { return contagem_.erros; }
  int Avisos() const { return contagem_.avisos; }
  std::string Modulo() const { return modulo_; }
  double Tempo() const { return tempo_; }

  // Shows the window modally until its button (or the end message) closes
  // it.
  ResultadoModal ExibirModal();

  // The thread-safe face of this window for the build and run code.
  IStatus& Saida() { return *saida_; }

  // The timer's handler: refreshes the statistics.
  void Timer1Timer() { AtualizarEstatisticas(); }

  void reject() override;

 private:
  QLabel* NovoValor(const char* nome);

  QLabel* lbModulo_;
  QLabel* lbAcao_;
  QLabel* lbLinhasModulo_;
  QLabel* lbLinhasMinuto_;
  QLabel* lbLinhasTotal_;
  QLabel* lbLinhasTotalMinuto_;
  QLabel* lbAvisos_;
  QLabel* lbErros_;
  QPushButton* btOK_;
  QTimer* timer1_;

  Contadores contagem_;  // its lines are the current module's
  long linhasTotal_ = 0;
  double tempo_ = 0.0;  // seconds from Iniciar to the last module's end
  std::string modulo_;  // as given: error rows name the file by these bytes
  QString arquivoModulo_;
  QString acao_;
  QString nomeProjeto_;
  QString compilador_;
  std::chrono::steady_clock::time_point inicio_ = std::chrono::steady_clock::now();
  ResultadoModal resultadoBotao_ = ResultadoModal::Cancelar;
  bool fimRecebido_ = false;  // the end message came before the window was shown
  std::unique_ptr<IStatus> saida_;
};

// Runs a build with its progress window (main thread): starts `maker`'s
// thread, shows `status` modally (a Cancel asks the build to stop and shows
// the window again until the build's end state lets it close), then waits
// for the build thread's end while still serving its calls into the main
// thread, and joins it. Returns the modal result that closed the window.
ResultadoModal ExibirConstrucao(TStatus& status, aMaker& maker);

}  // namespace tavo
