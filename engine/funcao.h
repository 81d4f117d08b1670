// Adaptive functions: the unit of self-modification of a sub-machine. A call
// binds the arguments pushed onto the function's stack to its parameters,
// gives its variables the undefined value, creates one new state of the
// sub-machine per generator, and then runs the initial action, the
// elementary actions (queries, then deletions, then insertions) and the
// final action. A function has one stack, which every call empties and
// fills anew; the values stay after the call.
// aFuncao's stream form is in fluxo_adaptativo.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/acao_adaptativa.h"
#include "engine/acao_elementar.h"
#include "engine/componente.h"
#include "engine/pilha.h"
#include "engine/transicao.h"

namespace tavo {

class aEstado;
class aSubMaquina;
class Cronometro;

// Slot types of a function's parameters, variables and generators.
constexpr int32_t TipoEstado = 0;
constexpr int32_t TipoSubMaquina = 1;
constexpr int32_t TipoAtomo = 2;

class TAVO_API aFuncao : public TComponent {
 public:
  // Without name: the stream reader's constructor.
  explicit aFuncao(TComponent* AOwner);
  // Named `nm` and added to the function table of `AOwner`, which must be a
  // sub-machine.
  aFuncao(TComponent* AOwner, const std::string& nm);
  ~aFuncao() override;
  std::string ClassName() const override;
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;
  void DefineProperties(TFiler& filer) override;
  const std::string& Nome() const { return Name(); }

  // Building. The names go in slot order, so a name's position is its offset.
  void CriarNomesVariaveis();
  void AdicionarParametro(const std::string& nm);
  void AdicionarVariavel(const std::string& nm);
  void AdicionarGerador(const std::string& nm);
  bool LocalizarVariavelString(std::string_view nm, int& Offset) const;
  int AdicionarTipoVariavel(uint8_t Tipo);
  // The slot type at `Offset`, or -1 when none was added there.
  int32_t TipoVariavel(int Offset) const;
  // Adds A to the table (and makes it a component when it has no owner).
  void AdicionarAcaoElementar(aAcaoElementar* A);
  // Generated code's call: one elementary action of kind Tipo ("c", "e" or
  // "i") whose pattern takes the sub-machine and routine directly.
  void DefinirAcaoElementar(std::string_view Tipo, aEstado* EstadoOrigem, int32_t AtomoOrigem, aEstado* ProximoEstado,
                            int32_t AtomoAEmpilhar, aSubMaquina* SubMaquina, aRotinaSemantica Rotina,
                            aAcaoAdaptativa* AcaoPre, aAcaoAdaptativa* AcaoPos, int32_t OrigemOffset,
                            int32_t DestinoOffset, int32_t AtomoOrigemOffset, int32_t AtomoDestinoOffset);

  // Running.
  virtual void DefinirConfiguracaoInicial();
  void IniciarChamada() { ReiniciarPilha(); }
  void EmpilharArgumento(const aAcaoParametro& A);
  void ExecutarFuncao();
  // The same, the call's time counted from the start of `cronometro` (the
  // caller started it before pushing the arguments); returns that time, in
  // days, which was added to Tempo.
  double ExecutarFuncao(const Cronometro& cronometro);

  aPilha& Pilha() { return pilha_; }
  const aPilha& Pilha() const { return pilha_; }
  // The sub-machine that owns the function; nullptr when its owner is none.
  aSubMaquina* Maquina() const { return maquina_; }

  int32_t NumeroParametros = 0;
  int32_t NumeroVariaveis = 0;
  int32_t NumeroGeradores = 0;
  bool Definida = false;
  std::vector<int32_t> TiposVariaveis;
  std::unique_ptr<std::vector<std::string>> NomesVariaveis;  // only while a module compiles
  aTabelaAcoesElementares AcoesElementares;
  AcaoAdotada AcaoInicial{this};
  AcaoAdotada AcaoFinal{this};
  double Tempo = 0;  // days

 private:
  void ReiniciarPilha() { pilha_.Esvaziar(NumeroParametros + NumeroVariaveis + NumeroGeradores); }
  void AdicionarNome(const std::string& nm);
  void VincularArgumentos();
  // A new state of the owning machine: named by its number where the
  // machine allows (inline), else by its whole name (GerarEstadoNomeado).
  aEstado* GerarEstado();
  aEstado* GerarEstadoNomeado();
  void ExecutarAcaoPropria(aAcaoAdaptativa* acao);
  void DonoMudou() override;

  aPilha pilha_;
  aSubMaquina* maquina_ = nullptr;  // the owner as a sub-machine, or nullptr
};

}  // namespace tavo
