// The module state of the semantic routines: what the module being compiled,
// its current production and its current adaptive function have declared so
// far, kept between two routine calls. One set per thread (a compilation
// runs on one thread). IniciarCompilacao resets it when a module names its
// machine; InicializarProducao resets the per-production part. The actions
// of a transition that the state holds until a transition or a pattern takes
// them are owned here, so a compilation that stops halfway frees them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/acao_adaptativa.h"
#include "engine/compilador.h"
#include "engine/nomes.h"

namespace tavo {

class aAcaoElementar;
class aEstado;
class aFuncao;
class aSubMaquina;
class aTransicao;

// Position of a name (compared without regard to case) in an atom image of
// the machine under construction, by hash. New entries are indexed as the
// image grows; the index is rebuilt when it no longer matches the image.
class IndiceImagem {
 public:
  // The first position holding `nome`, or -1.
  int Posicao(const std::vector<std::string>& imagem, std::string_view nome);
  void Limpar();

 private:
  void Sincronizar(const std::vector<std::string>& imagem);

  const std::vector<std::string>* imagem_ = nullptr;
  std::size_t indexadas_ = 0;
  std::string ultima_;
  std::unordered_map<std::string, int, HashNome, IgualNome> posicoes_;
};

// What one production (or one elementary-action pattern) has declared.
struct EstadoProducao {
  aEstado* EstadoOrigemCorrente = nullptr;
  aEstado* EstadoDestinoCorrente = nullptr;
  // A local atom number or a character code, 0 for the empty transition, or
  // the complement of a character code (any atom except it).
  int32_t AtomoOrigemCorrente = 0;
  // A position in the exports image, 0 for none, or a character code negated.
  int32_t AtomoDestinoCorrente = 0;
  std::string NomeMaquinaDestino;
  std::string NomeRotinaSemantica;
  Possuido<aAcaoAdaptativa> AcaoAdaptativaPre;
  Possuido<aAcaoAdaptativa> AcaoAdaptativaPos;
  aAcaoAdaptativa* AcaoCorrente = nullptr;  // receives the arguments being read
  std::string NomeAcaoInicial;
  std::string NomeAcaoFinal;
  // Function mode: the symbol (stack slot) naming each position, -1 for none.
  int32_t ParamEstadoOrigem = -1;
  int32_t ParamEstadoDestino = -1;
  int32_t ParamAtomoOrigem = -1;
  int32_t ParamAtomoDestino = -1;
  bool ProducaoSemTransicao = false;
  bool TransicaoFinal = false;
  // The return transition that DefinirEstadoAtomoFinal created in this
  // production; what the production declares after it is given to it.
  aTransicao* TransicaoRetorno = nullptr;
};

struct EstadoModulo {
  EstadoProducao Producao;
  bool CompilandoFuncao = false;
  aFuncao* FuncaoCorrente = nullptr;
  aAcaoElementar* AcaoElementarCorrente = nullptr;
  // Compiler mode: the routines build the machines of a compiler of their own.
  Possuido<aCompilador> CompiladorCorrente;
  bool ProximaMaquinaInicial = false;
  // The machine the run handed over, before compiler mode replaced it.
  aSubMaquina* MaquinaEntregue = nullptr;
  IndiceImagem Imports;
  IndiceImagem Exports;
  // Nothing fills these; ObterDescricaoAtomo and ObterDescricaoRotina read them.
  std::vector<std::string> DescricoesAtomos;
  std::vector<std::string> DescricoesRotinas;
};

// The calling thread's module state.
EstadoModulo& Semantica();

// A new module: everything but compiler mode and the descriptions goes back
// to its start value; pending actions are freed.
void IniciarCompilacao();

}  // namespace tavo
