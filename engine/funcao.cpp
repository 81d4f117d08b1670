#include "engine/funcao.h"

#include "engine/submaquina.h"

namespace tavo {

aFuncao::aFuncao(TComponent* AOwner) : TComponent(AOwner) {}

aFuncao::aFuncao(TComponent* AOwner, const std::string& nm) : TComponent(AOwner) {
  SetName(nm);
  auto* m = dynamic_cast<aSubMaquina*>(AOwner);
  if (m == nullptr)
    throw EAbort("E010 - Erro interno do compilador.  O container da função \"" + nm + "\" é inválido.");
  m->AdicionarFuncao(this);
}

aFuncao::~aFuncao() { DestroyComponents(); }

std::string aFuncao::ClassName() const { return "aFuncao"; }

}  // namespace tavo
