// Elementary actions: the queries, deletions and insertions of transitions
// that an adaptive function runs. An action names one transition by a
// pattern (a transition it owns) and an origin state and atom; any of the
// origin state, origin atom, destination and atom to push may instead be a
// slot of the function's stack, named by its offset and read each time the
// action runs. A query binds the unbound slots from the transition it finds;
// a deletion or an insertion runs only when every slot it names is bound.
//
// The table of a function's actions keeps them sorted by kind (queries,
// deletions, insertions) and, within a kind, in the reverse of the order of
// addition; that is the order in which they run.
// aAcaoElementar's stream form is in fluxo_adaptativo.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/componente.h"
#include "engine/transicao.h"

namespace tavo {

class aEstado;
class aFuncao;
class aPilha;
class aAcaoAdaptativa;

class TAVO_API aAcaoElementar : public TComponent {
 public:
  // The stream reader's constructor: no kind, every field undefined.
  explicit aAcaoElementar(TComponent* AOwner);
  // Named "AcaoConsulta_N", "AcaoExclusao_N", "AcaoInclusao_N", N being the
  // number of components AOwner holds, this one included.
  static aAcaoElementar* CreateConsulta(aFuncao* AOwner);
  static aAcaoElementar* CreateExclusao(aFuncao* AOwner);
  static aAcaoElementar* CreateInclusao(aFuncao* AOwner);
  ~aAcaoElementar() override;
  std::string ClassName() const override;
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;
  void DefineProperties(TFiler& filer) override;

  // Completes an action built while a module compiles. The pattern takes the
  // pre and post actions as its components (a copy of one that something
  // else owns); a pattern defined before is freed. A query whose four
  // positions are all constants is refused.
  void DefinirPadrao(aEstado* EstadoOrigem, int32_t AtomoOrigem, aEstado* ProximoEstado, int32_t AtomoAEmpilhar,
                     const std::string& NomeSubMaquina, const std::string& RotinaSemantica, aAcaoAdaptativa* AcaoPre,
                     aAcaoAdaptativa* AcaoPos, int32_t OrigemOffset, int32_t DestinoOffset, int32_t AtomoOrigemOffset,
                     int32_t AtomoDestinoOffset);
  // The same with the called sub-machine and the routine given directly, as
  // generated code gives them; no check of a query's positions.
  void DefinirPadraoDireto(aEstado* EstadoOrigem, int32_t AtomoOrigem, aEstado* ProximoEstado, int32_t AtomoAEmpilhar,
                           aSubMaquina* SubMaquina, aRotinaSemantica Rotina, aAcaoAdaptativa* AcaoPre,
                           aAcaoAdaptativa* AcaoPos, int32_t OrigemOffset, int32_t DestinoOffset,
                           int32_t AtomoOrigemOffset, int32_t AtomoDestinoOffset);

  void ExecutarAcaoElementar();
  // Takes the value of every position that names a slot; false when one of
  // them (or an argument of the pattern's actions) is unbound.
  bool ResolverReferencias();

  aTransicao* TransicaoPadrao() const { return padrao_.get(); }
  // Makes `t` the pattern (a component of this action), freeing the one before.
  void DefinirTransicaoPadrao(aTransicao* t);

  char Tipo = '\0';
  aEstado* EstadoOrigem = nullptr;
  int32_t AtomoOrigem = -1;
  int32_t OrigemOffset = -1;
  int32_t DestinoOffset = -1;
  int32_t AtomoOrigemOffset = -1;
  int32_t AtomoDestinoOffset = -1;
  bool Ref = false;

 private:
  static aAcaoElementar* CriarComNome(aFuncao* AOwner, char tipo, const char* prefixo);
  aTransicao* NovoPadrao(aEstado* EstadoOrigem, int32_t AtomoOrigem, aEstado* ProximoEstado, int32_t AtomoAEmpilhar,
                         aAcaoAdaptativa* AcaoPre, aAcaoAdaptativa* AcaoPos, int32_t OrigemOffset,
                         int32_t DestinoOffset, int32_t AtomoOrigemOffset, int32_t AtomoDestinoOffset);
  friend class aTabelaAcoesElementares;
  aPilha& Pilha() const;
  void Executar();
  bool Resolver(aTransicao& padrao);
  [[noreturn]] static void ErroConsultaSemOrigem();
  [[noreturn]] void ErroSemFuncao() const;
  void Consultar();
  void ConsultarAtomoOrigem();
  void ConsultarDestino();
  void ConsultarAtomoDestino();
  void ExcluirPadrao();
  void IncluirPadrao();

  void DonoMudou() override;

  Possuido<aTransicao> padrao_;
  aFuncao* funcao_;  // the owner as a function, or nullptr
};

// The actions of a function in execution order; does not own them.
class TAVO_API aTabelaAcoesElementares {
 public:
  // Inserts A before the actions of its kind already held; returns its position.
  int Adicionar(aAcaoElementar* A);
  int Count() const { return static_cast<int>(acoes_.size()); }
  aAcaoElementar* Item(int i) const { return acoes_[static_cast<std::size_t>(i)].second; }
  // Runs every action in table order (ExecutarAcaoElementar).
  void Executar() const;

 private:
  std::vector<std::pair<char, aAcaoElementar*>> acoes_;  // kind key (lower case), action
};

}  // namespace tavo
