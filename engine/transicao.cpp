#include "engine/transicao.h"

#include "engine/acao_adaptativa.h"
#include "engine/compilador.h"
#include "engine/estado.h"
#include "engine/submaquina.h"

namespace tavo {

aTransicao::aTransicao(TComponent* AOwner) : TComponent(AOwner) {}

aTransicao::~aTransicao() { DestroyComponents(); }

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

aTabelaTransicao::aTabelaTransicao(int capacidade) { itens_.reserve(static_cast<std::size_t>(capacidade)); }

void aTabelaTransicao::Colocar(int32_t atomo, aTransicao* t) {
  VerificarAtomo(atomo);
  if (static_cast<std::size_t>(atomo) >= itens_.size()) itens_.resize(static_cast<std::size_t>(atomo) + 1, nullptr);
  itens_[static_cast<std::size_t>(atomo)] = t;
}

void VerificarAtomo(int32_t atomo) {
  if (!AtomoValido(atomo))
    throw EListError("Átomo " + std::to_string(atomo) + " fora dos limites da tabela de transições (0.." +
                     std::to_string(AtomoMaximo) + ")");
}

}  // namespace tavo
