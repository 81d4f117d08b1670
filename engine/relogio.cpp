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

CalibracaoPublicada calibracaoPublicada;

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

CalibracaoContador CalibrarContador() {
  if (!ContadorInvariante()) return {};
  double inicio = MonotonicoEmDias();
  uint64_t tickInicio = __rdtsc();
  constexpr double UmMilissegundo = 1e-3 / 86400;
  double fim = inicio;
  while (fim - inicio < UmMilissegundo) fim = MonotonicoEmDias();
  return CalibracaoContador::Medir(inicio, tickInicio, fim, __rdtsc());
}

// Made once; a valid calibration is published for the inline reading.
const CalibracaoContador& Contador() {
  static const CalibracaoContador calibracao = [] {
    CalibracaoContador c = CalibrarContador();
    if (c.valida) {
      calibracaoPublicada.calibracao = c;
      calibracaoPublicada.pronta.store(true, std::memory_order_release);
    }
    return c;
  }();
  return calibracao;
}

#endif

}  // namespace

CalibracaoContador CalibracaoContador::Medir(double diasInicio, uint64_t tickInicio, double diasFim,
                                             uint64_t tickFim) {
  CalibracaoContador c;
  if (tickFim <= tickInicio) return c;
  c.tick0 = tickFim;
  c.dias0 = diasFim;
  c.diasPorTick = (diasFim - diasInicio) / static_cast<double>(tickFim - tickInicio);
  c.valida = true;
  return c;
}

aRelogio::~aRelogio() { EsquecerObjeto(this); }

double AgoraEmDias() {
  if (const aRelogio* r = Contexto().Relogio) return r->Agora();
  return MonotonicoEmDias();
}

double LeituraRapidaLenta() {
#ifdef TAVO_TSC
  const CalibracaoContador& c = Contador();
  if (c.valida) return c.Ler(__rdtsc());
#endif
  return MonotonicoEmDias();
}

const aRelogio* InstalarRelogio(const aRelogio* relogio) {
  ContextoThread& ctx = Contexto();
  const aRelogio* anterior = ctx.Relogio;
  ctx.Relogio = relogio;
  ctx.PalavraCobrada = ContextoThread::SemPalavraCobrada;
  return anterior;
}

}  // namespace tavo
