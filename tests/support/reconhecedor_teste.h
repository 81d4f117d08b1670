// A recogniser built in memory for tests of the recognition engine: a
// compiler "C" whose record keeps every error reported, sub-machines made on
// demand (character-level unless given an entry machine), their states (the
// first one initial), transitions made by the construction call, and runs of
// the compiler over a text in a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/contexto.h"
#include "engine/estado.h"
#include "engine/submaquina.h"
#include "support/pasta_temporaria.h"

namespace tavo::teste {

struct Erro {
  int32_t linha;
  int32_t colunaInicio;
  int32_t colunaFim;
  std::string msg;
  bool operator==(const Erro&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Erro& e) {
  return os << "(" << e.linha << ", " << e.colunaInicio << ", " << e.colunaFim << ", \"" << e.msg << "\")";
}

inline const std::string AtomoInesperado = "Encontrado Atomo Não Esperado - ";

struct Reconhecedor : TesteEmPasta {
  aCallBackProcs* cb = new aCallBackProcs;
  Possuido<aCompilador> compilador{new aCompilador(nullptr, cb, "C")};
  std::vector<Erro> erros;

  Reconhecedor() {
    cb->AdicionarErro = [this](int32_t l, int32_t ci, int32_t cf, const std::string& m) {
      erros.push_back({l, ci, cf, m});
    };
    Contexto().CallBackProcsAtual = cb;
  }
  ~Reconhecedor() override {
    ContextoThread& ctx = Contexto();
    delete ctx.CadeiaEntradaAtual;
    ctx.ModoDepuracao = 0;
    ctx.PrimeiraLeitura = false;
  }

  // A machine of the compiler reading characters, or the atoms of `entrada`.
  aSubMaquina* M(const std::string& nome, aSubMaquina* entrada = nullptr) {
    auto* m = new aSubMaquina(compilador.get(), cb, nome);
    m->NomeMaquinaEntrada = entrada != nullptr ? entrada->Nome() : "CadeiaEntrada";
    m->FMaquinaEntrada = entrada;
    compilador->AdicionarMaquina(m);
    return m;
  }

  // The state of that name in `m`, created the first time; the first state
  // of a machine is its initial state.
  aEstado* E(aSubMaquina* m, const std::string& nome) {
    if (aEstado* e = m->ObterEstadoNome(nome)) return e;
    auto* e = new aEstado(m, cb, nome);
    e->DefinirConfiguracaoInicial();
    m->AdicionarEstado(e);
    // The initial state is named by convention (e1, p1, q1, ...), not by
    // which state is made first: the order in which the arguments of one
    // call are evaluated differs between compilers.
    if (nome.size() == 2 && nome[1] == '1') m->DefinirEstadoInicial(e);
    return e;
  }

  // Takes the record away from every machine and state of the compiler and
  // from the thread: only the compiler's own is left to report through.
  void SoORegistroDoCompilador() {
    for (auto* m : compilador->Maquinas().Ordenadas()) {
      m->CallBackProcs = nullptr;
      for (auto* e : m->Estados().Ordenadas()) e->CallBackProcs = nullptr;
    }
    Contexto().CallBackProcsAtual = nullptr;
  }

  static aTransicao* T(aEstado* de, int32_t atomo, aEstado* para, int32_t empilhar = 0, aSubMaquina* chama = nullptr,
                       aRotinaSemantica rotina = nullptr, const std::string& nomeRotina = "") {
    de->DefinirTransicao(atomo, para, empilhar, chama, rotina, nullptr, nullptr);
    aTransicao* t = de->ObterTransicaoAtomo(atomo);
    t->RotinaSemantica = nomeRotina;
    return t;
  }

  // Gives the thread a new input string and runs the compiler from
  // `inicial` over `texto`. The result tells how the run ended: "" without
  // an exception, "(abort silencioso)", the message of an abort, or
  // "exceção " and the text of any other exception.
  std::string Executar(aSubMaquina* inicial, const std::string& texto) {
    compilador->DefinirMaquinaInicial(inicial);
    delete Contexto().CadeiaEntradaAtual;
    Contexto().CadeiaEntradaAtual = new aCadeiaEntrada(nullptr);
    std::istringstream fonte(texto);
    try {
      compilador->ExecutarCompilador("fonte.txt", fonte);
    } catch (const EAbort& e) {
      return e.Message().empty() ? "(abort silencioso)" : e.Message();
    } catch (const std::exception& e) {
      return std::string("exceção ") + e.what();
    }
    return "";
  }
};

}  // namespace tavo::teste
