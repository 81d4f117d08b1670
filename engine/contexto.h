// The per-thread recognition context: the objects that a recognition in
// progress works on, one set per thread. Freeing any object that an entry
// may point to clears that entry in every thread (EsquecerObjeto).
//
// Other threads clear entries while the owner reads and writes them, so the
// entries that may point at an object are relaxed atomics: a plain load or
// store for the owner, a compare-and-swap for the thread that frees. The
// contexts live in a list that only grows (a thread's slot is reused by a
// later thread), which EsquecerObjeto walks without a lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "engine/excecoes.h"

namespace tavo {

class aCallBackProcs;
class aCompilador;
class aCadeiaEntrada;
class aSubMaquina;
class aEstado;
class aRelogio;

// An entry of a context that may point at an object any thread can free. It
// reads and writes like a plain pointer.
template <class T>
class EntradaContexto {
 public:
  EntradaContexto() = default;
  EntradaContexto(const EntradaContexto&) = delete;
  EntradaContexto& operator=(const EntradaContexto&) = delete;
  EntradaContexto& operator=(T* p) {
    valor_.store(p, std::memory_order_relaxed);
    return *this;
  }
  operator T*() const { return valor_.load(std::memory_order_relaxed); }
  T* operator->() const { return *this; }
  // Clears the entry when `pertence` holds for what it points at.
  template <class Pertence>
  void EsquecerSe(const Pertence& pertence) {
    T* atual = valor_.load(std::memory_order_relaxed);
    if (atual != nullptr && pertence(static_cast<const void*>(atual)))
      valor_.compare_exchange_strong(atual, nullptr, std::memory_order_relaxed);
  }
  // Clears the entry when it points at `objeto`.
  void Esquecer(const void* objeto) {
    T* atual = valor_.load(std::memory_order_relaxed);
    if (static_cast<const void*>(atual) == objeto)
      valor_.compare_exchange_strong(atual, nullptr, std::memory_order_relaxed);
  }

 private:
  std::atomic<T*> valor_{nullptr};
};

struct TAVO_API ContextoThread {
  EntradaContexto<aCallBackProcs> CallBackProcsAtual;
  EntradaContexto<aCompilador> CompiladorAtual;
  EntradaContexto<aCompilador> CompiladorExecutavel;
  EntradaContexto<aCadeiaEntrada> CadeiaEntradaAtual;
  EntradaContexto<aSubMaquina> MaquinaAtual;
  EntradaContexto<aEstado> EstadoEmpilhado;
  uint8_t DirecaoPilha = 0;
  uint8_t ModoDepuracao = 0;
  // Set by the run driver before the initial machine runs, cleared by every
  // read of the input; kept per thread so that runs in two threads do not
  // disturb each other.
  bool PrimeiraLeitura = false;
  // Sub-machine runs and adaptive actions in progress (see aninhamento.h).
  int Aninhamento = 0;
  // The clock of the run timers; nullptr is the system's monotonic clock.
  EntradaContexto<const aRelogio> Relogio;
  // The machine in control, whose TempoTotal the time since MaquinaCobradaDesde
  // belongs to (see aSubMaquina::Executar).
  EntradaContexto<aSubMaquina> MaquinaCobrada;
  double MaquinaCobradaDesde = 0;
  // The coarse clock's word (see relogio_grosso.h) from which
  // MaquinaCobradaDesde was taken while the ticker ran and no clock was
  // installed; else SemPalavraCobrada, a value the word never holds. While
  // the word still holds it, a change of control charges nothing.
  static constexpr int64_t SemPalavraCobrada = INT64_MIN;
  int64_t PalavraCobrada = SemPalavraCobrada;

  ContextoThread() = default;
  ContextoThread(const ContextoThread&) = delete;
  ContextoThread& operator=(const ContextoThread&) = delete;

  // Back to the state of a new thread's context.
  void Reiniciar();
  // Clears every entry that points at `objeto`.
  void Esquecer(const void* objeto);
  // Clears every entry that points at an object for which `pertence` holds.
  void EsquecerSe(const std::function<bool(const void*)>& pertence);

 private:
  template <class F>
  void ParaCadaEntrada(F f);
};

// The calling thread's context once it is made, else null. Read with the
// initial-exec model: one load at a fixed offset from the thread pointer,
// where a thread-local object of a shared library costs calls into the
// dynamic loader.
TAVO_API extern thread_local constinit ContextoThread* contextoDaThread __attribute__((tls_model("initial-exec")));

// Makes the calling thread's context at its first use.
TAVO_API ContextoThread& CriarContexto();

// The calling thread's context.
inline ContextoThread& Contexto() {
  if (ContextoThread* c = contextoDaThread) [[likely]]
    return *c;
  return CriarContexto();
}

// Clears every entry, in every thread, that points at `objeto`.
TAVO_API void EsquecerObjeto(const void* objeto);
// Clears every entry, in every thread, that points at an object for which
// `pertence` holds (given the object's address, never read through).
TAVO_API void EsquecerObjetosSe(const std::function<bool(const void*)>& pertence);

}  // namespace tavo
