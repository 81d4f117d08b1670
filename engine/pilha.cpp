#include "engine/pilha.h"

#include "engine/erros.h"

#include <string>

namespace tavo {

namespace {
constexpr int32_t AtomoIndefinido = -1;
constexpr int32_t AtomoLimite = 9999;

// nil is nil whichever kind of reference the slot was given: an unbound
// sub-machine variable reads as no state, and the reverse.
bool Nulo(const ValorPilha& v) {
  if (const auto* e = std::get_if<aEstado*>(&v)) return *e == nullptr;
  if (const auto* m = std::get_if<aSubMaquina*>(&v)) return *m == nullptr;
  return false;
}
}  // namespace

const ValorPilha& aPilha::Slot(int Indice) const {
  if (Indice < 0 || Indice >= Tamanho()) ErroIndiceLista(Indice);
  return slots_[static_cast<std::size_t>(Indice)];
}

void aPilha::ErroTipo(int Indice, const char* tipo) {
  throw EAbort(erTipoSlot(Indice, tipo));
}

void aPilha::Definir(int Indice, ValorPilha Valor) {
  Slot(Indice);
  slots_[static_cast<std::size_t>(Indice)] = Valor;
}

ValorPilha aPilha::Obter(int Indice) const { return Slot(Indice); }

aEstado* aPilha::ObterEstado(int Indice) const {
  const ValorPilha& v = Slot(Indice);
  if (Nulo(v)) return nullptr;
  const auto* e = std::get_if<aEstado*>(&v);
  if (e == nullptr) ErroTipo(Indice, "Estado");
  return *e;
}

int32_t aPilha::ObterAtomo(int Indice) const {
  const auto* a = std::get_if<int32_t>(&Slot(Indice));
  if (a == nullptr || *a < AtomoIndefinido || *a > AtomoLimite) ErroTipo(Indice, "atomo");
  return *a;
}

aSubMaquina* aPilha::ObterSubMaquina(int Indice) const {
  const ValorPilha& v = Slot(Indice);
  if (Nulo(v)) return nullptr;
  const auto* m = std::get_if<aSubMaquina*>(&v);
  if (m == nullptr) ErroTipo(Indice, "SubMaquina");
  return *m;
}

void aPilha::Empilhar(ValorPilha Valor) {
  slots_.push_back(Valor);
  if (Tamanho() > capacidade_) capacidade_ = Tamanho();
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
