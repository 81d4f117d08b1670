// The descriptions of the project and of its sub-projects: components of
// the project model (modelo_projeto.h), written in the project file after
// the tree and linked to their nodes again when the file is read.
#pragma once

#include <cstdint>
#include <string>

#include "engine/componente.h"
#include "environment/core/arvore_projeto.h"

namespace tavo {

// The description of the project or of a sub-project, linked both ways with
// its node. Its stream property "Descricao" holds the text, the node's
// position in a depth-first walk of the tree (-1 for none) and the node's
// text ("Mod" for none).
class aDescricao : public TComponent {
 public:
  explicit aDescricao(TComponent* owner);
  ~aDescricao() override;
  static aDescricao* CriarComDescricao(TComponent* owner, std::string descricao);

  std::string ClassName() const override { return "aDescricao"; }
  void DefineProperties(TFiler& filer) override;

  std::string Descricao;
  aNoProjeto* No = nullptr;
  // The node position read from a file, until the project links it.
  int32_t IndiceLido = -1;
};

}  // namespace tavo
