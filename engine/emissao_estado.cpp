// State classes in a machine unit: each state becomes a class whose
// DefinirConfiguracaoInicial calls the inherited one, marks the state final
// when it is, and defines its transitions in increasing atom order, creating
// each transition's pre and post actions into local variables just before.
#include "engine/acao_adaptativa.h"
#include "engine/emissao.h"
#include "engine/estado.h"
#include "engine/submaquina.h"

namespace tavo {
namespace {

bool TemAcoes(const aEstado& E) {
  const aTabelaTransicao& tabela = E.Transicoes();
  for (int atomo = 0; atomo < tabela.Count(); ++atomo) {
    const aTransicao* t = tabela.Obter(atomo);
    if (t != nullptr && (t->AcaoPre() != nullptr || t->AcaoPos() != nullptr)) return true;
  }
  return false;
}

// The atom to push of a transition: decimal from 1 up in a character-level
// machine, the name form otherwise.
void ArgumentoAtomoAEmpilhar(aGeradorPrograma& G, const aSubMaquina& M, int32_t atomo) {
  if (NivelCaractere(M) && atomo >= 1)
    ArgumentoDecimal(G, atomo);
  else
    ArgumentoNomeAtomo(G, atomo);
}

void GerarTransicao(aGeradorPrograma& G, const aSubMaquina& M, int32_t atomo, const aTransicao& T) {
  GerarAcoesDaTransicao(G, T);
  G.ChamarProcedimento("DefinirTransicao", true);
  ArgumentoAtomo(G, M, atomo);
  ArgumentoEstado(G, T.ProximoEstado());
  ArgumentoAtomoAEmpilhar(G, M, T.AtomoAEmpilhar());
  ArgumentosChamadaEAcoes(G, T);
  G.TerminarChamada();
  G.TerminarComando();
}

}  // namespace

void GerarDeclaracaoConfiguravel(aGeradorPrograma& G, const std::string& comentario, const std::string& nome,
                                 const std::string& Pai) {
  G.ComentarioLinha(comentario + nome);
  G.IniciarClasse("a" + nome, Pai);
  G.IniciarPublic();
  G.DeclararProcedure("DefinirConfiguracaoInicial", false);
  G.DeclararOverride();
  G.TerminarClasse();
}

void GerarDeclaracaoEstado(aGeradorPrograma& G, const aEstado& E) {
  GerarDeclaracaoConfiguravel(G, "Declaracao Do Estado ", E.Nome(), "aEstado");
}

void GerarImplementacaoEstado(aGeradorPrograma& G, const aSubMaquina& M, const aEstado& E) {
  G.ComentarioLinha("Implementacao Do Estado " + E.Nome());
  G.DeclararProcedure(aGeradorPrograma::NomeQualificado("a" + E.Nome(), "DefinirConfiguracaoInicial"), false);
  if (TemAcoes(E)) {
    G.IniciarVariaveis();
    G.DeclararVariavel("AcaoPre", "aAcaoAdaptativa");
    G.DeclararVariavel("AcaoPos", "aAcaoAdaptativa");
  }
  G.IniciarBloco();
  G.ChamarInherited("DefinirConfiguracaoInicial", false);
  G.TerminarComando();
  if (E.EstadoFinal) {
    G.Atribuir("EstadoFinal", "TRUE");
    G.TerminarComando();
    G.Atribuir("AtomoFinal", AtomoNu(E.AtomoFinal));
    G.TerminarComando();
  }
  const aTabelaTransicao& tabela = E.Transicoes();
  for (int atomo = 0; atomo < tabela.Count(); ++atomo)
    if (const aTransicao* t = tabela.Obter(atomo)) GerarTransicao(G, M, atomo, *t);
  G.TerminarBloco();
}

}  // namespace tavo
