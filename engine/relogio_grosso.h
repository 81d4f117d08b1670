// The coarse clock of the run timers: one word in memory holds the monotonic
// time in nanoseconds, and a ticker thread of the engine writes the clock
// into it every millisecond, so that a reading is one load.
//
// The ticker runs only while some run needs it: a run holds the clock with
// a RelogioGrossoEmUso, and once readings under a hold have fallen back a
// thousand times the word is written and the ticker started; the last
// holder's end stops and joins it. A run that changes control seldom
// starts no thread; a process that runs nothing has no ticker and no
// wakeups, and a library unloaded between runs leaves no thread behind.
//
// While no ticker runs (before the first run, between runs, in a child
// process after fork, in a run not held), a reading falls back on the
// kernel's coarse monotonic clock, read without a system call. Both kinds
// count from the monotonic clock's origin, so any two readings subtract;
// and the word then keeps, negated, the last time the ticker wrote, below
// which no reading goes: a reading that falls back never precedes one taken
// from the word before.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/excecoes.h"

namespace tavo {

// While the ticker runs, the monotonic time of its last tick, in ns (always
// positive); otherwise the floor of the readings, negated (0 before the
// first run).
TAVO_API extern std::atomic<int64_t> palavraRelogioGrosso;

// The reading without a ticker: the kernel's coarse monotonic clock, but
// never below `piso`.
TAVO_API int64_t LeituraGrossaSemMarcador(int64_t piso);

// The coarse reading, in nanoseconds since the monotonic clock's origin.
// Inline, so that a switch between machines pays for no call.
inline int64_t LeituraGrossaEmNs() {
  int64_t ns = palavraRelogioGrosso.load(std::memory_order_relaxed);
  if (ns > 0) [[likely]]
    return ns;
  return LeituraGrossaSemMarcador(-ns);
}

// Holds the clock for a run: while any holder lives, frequent readings start
// the ticker and keep it running. A holder made before a fork releases
// nothing in the child, where the ticker never ran.
class TAVO_API RelogioGrossoEmUso {
 public:
  RelogioGrossoEmUso();
  ~RelogioGrossoEmUso();
  RelogioGrossoEmUso(const RelogioGrossoEmUso&) = delete;
  RelogioGrossoEmUso& operator=(const RelogioGrossoEmUso&) = delete;

 private:
  uint64_t geracao_;
};

// Whether the ticker thread runs now.
TAVO_API bool MarcadorAtivo();

}  // namespace tavo
