// Helpers that build adaptive automata through the engine's construction
// operations, for tests and benchmarks: states added to their machine,
// functions declared by the kinds of their slots, elementary actions built as
// the semantic routines build them, and adaptive actions.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/acao_adaptativa.h"
#include "engine/acao_elementar.h"
#include "engine/estado.h"
#include "engine/funcao.h"
#include "engine/submaquina.h"

namespace tavo::teste {

// A new state of `m`, reporting to m's record, added to its table.
inline aEstado* NovoEstado(aSubMaquina* m, const std::string& nome) {
  auto* e = new aEstado(m, m->CallBackProcs, nome);
  e->DefinirConfiguracaoInicial();
  m->AdicionarEstado(e);
  return e;
}

// Slot kinds by letter: 'e' state, 'm' sub-machine, 'a' atom; any other
// letter is its own code, an unknown type.
inline uint8_t TipoDaLetra(char letra) {
  switch (letra) {
    case 'e':
      return TipoEstado;
    case 'm':
      return TipoSubMaquina;
    case 'a':
      return TipoAtomo;
    default:
      return static_cast<uint8_t>(letra);
  }
}

// A function of `m` whose parameters, variables and generators have the
// slot kinds the strings give ("ea": a state, then an atom).
inline aFuncao* NovaFuncao(aSubMaquina* m, const std::string& nome, const std::string& parametros,
                           const std::string& variaveis = "", const std::string& geradores = "") {
  auto* f = new aFuncao(m, nome);
  f->CriarNomesVariaveis();
  auto declarar = [f](const std::string& tipos, void (aFuncao::*adicionar)(const std::string&)) {
    for (char c : tipos) {
      (f->*adicionar)("x" + std::to_string(f->TiposVariaveis.size()));
      f->AdicionarTipoVariavel(TipoDaLetra(c));
    }
  };
  declarar(parametros, &aFuncao::AdicionarParametro);
  declarar(variaveis, &aFuncao::AdicionarVariavel);
  declarar(geradores, &aFuncao::AdicionarGerador);
  f->DefinirConfiguracaoInicial();
  return f;
}

// Adds to `f` an elementary action of kind 'c', 'e' or 'i' with this
// pattern; an offset other than -1 makes that position a slot of f.
inline aAcaoElementar* NovaAcaoElementar(aFuncao* f, char tipo, aEstado* origem, int32_t atomo, aEstado* destino,
                                         int32_t empilhar, int32_t origemOff = -1, int32_t destinoOff = -1,
                                         int32_t atomoOrigemOff = -1, int32_t atomoDestinoOff = -1,
                                         aAcaoAdaptativa* pre = nullptr, aAcaoAdaptativa* pos = nullptr) {
  aAcaoElementar* a = tipo == 'c'   ? aAcaoElementar::CreateConsulta(f)
                      : tipo == 'e' ? aAcaoElementar::CreateExclusao(f)
                                    : aAcaoElementar::CreateInclusao(f);
  a->DefinirPadrao(origem, atomo, destino, empilhar, "", "", pre, pos, origemOff, destinoOff, atomoOrigemOff,
                   atomoDestinoOff);
  f->AdicionarAcaoElementar(a);
  return a;
}

// An action calling `f` with the slots at these offsets of the enclosing
// function (owned by nobody until attached).
inline aAcaoAdaptativa* ChamadaComOffsets(aFuncao* f, std::initializer_list<int32_t> offsets) {
  auto* a = aAcaoAdaptativa::CreateFunction(f);
  for (int32_t o : offsets) a->AdicionarParametroOffset(o);
  return a;
}

// An action owned by `dono` calling `f` with these states, as generated code
// builds the actions of a state's transitions.
inline aAcaoAdaptativa* ChamadaComEstados(TComponent* dono, aFuncao* f, std::initializer_list<aEstado*> args = {}) {
  auto* a = aAcaoAdaptativa::CreateOwnerFunction(dono, f);
  for (aEstado* e : args) a->AdicionarParametroEstado(e);
  return a;
}

}  // namespace tavo::teste
