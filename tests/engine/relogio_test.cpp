// The thread's clock: an installed clock replaces the monotonic one and is
// forgotten when it is freed; the cheap reading's calibration arithmetic.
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

// The counter's calibration: readings start at the span's end and advance at
// the span's rate; a tick behind the end reads as the end; a counter that did
// not advance gives no calibration.
TEST(Relogio, CalibracaoDoContadorSegueOSpanMedido) {
  CalibracaoContador c = CalibracaoContador::Medir(10.0, 1000, 10.5, 3000);
  ASSERT_TRUE(c.valida);
  EXPECT_DOUBLE_EQ(c.Ler(3000), 10.5);
  EXPECT_DOUBLE_EQ(c.Ler(5000), 11.0);
  EXPECT_DOUBLE_EQ(c.diasPorTick, 0.5 / 2000);
  EXPECT_DOUBLE_EQ(c.Ler(2999), 10.5);
  EXPECT_DOUBLE_EQ(c.Ler(0), 10.5);

  EXPECT_FALSE(CalibracaoContador::Medir(10.0, 1000, 10.5, 1000).valida);
  EXPECT_FALSE(CalibracaoContador::Medir(10.0, 1000, 10.5, 999).valida);
}

// The run timers' cheap reading never goes back, and the installed clock
// replaces it too.
TEST(Relogio, LeituraRapidaNaoRecuaEObedeceAoInstalado) {
  ContextoThread& ctx = Contexto();
  double anterior = AgoraEmDias(ctx);
  for (int i = 0; i < 1000; ++i) {
    double agora = AgoraEmDias(ctx);
    EXPECT_GE(agora, anterior);
    anterior = agora;
  }

  RelogioFixo fixo;
  InstalarRelogio(&fixo);
  EXPECT_EQ(AgoraEmDias(ctx), 2.5);
  InstalarRelogio(nullptr);
}

// The coarse reading counts from the monotonic clock's origin, at most a
// tick behind it, never goes back, and gives way to the installed clock.
TEST(Relogio, LeituraGrossaSegueOMonotonicoDeLongeENaoRecua) {
  constexpr double UmSegundo = 1.0 / 86400;
  ContextoThread& ctx = Contexto();
  double anterior = AgoraGrossoEmDias(ctx);
  for (int i = 0; i < 1000; ++i) {
    double antes = AgoraEmDias();
    double grossa = AgoraGrossoEmDias(ctx);
    EXPECT_GE(grossa, anterior);
    EXPECT_LE(grossa, AgoraEmDias());
    EXPECT_GT(grossa, antes - UmSegundo);
    anterior = grossa;
  }

  RelogioFixo fixo;
  InstalarRelogio(&fixo);
  EXPECT_EQ(AgoraGrossoEmDias(ctx), 2.5);
  EXPECT_EQ(CronometroGrosso(ctx).Decorrido(), 0.0);
  InstalarRelogio(nullptr);
}

// A clock whose every reading is a day later than the one before.
struct RelogioQueAvanca : aRelogio {
  mutable double dias = 0;
  double Agora() const override { return dias += 1; }
};

// A span is the installed clock's difference when one is installed, and
// otherwise never negative and within the cheap readings taken around it.
TEST(Relogio, CronometroMedeOSpanPeloRelogioDaThread) {
  ContextoThread& ctx = Contexto();
  double antes = AgoraEmDias(ctx);
  Cronometro cronometro(ctx);
  double decorrido = cronometro.Decorrido();
  double depois = AgoraEmDias(ctx);
  EXPECT_GE(decorrido, 0);
  EXPECT_LE(decorrido, depois - antes + 1e-12);

  RelogioQueAvanca avanca;
  InstalarRelogio(&avanca);
  Cronometro comInstalado(ctx);
  EXPECT_EQ(comInstalado.Decorrido(), 1.0);
  InstalarRelogio(nullptr);
}

}  // namespace
}  // namespace tavo
