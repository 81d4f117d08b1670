// The per-thread recognition context: the objects that a recognition in
// progress works on, one set per thread. Freeing any object that an entry
// may point to clears that entry in every thread (EsquecerObjeto).
#pragma once

#include <cstdint>

#include "engine/excecoes.h"

namespace tavo {

class aCallBackProcs;
class aCompilador;
class aCadeiaEntrada;
class aSubMaquina;
class aEstado;
class aRelogio;

struct TAVO_API ContextoThread {
  aCallBackProcs* CallBackProcsAtual = nullptr;
  aCompilador* CompiladorAtual = nullptr;
  aCompilador* CompiladorExecutavel = nullptr;
  aCadeiaEntrada* CadeiaEntradaAtual = nullptr;
  aSubMaquina* MaquinaAtual = nullptr;
  aEstado* EstadoEmpilhado = nullptr;
  uint8_t DirecaoPilha = 0;
  uint8_t ModoDepuracao = 0;
  // Set by the run driver before the initial machine runs, cleared by every
  // read of the input; kept per thread so that runs in two threads do not
  // disturb each other.
  bool PrimeiraLeitura = false;
  // Sub-machine runs and adaptive actions in progress (see aninhamento.h).
  int Aninhamento = 0;
  // The clock of the run timers; nullptr is the system's monotonic clock.
  const aRelogio* Relogio = nullptr;
  // The machine in control, whose TempoTotal the time since MaquinaCobradaDesde
  // belongs to (see aSubMaquina::Executar).
  aSubMaquina* MaquinaCobrada = nullptr;
  double MaquinaCobradaDesde = 0;

  ContextoThread();
  ~ContextoThread();
  ContextoThread(const ContextoThread&) = delete;
  ContextoThread& operator=(const ContextoThread&) = delete;
};

// The calling thread's context.
TAVO_API ContextoThread& Contexto();

// Clears every entry, in every thread, that points at `objeto`.
TAVO_API void EsquecerObjeto(const void* objeto);

}  // namespace tavo
