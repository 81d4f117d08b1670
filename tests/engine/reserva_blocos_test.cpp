// The pool of blocks a machine takes its generated states and inserted
// transitions from: reuse of blocks given back, chunks, and a pool whose
// owner lets it go while blocks still live: it serves them until the last
// comes back and then gives its chunks back to the kernel, which the tests
// see in the chunks' mapping (the sanitizers see the pool's own storage).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/reserva_blocos.h"

namespace tavo {
namespace {

// The page that holds `endereco` is mapped: a pool's chunks stay mapped
// while the pool lives, and are unmapped when it is freed.
bool Mapeado(const void* endereco) {
  const auto pagina = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  unsigned char residente = 0;
  return mincore(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(endereco) & ~(pagina - 1)), 1, &residente) == 0;
}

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
  const ReservaBlocos* abandonada = reserva.get();
  void* a = reserva->Tomar();
  void* b = reserva->Tomar();
  ReservaBlocos::Abandonar(std::move(reserva));
  ASSERT_TRUE(Mapeado(a));
  EXPECT_EQ(ReservaBlocos::De(a), abandonada);
  std::memset(a, 1, 64);
  ReservaBlocos::Devolver(a);
  ASSERT_TRUE(Mapeado(b));
  EXPECT_EQ(ReservaBlocos::De(b), abandonada);
  EXPECT_EQ(abandonada->Vivos(), 1u);
  std::memset(b, 2, 64);
  ReservaBlocos::Devolver(b);  // the last: the pool goes with it
  EXPECT_FALSE(Mapeado(b));
}

TEST(ReservaBlocos, BlocosSoltosEmBlocoNaoSeguramAReserva) {
  auto reserva = std::make_unique<ReservaBlocos>(64, 16);
  void* a = reserva->Tomar();
  reserva->Tomar();
  reserva->SoltarEmBloco(2);
  EXPECT_EQ(reserva->Vivos(), 0u);
  ReservaBlocos::Abandonar(std::move(reserva));  // freed at once
  EXPECT_FALSE(Mapeado(a));
}

}  // namespace
}  // namespace tavo
