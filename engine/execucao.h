// One run of a sub-machine: what its run loop and its steps share, found once
// when the run starts, so that a step reads no thread-local storage and
// compares no names. The machine's TempoTotal is charged when control leaves
// the machine (a call, a token scanned by the entry machine) and when the run
// ends, not at every step; the totals are the same.
#pragma once

#include "engine/cadeia_entrada.h"
#include "engine/contexto.h"
#include "engine/relogio.h"

namespace tavo {

struct Execucao {
  ContextoThread& ctx;
  aSubMaquina& maquina;
  aCadeiaEntrada& entrada;      // the thread's input string
  aSubMaquina& maquinaEntrada;  // the machine that produces maquina's atoms
  double relogio = 0;           // from when maquina.TempoTotal is next charged

  // The machine's atoms are the characters of the input.
  bool LeCaracteres() const { return &maquinaEntrada == &entrada; }
  // Control leaves the machine: its time so far is charged.
  void Cobrar() { maquina.TempoTotal += AgoraEmDias() - relogio; }
  // Control is back in the machine.
  void Reiniciar() { relogio = AgoraEmDias(); }
};

// The frame of a run of `maquina` in the calling thread. Without an input
// string it raises the abort erEntradaInexistente; a machine without entry
// machine is reported at 1, 1, 1. A machine whose entry is "CadeiaEntrada"
// reads the thread's current input string.
TAVO_API Execucao PrepararExecucao(aSubMaquina& maquina);

// Reports the unexpected atom through the machine's record at the input's
// line and column, and raises the silent abort.
[[noreturn]] TAVO_API void ReportarAtomoInesperado(const aSubMaquina& maquina);

// One step from `estado`, a state of ex.maquina: the next state, or nullptr
// when the machine's run ends here.
TAVO_API aEstado* ExecutarPassoEm(aEstado& estado, Execucao& ex);

}  // namespace tavo
