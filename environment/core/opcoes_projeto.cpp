// Project options as a component record: six published strings, written in
// declaration order after the component's own, each only when not empty.
#include "environment/core/opcoes_projeto.h"

#include "engine/fluxo_componentes.h"
#include "engine/nomes.h"

namespace tavo {

aOpcoesProjeto::aOpcoesProjeto(TComponent* owner) : TComponent(owner) {}
aOpcoesProjeto::~aOpcoesProjeto() = default;

std::string aOpcoesProjeto::ClassName() const { return "aOpcoesProjeto"; }

// The base component's properties go first, then the six options in a fixed order that the read
// side does not depend on.
void aOpcoesProjeto::WriteProperties(TWriter& w) const {
  TComponent::WriteProperties(w);
  w.StringProperty("MaquinaInicial", MaquinaInicial);
  w.StringProperty("ArquivoEntrada", ArquivoEntrada);
  w.StringProperty("BibliotecaSemantica", BibliotecaSemantica);
  w.StringProperty("CodigoObjeto", CodigoObjeto);
  w.StringProperty("CodigoExecutavel", CodigoExecutavel);
  w.StringProperty("DiretorioSaida", DiretorioSaida);
}

bool aOpcoesProjeto::ReadProperty(TReader& r, std::string_view nome) {
  // The name is compared with each option name in turn; the first match reads a string through the
  // field pointer paired with it, so an option given twice keeps its last value.
  for (auto [propriedade, campo] : {std::pair{"MaquinaInicial", &MaquinaInicial},
                                    std::pair{"ArquivoEntrada", &ArquivoEntrada},
                                    std::pair{"BibliotecaSemantica", &BibliotecaSemantica},
                                    std::pair{"CodigoObjeto", &CodigoObjeto},
                                    std::pair{"CodigoExecutavel", &CodigoExecutavel},
                                    std::pair{"DiretorioSaida", &DiretorioSaida}}) {
    if (MesmoNome(nome, propriedade)) {
      *campo = r.ReadString();
      return true;
    }
  }
  // Any other name goes to the base class, whose answer is returned as it is.
  return TComponent::ReadProperty(r, nome);
}

void RegistrarOpcoesProjeto() {
  // The name registered here is the one ClassName returns, which the stream writes; the two must
  // stay equal for a written record to be read back.
  RegistrarClasse("aOpcoesProjeto", [](TComponent* o) -> TComponent* { return new aOpcoesProjeto(o); });
}

}  // namespace tavo
