// A small fixture for tests of the adaptive machinery: a compiler with one
// sub-machine "M", states made on demand, functions declared by the kinds of
// their slots, and direct calls of a function with constant arguments.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <variant>

#include "engine/acao_adaptativa.h"
#include "engine/acao_elementar.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/estado.h"
#include "engine/funcao.h"
#include "engine/submaquina.h"

namespace tavo::teste {

// Slot kinds by letter: 'e' state, 'm' sub-machine, 'a' atom.
inline uint8_t TipoDaLetra(char letra) {
  switch (letra) {
    case 'e':
      return TipoEstado;
    case 'm':
      return TipoSubMaquina;
    case 'a':
      return TipoAtomo;
    default:
      return static_cast<uint8_t>(letra);  // any other code, as a stream may hold
  }
}

// An argument of a direct call: a state or an atom.
using Argumento = std::variant<aEstado*, int32_t>;

struct Automato : ::testing::Test {
  aCallBackProcs* cb = new aCallBackProcs;
  Possuido<aCompilador> compilador{new aCompilador(nullptr, cb, "C")};
  aSubMaquina* m = new aSubMaquina(compilador.get(), cb, "M");

  Automato() { compilador->AdicionarMaquina(m); }

  // The state of that name, created (and added to M) the first time.
  aEstado* E(const std::string& nome) {
    if (aEstado* e = m->ObterEstadoNome(nome)) return e;
    auto* e = new aEstado(m, cb, nome);
    e->DefinirConfiguracaoInicial();
    m->AdicionarEstado(e);
    return e;
  }

  // A function whose parameters, variables and generators have the slot
  // kinds the strings give ("ea" = a state then an atom).
  aFuncao* F(const std::string& nome, const std::string& parametros, const std::string& variaveis = "",
             const std::string& geradores = "") {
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

  // An action calling `f` with these arguments (owned by nobody).
  static aAcaoAdaptativa* Acao(aFuncao* f, std::initializer_list<Argumento> args) {
    auto* a = aAcaoAdaptativa::CreateFunction(f);
    for (const Argumento& x : args) {
      if (auto* e = std::get_if<aEstado*>(&x))
        a->AdicionarParametroEstado(*e);
      else
        a->AdicionarParametroAtomo(std::get<int32_t>(x));
    }
    return a;
  }

  // Calls `f` the way an adaptive action does.
  static void Chamar(aFuncao* f, std::initializer_list<Argumento> args) {
    Possuido<aAcaoAdaptativa> a(Acao(f, args));
    a->ExecutarAcaoAdaptativa();
  }

  // Adds to `f` an elementary action of kind 'c', 'e' or 'i' with the
  // pattern given, the way the semantic routines build one.
  static aAcaoElementar* Elementar(aFuncao* f, char tipo, aEstado* origem, int32_t atomo, aEstado* destino,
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

  // The message of the abort that `acao` raises, or "" when none.
  template <class Acao>
  static std::string MensagemDoAbort(Acao&& acao) {
    try {
      acao();
    } catch (const EAbort& e) {
      return e.Message().empty() ? "(abort silencioso)" : e.Message();
    }
    return "";
  }
};

}  // namespace tavo::teste
