// A small fixture for tests of the adaptive machinery: a compiler with one
// sub-machine "M", states made on demand, functions declared by the kinds of
// their slots, and direct calls of a function with constant arguments.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <variant>

#include "engine/callback.h"
#include "engine/compilador.h"
#include "support/construcao_adaptativa.h"

namespace tavo::teste {

// An argument of a direct call: a state or an atom.
using Argumento = std::variant<aEstado*, int32_t>;

struct Automato : ::testing::Test {
  aCallBackProcs* cb = new aCallBackProcs;
  Possuido<aCompilador> compilador{new aCompilador(nullptr, cb, "C")};
  aSubMaquina* m = new aSubMaquina(compilador.get(), cb, "M");

  Automato() { compilador->AdicionarMaquina(m); }

  // The state of that name, created (and added to M) the first time.
  aEstado* E(const std::string& nome) {
    aEstado* e = m->ObterEstadoNome(nome);
    return e != nullptr ? e : NovoEstado(m, nome);
  }

  // A function of M; see NovaFuncao.
  aFuncao* F(const std::string& nome, const std::string& parametros, const std::string& variaveis = "",
             const std::string& geradores = "") {
    return NovaFuncao(m, nome, parametros, variaveis, geradores);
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

  // The message of the abort that `acao` raises, "(abort silencioso)" for a
  // silent one, or "" when none.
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
