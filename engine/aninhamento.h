// The bound on nesting. Every sub-machine run and every adaptive action holds
// one level of the calling thread's count while it is in progress, so a
// recursive automaton (a machine that calls itself for ever, an action whose
// function runs it again) ends with a report at the input's position instead
// of overflowing the stack.
#pragma once

#include "engine/contexto.h"

namespace tavo {

class aSubMaquina;

// Levels of one thread. A level of sub-machine calls costs a few hundred
// bytes of stack, so the bound keeps a run well within a thread's stack; in
// a build without optimisation under the address sanitizer a level takes
// about 5 KB, and its tests run with a larger stack.
constexpr int LimiteAninhamento = 2048;

class TAVO_API GuardaAninhamento {
 public:
  // Enters one level. Past the limit: reports through the record of
  // `maquina` (RegistroDaMaquina) at the input's line and column and raises
  // the silent abort.
  explicit GuardaAninhamento(const aSubMaquina* maquina) : GuardaAninhamento(Contexto(), maquina) {}
  GuardaAninhamento(ContextoThread& ctx, const aSubMaquina* maquina) : ctx_(ctx) {
    if (++ctx_.Aninhamento > LimiteAninhamento) Exceder(maquina);
  }
  ~GuardaAninhamento() { --ctx_.Aninhamento; }
  GuardaAninhamento(const GuardaAninhamento&) = delete;
  GuardaAninhamento& operator=(const GuardaAninhamento&) = delete;

 private:
  [[noreturn]] void Exceder(const aSubMaquina* maquina);

  ContextoThread& ctx_;
};

}  // namespace tavo
