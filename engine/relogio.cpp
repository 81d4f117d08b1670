// The monotonic clock in days, and the time-stamp counter calibrated against
// it. The calibration runs once, at the first cheap reading: the counter and
// the monotonic clock are read together, again after a millisecond, and the
// ratio of the two spans becomes the factor from ticks to days.
#include "engine/relogio.h"

#include <chrono>
#include <fstream>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define TAVO_TSC 1
#endif

namespace tavo {

namespace {

double MonotonicoEmDias() {
  using Dias = std::chrono::duration<double, std::ratio<86400>>;
  return std::chrono::duration_cast<Dias>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

#ifdef TAVO_TSC

// The counter runs at a constant rate in every power state (CPUID
// 0x80000007, EDX bit 8), and the kernel trusts it as its clock source (it
// is synchronised between processors and not disturbed by a hypervisor).
bool ContadorInvariante() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  // One header declares the highest leaf unsigned, the other int.
  if (static_cast<unsigned>(__get_cpuid_max(0x80000000, nullptr)) < 0x80000007u) return false;
  __get_cpuid(0x80000007, &a, &b, &c, &d);
  if ((d & (1u << 8)) == 0) return false;
  std::ifstream fonte("/sys/devices/system/clocksource/clocksource0/current_clocksource");
  std::string nome;
  return static_cast<bool>(fonte >> nome) && nome == "tsc";
}

struct Calibracao {
  bool valida = false;
  uint64_t tick0 = 0;
  double dias0 = 0;
  double diasPorTick = 0;

  Calibracao() {
    if (!ContadorInvariante()) return;
    double inicio = MonotonicoEmDias();
    uint64_t tickInicio = __rdtsc();
    constexpr double UmMilissegundo = 1e-3 / 86400;
    double fim = inicio;
    while (fim - inicio < UmMilissegundo) fim = MonotonicoEmDias();
    uint64_t tickFim = __rdtsc();
    if (tickFim <= tickInicio) return;
    tick0 = tickFim;
    dias0 = fim;
    diasPorTick = (fim - inicio) / static_cast<double>(tickFim - tickInicio);
    valida = true;
  }
};

const Calibracao& Contador() {
  static const Calibracao calibracao;
  return calibracao;
}

#endif

}  // namespace

aRelogio::~aRelogio() { EsquecerObjeto(this); }

double AgoraEmDias() {
  if (const aRelogio* r = Contexto().Relogio) return r->Agora();
  return MonotonicoEmDias();
}

double LeituraRapidaEmDias() {
#ifdef TAVO_TSC
  const Calibracao& c = Contador();
  if (c.valida) {
    // A counter a little behind the reference (another processor) reads as
    // the reference itself: a duration is never negative.
    uint64_t tick = __rdtsc();
    return c.dias0 + (tick > c.tick0 ? static_cast<double>(tick - c.tick0) * c.diasPorTick : 0.0);
  }
#endif
  return MonotonicoEmDias();
}

const aRelogio* InstalarRelogio(const aRelogio* relogio) {
  const aRelogio* anterior = Contexto().Relogio;
  Contexto().Relogio = relogio;
  return anterior;
}

}  // namespace tavo
