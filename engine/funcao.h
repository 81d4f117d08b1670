// Adaptive functions: the unit of self-modification of a sub-machine.
#pragma once

#include <string>

#include "engine/componente.h"

namespace tavo {

class aSubMaquina;

class TAVO_API aFuncao : public TComponent {
 public:
  // Without name: the stream reader's constructor.
  explicit aFuncao(TComponent* AOwner);
  // Named `nm` and added to the function table of `AOwner`.
  aFuncao(TComponent* AOwner, const std::string& nm);
  ~aFuncao() override;
  std::string ClassName() const override;
};

}  // namespace tavo
