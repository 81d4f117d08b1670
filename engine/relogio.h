// The engine's clock. Timers keep durations in days (fractions of a day);
// readings come from a monotonic clock, so a duration is never negative, even
// across midnight or a change of the system time. A thread may install a
// clock of its own in its context (tests do, to get exact durations).
//
// The run timers are charged at every switch between machines and around
// every action and routine, so their reading must cost little: where the
// processor's time-stamp counter is invariant (constant rate, never stopped)
// and is the system's own clock source, a reading is the counter scaled by a
// factor measured once against the monotonic clock; elsewhere it is the
// monotonic clock itself. Both count from the monotonic clock's origin, so
// readings of the two kinds can be subtracted.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/contexto.h"
#include "engine/excecoes.h"

namespace tavo {

class TAVO_API aRelogio {
 public:
  virtual ~aRelogio();
  // A reading in days since an arbitrary origin.
  virtual double Agora() const = 0;
};

// The calling thread's reading, in days: its installed clock, else the
// monotonic clock of the system.
TAVO_API double AgoraEmDias();

// The factor from time-stamp ticks to days, from one span read on both the
// counter and the monotonic clock; readings count from the span's end.
struct TAVO_API CalibracaoContador {
  bool valida = false;
  uint64_t tick0 = 0;
  double dias0 = 0;
  double diasPorTick = 0;

  // Invalid when the counter did not advance over the span.
  static CalibracaoContador Medir(double diasInicio, uint64_t tickInicio, double diasFim, uint64_t tickFim);
  // The reading at `tick`; a counter a little behind the span's end (another
  // processor) reads as the end itself, so a duration is never negative.
  // (A span of ticks fits a signed 64-bit integer, whose conversion to
  // double is one instruction.)
  double Ler(uint64_t tick) const {
    return dias0 + (tick > tick0 ? static_cast<double>(static_cast<int64_t>(tick - tick0)) * diasPorTick : 0.0);
  }
};

// The calibration of the cheap reading, published by the first reading
// that makes it (where the counter can serve); until then, and for ever
// where it cannot, a reading takes the slow way.
struct TAVO_API CalibracaoPublicada {
  std::atomic<bool> pronta{false};
  CalibracaoContador calibracao;
};
TAVO_API extern CalibracaoPublicada calibracaoPublicada;
// The cheap reading without the published calibration: calibrates once,
// then reads the counter, else the monotonic clock.
TAVO_API double LeituraRapidaLenta();

// The cheap reading, in days. Inline, so that a switch between machines
// pays for no call.
inline double LeituraRapidaEmDias() {
#if defined(__x86_64__) || defined(__i386__)
  if (calibracaoPublicada.pronta.load(std::memory_order_acquire))
    return calibracaoPublicada.calibracao.Ler(__builtin_ia32_rdtsc());
#endif
  return LeituraRapidaLenta();
}

// The reading of the run timers of the thread of `ctx`, in days: its
// installed clock, else the cheap reading.
inline double AgoraEmDias(const ContextoThread& ctx) {
  return ctx.Relogio != nullptr ? ctx.Relogio->Agora() : LeituraRapidaEmDias();
}

// Installs `relogio` (not owned; nullptr for the system's clock) in the
// calling thread and returns the one it replaces.
// A span timed with the cheapest readings the thread's clock allows: with
// the counter's calibration published and no clock installed, two counter
// readings whose difference alone is converted to days (never negative);
// otherwise two readings in days.
class Cronometro {
 public:
  explicit Cronometro(const ContextoThread& ctx) : ctx_(ctx) {
#if defined(__x86_64__) || defined(__i386__)
    if (ctx.Relogio == nullptr && calibracaoPublicada.pronta.load(std::memory_order_acquire)) {
      contador_ = true;
      tick_ = __builtin_ia32_rdtsc();
      return;
    }
#endif
    dias_ = AgoraEmDias(ctx);
  }
  // Days since the span started.
  double Decorrido() const {
#if defined(__x86_64__) || defined(__i386__)
    if (contador_) {
      uint64_t tick = __builtin_ia32_rdtsc();
      return tick > tick_ ? static_cast<double>(static_cast<int64_t>(tick - tick_)) * calibracaoPublicada.calibracao.diasPorTick
                          : 0.0;
    }
#endif
    return AgoraEmDias(ctx_) - dias_;
  }

 private:
  const ContextoThread& ctx_;
  bool contador_ = false;
  uint64_t tick_ = 0;
  double dias_ = 0;
};

TAVO_API const aRelogio* InstalarRelogio(const aRelogio* relogio);

}  // namespace tavo
