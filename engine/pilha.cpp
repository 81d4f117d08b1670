/*
 * Out-of-line parts of the slot stack: the failure paths of the typed reads, insertion, and
 * resizing. The reserved count is tracked apart from the storage length, so reserving never
 * shrinks storage.
 */
#include "engine/pilha.h"

#include "engine/erros.h"

#include <algorithm>
#include <string>

namespace tavo {

void aPilha::ErroTipo(int Indice, const char* tipo) {
  throw EAbort(erTipoSlot(Indice, tipo));
}

ValorPilha aPilha::Obter(int Indice) const { return Slot(Indice); }

aEstado* aPilha::EstadoDeOutroTipo(int Indice) const {
  if (Slot(Indice).Nulo()) return nullptr;
  ErroTipo(Indice, "Estado");
}

aSubMaquina* aPilha::ObterSubMaquina(int Indice) const {
  const ValorPilha& v = Slot(Indice);
  if (v.Nulo()) return nullptr;
  if (v.Qual() != ValorPilha::Tipo::SubMaquina) ErroTipo(Indice, "SubMaquina");
  return v.SubMaquina();
}

void aPilha::Alocar(int n) {
  // Doubles unless n needs more: with 4 allocated and n 5 this gives 8; with 0 allocated and n 5
  // it gives 5.
  int alocar = alocados_ * 2 > n ? alocados_ * 2 : n;
  auto novos = std::make_unique<ValorPilha[]>(static_cast<std::size_t>(alocar));
  std::copy(slots_.get(), slots_.get() + tamanho_, novos.get());
  slots_ = std::move(novos);
  alocados_ = alocar;
}

void aPilha::Inserir(int Indice, ValorPilha Valor) {
  if (Indice < 0 || Indice > Tamanho()) ErroIndiceLista(Indice);
  if (tamanho_ == alocados_) Alocar(tamanho_ + 1);
  // Copies from the end backward so the overlapping slots shift up intact: inserting at 1 into 3
  // slots moves slots 1..2 to 2..3.
  std::copy_backward(slots_.get() + Indice, slots_.get() + tamanho_, slots_.get() + tamanho_ + 1);
  slots_[static_cast<std::size_t>(Indice)] = Valor;
  ++tamanho_;
}

void aPilha::DefinirCapacidade(int n) {
  if (n < Tamanho()) ErroIndiceLista(n);
  if (alocados_ < n) Alocar(n);
  capacidade_ = n;
}

void aPilha::DefinirTamanho(int n) {
  if (n < 0) ErroIndiceLista(n);
  // Records the reservation before tamanho_ changes, so shrinking keeps the larger count as the
  // capacity.
  FixarCapacidade();
  if (alocados_ < n) Alocar(n);
  // Only slots between the old and new sizes are reset; when shrinking, the range is empty.
  std::fill(slots_.get() + std::min(tamanho_, n), slots_.get() + n, ValorPilha(static_cast<aEstado*>(nullptr)));
  tamanho_ = n;
  if (n > capacidade_) capacidade_ = n;
}

}  // namespace tavo
