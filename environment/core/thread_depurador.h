// The run threads: a recogniser's executable code run over the project's
// input on a worker thread, plainly (aThreadDepurador, reporting to the
// progress window) or step by step (aThreadDepuradorPP, stopping before each
// step of the recogniser until the execution window resumes it).
//
// Each thread makes its own in-process loader and handles on its own thread,
// installs its handlers, loads the executable code, runs it over the input
// stream, releases its handles and frees its loader there, and finally calls
// the end handler it was given. Errors and warnings the library reports
// become rows of the error list; a load that fails is a row too (and counted
// in a plain run), so a run that never started never ends as a success. What
// the threads tell the windows goes through IStatus, ITabErros and
// IJanelaExecucao, whose window adapters make each call on the main thread;
// the threads never touch a widget.
//
// A step handler stops the run: it reads the eight values of the moment
// through the loader, hands them to the window (Aguardar), and waits on a
// condition variable until the window resumes it with a command (0 next
// state, 1 the same, 2 no more stops). The thread counts as waiting from
// before it calls Aguardar, so a command given while that call is still
// being made is not lost.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <istream>
#include <mutex>
#include <string>

#include "engine/componente.h"
#include "environment/core/janela_execucao.h"
#include "environment/core/thread_trabalho.h"
#include "library/tavodll.h"

namespace tavo {

class aLoader;
class IStatus;
class ITabErros;

// What both run threads share: the loader's calling order of a run, the
// report handlers and the end.
class aThreadExecucao {
 public:
  virtual ~aThreadExecucao();
  aThreadExecucao(const aThreadExecucao&) = delete;
  aThreadExecucao& operator=(const aThreadExecucao&) = delete;

  // Starts the thread; `aoTerminar` (the end handler) is called on the run
  // thread as its last act, after the loader has been freed. Once only.
  void Iniciar(std::function<void()> aoTerminar);
  // True once the thread has made its last call into the windows.
  bool Terminou() const { return thread_.Terminou(); }
  // Joins the thread. On the main thread, call it only once the end handler
  // has run there (or Terminou holds): the thread may still be waiting for
  // the main thread until then.
  void Juntar() { thread_.Juntar(); }

  const std::string& NomeCompilador() const { return nomeCompilador_; }

 protected:
  // The controller's arguments: the input stream (not owned; it outlives
  // the thread), the error list (may be null), the input file's name and
  // the executable-code file.
  aThreadExecucao(bool gerarCodigo, std::istream* entrada, ITabErros* tabErros, std::string arquivoEntrada,
                  std::string executavel);

  // Differences between the plain and the step run.
  virtual bool Depuracao() const = 0;
  virtual void MostrarCompilador() = 0;
  virtual ::TStepProc ManipuladorPasso() = 0;
  // A report made a row: counted in a plain run, not in a step run.
  virtual void ContarErro() {}
  virtual void ContarAviso() {}
  virtual void ContarLinha() {}
  // The file the rows name.
  virtual std::string ArquivoDasLinhas() = 0;

  aLoader* Loader() const { return loader_.get(); }
  const std::string& ArquivoEntrada() const { return arquivoEntrada_; }

 private:
  void Execute();
  // False when the load failed (and made its row).
  bool Carregar();
  void Rodar();
  // The row of a failure the library did not report itself.
  void FalhaNaoRelatada(const std::string& mensagem);

  void AdicionarErro(int32_t linha, int32_t colunaInicio, int32_t colunaFim, const char* msg);
  void AdicionarAviso(int32_t linha, int32_t colunaInicio, int32_t colunaFim, const char* msg);
  void NovaLinha();
  void MostrarErro(const std::string& arquivo);
  void MostrarAviso();

  static void ErroC(void* self, int32_t linha, int32_t colunaInicio, int32_t colunaFim, const char* msg);
  static void AvisoC(void* self, int32_t linha, int32_t colunaInicio, int32_t colunaFim, const char* msg);
  static void LinhaC(void* self);

  std::istream* entrada_;
  ITabErros* tabErros_;
  Possuido<aLoader> loader_;
  // The last report received.
  int32_t linha_ = 0;
  int32_t colunaInicio_ = 0;
  int32_t colunaFim_ = 0;
  std::string msg_;
  bool gerarCodigo_;
  int erros_ = 0;  // rows of errors made by this thread
  std::string arquivoEntrada_;
  std::string nomeCompilador_;
  std::string executavel_;

  std::function<void()> aoTerminar_;
  aThreadTrabalho thread_;
};

// The plain run: reports counted in the progress window.
class aThreadDepurador : public aThreadExecucao {
 public:
  aThreadDepurador(bool gerarCodigo, std::istream* entrada, IStatus* status, ITabErros* tabErros,
                   std::string arquivoEntrada, std::string executavel);
  ~aThreadDepurador() override;

 protected:
  bool Depuracao() const override { return false; }
  void MostrarCompilador() override;
  ::TStepProc ManipuladorPasso() override { return {nullptr, nullptr}; }
  void ContarErro() override;
  void ContarAviso() override;
  void ContarLinha() override;
  // The progress window's module: the input file.
  std::string ArquivoDasLinhas() override { return ArquivoEntrada(); }

 private:
  IStatus* status_;
};

// The step run: the execution window shows each stop and resumes the run.
class aThreadDepuradorPP : public aThreadExecucao, public IThreadPassoAPasso {
 public:
  // Tells `janela` its thread (on the calling thread: the main thread).
  aThreadDepuradorPP(bool gerarCodigo, std::istream* entrada, IJanelaExecucao* janela, ITabErros* tabErros,
                     std::string arquivoEntrada, std::string executavel);
  ~aThreadDepuradorPP() override;

  bool Suspensa() const override;
  bool Retomar(uint8_t comando) override;

 protected:
  bool Depuracao() const override { return true; }
  void MostrarCompilador() override;
  ::TStepProc ManipuladorPasso() override { return {&PassoC, this}; }
  std::string ArquivoDasLinhas() override { return janela_->ArquivoEntrada(); }

 private:
  // The step handler: the engine calls it before each step while the last
  // command was not 2.
  uint8_t PassoDepuracao();
  static uint8_t PassoC(void* self);
  // The eight values of the moment, through the loader.
  SituacaoPasso LerSituacao();

  IJanelaExecucao* janela_;
  mutable std::mutex mutex_;
  std::condition_variable retomada_;
  bool aguardando_ = false;
  uint8_t comando_ = kProximoEstado;
};

}  // namespace tavo
