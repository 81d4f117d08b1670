// Function classes in a machine unit: each adaptive function becomes a class
// whose DefinirConfiguracaoInicial sets its counts and slot types, creates its
// initial and final actions and adds its elementary actions.
#include "engine/emissao.h"
#include "engine/funcao.h"

namespace tavo {

void GerarDeclaracaoFuncao(aGeradorPrograma& G, const aFuncao& F) {
  G.ComentarioLinha("Declaracao da Funcao " + F.Name());
  G.IniciarClasse("a" + F.Name(), "aFuncao");
  G.IniciarPublic();
  G.DeclararProcedure("DefinirConfiguracaoInicial", false);
  G.DeclararOverride();
  G.TerminarClasse();
}

}  // namespace tavo
