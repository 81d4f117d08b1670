#include "engine/transicao.h"

#include <algorithm>

#include "engine/acao_adaptativa.h"
#include "engine/compilador.h"
#include "engine/erros.h"
#include "engine/estado.h"
#include "engine/submaquina.h"

namespace tavo {

aTransicao::aTransicao(TComponent* AOwner) : TComponent(AOwner) {}

aTransicao* aTransicao::CriarNoHeap(TComponent* AOwner, const Campos& c) {
  auto* t = new aTransicao(AOwner);
  t->Definir(c);
  return t;
}

aTransicao::~aTransicao() {
  DestroyComponents();
  if (foraDaLista_) SairSemLista();
}

void aTransicao::operator delete(aTransicao* t, std::destroying_delete_t) {
  if (t->SoBloco()) {
    ReservaBlocos::Devolver(t);
    return;
  }
  const bool daReserva = t->daReserva_;
  t->~aTransicao();
  if (daReserva)
    ReservaBlocos::Devolver(t);
  else
    ::operator delete(t);
}

std::string aTransicao::ClassName() const { return "aTransicao"; }

void aTransicao::Loaded() {
  TComponent::Loaded();
  if (!Pendente && !RotinaSemantica.empty()) RegistrarPendente();
}

aSubMaquina* MaquinaDaTransicao(const aTransicao& t) {
  TComponent* dono = t.Owner();
  if (dono == nullptr) return nullptr;
  if (auto* m = dynamic_cast<aSubMaquina*>(dono->Owner())) return m;
  TComponent* funcao = dono->Owner();
  if (funcao == nullptr) return nullptr;
  return dynamic_cast<aSubMaquina*>(funcao->Owner());
}

void aTransicao::RegistrarPendente() {
  aSubMaquina* m = MaquinaDaTransicao(*this);
  if (m == nullptr) return;
  if (auto* c = dynamic_cast<aCompilador*>(m->Owner())) c->RegistrarTransicao(this);
}

// A transition that a state's table holds changed: its shadow follows.
void aTransicao::AvisarEstado() {
  if (auto* estado = dynamic_cast<aEstado*>(Owner())) estado->TransicaoAlterada(*this);
}

aEstado* aTabelaTransicao::ProximoSimplesEntrePoucas(unsigned char atomo) const {
  return ProximoSeSimples(ObterEntrePoucas(atomo));
}

void aTabelaTransicao::Colocar(int32_t atomo, aTransicao* t) {
  VerificarAtomo(atomo);
  if (t != nullptr) Marcar(atomo, t);
  count_ = std::max(count_, atomo + 1);
  auto i = static_cast<std::size_t>(atomo);
  if (denso_ != nullptr) {
    if (i >= capacidadeDensa_) CrescerDenso(i + 1);
    Substituida(denso_[i].transicao, t);
    denso_[i] = CasaDe(t);
    return;
  }
  NotarSimples(t);
  ColocarEntrePoucas(i, t);
}

void aTabelaTransicao::ColocarEntrePoucas(std::size_t i, aTransicao* t) {
  for (int k = 0; k < usadas_; ++k) {
    if (atomos_[k] != i) continue;
    Substituida(poucas_[k], t);
    if (t != nullptr) {
      poucas_[k] = t;
    } else {  // the last pair takes the place of the one removed
      --usadas_;
      atomos_[k] = atomos_[usadas_];
      poucas_[k] = poucas_[usadas_];
      poucas_[usadas_] = nullptr;
    }
    return;
  }
  if (t == nullptr) return;
  if (usadas_ == Poucas) {
    TornarDenso(std::max<std::size_t>(capacidade_, static_cast<std::size_t>(count_)));
    denso_[i] = CasaDe(t);
    return;
  }
  AcrescentarPar(i, t);
}

// The pairs read each transition as they go; only a dense array keeps a
// shadow to settle, that of the one slot that holds `t`.
void aTabelaTransicao::Atualizar(const aTransicao& t) {
  if (denso_ == nullptr) {
    NotarSimples(&t);
    return;
  }
  std::size_t i = t.atomo_;
  if (i < static_cast<std::size_t>(count_) && denso_[i].transicao == &t) denso_[i] = CasaDe(denso_[i].transicao);
}

// The pairs move into a dense array of `capacidade` slots, which covers the
// count (and so the atom being written, which the count already counts).
void aTabelaTransicao::TornarDenso(std::size_t capacidade) {
  capacidadeDensa_ = static_cast<uint32_t>(capacidade);
  denso_ = std::make_unique<Casa[]>(capacidadeDensa_);
  for (int k = 0; k < usadas_; ++k) denso_[atomos_[k]] = CasaDe(poucas_[k]);
  usadas_ = 0;
}

void aTabelaTransicao::Fixar() {
  if (denso_ == nullptr && usadas_ > 0 && count_ <= LimiteFixado) TornarDenso(static_cast<std::size_t>(count_));
}

// At least doubles, so that writing atoms in rising order costs linear time.
void aTabelaTransicao::CrescerDenso(std::size_t minimo) {
  std::size_t capacidade = std::max<std::size_t>(minimo, std::size_t{capacidadeDensa_} * 2);
  auto novo = std::make_unique<Casa[]>(capacidade);
  std::copy(denso_.get(), denso_.get() + capacidadeDensa_, novo.get());
  denso_ = std::move(novo);
  capacidadeDensa_ = static_cast<uint32_t>(capacidade);
}

void ErroAtomoForaDaTabela(int32_t atomo) { throw EListError(erAtomoForaDaTabela(atomo, AtomoMaximo)); }

}  // namespace tavo
