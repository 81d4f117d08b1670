// The slots of one call of an adaptive function: its parameters, then its
// variables, then its generators, each at a fixed index (its offset). A slot
// holds a state, a sub-machine or an atom code and remembers which, so a
// typed read of the wrong kind fails with a message instead of
// reinterpreting the value. The stack refers to states and sub-machines and
// owns none of them. Its storage is one array that only grows, so that a
// call, which reserves its slots first, pushes each with one test.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/excecoes.h"
#include "engine/valor_pilha.h"

namespace tavo {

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
    if (v.Qual() == ValorPilha::Tipo::Estado) [[likely]]
      return v.Estado();
    return EstadoDeOutroTipo(Indice);
  }
  // An atom code in -1..9999; anything else fails with an abort naming the slot.
  int32_t ObterAtomo(int Indice) const {
    const ValorPilha& v = Slot(Indice);
    if (v.Qual() != ValorPilha::Tipo::Atomo || v.Atomo() < AtomoIndefinido || v.Atomo() > AtomoLimite) [[unlikely]]
      ErroTipo(Indice, "atomo");
    return v.Atomo();
  }
  // A sub-machine or nil (a nil of either reference kind); any other kind
  // fails with an abort naming the slot.
  aSubMaquina* ObterSubMaquina(int Indice) const;

  TAVO_EM_LINHA void Empilhar(ValorPilha Valor) {
    if (tamanho_ == alocados_) [[unlikely]]
      Alocar(tamanho_ + 1);
    slots_[static_cast<std::size_t>(tamanho_++)] = Valor;
  }
  // Inserts at Indice (0..Tamanho), moving later slots up.
  void Inserir(int Indice, ValorPilha Valor);
  int Tamanho() const { return tamanho_; }

  // Reserves n slots; raises EListError when fewer than the slots held.
  void DefinirCapacidade(int n);
  // The slots reserved: those set last, or as many as were ever held since,
  // when more.
  int Capacidade() const { return capacidade_ > tamanho_ ? capacidade_ : tamanho_; }
  // Sets the number of slots held (new ones hold a nil state); 0 empties the
  // stack and keeps the capacity.
  void DefinirTamanho(int n);
  // Empties the stack and reserves n slots: DefinirTamanho(0), then
  // DefinirCapacidade(n).
  void Esvaziar(int n) {
    tamanho_ = 0;
    if (n < 0) [[unlikely]]
      ErroIndiceLista(n);
    if (alocados_ < n) [[unlikely]]
      Alocar(n);
    capacidade_ = n;
  }

 private:
  static constexpr int32_t AtomoIndefinido = -1;
  static constexpr int32_t AtomoLimite = 9999;
  // One unsigned comparison: a negative index is out of range too.
  const ValorPilha& Slot(int Indice) const {
    if (static_cast<unsigned>(Indice) >= static_cast<unsigned>(tamanho_)) [[unlikely]]
      ErroIndiceLista(Indice);
    return slots_[static_cast<std::size_t>(Indice)];
  }
  // Storage for at least `n` slots (doubling), keeping those held.
  void Alocar(int n);
  // The reservation as it stands before the slots held shrink.
  void FixarCapacidade() { capacidade_ = Capacidade(); }
  // ObterEstado of a slot that holds no state: nil for a nil sub-machine,
  // else the failure.
  aEstado* EstadoDeOutroTipo(int Indice) const;
  [[noreturn]] static void ErroTipo(int Indice, const char* tipo);

  std::unique_ptr<ValorPilha[]> slots_;
  int tamanho_ = 0;
  int capacidade_ = 0;  // as last set; Capacidade() is at least the slots held
  int alocados_ = 0;    // the storage's length
};

}  // namespace tavo
