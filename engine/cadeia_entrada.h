// The input string: the character-level entry machine of a recogniser.
#pragma once

#include <cstdint>

#include "engine/submaquina.h"

namespace tavo {

class TAVO_API aCadeiaEntrada : public aSubMaquina {
 public:
  explicit aCadeiaEntrada(TComponent* AOwner);
  ~aCadeiaEntrada() override;
  std::string ClassName() const override;

  int32_t Linha = 1;
  int32_t Coluna = 0;
};

}  // namespace tavo
