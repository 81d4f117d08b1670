// The thread's clock: an installed clock replaces the monotonic one and is
// forgotten when it is freed.
#include "engine/relogio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/contexto.h"

namespace tavo {
namespace {

struct RelogioFixo : aRelogio {
  double Agora() const override { return 2.5; }
};

TEST(Relogio, InstaladoSubstituiOMonotonicoAteSerLiberado) {
  double antes = AgoraEmDias();
  EXPECT_LE(antes, AgoraEmDias());
  {
    RelogioFixo fixo;
    EXPECT_EQ(InstalarRelogio(&fixo), nullptr);
    EXPECT_EQ(AgoraEmDias(), 2.5);
  }
  EXPECT_EQ(Contexto().Relogio, nullptr);
  EXPECT_GE(AgoraEmDias(), antes);
}

// The run timers' cheap reading keeps to the monotonic clock: the same
// origin, the same rate (a span of 20 ms reads the same on both within a
// tenth), and the installed clock replaces it too.
TEST(Relogio, LeituraRapidaSegueOMonotonico) {
  ContextoThread& ctx = Contexto();
  constexpr double Milissegundo = 1e-3 / 86400;
  AgoraEmDias(ctx);  // the first reading calibrates
  double antes = AgoraEmDias();
  double rapidaAntes = AgoraEmDias(ctx);
  EXPECT_NEAR(rapidaAntes, antes, Milissegundo);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  double rapidaDepois = AgoraEmDias(ctx);
  double depois = AgoraEmDias();
  EXPECT_NEAR(rapidaDepois - rapidaAntes, depois - antes, 2 * Milissegundo);
  EXPECT_GE(rapidaDepois, rapidaAntes);

  RelogioFixo fixo;
  InstalarRelogio(&fixo);
  EXPECT_EQ(AgoraEmDias(ctx), 2.5);
  InstalarRelogio(nullptr);
}

}  // namespace
}  // namespace tavo
