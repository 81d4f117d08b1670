// What the recogniser-library operations of one thread own: the callback
// records that CreateCallBackProcs made, and the compiler, the executable
// code and the input string that the operations made current. The thread's
// context (ContextoThread) names the current ones; this object owns them and
// frees what is left when the thread ends.
//
// A callback record belongs to the thread's operations, not to the compilers
// that report through it: freeing a compiler leaves its record alone, and a
// record released while the thread still holds a compiler or an executable
// code is freed when both are gone (their machines and states may report
// through it until then). So every record is freed exactly once, whichever
// of ReleaseCallBackProcs, ReleaseCompiler and ReleaseExeCode comes first.
//
// While a compile or a run is in progress on the thread, the host's stream
// and handlers may call the operations again. Nothing the run uses may change
// then: the operations that would free or replace a compiler, an executable
// code or the input string are refused (RecusarDuranteExecucao).
#pragma once

#include <memory>
#include <vector>

#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/compilador.h"

namespace tavo {

class ObjetosDaThread {
 public:
  // The calling thread's.
  static ObjetosDaThread& Atuais();

  ObjetosDaThread();
  ~ObjetosDaThread();
  ObjetosDaThread(const ObjetosDaThread&) = delete;
  ObjetosDaThread& operator=(const ObjetosDaThread&) = delete;

  // The handle when it is the thread's current object of its kind and was
  // made by these operations; nullptr otherwise.
  aCallBackProcs* Registro(const void* handle) const;
  aCompilador* Compilador(const void* handle) const;
  aCompilador* Executavel(const void* handle) const;

  // The current record when it was made by these operations; nullptr
  // otherwise (a compiler made with it must not take a foreign record).
  aCallBackProcs* RegistroAtual() const;
  // A new record, made current; the previous current record stays as it is.
  aCallBackProcs* NovoRegistro();
  // Stops `registro` (the current one) being current, and frees it unless a
  // compiler or an executable code of the thread may still report through it.
  void LiberarRegistro(aCallBackProcs* registro);
  // Forgets a record that a failed compiler construction has already freed.
  void EsquecerRegistro(aCallBackProcs* registro);

  // Marks a compile or run in progress for the life of the guard.
  class Execucao {
   public:
    explicit Execucao(ObjetosDaThread& objetos) : objetos_(objetos) { ++objetos_.execucoes_; }
    ~Execucao() { --objetos_.execucoes_; }
    Execucao(const Execucao&) = delete;
    Execucao& operator=(const Execucao&) = delete;

   private:
    ObjetosDaThread& objetos_;
  };
  // Raises when a compile or run is in progress on the thread.
  void RecusarDuranteExecucao() const;

  // Frees the current compiler (executable code) and makes `novo`, which may
  // be nullptr, the current one.
  void TrocarCompilador(aCompilador* novo);
  void TrocarExecutavel(aCompilador* novo);
  // Frees a compiler made by these operations that never became current;
  // its record stays with the thread.
  void LiberarCompilador(aCompilador* c);
  // Frees the input string made current here, when it is still current (a run
  // frees it itself), and makes `nova` current.
  void TrocarEntrada(aCadeiaEntrada* nova);

 private:
  struct Registro_ {
    std::unique_ptr<aCallBackProcs> objeto;
    bool liberado = false;
  };

  void LiberarRegistrosSoltos();
  bool Proprio(const aCallBackProcs* r) const;

  std::vector<Registro_> registros_;
  aCompilador* compilador_ = nullptr;
  aCompilador* executavel_ = nullptr;
  aCadeiaEntrada* entrada_ = nullptr;
  int execucoes_ = 0;
};

}  // namespace tavo
