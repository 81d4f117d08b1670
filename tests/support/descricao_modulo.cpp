/*
 * Renders a built sub-machine as text, one line per fact. DescreverMaquina writes the header with
 * the initial state, then the exports and imports images, then every state with one line per
 * transition, then every function with its slot kinds, names and actions. Small helpers print
 * atoms, pushed atoms, stack slots and adaptive-action calls. How an atom is printed depends on
 * whether the machine reads characters.
 */
#include "support/descricao_modulo.h"

#include <sstream>

#include "engine/acao_adaptativa.h"
#include "engine/acao_elementar.h"
#include "engine/debug_info.h"
#include "engine/estado.h"
#include "engine/funcao.h"
#include "engine/submaquina.h"

namespace tavo {
namespace {

// A machine reads characters when its input machine is named "CadeiaEntrada".
bool LeCaracteres(const aSubMaquina& M) { return M.NomeMaquinaEntrada == "CadeiaEntrada"; }

std::string Caractere(int32_t c) {
  // Printable codes 33 to 126 are quoted and all others are decimal: 97 prints as 'a' and 32
  // (space) as 32.
  if (c >= 33 && c <= 126) return std::string("'") + static_cast<char>(c) + "'";
  return std::to_string(c);
}

std::string Atomo(const aSubMaquina& M, int32_t a) {
  if (LeCaracteres(M)) return Caractere(a);
  // For machines that do not read characters, the atom indexes the imports image; an index outside
  // it prints in decimal.
  const auto& imports = M.Imports().ImagemAtomos;
  if (a >= 0 && static_cast<std::size_t>(a) < imports.size()) return imports[static_cast<std::size_t>(a)];
  return std::to_string(a);
}

std::string Empilhado(const aSubMaquina& M, int32_t a) {
  // A negative pushed atom is a character stored negated: -98 prints as -'b'.
  if (a < 0) return "-" + Caractere(-a);
  const auto& exports = M.Exports().ImagemAtomos;
  if (static_cast<std::size_t>(a) < exports.size()) return exports[static_cast<std::size_t>(a)];
  return std::to_string(a);
}

std::string Slot(int32_t offset) { return "@" + std::to_string(offset); }

// Precedence is stack slot, then state, then sub-machine, and otherwise the atom as a character.
std::string Argumento(const aAcaoParametro& p) {
  if (p.Offset != -1) return Slot(p.Offset);
  if (p.Estado != nullptr) return p.Estado->Nome();
  if (p.SubMaquina != nullptr) return p.SubMaquina->Nome();
  return Caractere(p.Atomo);
}

std::string Acao(const aAcaoAdaptativa& a) {
  // A composite action prints as "SubMachine.Function", and an action with no function prints as
  // "?".
  std::string s = a.Composta ? a.FuncaoCompostaSubMaquina + "." + a.FuncaoCompostaNome
                             : (a.Funcao != nullptr ? a.Funcao->Nome() : std::string("?"));
  s += "(";
  for (std::size_t i = 0; i < a.Parametros.size(); ++i) s += (i > 0 ? ", " : "") + Argumento(*a.Parametros[i]);
  return s + ")";
}

// What follows the next state of a transition or a pattern.
void Detalhes(std::ostream& o, const aSubMaquina& M, const aTransicao& t, int32_t empilharOffset) {
  // A slot offset for the pushed atom takes precedence over the transition's own atom; an atom of
  // 0 means nothing is pushed.
  if (empilharOffset != -1)
    o << " empilha " << Slot(empilharOffset);
  else if (t.AtomoAEmpilhar() != 0)
    o << " empilha " << Empilhado(M, t.AtomoAEmpilhar());
  if (t.Pendente) o << " chama " << t.Pendente->NomeSubMaquina;
  if (t.AcaoPre() != nullptr) o << " pre " << Acao(*t.AcaoPre());
  if (t.AcaoPos() != nullptr) o << " pos " << Acao(*t.AcaoPos());
  if (!t.RotinaSemantica.empty()) o << " rotina " << t.RotinaSemantica.Texto();
}

void DescreverEstado(std::ostream& o, const aSubMaquina& M, const aEstado& e) {
  o << "estado " << e.Nome();
  if (e.DebugInfo) o << " linha " << e.DebugInfo->Linha;
  if (!e.Definido) o << " indefinido";
  o << "\n";
  // Transitions are listed in atom-code order; codes without a transition are skipped.
  for (int32_t a = 0; a < e.Transicoes().Count(); ++a) {
    const aTransicao* t = e.ObterTransicaoAtomo(a);
    if (t == nullptr) continue;
    o << "  " << Atomo(M, a) << " -> " << (t->ProximoEstado() != nullptr ? t->ProximoEstado()->Nome() : "^");
    Detalhes(o, M, *t, -1);
    o << "\n";
  }
}

const char* Tipo(char tipo) {
  switch (tipo) {
    case 'c': return "consulta";
    case 'e': return "exclusao";
    case 'i': return "inclusao";
  }
  return "?";
}

void DescreverAcaoElementar(std::ostream& o, const aSubMaquina& M, const aAcaoElementar& a) {
  const aTransicao* t = a.TransicaoPadrao();
  o << "  " << Tipo(a.Tipo) << " ";
  // The origin is printed as a slot when it has an offset, otherwise as the fixed state's name, or
  // "?" when there is none.
  o << (a.OrigemOffset != -1 ? Slot(a.OrigemOffset) : (a.EstadoOrigem ? a.EstadoOrigem->Nome() : "?")) << " ";
  o << (a.AtomoOrigemOffset != -1 ? Slot(a.AtomoOrigemOffset) : Atomo(M, a.AtomoOrigem)) << " -> ";
  // Without a pattern transition, the line ends after the origin and its atom.
  if (t == nullptr) {
    o << "(sem padrao)\n";
    return;
  }
  o << (a.DestinoOffset != -1 ? Slot(a.DestinoOffset) : (t->ProximoEstado() ? t->ProximoEstado()->Nome() : "^"));
  Detalhes(o, M, *t, a.AtomoDestinoOffset);
  o << "\n";
}

void DescreverFuncao(std::ostream& o, const aSubMaquina& M, const aFuncao& f) {
  o << "funcao " << f.Nome() << (f.Definida ? " definida" : " indefinida") << " p" << f.NumeroParametros << " v"
    << f.NumeroVariaveis << " g" << f.NumeroGeradores;
  if (!f.TiposVariaveis.empty()) {
    o << " tipos";
    for (int32_t t : f.TiposVariaveis) o << " " << t;
  }
  if (f.NomesVariaveis && !f.NomesVariaveis->empty()) {
    o << " nomes";
    for (const std::string& n : *f.NomesVariaveis) o << " " << n;
  }
  o << "\n";
  // The initial action is printed first, then the elementary actions in list order, then the final
  // action.
  if (f.AcaoInicial.get() != nullptr) o << "  inicial " << Acao(*f.AcaoInicial.get()) << "\n";
  for (int i = 0; i < f.AcoesElementares.Count(); ++i) DescreverAcaoElementar(o, M, *f.AcoesElementares.Item(i));
  if (f.AcaoFinal.get() != nullptr) o << "  final " << Acao(*f.AcaoFinal.get()) << "\n";
}

void Lista(std::ostream& o, const char* nome, const std::vector<std::string>& lista) {
  o << nome;
  for (const std::string& s : lista) o << " " << s;
  o << "\n";
}

}  // namespace

std::string DescreverMaquina(const aSubMaquina& M) {
  std::ostringstream o;
  o << "submaquina " << M.Nome() << " entrada " << M.NomeMaquinaEntrada << (M.GerarImagemAtomo ? " imagem" : "")
    << " inicial " << (M.EstadoInicial != nullptr ? M.EstadoInicial->Nome() : "-") << "\n";
  Lista(o, "exports", M.Exports().ImagemAtomos);
  Lista(o, "imports", M.Imports().ImagemAtomos);
  // Two passes put all states before all functions, each in component order, whatever their
  // interleaving in the component list.
  for (int i = 0; i < M.ComponentCount(); ++i)
    if (const auto* e = dynamic_cast<const aEstado*>(M.Component(i))) DescreverEstado(o, M, *e);
  for (int i = 0; i < M.ComponentCount(); ++i)
    if (const auto* f = dynamic_cast<const aFuncao*>(M.Component(i))) DescreverFuncao(o, M, *f);
  return o.str();
}

}  // namespace tavo
