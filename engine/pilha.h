// The slots of one call of an adaptive function: its parameters, then its
// variables, then its generators, each at a fixed index (its offset). A slot
// holds a state, a sub-machine or an atom code and remembers which, so a
// typed read of the wrong kind fails with a message instead of
// reinterpreting the value. The stack refers to states and sub-machines and
// owns none of them.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "engine/excecoes.h"

namespace tavo {

class aEstado;
class aSubMaquina;

// A slot's value: nil state, nil sub-machine and atom -1 are the undefined
// values of the three kinds.
using ValorPilha = std::variant<aEstado*, aSubMaquina*, int32_t>;

class TAVO_API aPilha {
 public:
  // Every operation that takes an index raises EListError outside the slots held.
  void Definir(int Indice, ValorPilha Valor) {
    Slot(Indice);
    slots_[static_cast<std::size_t>(Indice)] = Valor;
  }
  ValorPilha Obter(int Indice) const;
  // A state or nil (a nil of either reference kind); any other kind fails
  // with an abort naming the slot.
  aEstado* ObterEstado(int Indice) const {
    const ValorPilha& v = Slot(Indice);
    if (const auto* e = std::get_if<aEstado*>(&v)) [[likely]]
      return *e;
    return EstadoDeOutroTipo(Indice);
  }
  // An atom code in -1..9999; anything else fails with an abort naming the slot.
  int32_t ObterAtomo(int Indice) const {
    const auto* a = std::get_if<int32_t>(&Slot(Indice));
    if (a == nullptr || *a < AtomoIndefinido || *a > AtomoLimite) [[unlikely]]
      ErroTipo(Indice, "atomo");
    return *a;
  }
  // A sub-machine or nil (a nil of either reference kind); any other kind
  // fails with an abort naming the slot.
  aSubMaquina* ObterSubMaquina(int Indice) const;

  TAVO_EM_LINHA void Empilhar(ValorPilha Valor) {
    slots_.push_back(Valor);
    if (Tamanho() > capacidade_) capacidade_ = Tamanho();
  }
  // Inserts at Indice (0..Tamanho), moving later slots up.
  void Inserir(int Indice, ValorPilha Valor);
  int Tamanho() const { return static_cast<int>(slots_.size()); }

  // Reserves n slots; raises EListError when fewer than the slots held.
  void DefinirCapacidade(int n);
  int Capacidade() const { return capacidade_; }
  // Sets the number of slots held (new ones hold a nil state); 0 empties the
  // stack and keeps the capacity.
  void DefinirTamanho(int n);
  // Empties the stack and reserves n slots: DefinirTamanho(0), then
  // DefinirCapacidade(n).
  void Esvaziar(int n) {
    slots_.clear();
    if (n < 0) [[unlikely]]
      ErroIndiceLista(n);
    if (slots_.capacity() < static_cast<std::size_t>(n)) slots_.reserve(static_cast<std::size_t>(n));
    capacidade_ = n;
  }

 private:
  static constexpr int32_t AtomoIndefinido = -1;
  static constexpr int32_t AtomoLimite = 9999;
  const ValorPilha& Slot(int Indice) const {
    if (Indice < 0 || Indice >= Tamanho()) [[unlikely]]
      ErroIndiceLista(Indice);
    return slots_[static_cast<std::size_t>(Indice)];
  }
  // ObterEstado of a slot that holds no state: nil for a nil sub-machine,
  // else the failure.
  aEstado* EstadoDeOutroTipo(int Indice) const;
  [[noreturn]] static void ErroTipo(int Indice, const char* tipo);

  std::vector<ValorPilha> slots_;
  int capacidade_ = 0;
};

}  // namespace tavo
