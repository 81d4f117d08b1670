#include "engine/contexto.h"

#include <atomic>

namespace tavo {

thread_local constinit ContextoThread* contextoDaThread __attribute__((tls_model("initial-exec"))) = nullptr;

namespace {

// A context slot of the list of every context. Slots are never freed: a
// thread takes a free one (or adds a new one) and gives it back at its end.
struct Vaga {
  ContextoThread contexto;
  std::atomic<bool> ocupada{true};
  Vaga* proxima = nullptr;
};

std::atomic<Vaga*> primeira{nullptr};

Vaga* Ocupar() {
  for (Vaga* v = primeira.load(std::memory_order_acquire); v != nullptr; v = v->proxima) {
    bool livre = false;
    if (!v->ocupada.load(std::memory_order_relaxed) &&
        v->ocupada.compare_exchange_strong(livre, true, std::memory_order_acquire))
      return v;
  }
  auto* nova = new Vaga;
  nova->proxima = primeira.load(std::memory_order_relaxed);
  while (!primeira.compare_exchange_weak(nova->proxima, nova, std::memory_order_release, std::memory_order_relaxed)) {
  }
  return nova;
}

// The calling thread's slot, given back when the thread ends.
struct Posse {
  Vaga* vaga = Ocupar();
  Posse() { contextoDaThread = &vaga->contexto; }
  Posse(const Posse&) = delete;
  Posse& operator=(const Posse&) = delete;
  ~Posse() {
    contextoDaThread = nullptr;
    vaga->contexto.Reiniciar();
    vaga->ocupada.store(false, std::memory_order_release);
  }
};

}  // namespace

void ContextoThread::Reiniciar() {
  CallBackProcsAtual = nullptr;
  CompiladorAtual = nullptr;
  CompiladorExecutavel = nullptr;
  CadeiaEntradaAtual = nullptr;
  MaquinaAtual = nullptr;
  EstadoEmpilhado = nullptr;
  DirecaoPilha = 0;
  ModoDepuracao = 0;
  PrimeiraLeitura = false;
  Aninhamento = 0;
  Relogio = nullptr;
  MaquinaCobrada = nullptr;
  MaquinaCobradaDesde = 0;
  PalavraCobrada = SemPalavraCobrada;
}

// Every entry that may point at an object that someone frees.
template <class F>
void ContextoThread::ParaCadaEntrada(F f) {
  f(CallBackProcsAtual);
  f(CompiladorAtual);
  f(CompiladorExecutavel);
  f(CadeiaEntradaAtual);
  f(MaquinaAtual);
  f(EstadoEmpilhado);
  f(Relogio);
  f(MaquinaCobrada);
}

void ContextoThread::Esquecer(const void* objeto) {
  ParaCadaEntrada([objeto](auto& entrada) { entrada.Esquecer(objeto); });
}

void ContextoThread::EsquecerSe(const std::function<bool(const void*)>& pertence) {
  ParaCadaEntrada([&pertence](auto& entrada) { entrada.EsquecerSe(pertence); });
}

// Takes a slot at the thread's first use; it is held until the thread ends,
// after every thread-local object made later (which may still use it).
ContextoThread& CriarContexto() {
  thread_local Posse posse;
  return posse.vaga->contexto;
}

void EsquecerObjeto(const void* objeto) {
  if (objeto == nullptr) return;
  for (Vaga* v = primeira.load(std::memory_order_acquire); v != nullptr; v = v->proxima) v->contexto.Esquecer(objeto);
}

void EsquecerObjetosSe(const std::function<bool(const void*)>& pertence) {
  for (Vaga* v = primeira.load(std::memory_order_acquire); v != nullptr; v = v->proxima) v->contexto.EsquecerSe(pertence);
}

}  // namespace tavo
