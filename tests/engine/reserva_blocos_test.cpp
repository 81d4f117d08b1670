// The pool of blocks a machine takes its generated states and inserted
// transitions from: reuse of blocks given back, chunks, and a pool whose
// owner lets it go while blocks still live (the sanitizers check that it
// outlives them and is freed after the last).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "engine/reserva_blocos.h"

namespace tavo {
namespace {

TEST(ReservaBlocos, UmBlocoDevolvidoEhTomadoDeNovo) {
  ReservaBlocos reserva(144, 8);
  void* a = reserva.Tomar();
  void* b = reserva.Tomar();
  EXPECT_NE(a, b);
  EXPECT_EQ(reserva.Vivos(), 2u);
  ReservaBlocos::Devolver(a);
  EXPECT_EQ(reserva.Vivos(), 1u);
  EXPECT_EQ(reserva.Tomar(), a);
  int local = 0;
  EXPECT_TRUE(reserva.Contem(b));
  EXPECT_FALSE(reserva.Contem(&local));
}

TEST(ReservaBlocos, BlocosDeMuitosPedacosSaoDistintosEDaReserva) {
  ReservaBlocos reserva(152, 8);
  ReservaBlocos outra(152, 8);
  std::set<void*> blocos;
  for (int i = 0; i < 20000; ++i) {  // about three chunks
    void* b = reserva.Tomar();
    std::memset(b, 0xAB, 152);
    EXPECT_TRUE(reserva.Contem(b));
    EXPECT_FALSE(outra.Contem(b));
    blocos.insert(b);
  }
  EXPECT_EQ(blocos.size(), 20000u);
  for (void* b : blocos) ReservaBlocos::Devolver(b);
  EXPECT_EQ(reserva.Vivos(), 0u);
}

// A pass that remembers the chunk it last found answers as Contem does,
// whatever blocks of other pools or of the stack come between.
TEST(ReservaBlocos, PertenceRespondeComoContem) {
  ReservaBlocos reserva(152, 8);
  ReservaBlocos outra(152, 8);
  int local = 0;
  std::vector<void*> blocos{&local};
  for (int i = 0; i < 20000; ++i) {  // about three chunks of each
    blocos.push_back(reserva.Tomar());
    blocos.push_back(outra.Tomar());
    if (i % 1000 == 0) blocos.push_back(&local);
  }
  ReservaBlocos::Pertence pertence(reserva);
  for (void* b : blocos) ASSERT_EQ(pertence(b), reserva.Contem(b));
}

TEST(ReservaBlocos, AbandonadaViveAteOUltimoBlocoVoltar) {
  auto reserva = std::make_unique<ReservaBlocos>(64, 16);
  void* a = reserva->Tomar();
  void* b = reserva->Tomar();
  ReservaBlocos::Abandonar(std::move(reserva));
  std::memset(a, 1, 64);
  ReservaBlocos::Devolver(a);
  std::memset(b, 2, 64);
  ReservaBlocos::Devolver(b);  // the last: the pool goes with it
}

TEST(ReservaBlocos, BlocosSoltosEmBlocoNaoSeguramAReserva) {
  auto reserva = std::make_unique<ReservaBlocos>(64, 16);
  reserva->Tomar();
  reserva->Tomar();
  reserva->SoltarEmBloco(2);
  EXPECT_EQ(reserva->Vivos(), 0u);
  ReservaBlocos::Abandonar(std::move(reserva));  // freed at once
}

}  // namespace
}  // namespace tavo
