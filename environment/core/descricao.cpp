/*
 * Builds description components and streams them through one property; reading keeps the text and
 * the stored node index in IndiceLido and leaves No unset, while writing takes the index and the
 * node's text from No when it is set.
 */
#include "environment/core/descricao.h"

#include <utility>

#include "engine/fluxo_componentes.h"

namespace tavo {

aDescricao::aDescricao(TComponent* owner) : TComponent(owner) {}
aDescricao::~aDescricao() = default;

aDescricao* aDescricao::CriarComDescricao(TComponent* owner, std::string descricao) {
  auto* d = new aDescricao(owner);
  d->Descricao = std::move(descricao);
  return d;
}

void aDescricao::DefineProperties(TFiler& filer) {
  filer.DefineProperty(
      "Descricao",
      [this](TReader& r) {
        Descricao = r.ReadString();
        IndiceLido = r.ReadInteger();
        r.ReadString();  // the node's text: the index decides
      },
      [this](TWriter& w) {
        w.WriteString(Descricao);
        w.WriteInteger(No != nullptr ? IndiceAbsoluto(*No) : -1);
        w.WriteString(No != nullptr ? No->Texto : "Mod");
      },
      true);
}

}  // namespace tavo
