// The generic generated machine and state. A machine built from a
// DescricaoMaquina creates one state per state name of its rows (in name
// order, e1 the initial state) and binds its entry machine; each state then
// defines the transitions of its rows, in row order, binding called machines
// by name in the owning compiler and semantic routines by name. Their class
// names are those of the machine and state classes they stand for: "a" and
// the machine's or the state's name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compiler/generated/descricao_maquina.h"
#include "engine/estado.h"
#include "engine/submaquina.h"

namespace tavo {

class aMaquinaGerada : public aSubMaquina {
 public:
  // Named after the description, which must outlive the machine.
  aMaquinaGerada(TComponent* AOwner, aCallBackProcs* ACallBack, const DescricaoMaquina& descricao);
  std::string ClassName() const override;

  // Entry machine, image flag, states and the initial state. Raises an abort
  // when the entry machine is not in the owning compiler.
  void CriarConfiguracaoInicial() override;
  // The transitions of every state; a missing state is reported and skipped.
  void DefinirConfiguracaoInicial() override;

 private:
  void LigarMaquinaEntrada();

  const DescricaoMaquina& descricao_;
};

class aEstadoGerado : public aEstado {
 public:
  aEstadoGerado(aMaquinaGerada* AOwner, aCallBackProcs* ACallBack, const std::string& nm,
                std::vector<const LinhaTransicao*> linhas);
  std::string ClassName() const override;

  // EstadoFinal cleared, then one transition per atom of each row, which
  // keeps the row's routine name for the engine's reports. A called machine
  // or a routine that cannot be found is reported, and the transition is
  // defined without it.
  void DefinirConfiguracaoInicial() override;

 private:
  std::vector<const LinhaTransicao*> linhas_;
};

// Reports a name that a configuration step did not find, at line and
// columns 0, and lets the configuration go on.
void ReportarErroInicializacao(aCallBackProcs* cb, std::string_view nome);

}  // namespace tavo
