// The ticker of the coarse clock and the reading without it.
//
// The ticker is one thread for the process. Its holders are counted under a
// mutex; the reading that falls back for the thousandth time under a hold
// starts it. It sleeps on a futex word with a timeout of one period and writes
// the monotonic clock into the clock word at each wake; stopping sets the
// futex word, wakes it and joins it. Everything here is trivially
// destructible, so a process that exits while a run of another thread holds
// the ticker tears nothing down under it.
//
// Across fork: the child has only the forking thread. A handler registered
// with the first start takes the mutex before the fork and, in the child,
// turns the word into its floor, forgets the ticker and its holders, and
// moves to a new generation, so holders made before the fork release
// nothing there.
#include "engine/relogio_grosso.h"

#include <dlfcn.h>
#include <linux/futex.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <type_traits>

namespace tavo {

alignas(64) std::atomic<int64_t> palavraRelogioGrosso{0};

namespace {

// A millisecond between ticks, the resolution the statistics show: each
// tick goes to the machine in control when it passes, so over a run of a
// second (a thousand ticks) each total estimates its share closely. A
// quarter of the period read no faster and cost the ticker three times the
// processor time (about 3 % of a core against 1 %).
constexpr int64_t PeriodoNs = 1'000'000;

int64_t EmNs(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// The system's reading of a clock: the kernel's own function in the memory
// it shares with the process (the vDSO), called directly once found, which
// saves the C library's wrapper and its indirection; clock_gettime where the
// process has none (under valgrind, for one).
using LeituraDoSistema = int (*)(clockid_t, timespec*);

LeituraDoSistema EncontrarLeituraDoSistema() {
  if (void* vdso = dlopen("linux-vdso.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
    void* funcao = dlsym(vdso, "__vdso_clock_gettime");
    dlclose(vdso);  // the kernel's object stays mapped for the process's life
    if (funcao != nullptr) return reinterpret_cast<LeituraDoSistema>(funcao);
  }
  return &clock_gettime;
}

int64_t LerDoSistema(clockid_t relogio) {
  static const LeituraDoSistema leitura = EncontrarLeituraDoSistema();
  timespec t;
  leitura(relogio, &t);
  return EmNs(t);
}

int64_t MonotonicoEmNs() { return LerDoSistema(CLOCK_MONOTONIC); }

// Readings that fall back while a run holds the clock before the ticker
// starts: a run that reads the clock this often (a few microseconds of
// readings) pays for a thread; one that changes control seldom never
// starts one.
constexpr uint32_t LeiturasAteOMarcador = 1000;

struct Marcador {
  std::mutex mutex;
  int usos = 0;
  uint64_t geracao = 0;
  bool ativo = false;
  bool forkTratado = false;
  pthread_t thread{};
  // The futex word the ticker sleeps on: 1 once it must stop.
  std::atomic<uint32_t> parar{0};
  // Whether some run holds the clock, and its readings that fell back.
  std::atomic<bool> seguro{false};
  std::atomic<uint32_t> leiturasSemMarcador{0};
};
static_assert(std::is_trivially_destructible_v<Marcador>);
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));

constinit Marcador marcador;

uint32_t* FutexDe(std::atomic<uint32_t>& palavra) { return reinterpret_cast<uint32_t*>(&palavra); }

void* Marcar(void*) {
  while (marcador.parar.load(std::memory_order_acquire) == 0) {
    timespec periodo{0, PeriodoNs};
    syscall(SYS_futex, FutexDe(marcador.parar), FUTEX_WAIT_PRIVATE, 0u, &periodo, nullptr, 0);
    palavraRelogioGrosso.store(MonotonicoEmNs(), std::memory_order_relaxed);
  }
  return nullptr;
}

// The word becomes the floor of the readings that fall back.
void TornarPiso() {
  int64_t ultimo = palavraRelogioGrosso.load(std::memory_order_relaxed);
  if (ultimo > 0) palavraRelogioGrosso.store(-ultimo, std::memory_order_relaxed);
}

void AntesDoFork() { marcador.mutex.lock(); }
void NoPaiDepoisDoFork() { marcador.mutex.unlock(); }
void NoFilhoDepoisDoFork() {
  TornarPiso();
  marcador.ativo = false;
  marcador.usos = 0;
  marcador.seguro.store(false, std::memory_order_relaxed);
  marcador.leiturasSemMarcador.store(0, std::memory_order_relaxed);
  ++marcador.geracao;
  marcador.mutex.unlock();
}

// The ticker thread takes no signal meant for the process.
bool CriarThread() {
  sigset_t todos, anteriores;
  sigfillset(&todos);
  pthread_sigmask(SIG_SETMASK, &todos, &anteriores);
  bool criada = pthread_create(&marcador.thread, nullptr, Marcar, nullptr) == 0;
  pthread_sigmask(SIG_SETMASK, &anteriores, nullptr);
  return criada;
}

// The word holds the clock before the thread starts, never below a
// reading that fell back before; without a thread it goes back to being the
// floor and readings keep falling back.
void Iniciar() {
  if (!marcador.forkTratado)
    marcador.forkTratado = pthread_atfork(AntesDoFork, NoPaiDepoisDoFork, NoFilhoDepoisDoFork) == 0;
  int64_t piso = -palavraRelogioGrosso.load(std::memory_order_relaxed);
  palavraRelogioGrosso.store(std::max(MonotonicoEmNs(), piso), std::memory_order_relaxed);
  marcador.parar.store(0, std::memory_order_relaxed);
  marcador.ativo = marcador.forkTratado && CriarThread();
  if (!marcador.ativo) TornarPiso();
}

// Called by the reading that makes the fallen-back readings many: the
// ticker starts if a run still holds the clock.
void IniciarPorLeituras() {
  std::lock_guard<std::mutex> trava(marcador.mutex);
  if (marcador.usos > 0 && !marcador.ativo) Iniciar();
}

void Parar() {
  marcador.seguro.store(false, std::memory_order_relaxed);
  marcador.leiturasSemMarcador.store(0, std::memory_order_relaxed);
  if (marcador.ativo) {
    marcador.parar.store(1, std::memory_order_release);
    syscall(SYS_futex, FutexDe(marcador.parar), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    pthread_join(marcador.thread, nullptr);
    marcador.ativo = false;
  }
  TornarPiso();
}

}  // namespace

int64_t LeituraGrossaSemMarcador(int64_t piso) {
#ifdef CLOCK_MONOTONIC_COARSE
  int64_t ns = std::max(LerDoSistema(CLOCK_MONOTONIC_COARSE), piso);
#else
  int64_t ns = std::max(MonotonicoEmNs(), piso);
#endif
  if (marcador.seguro.load(std::memory_order_relaxed) &&
      marcador.leiturasSemMarcador.fetch_add(1, std::memory_order_relaxed) + 1 == LeiturasAteOMarcador)
    IniciarPorLeituras();
  return ns;
}

RelogioGrossoEmUso::RelogioGrossoEmUso() {
  std::lock_guard<std::mutex> trava(marcador.mutex);
  geracao_ = marcador.geracao;
  if (marcador.usos++ == 0) marcador.seguro.store(true, std::memory_order_relaxed);
}

RelogioGrossoEmUso::~RelogioGrossoEmUso() {
  std::lock_guard<std::mutex> trava(marcador.mutex);
  if (geracao_ != marcador.geracao) return;
  if (--marcador.usos == 0) Parar();
}

bool MarcadorAtivo() {
  std::lock_guard<std::mutex> trava(marcador.mutex);
  return marcador.ativo;
}

}  // namespace tavo
