// The coarse clock under threads: runs of several threads taking and
// releasing the clock at once, each reading it often enough to start the
// ticker. Built under ThreadSanitizer as well, where the ticker's start, its
// writes of the clock word and its stop race with the readers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/relogio_grosso.h"
#include "support/prazo.h"

namespace tavo {
namespace {

// The reading that starts the ticker may be another thread's, which may not
// have started it yet when this one looks: while the clock is held it starts
// before `prazo`, the one deadline of the whole test.
bool MarcadorIniciaAte(std::chrono::steady_clock::time_point prazo) {
  while (!MarcadorAtivo()) {
    if (std::chrono::steady_clock::now() > prazo) return false;
    std::this_thread::yield();
  }
  return true;
}

// Each thread reads a clock that never goes back, sees the ticker run while
// it holds the clock and reads often, and the last release stops it. A
// ticker that does not start fails the test once, at the deadline.
TEST(RelogioGrossoConcorrente, ThreadsSeguramLeemESoltamSemRecuo) {
  const auto prazo = std::chrono::steady_clock::now() + teste::kPrazo;
  std::atomic<bool> semMarcador{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      int64_t anterior = LeituraGrossaEmNs();
      for (int vez = 0; vez < 50 && !semMarcador.load(); ++vez) {
        RelogioGrossoEmUso uso;
        for (int i = 0; i < 1000; ++i) {
          int64_t lida = LeituraGrossaEmNs();
          EXPECT_GE(lida, anterior);
          anterior = lida;
        }
        if (!MarcadorIniciaAte(prazo)) semMarcador.store(true);
      }
      EXPECT_GE(LeituraGrossaEmNs(), anterior);
    });
  for (auto& t : threads) t.join();
  EXPECT_FALSE(semMarcador.load()) << "prazo esgotado: o marcador do relógio grosso iniciar enquanto seguro";
  EXPECT_FALSE(MarcadorAtivo());
}

}  // namespace
}  // namespace tavo
