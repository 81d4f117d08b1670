// Adaptive actions: a call of an adaptive function with a list of arguments.
// An argument is a constant (state, sub-machine or atom) or the offset of a
// slot of the enclosing function's stack, resolved into a value before the
// call. A composite action names a function of another sub-machine and is
// bound by the link step.
// The stream forms of these classes are in fluxo_adaptativo.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/componente.h"
#include "engine/debug_info.h"

namespace tavo {

class aEstado;
class aSubMaquina;
class aFuncao;
class Cronometro;

class TAVO_API aAcaoParametro : public TComponent {
 public:
  explicit aAcaoParametro(TComponent* AOwner);
  static aAcaoParametro* CreateEstado(TComponent* AOwner, aEstado* E);
  static aAcaoParametro* CreateSubMaquina(TComponent* AOwner, aSubMaquina* M);
  static aAcaoParametro* CreateAtomo(TComponent* AOwner, int32_t Atomo);
  static aAcaoParametro* CreateOffset(TComponent* AOwner, int32_t Offset);
  std::string ClassName() const override;
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;

  aEstado* Estado = nullptr;
  aSubMaquina* SubMaquina = nullptr;
  int32_t Atomo = -1;
  int32_t Offset = -1;
};

class TAVO_API aAcaoAdaptativa : public TComponent {
 public:
  explicit aAcaoAdaptativa(TComponent* AOwner);
  static aAcaoAdaptativa* CreateFunction(aFuncao* AFuncao);
  static aAcaoAdaptativa* CreateOwnerFunction(TComponent* AOwner, aFuncao* AFuncao);
  ~aAcaoAdaptativa() override;
  std::string ClassName() const override;
  void Loaded() override;
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;
  void DefineProperties(TFiler& filer) override;

  void AdicionarParametroEstado(aEstado* E);
  void AdicionarParametroAtomo(int32_t Atomo);
  void AdicionarParametroSubMaquina(aSubMaquina* M);
  void AdicionarParametroOffset(int32_t Offset);
  int NumeroArgumentos() const { return static_cast<int>(Parametros.size()); }

  // Pushes the arguments onto the called function's stack and runs it; an
  // action without a function does nothing.
  void ExecutarAcaoAdaptativa();
  // The same within a span the caller started: the function's time counts
  // from the span's start, and the span up to the call's end is returned
  // (days), so that the caller charges the same reading.
  double ExecutarAcaoAdaptativa(const Cronometro& cronometro);
  // Reads every offset argument from the enclosing function's stack, by the
  // kind declared for its slot; false when one of them is unbound or there
  // is no enclosing function.
  bool ResolverParametros();
  void RegistrarComposta();

  aFuncao* Funcao = nullptr;
  std::vector<aAcaoParametro*> Parametros;  // owned as components
  bool Ref = false;
  Possuido<aDebugInfo> DebugInfo;
  bool Composta = false;
  std::string FuncaoCompostaNome;
  std::string FuncaoCompostaSubMaquina;
};

// Fills `Destino` (when not null) as a copy of `Origem`.
TAVO_API void CopiarAcaoAdaptativa(const aAcaoAdaptativa& Origem, aAcaoAdaptativa* Destino);

// Makes `acao` a component of `dono` and returns it; an action that another
// component owns stays there and `dono` gets a copy of its own, so no action
// is ever owned twice. nullptr gives nullptr.
TAVO_API aAcaoAdaptativa* AdotarAcao(TComponent* dono, aAcaoAdaptativa* acao);

// An action slot of a component (a function's initial or final action).
// Assigning adopts the action (AdotarAcao) and frees the one it replaces;
// the holder's components free the last one.
class TAVO_API AcaoAdotada {
 public:
  explicit AcaoAdotada(TComponent* dono) : dono_(dono) {}
  AcaoAdotada(const AcaoAdotada&) = delete;
  AcaoAdotada& operator=(aAcaoAdaptativa* acao);
  aAcaoAdaptativa* get() const { return acao_; }
  operator aAcaoAdaptativa*() const { return acao_; }
  aAcaoAdaptativa* operator->() const { return acao_; }

 private:
  TComponent* dono_;
  aAcaoAdaptativa* acao_ = nullptr;
};

}  // namespace tavo
