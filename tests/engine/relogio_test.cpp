// The thread's clock: an installed clock replaces the monotonic one and is
// forgotten when it is freed.
#include "engine/relogio.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tavo
