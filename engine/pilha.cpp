#include "engine/pilha.h"

#include "engine/erros.h"

#include <string>

namespace tavo {

namespace {

// nil is nil whichever kind of reference the slot was given: an unbound
// sub-machine variable reads as no state, and the reverse.
bool Nulo(const ValorPilha& v) {
  if (const auto* e = std::get_if<aEstado*>(&v)) return *e == nullptr;
  if (const auto* m = std::get_if<aSubMaquina*>(&v)) return *m == nullptr;
  return false;
}
}  // namespace

void aPilha::ErroTipo(int Indice, const char* tipo) {
  throw EAbort(erTipoSlot(Indice, tipo));
}

ValorPilha aPilha::Obter(int Indice) const { return Slot(Indice); }

aEstado* aPilha::EstadoDeOutroTipo(int Indice) const {
  if (Nulo(Slot(Indice))) return nullptr;
  ErroTipo(Indice, "Estado");
}

aSubMaquina* aPilha::ObterSubMaquina(int Indice) const {
  const ValorPilha& v = Slot(Indice);
  if (Nulo(v)) return nullptr;
  const auto* m = std::get_if<aSubMaquina*>(&v);
  if (m == nullptr) ErroTipo(Indice, "SubMaquina");
  return *m;
}

void aPilha::Inserir(int Indice, ValorPilha Valor) {
  if (Indice < 0 || Indice > Tamanho()) ErroIndiceLista(Indice);
  slots_.insert(slots_.begin() + Indice, Valor);
  if (Tamanho() > capacidade_) capacidade_ = Tamanho();
}

void aPilha::DefinirCapacidade(int n) {
  if (n < Tamanho()) ErroIndiceLista(n);
  slots_.reserve(static_cast<std::size_t>(n));
  capacidade_ = n;
}

void aPilha::DefinirTamanho(int n) {
  if (n < 0) ErroIndiceLista(n);
  slots_.resize(static_cast<std::size_t>(n), ValorPilha(static_cast<aEstado*>(nullptr)));
  if (n > capacidade_) capacidade_ = n;
}

}  // namespace tavo
