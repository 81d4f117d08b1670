// The stack of an adaptive function: typed reads of its slots and its size.
#include "engine/pilha.h"

#include <gtest/gtest.h>

#include "engine/estado.h"
#include "engine/submaquina.h"

namespace tavo {
namespace {

// Both live for the whole test binary and e1 is never deleted, so the pointers copied into the
// case table below stay valid in every case.
aSubMaquina maquina(nullptr);
aEstado* const e1 = new aEstado(&maquina, nullptr, "e1");

enum class Leitura { Estado, Atomo, SubMaquina };

// One case: the value pushed, the getter used, and either the value that getter must return or the
// exact EAbort text it must throw.
struct CasoLeitura {
  const char* nome;
  ValorPilha valor;
  Leitura leitura;
  ValorPilha esperado;   // ignored when a message is expected
  const char* mensagem;  // nullptr: the read succeeds
};

class LeituraTipada : public ::testing::TestWithParam<CasoLeitura> {};

// The value is read from slot 2, so the message's index is 2.
TEST_P(LeituraTipada, DevolveOValorOuFalhaComAMensagemDoTipo) {
  const CasoLeitura& c = GetParam();
  aPilha pilha;
  // Two -1 fillers come first, so a getter that read index 0 or 1 instead of 2 would see -1 rather
  // than the tested value.
  pilha.Empilhar(-1);
  pilha.Empilhar(-1);
  pilha.Empilhar(c.valor);
  // Each getter's result is converted to ValorPilha, so all three reads compare against esperado
  // the same way.
  auto ler = [&]() -> ValorPilha {
    switch (c.leitura) {
      case Leitura::Estado:
        return pilha.ObterEstado(2);
      case Leitura::Atomo:
        return pilha.ObterAtomo(2);
      case Leitura::SubMaquina:
        return pilha.ObterSubMaquina(2);
    }
    return {};
  };
  if (c.mensagem == nullptr) {
    EXPECT_EQ(ler(), c.esperado);
  } else {
    // If the read returns, ADD_FAILURE records a failure and the test goes on; an exception other
    // than EAbort leaves the test and fails it.
    try {
      ler();
      ADD_FAILURE() << "a leitura deveria falhar";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.Message(), c.mensagem);
    }
  }
  EXPECT_EQ(pilha.Obter(2), c.valor);  // no read changes the slot
}

constexpr const char* kNaoEstado = "A variavel(2) definida na pilha nao é do tipo \"Estado\"";
constexpr const char* kNaoAtomo = "A variavel(2) definida na pilha nao é do tipo \"atomo\"";
constexpr const char* kNaoSubMaquina = "A variavel(2) definida na pilha nao é do tipo \"SubMaquina\"";
// These are typed nulls because a plain 0 builds an atom, which the cases show is refused as a
// state, while a null of either pointer type reads as a null of the other.
aEstado* const semEstado = nullptr;
aSubMaquina* const semMaquina = nullptr;

// Atoms -1 and 9999 read back while -2 and 10000 are refused, and a state, null or not, is refused
// as an atom.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeituraTipada,
    ::testing::Values(CasoLeitura{"EstadoNulo", semEstado, Leitura::Estado, semEstado, nullptr},
                      CasoLeitura{"Estado", e1, Leitura::Estado, e1, nullptr},
                      CasoLeitura{"AtomoComoEstado", 7, Leitura::Estado, {}, kNaoEstado},
                      CasoLeitura{"AtomoZeroNaoEhEstadoNulo", 0, Leitura::Estado, {}, kNaoEstado},
                      CasoLeitura{"SubMaquinaComoEstado", &maquina, Leitura::Estado, {}, kNaoEstado},
                      CasoLeitura{"SubMaquinaNulaComoEstadoNulo", semMaquina, Leitura::Estado, semEstado, nullptr},
                      CasoLeitura{"AtomoIndefinido", -1, Leitura::Atomo, -1, nullptr},
                      CasoLeitura{"Atomo9999", 9999, Leitura::Atomo, 9999, nullptr},
                      CasoLeitura{"Atomo10000", 10000, Leitura::Atomo, {}, kNaoAtomo},
                      CasoLeitura{"AtomoMenos2", -2, Leitura::Atomo, {}, kNaoAtomo},
                      CasoLeitura{"EstadoComoAtomo", e1, Leitura::Atomo, {}, kNaoAtomo},
                      CasoLeitura{"EstadoNuloComoAtomo", semEstado, Leitura::Atomo, {}, kNaoAtomo},
                      CasoLeitura{"SubMaquinaNula", semMaquina, Leitura::SubMaquina, semMaquina, nullptr},
                      CasoLeitura{"EstadoComoSubMaquina", e1, Leitura::SubMaquina, {}, kNaoSubMaquina},
                      CasoLeitura{"EstadoNuloComoSubMaquinaNula", semEstado, Leitura::SubMaquina, semMaquina, nullptr}),
    [](const auto& info) { return std::string(info.param.nome); });

// Capacity 4, then [e1, 5]; Inserir(1, 3) shifts 5 to index 2, giving [e1, 3, 5]; size 0 empties
// it but keeps the capacity of 4.
TEST(Pilha, TamanhoZeroEsvaziaEMantemACapacidade) {
  aPilha pilha;
  pilha.DefinirCapacidade(4);
  pilha.Empilhar(e1);
  pilha.Empilhar(5);
  pilha.Inserir(1, 3);
  EXPECT_EQ(pilha.Obter(1), ValorPilha(3));
  EXPECT_EQ(pilha.Obter(2), ValorPilha(5));
  pilha.DefinirTamanho(0);
  EXPECT_EQ(pilha.Tamanho(), 0);
  EXPECT_EQ(pilha.Capacidade(), 4);
}

// With one held slot only index 0 is readable: indexes 1 and -1, an insert at 2 and a capacity of
// 0 all throw EListError.
TEST(Pilha, IndiceForaDosSlotsEhRecusado) {
  aPilha pilha;
  pilha.DefinirCapacidade(3);  // reserved slots are not held slots
  pilha.Empilhar(1);
  EXPECT_THROW(pilha.Obter(1), EListError);
  EXPECT_THROW(pilha.ObterEstado(-1), EListError);
  EXPECT_THROW(pilha.ObterAtomo(1), EListError);
  EXPECT_THROW(pilha.Definir(1, 2), EListError);
  EXPECT_THROW(pilha.Inserir(2, 2), EListError);
  EXPECT_THROW(pilha.DefinirCapacidade(0), EListError);
}

}  // namespace
}  // namespace tavo
