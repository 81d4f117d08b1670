// Adaptive actions in generated source: the action is created into a local
// variable, owned by the object being configured, with the function found by
// name in its machine (or, for a composite action, in the machine named by
// the action), and its arguments are appended one statement each. A
// sub-machine argument has no source form and is left out.
#include "engine/acao_adaptativa.h"
#include "engine/emissao.h"
#include "engine/funcao.h"
#include "engine/transicao.h"

namespace tavo {
namespace {

using G_ = aGeradorPrograma;

// X := aAcaoAdaptativa.CreateOwnerFunction(Self,  <funcao>( 'nome' ));
void GerarCriacaoAcao(aGeradorPrograma& G, const std::string& X, const std::string& obterFuncao,
                      const std::string& nomeFuncao) {
  G.IniciarAtribuicao(X);
  G.ChamarMetodo(G_::NomeQualificado("aAcaoAdaptativa", "CreateOwnerFunction"), true);
  G.AdicionarArgumento("Self");
  G.AdicionarArgumento(" ");
  G.ChamarProcedimento(obterFuncao, true);
  G.AdicionarArgumento(G_::LiteralString(nomeFuncao));
  G.TerminarChamada();
  G.TerminarChamada();
  G.TerminarComando();
}

void GerarArgumento(aGeradorPrograma& G, const std::string& X, const aAcaoParametro& p) {
  if (p.SubMaquina != nullptr) return;
  if (p.Atomo != -1) {
    G.ChamarProcedimento(G_::NomeQualificado(X, "AdicionarParametroAtomo"), true);
    ArgumentoDecimal(G, p.Atomo);
  } else if (p.Estado != nullptr) {
    G.ChamarProcedimento(G_::NomeQualificado(X, "AdicionarParametroEstado"), true);
    ArgumentoEstado(G, p.Estado);
  } else if (p.Offset != -1) {
    G.ChamarProcedimento(G_::NomeQualificado(X, "AdicionarParametroOffset"), true);
    ArgumentoDecimal(G, p.Offset);
  } else {
    return;
  }
  G.TerminarChamada();
  G.TerminarComando();
}

}  // namespace

void GerarAcaoAdaptativa(aGeradorPrograma& G, const aAcaoAdaptativa& A, const std::string& X) {
  if (A.Composta) {
    G.IniciarIf();
    G.ChamarProcedimento(
        G_::NomeQualificado(G_::Conversao("Self.Owner.Owner", "aCompilador"), "LocalizarMaquinaString"), true);
    G.AdicionarArgumento(G_::LiteralString(A.FuncaoCompostaSubMaquina));
    G.AdicionarArgumento("SubMaquina");
    G.TerminarChamada();
    G.IniciarThen();
    GerarCriacaoAcao(G, X, G_::NomeQualificado("SubMaquina", "ObterFuncaoNome"), A.FuncaoCompostaNome);
    G.TerminarIf();
  } else {
    GerarCriacaoAcao(G, X, G_::NomeQualificado(G_::Conversao("Self.Owner", "aSubMaquina"), "ObterFuncaoNome"),
                     A.Funcao != nullptr ? A.Funcao->Name() : std::string());
  }
  for (const aAcaoParametro* p : A.Parametros) GerarArgumento(G, X, *p);
}

void GerarAcoesDaTransicao(aGeradorPrograma& G, const aTransicao& T) {
  if (T.AcaoPre() != nullptr) GerarAcaoAdaptativa(G, *T.AcaoPre(), "AcaoPre");
  if (T.AcaoPos() != nullptr) GerarAcaoAdaptativa(G, *T.AcaoPos(), "AcaoPos");
}

void ArgumentosChamadaEAcoes(aGeradorPrograma& G, const aTransicao& T) {
  ArgumentoSubMaquina(G, NomeSubMaquinaChamada(T));
  ArgumentoRotina(G, T.RotinaSemantica);
  G.AdicionarArgumento(T.AcaoPre() != nullptr ? "AcaoPre" : "nil");
  G.AdicionarArgumento(T.AcaoPos() != nullptr ? "AcaoPos" : "nil");
}

}  // namespace tavo
