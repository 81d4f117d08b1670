// The engine's clock. Timers keep durations in days (fractions of a day);
// readings come from a monotonic clock, so a duration is never negative, even
// across midnight or a change of the system time. A thread may install a
// clock of its own in its context (tests do, to get exact durations).
//
// The run timers use two readings, both counting from the monotonic clock's
// origin, so that readings of any kind can be subtracted:
// - the coarse reading, taken at every switch between machines, where a
//   reading must cost almost nothing: one load of the clock word that the
//   engine's ticker advances every millisecond while a run needs it, else
//   the kernel's coarse monotonic clock (relogio_grosso.h).
//   The time between two switches goes to the machine that had control, so
//   each tick is charged to the machine in control when it passes: over a
//   long run each total is an unbiased estimate of the machine's share, and
//   the totals add up to the run's time;
// - the coarse reading too around semantic routines, which a language may
//   call at every other character: a span within one tick counts 0, and
//   over many calls the total is again an unbiased estimate;
// - the cheap precise reading, around actions and functions: where the
//   processor's time-stamp counter is invariant (constant rate, never
//   stopped) and is the system's own clock source, the counter scaled by a
//   factor measured once against the monotonic clock; elsewhere the
//   monotonic clock itself.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/contexto.h"
#include "engine/excecoes.h"
#include "engine/relogio_grosso.h"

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

constexpr double DiasPorNs = 1.0 / 86400e9;

// The coarse reading, in days.
inline double LeituraGrossaEmDias() { return static_cast<double>(LeituraGrossaEmNs()) * DiasPorNs; }

// The reading of the switches between machines in the thread of `ctx`, in
// days: its installed clock, else the coarse reading.
inline double AgoraGrossoEmDias(const ContextoThread& ctx) {
  return ctx.Relogio != nullptr ? ctx.Relogio->Agora() : LeituraGrossaEmDias();
}

// A span timed with the cheapest readings the thread's clock allows: with
// the counter's calibration published and no clock installed, two counter
// readings whose difference alone is converted to days (never negative);
// otherwise two readings in days.
class Cronometro {
 public:
  explicit Cronometro(ContextoThread& ctx) : ctx_(ctx) {
#if defined(__x86_64__) || defined(__i386__)
    if (ctx.Relogio == nullptr && calibracaoPublicada.pronta.load(std::memory_order_acquire)) {
      contador_ = true;
      tick_ = __builtin_ia32_rdtsc();
      return;
    }
#endif
    dias_ = AgoraEmDias(ctx);
  }
  // The context of the thread whose clock the span reads.
  ContextoThread& Contexto() const { return ctx_; }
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
  ContextoThread& ctx_;
  bool contador_ = false;
  uint64_t tick_ = 0;
  double dias_ = 0;
};

// A span on the coarse reading (see above), for calls too short and too
// frequent for two precise readings each. Without an installed clock the
// two readings stay in nanoseconds, and a span within one tick, the usual
// one, costs no conversion; a span whose start another thread's ticker
// overtook never counts below 0.
class CronometroGrosso {
 public:
  explicit CronometroGrosso(const ContextoThread& ctx) : ctx_(ctx), instalado_(ctx.Relogio != nullptr) {
    if (instalado_)
      dias_ = ctx.Relogio->Agora();
    else
      ns_ = LeituraGrossaEmNs();
  }
  // Days since the span started.
  double Decorrido() const {
    if (instalado_ || ctx_.Relogio != nullptr) return AgoraGrossoEmDias(ctx_) - Inicio();
    int64_t ns = LeituraGrossaEmNs() - ns_;
    return ns > 0 ? static_cast<double>(ns) * DiasPorNs : 0.0;
  }

 private:
  double Inicio() const { return instalado_ ? dias_ : static_cast<double>(ns_) * DiasPorNs; }

  const ContextoThread& ctx_;
  bool instalado_;
  int64_t ns_ = 0;
  double dias_ = 0;
};

// Installs `relogio` (not owned; nullptr for the system's clock) in the
// calling thread and returns the one it replaces.
TAVO_API const aRelogio* InstalarRelogio(const aRelogio* relogio);

}  // namespace tavo
