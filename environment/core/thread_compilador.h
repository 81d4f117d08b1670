// The compile thread: compiles one module on a thread of its own. It drives
// the module's loader in a fixed order (the compiler's name, code generation,
// the error, warning, new-line and step handlers, the compile, the object
// code), passes each error and warning on to the error list and the progress
// window, and writes the module's object-code file only when the module
// produced no error. The build thread starts one at a time and waits for it.
// A stop request cuts the module's text off where the compile has read it,
// so the compile ends at once; it then writes no object code and lists
// nothing more.
//
// The handles the loader makes here belong to this thread, which releases
// them before it ends (aLoader::LiberarHandles).
#pragma once

#include <atomic>
#include <chrono>
#include <istream>
#include <string>

#include "environment/core/thread_trabalho.h"

namespace tavo {

class IStatus;
class ITabErros;
class aLoader;

class aThreadCompilador {
 public:
  // `fonte` is the module's text, read from its start; `arquivo` the
  // module's file (absolute), named in the error rows and handed to the
  // library; `diretorioSaida` the absolute folder the object code goes to.
  // None of the pointers is owned; all must outlive the thread. `status`
  // and `tabErros` may be null.
  aThreadCompilador(bool gerarCodigo, std::istream* fonte, IStatus* status, ITabErros* tabErros, aLoader* loader,
                    std::string arquivo, std::string diretorioSaida);
  // Joins the thread.
  ~aThreadCompilador();
  aThreadCompilador(const aThreadCompilador&) = delete;
  aThreadCompilador& operator=(const aThreadCompilador&) = delete;

  // Starts the thread. Once only.
  void Iniciar();
  // The stop request: the compile gets no more of the module's text.
  void Parar() { pararPedido_.store(true, std::memory_order_relaxed); }
  // Waits at most `limite` for the thread's work to end; true when it has.
  bool Esperar(std::chrono::milliseconds limite) { return thread_.Esperar(limite); }
  // Joins the thread; after it the results below may be read.
  void Juntar() { thread_.Juntar(); }

  // Cleared by the module's first error.
  bool GerarCodigo() const { return gerarCodigo_; }
  // The object-code file written (absolute), empty when none.
  const std::string& ArquivoObjeto() const { return arquivoObjeto_; }
  const std::string& NomeCompilador() const { return nomeCompilador_; }
  // Error rows this compile added (errors of the module and its failures).
  int Erros() const { return erros_; }

  // The handlers the library calls on this thread.
  void AdicionarErro(int linha, int colunaInicio, int colunaFim, const std::string& msg);
  void AdicionarAviso(int linha, int colunaInicio, int colunaFim, const std::string& msg);
  void NovaLinha();

 private:
  void Execute();
  void Compilar();
  void RelatarFalha(const std::string& msg);
  bool Parado() const { return pararPedido_.load(std::memory_order_relaxed); }

  bool gerarCodigo_;
  std::istream* fonte_;
  IStatus* status_;
  ITabErros* tabErros_;
  aLoader* loader_;
  std::string arquivo_;
  std::string diretorioSaida_;
  std::string arquivoObjeto_;
  std::string nomeCompilador_;
  int erros_ = 0;
  std::atomic<bool> pararPedido_{false};

  aThreadTrabalho thread_;
};

}  // namespace tavo
