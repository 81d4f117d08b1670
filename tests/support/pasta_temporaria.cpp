/*
 * Creates a unique folder under the system temporary directory with mkdtemp and enters it.
 * Destruction returns to the previous directory and removes the folder, ignoring errors.
 */
#include "support/pasta_temporaria.h"

#include <stdlib.h>

#include <string>

namespace tavo::teste {

PastaTemporaria::PastaTemporaria() : anterior_(std::filesystem::current_path()) {
  std::string modelo = (std::filesystem::temp_directory_path() / "tavo-teste-XXXXXX").string();
  if (mkdtemp(modelo.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  caminho_ = modelo;
  std::filesystem::current_path(caminho_);
}

PastaTemporaria::~PastaTemporaria() {
  std::error_code ec;
  std::filesystem::current_path(anterior_, ec);
  std::filesystem::remove_all(caminho_, ec);
}

}  // namespace tavo::teste
