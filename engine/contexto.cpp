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

ContextoThread& Contexto() {
  thread_local ContextoThread contexto;
  return contexto;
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
