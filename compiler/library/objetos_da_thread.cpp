/*
 * Keeps one object per thread that owns the thread's callback records, compiler, executable code
 * and input string, while mirroring the current ones into the thread's context. A handle is
 * accepted only if it is both current in the context and owned here. Each record carries a
 * released flag, so that its freeing can wait until no compiler or executable code could still
 * report through it.
 */
#include "compiler/library/objetos_da_thread.h"

#include <algorithm>

#include "engine/contexto.h"

namespace tavo {

ObjetosDaThread& ObjetosDaThread::Atuais() {
  // Created on the thread's first call and destroyed when that thread ends.
  thread_local ObjetosDaThread objetos;
  return objetos;
}

// The thread's context is made first, so that it outlives this object when
// the thread ends.
ObjetosDaThread::ObjetosDaThread() { Contexto(); }

ObjetosDaThread::~ObjetosDaThread() {
  // The executable code and the compiler are freed before the records, because their machines may
  // report through those records.
  TrocarExecutavel(nullptr);
  TrocarCompilador(nullptr);
  TrocarEntrada(nullptr);
  // Frees every remaining record, released or not.
  registros_.clear();
}

aCallBackProcs* ObjetosDaThread::Registro(const void* handle) const {
  auto* r = static_cast<aCallBackProcs*>(const_cast<void*>(handle));
  return (r != nullptr && r == Contexto().CallBackProcsAtual && Proprio(r)) ? r : nullptr;
}

aCompilador* ObjetosDaThread::Compilador(const void* handle) const {
  return (handle != nullptr && handle == Contexto().CompiladorAtual && handle == compilador_) ? compilador_ : nullptr;
}

aCompilador* ObjetosDaThread::Executavel(const void* handle) const {
  return (handle != nullptr && handle == Contexto().CompiladorExecutavel && handle == executavel_) ? executavel_
                                                                                                  : nullptr;
}

void ObjetosDaThread::RecusarDuranteExecucao() const {
  if (execucoes_ > 0)
    throw Exception("Operação recusada: há uma compilação ou execução em andamento nesta thread, "
                    "que usa o compilador, o código executável e a cadeia de entrada atuais.");
}

aCallBackProcs* ObjetosDaThread::RegistroAtual() const { return Registro(Contexto().CallBackProcsAtual); }

aCallBackProcs* ObjetosDaThread::NovoRegistro() {
  // Records are held through unique_ptr, so the returned pointer stays valid when the vector
  // grows.
  registros_.push_back({std::make_unique<aCallBackProcs>()});
  aCallBackProcs* r = registros_.back().objeto.get();
  Contexto().CallBackProcsAtual = r;
  return r;
}

void ObjetosDaThread::LiberarRegistro(aCallBackProcs* registro) {
  // The record stops being current only if it is the current one.
  if (Contexto().CallBackProcsAtual == registro) Contexto().CallBackProcsAtual = nullptr;
  for (Registro_& r : registros_)
    if (r.objeto.get() == registro) r.liberado = true;
  LiberarRegistrosSoltos();
}

void ObjetosDaThread::EsquecerRegistro(aCallBackProcs* registro) {
  for (Registro_& r : registros_)
    if (r.objeto.get() == registro) static_cast<void>(r.objeto.release());
  std::erase_if(registros_, [](const Registro_& r) { return !r.objeto; });
}

void ObjetosDaThread::TrocarCompilador(aCompilador* novo) {
  // compilador_ is cleared before the old compiler is freed, so that LiberarRegistrosSoltos, run
  // inside LiberarCompilador, can free the released records.
  LiberarCompilador(std::exchange(compilador_, nullptr));
  compilador_ = novo;
  Contexto().CompiladorAtual = novo;
}

void ObjetosDaThread::TrocarExecutavel(aCompilador* novo) {
  LiberarCompilador(std::exchange(executavel_, nullptr));
  executavel_ = novo;
  Contexto().CompiladorExecutavel = novo;
}

void ObjetosDaThread::TrocarEntrada(aCadeiaEntrada* nova) {
  aCadeiaEntrada* anterior = std::exchange(entrada_, nullptr);
  // An input string that is no longer current is not deleted here.
  if (anterior != nullptr && anterior == Contexto().CadeiaEntradaAtual) delete anterior;
  entrada_ = nova;
  Contexto().CadeiaEntradaAtual = nova;
}

void ObjetosDaThread::LiberarCompilador(aCompilador* c) {
  if (c == nullptr) return;
  // An owned record is detached before delete so that the compiler does not free it. A record from
  // outside these operations is freed with the compiler.
  if (Proprio(c->CallBackProcs.get())) static_cast<void>(c->CallBackProcs.release());
  delete c;
  LiberarRegistrosSoltos();
}

void ObjetosDaThread::LiberarRegistrosSoltos() {
  // While either a compiler or an executable code is held, released records are kept.
  if (compilador_ != nullptr || executavel_ != nullptr) return;
  std::erase_if(registros_, [](const Registro_& r) { return r.liberado; });
}

bool ObjetosDaThread::Proprio(const aCallBackProcs* r) const {
  return r != nullptr &&
         std::any_of(registros_.begin(), registros_.end(), [r](const Registro_& x) { return x.objeto.get() == r; });
}

}  // namespace tavo
