// The coarse clock: the ticker runs only while something holds it (a run of
// a compiler, however it ends) and reads it often, its word advances and
// never goes back, readings that fall back never precede the word's last
// time, and a forked child, which has no ticker, reads sane values and
// starts one of its own.
#include "engine/relogio_grosso.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/erros.h"
#include "engine/relogio.h"
#include "support/prazo.h"
#include "support/reconhecedor_teste.h"

namespace tavo::teste {
namespace {

int64_t Monotonico(clockid_t relogio) {
  timespec t;
  clock_gettime(relogio, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The first coarse reading past `ns`, or 0 when none comes in time.
int64_t LeituraDepoisDe(int64_t ns) {
  auto limite = std::chrono::steady_clock::now() + kPrazo;
  int64_t lida;
  while ((lida = LeituraGrossaEmNs()) <= ns) {
    if (std::chrono::steady_clock::now() > limite) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return lida;
}

int64_t EsperarPassar(int64_t ns) {
  int64_t lida = LeituraDepoisDe(ns);
  if (lida == 0) EncerrarPorPrazo("o relógio grosso avançar");
  return lida;
}

// As many readings as start the ticker under a hold.
void LerMuito() {
  for (int i = 0; i < 1000; ++i) LeituraGrossaEmNs();
}

TEST(RelogioGrosso, MarcadorSoCorreEnquantoAlguemOSeguraELeMuito) {
  ASSERT_FALSE(MarcadorAtivo());
  LerMuito();
  EXPECT_FALSE(MarcadorAtivo());
  {
    RelogioGrossoEmUso externo;
    for (int i = 0; i < 10; ++i) LeituraGrossaEmNs();
    EXPECT_FALSE(MarcadorAtivo());
    LerMuito();
    EXPECT_TRUE(MarcadorAtivo());
    {
      RelogioGrossoEmUso interno;
      EXPECT_TRUE(MarcadorAtivo());
    }
    EXPECT_TRUE(MarcadorAtivo());
  }
  EXPECT_FALSE(MarcadorAtivo());
  RelogioGrossoEmUso outraVez;
  EXPECT_FALSE(MarcadorAtivo());
  LerMuito();
  EXPECT_TRUE(MarcadorAtivo());
}

// Held, the word holds the monotonic clock from the first reading on (no
// stale reading before the first tick), at most behind it, and advances.
// Released, it stays the floor: the readings that fall back on the kernel's
// coarse clock, which may lag the monotonic one, never go below it.
TEST(RelogioGrosso, LeiturasNaoRecuamComOuSemMarcador) {
  std::optional<RelogioGrossoEmUso> uso(std::in_place);
  int64_t antes = Monotonico(CLOCK_MONOTONIC);
  LerMuito();
  ASSERT_TRUE(MarcadorAtivo());
  int64_t anterior = LeituraGrossaEmNs();
  EXPECT_GT(anterior, 0);
  EXPECT_LE(anterior, Monotonico(CLOCK_MONOTONIC));
  EXPECT_GT(anterior, antes - 1'000'000'000);
  int64_t depois = EsperarPassar(anterior);
  EXPECT_LE(depois, Monotonico(CLOCK_MONOTONIC));

  uso.reset();
  int64_t ultima = LeituraGrossaEmNs();
  EXPECT_GE(ultima, depois);
  EXPECT_LE(ultima, Monotonico(CLOCK_MONOTONIC));
  for (int i = 0; i < 1000; ++i) {
    int64_t lida = LeituraGrossaEmNs();
    EXPECT_GE(lida, ultima);
    ultima = lida;
  }
  EsperarPassar(ultima);
}

// Child exit codes of the fork test.
enum Falha { Nenhuma, TickerHerdado, Recuou, NaoAvancou, NaoIniciou, SoltouOAlheio, NaoParou };

// The child of a process whose ticker runs: no ticker, readings from the
// parent's last on; a run of its own starts and stops one; the parent's
// holder, released in the child, releases nothing there.
Falha NoFilho(std::optional<RelogioGrossoEmUso>& doPai, int64_t lidaNoPai) {
  if (MarcadorAtivo()) return TickerHerdado;
  int64_t lida = LeituraGrossaEmNs();
  if (lida < lidaNoPai) return Recuou;
  lida = LeituraDepoisDe(lida);
  if (lida == 0) return NaoAvancou;
  std::optional<RelogioGrossoEmUso> proprio(std::in_place);
  LerMuito();
  if (!MarcadorAtivo()) return NaoIniciou;
  if (LeituraGrossaEmNs() < lida) return Recuou;
  doPai.reset();
  if (!MarcadorAtivo()) return SoltouOAlheio;
  proprio.reset();
  if (MarcadorAtivo()) return NaoParou;
  return Nenhuma;
}

TEST(RelogioGrosso, FilhoDeForkLeSemMarcadorEIniciaOSeu) {
  std::optional<RelogioGrossoEmUso> uso(std::in_place);
  LerMuito();
  ASSERT_TRUE(MarcadorAtivo());
  int64_t lida = EsperarPassar(LeituraGrossaEmNs());
  pid_t filho = ::fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) ::_exit(NoFilho(uso, lida));
  int estado = 0;
  ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_EQ(WEXITSTATUS(estado), Nenhuma);
  EXPECT_TRUE(MarcadorAtivo());
  EsperarPassar(lida);
}

// A run of a compiler holds the clock: one that changes control often runs
// with the ticker and lets it go however it ends; one that changes control
// seldom, or is stepped by a handler, starts none.
// -1 until the routine runs.
int ativoNaRotina = -1;
void NotarMarcador(aSubMaquina*&, aCadeiaEntrada*, const std::string&) { ativoNaRotina = MarcadorAtivo(); }
void Abortar(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  ativoNaRotina = MarcadorAtivo();
  throw EAbort("parou");
}

// How far the coarse clock moved, in ns, while s waited on its 'd's.
int64_t movidoEmS = 0;
void EsperarOTique(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  const int64_t antes = LeituraGrossaEmNs();
  movidoEmS += EsperarPassar(antes) - antes;
}

// m calls s for each 'a' or 'd' (two changes of control; on 'd' s waits
// until the coarse clock moves), then accepts on 'b' noting whether the
// ticker runs, or aborts on 'c'.
struct ExecucaoComMarcador : Reconhecedor {
  aSubMaquina* m = M("m");
  aSubMaquina* s = M("s");
  ExecucaoComMarcador() {
    T(E(m, "e1"), 'a', nullptr, 0, s);
    T(E(m, "e1"), 'd', nullptr, 0, s);
    T(E(m, "e1"), 201, E(m, "e1"));
    T(E(m, "e1"), 'b', nullptr, 0, nullptr, NotarMarcador);
    T(E(m, "e1"), 'c', nullptr, 0, nullptr, Abortar);
    T(E(s, "s1"), 'a', nullptr, 201);
    T(E(s, "s1"), 'd', nullptr, 201, nullptr, EsperarOTique);
  }
  // Whether the ticker ran when the run of `texto` ended, and how it ended.
  std::pair<int, std::string> Rodar(const std::string& texto) {
    ativoNaRotina = -1;
    std::string fim = Executar(m, texto);
    EXPECT_FALSE(MarcadorAtivo());
    return {ativoNaRotina, fim};
  }
};

TEST_F(ExecucaoComMarcador, MarcadorSoNaExecucaoQueTrocaMuitoDeControle) {
  const std::string muitas(1000, 'a');
  EXPECT_EQ(Rodar(muitas + "b"), std::make_pair(1, std::string()));
  EXPECT_EQ(Rodar(muitas + "c"), std::make_pair(1, std::string("parou")));
  EXPECT_EQ(Rodar("aab"), std::make_pair(0, std::string()));

  cb->PassoDepuracao = [] { return uint8_t{1}; };
  Contexto().ModoDepuracao = 1;
  EXPECT_EQ(Rodar(muitas + "b"), std::make_pair(0, std::string()));
}

// With the ticker running, control changes many times within each tick and
// charges nothing there; every move of the clock while s waits goes to s,
// however late the ticker gets to run, and the two totals cover the run.
TEST_F(ExecucaoComMarcador, MarcadorCobraOTempoDeCadaMaquina) {
  const std::string texto = std::string(1000, 'a') + "ddddd" + std::string(1000, 'a') + "b";
  movidoEmS = 0;
  const int64_t inicio = LeituraGrossaEmNs();
  EXPECT_EQ(Rodar(texto), std::make_pair(1, std::string()));
  const int64_t fim = LeituraGrossaEmNs();
  const double folga = 1e-6 / 86400;  // a microsecond of rounding to days
  ASSERT_GT(movidoEmS, 0);
  EXPECT_GE(s->TempoTotal, static_cast<double>(movidoEmS) * DiasPorNs - folga);
  EXPECT_LE(m->TempoTotal + s->TempoTotal, static_cast<double>(fim - inicio) * DiasPorNs + folga);
}

// A reading behind the one control passed at (a clock that went back, or
// another thread's ticker overtaking the fallback) charges nothing.
struct RelogioQueRecua : aRelogio {
  mutable double dias = 10;
  double Agora() const override { return dias -= 1; }
};

TEST_F(ExecucaoComMarcador, LeituraAtrasadaNaoCobraNada) {
  RelogioQueRecua recua;
  InstalarRelogio(&recua);
  EXPECT_EQ(Executar(m, "aab"), "");
  InstalarRelogio(nullptr);
  EXPECT_EQ(m->TempoTotal, 0.0);
  EXPECT_EQ(s->TempoTotal, 0.0);
}

}  // namespace
}  // namespace tavo::teste
