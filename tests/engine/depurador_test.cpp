// What a debugger sees: the (MaquinaAtual, DirecaoPilha) pair at each call of
// the step handler, and a handler that switches itself off.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/reconhecedor_teste.h"

namespace tavo::teste {
namespace {

using Visto = std::pair<std::string, int>;

struct Depurador : Reconhecedor {
  std::vector<Visto> vistos;
  uint8_t resposta = 0;
  Depurador() {
    cb->PassoDepuracao = [this] {
      ContextoThread& ctx = Contexto();
      vistos.emplace_back(ctx.MaquinaAtual != nullptr ? ctx.MaquinaAtual->Nome() : "nil", ctx.DirecaoPilha);
      return resposta;
    };
  }
};

TEST_F(Depurador, ChamadaDeSubMaquina) {
  aSubMaquina* p = M("P");
  aSubMaquina* q = M("Q");
  aEstado* p1 = E(p, "p1");
  T(p1, 'a', nullptr, 0, q);
  T(p1, 200, E(p, "p2"));
  T(E(p, "p2"), 'b', nullptr);
  T(E(q, "q1"), 'a', nullptr, 200);
  EXPECT_EQ(Executar(p, "ab"), "");
  EXPECT_EQ(vistos, (std::vector<Visto>{{"P", 0}, {"Q", 0}, {"P", 0}, {"P", 2}}));
  EXPECT_EQ(Contexto().MaquinaAtual, nullptr);
}

// T reads the tokens 100 that S scans from each 'x'.
TEST_F(Depurador, MaquinaInicialDeAtomos) {
  aSubMaquina* s = M("S");
  aSubMaquina* t = M("T", s);
  T(E(s, "s1"), 'x', nullptr, 100);
  T(E(t, "t1"), 100, E(t, "t2"));
  T(E(t, "t2"), 100, nullptr);
  EXPECT_EQ(Executar(t, "xx"), "");
  EXPECT_EQ(erros, std::vector<Erro>{});
  EXPECT_EQ(vistos, (std::vector<Visto>{{"T", 0}, {"S", 0}, {"T", 1}, {"S", 0}, {"T", 1}, {"S", 0}}));
}

TEST_F(Depurador, RespostaDoisDesligaOManipulador) {
  resposta = 2;
  aSubMaquina* m = M("M");
  aEstado* e1 = E(m, "e1");
  T(e1, 'a', e1);
  T(e1, 'b', nullptr);
  EXPECT_EQ(Executar(m, "aaab"), "");
  EXPECT_EQ(vistos.size(), 1u);
  EXPECT_EQ(Executar(m, "ab"), "");
  EXPECT_EQ(vistos.size(), 1u);
  EXPECT_EQ(Contexto().ModoDepuracao, 2);
}

}  // namespace
}  // namespace tavo::teste
