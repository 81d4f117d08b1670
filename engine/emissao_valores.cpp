// Values in generated source: atoms, states, sub-machines, routines, and the
// creation expressions of machines, states and functions. A state, a machine
// and the name form of an atom are nested calls: an empty argument first, so
// that the call that follows gets its separator like any other argument.
#include <string>

#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/contexto.h"
#include "engine/emissao.h"
#include "engine/erros.h"
#include "engine/estado.h"
#include "engine/funcao.h"
#include "engine/nomes.h"
#include "engine/submaquina.h"
#include "engine/tabela_atomos.h"

namespace tavo {
namespace {

using G_ = aGeradorPrograma;

// The atom's name in the thread's current compiler, empty when it has none or
// when the name could not stand in source as an identifier.
std::string NomeAtomoFonte(int32_t atomo) {
  std::string nome;
  if (const aCompilador* c = Contexto().CompiladorAtual) c->NomeAtomo(atomo, nome);
  return IdentificadorValido(nome) ? nome : std::string();
}

void ChamadaComUmArgumento(aGeradorPrograma& G, const std::string& funcao, const std::string& argumento) {
  G.AdicionarArgumento("");
  G.ChamarProcedimento(funcao, true);
  G.AdicionarArgumento(argumento);
  G.TerminarChamada();
}

void GerarCriacao(aGeradorPrograma& G, const std::string& nome, bool comCallBack) {
  G.ChamarMetodo(G_::NomeQualificado("a" + nome, "CreateName"), true);
  G.AdicionarArgumento("Self");
  if (comCallBack) G.AdicionarArgumento("CallBackProcs");
  G.AdicionarArgumento(G_::LiteralString(nome));
  G.TerminarChamada();
}

}  // namespace

void GerarCriacaoSubMaquina(aGeradorPrograma& G, const aSubMaquina& M) { GerarCriacao(G, M.Nome(), true); }
void GerarCriacaoEstado(aGeradorPrograma& G, const aEstado& E) { GerarCriacao(G, E.Nome(), true); }
void GerarCriacaoFuncao(aGeradorPrograma& G, const aFuncao& F) { GerarCriacao(G, F.Name(), false); }

std::string NomeSubMaquinaChamada(const aTransicao& T) {
  if (T.SubMaquina() != nullptr) return T.SubMaquina()->Nome();
  if (T.Pendente) return T.Pendente->NomeSubMaquina;
  return {};
}

bool NivelCaractere(const aSubMaquina& M) { return M.NomeMaquinaEntrada == "CadeiaEntrada"; }

void GerarConstantesAtomos(aGeradorPrograma& G) {
  const aCompilador* c = Contexto().CompiladorAtual;
  if (c == nullptr || c->NomesAtomos() == nullptr) return;
  const aNomesAtomos& nomes = *c->NomesAtomos();
  bool secaoAberta = false;
  for (int atomo = NumeroAtomosBasicos; atomo < nomes.Count(); ++atomo) {
    if (!IdentificadorValido(nomes[atomo])) continue;  // written in decimal
    if (!secaoAberta) G.IniciarConstantes();
    secaoAberta = true;
    G.DeclararConstante(nomes[atomo], std::to_string(atomo));
  }
}

void ArgumentoDecimal(aGeradorPrograma& G, int32_t valor) { G.AdicionarArgumento(std::to_string(valor)); }

void ArgumentoNomeAtomo(aGeradorPrograma& G, int32_t atomo) {
  std::string nome = NomeAtomoFonte(atomo);
  if (nome.empty())
    ArgumentoDecimal(G, atomo);
  else
    ChamadaComUmArgumento(G, "ORD", nome);
}

void ArgumentoAtomo(aGeradorPrograma& G, const aSubMaquina& M, int32_t atomo) {
  if (NivelCaractere(M))
    ArgumentoDecimal(G, atomo);
  else
    ArgumentoNomeAtomo(G, atomo);
}

std::string AtomoNu(int32_t atomo) {
  std::string nome = NomeAtomoFonte(atomo);
  return nome.empty() ? std::to_string(atomo) : nome;
}

void ArgumentoEstado(aGeradorPrograma& G, const aEstado* E) {
  if (E == nullptr) {
    G.AdicionarArgumento("nil");
    return;
  }
  ChamadaComUmArgumento(G, G_::NomeQualificado(G_::Conversao("Self.Owner", "aSubMaquina"), "ObterEstadoNome"),
                        G_::LiteralString(E->Nome()));
}

void ArgumentoSubMaquina(aGeradorPrograma& G, const std::string& nome) {
  if (nome.empty()) {
    G.AdicionarArgumento("nil");
    return;
  }
  std::string compilador = G_::NomeQualificado(G_::Conversao("Self.Owner", "aSubMaquina"), "Compilador");
  ChamadaComUmArgumento(G, G_::NomeQualificado(G_::Conversao(compilador, "aCompilador"), "ObterMaquinaNome"),
                        G_::LiteralString(nome));
}

void ArgumentoRotina(aGeradorPrograma& G, const std::string& nome) {
  if (nome.empty()) {
    G.AdicionarArgumento("nil");
    return;
  }
  if (!IdentificadorValido(nome))
    ReportarErro(G.CallBackProcs(), 1, 1, 1, erNomeRotina(nome));
  G.AdicionarArgumento(nome);
}

}  // namespace tavo
