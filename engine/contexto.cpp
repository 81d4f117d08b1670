#include "engine/contexto.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace tavo {
namespace {

// Every live context, so that freeing an object can clear the entries of
// other threads as well.
struct Contextos {
  std::mutex trava;
  std::vector<ContextoThread*> vivos;
};

Contextos& Todos() {
  static Contextos* todos = new Contextos;  // outlives every thread's context
  return *todos;
}

template <class T>
void Limpar(T*& entrada, const void* objeto) {
  if (static_cast<const void*>(entrada) == objeto) entrada = nullptr;
}

}  // namespace

ContextoThread::ContextoThread() {
  auto& t = Todos();
  std::lock_guard<std::mutex> g(t.trava);
  t.vivos.push_back(this);
}

ContextoThread::~ContextoThread() {
  auto& t = Todos();
  std::lock_guard<std::mutex> g(t.trava);
  t.vivos.erase(std::remove(t.vivos.begin(), t.vivos.end(), this), t.vivos.end());
}

namespace {

// The calling thread's context, once made: read with the initial-exec model,
// one load at a fixed offset from the thread pointer, where a thread-local
// object of a shared library costs calls into the dynamic loader.
thread_local ContextoThread* atual __attribute__((tls_model("initial-exec"))) = nullptr;

// Makes the context at the thread's first use; it lives until the thread
// ends, after every thread-local object made later (which may still use it).
__attribute__((noinline)) ContextoThread& Criar() {
  struct Dono {
    ContextoThread contexto;
    Dono() { atual = &contexto; }
    ~Dono() { atual = nullptr; }
  };
  thread_local Dono dono;
  return dono.contexto;
}

}  // namespace

ContextoThread& Contexto() {
  if (ContextoThread* c = atual) [[likely]]
    return *c;
  return Criar();
}

void EsquecerObjeto(const void* objeto) {
  if (objeto == nullptr) return;
  auto& t = Todos();
  std::lock_guard<std::mutex> g(t.trava);
  for (ContextoThread* c : t.vivos) {
    Limpar(c->CallBackProcsAtual, objeto);
    Limpar(c->CompiladorAtual, objeto);
    Limpar(c->CompiladorExecutavel, objeto);
    Limpar(c->CadeiaEntradaAtual, objeto);
    Limpar(c->MaquinaAtual, objeto);
    Limpar(c->EstadoEmpilhado, objeto);
    Limpar(c->Relogio, objeto);
    Limpar(c->MaquinaCobrada, objeto);
  }
}

}  // namespace tavo
