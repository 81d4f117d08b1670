// Function classes in a machine unit: each adaptive function becomes a class
// whose DefinirConfiguracaoInicial sets its counts, calls the inherited one,
// adds its slot types, creates its initial and final actions and adds its
// elementary actions in table order, each with its pattern's pre and post
// actions created just before.
#include <string>

#include "engine/acao_elementar.h"
#include "engine/emissao.h"
#include "engine/funcao.h"
#include "engine/submaquina.h"

namespace tavo {
namespace {

bool PadraoComAcoes(const aFuncao& F) {
  for (int i = 0; i < F.AcoesElementares.Count(); ++i) {
    const aTransicao* p = F.AcoesElementares.Item(i)->TransicaoPadrao();
    if (p != nullptr && (p->AcaoPre() != nullptr || p->AcaoPos() != nullptr)) return true;
  }
  return false;
}

bool Composta(const aAcaoAdaptativa* A) { return A != nullptr && A->Composta; }

// The slot type by name; a code without a name in decimal, so the call keeps
// its argument.
std::string NomeTipo(int32_t tipo) {
  switch (tipo) {
    case TipoEstado: return "TipoEstado";
    case TipoSubMaquina: return "TipoSubMaquina";
    case TipoAtomo: return "TipoAtomo";
    default: return std::to_string(tipo);
  }
}

void GerarVariaveis(aGeradorPrograma& G, const aFuncao& F) {
  const bool acoes = PadraoComAcoes(F);
  if (acoes) {
    G.IniciarVariaveis();
    G.DeclararVariavel("AcaoPre", "aAcaoAdaptativa");
    G.DeclararVariavel("AcaoPos", "aAcaoAdaptativa");
  }
  if (Composta(F.AcaoInicial) || Composta(F.AcaoFinal)) {
    if (!acoes) G.IniciarVariaveis();
    G.DeclararVariavel("SubMaquina", "aSubMaquina");
  }
}

void GerarContagens(aGeradorPrograma& G, const aFuncao& F) {
  for (const auto& [nome, valor] : {std::pair{"NumeroParametros", F.NumeroParametros},
                                    std::pair{"NumeroVariaveis", F.NumeroVariaveis},
                                    std::pair{"NumeroGeradores", F.NumeroGeradores}}) {
    G.Atribuir(nome, std::to_string(valor));
    G.TerminarComando();
  }
}

void GerarAcaoElementar(aGeradorPrograma& G, const aSubMaquina& M, const aAcaoElementar& A) {
  const aTransicao semPadrao(nullptr);  // an action read without its pattern
  const aTransicao& p = A.TransicaoPadrao() != nullptr ? *A.TransicaoPadrao() : semPadrao;
  GerarAcoesDaTransicao(G, p);
  G.ChamarProcedimento("DefinirAcaoElementar", true);
  G.AdicionarArgumento(aGeradorPrograma::LiteralString(std::string(1, A.Tipo)));
  ArgumentoEstado(G, A.EstadoOrigem);
  ArgumentoAtomo(G, M, A.AtomoOrigem);
  ArgumentoEstado(G, p.ProximoEstado());
  ArgumentoAtomo(G, M, p.AtomoAEmpilhar());
  ArgumentosChamadaEAcoes(G, p);
  for (int32_t offset : {A.OrigemOffset, A.DestinoOffset, A.AtomoOrigemOffset, A.AtomoDestinoOffset})
    ArgumentoDecimal(G, offset);
  G.TerminarChamada();
  G.TerminarComando();
}

}  // namespace

void GerarDeclaracaoFuncao(aGeradorPrograma& G, const aFuncao& F) {
  GerarDeclaracaoConfiguravel(G, "Declaracao da Funcao ", F.Nome(), "aFuncao");
}

void GerarImplementacaoFuncao(aGeradorPrograma& G, const aSubMaquina& M, const aFuncao& F) {
  G.ComentarioLinha("Implementacao da Funcao " + F.Nome());
  G.DeclararProcedure(aGeradorPrograma::NomeQualificado("a" + F.Nome(), "DefinirConfiguracaoInicial"), false);
  GerarVariaveis(G, F);
  G.IniciarBloco();
  GerarContagens(G, F);
  G.ChamarInherited("DefinirConfiguracaoInicial", false);
  G.TerminarComando();
  for (int32_t tipo : F.TiposVariaveis) {
    G.ChamarProcedimento(aGeradorPrograma::NomeQualificado("Self", "AdicionarTipoVariavel"), true);
    G.AdicionarArgumento(NomeTipo(tipo));
    G.TerminarChamada();
    G.TerminarComando();
  }
  if (F.AcaoInicial != nullptr) GerarAcaoAdaptativa(G, *F.AcaoInicial, "AcaoInicial");
  if (F.AcaoFinal != nullptr) GerarAcaoAdaptativa(G, *F.AcaoFinal, "AcaoFinal");
  for (int i = 0; i < F.AcoesElementares.Count(); ++i) GerarAcaoElementar(G, M, *F.AcoesElementares.Item(i));
  G.TerminarBloco();
}

}  // namespace tavo
