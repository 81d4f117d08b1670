// The names of the files that the library operations write: an object code
// next to its module's name in the output directory, an executable code
// named after its compiler. "/" separates folders; an empty output directory
// is the current folder.
#pragma once

#include <string>

namespace tavo {

// `nome` with its extension (from the last "." after the last "/") replaced
// by `extensao`, or with `extensao` appended when it has none.
std::string TrocarExtensao(const std::string& nome, const std::string& extensao);

// The output directory, the file name of `fonte` without its folder, the
// extension `extensao`; expanded to a full path.
std::string NomeCodigoObjeto(const std::string& diretorio, const std::string& fonte, const std::string& extensao);

// The output directory, `nome` and `extensao`, not expanded.
std::string NomeCodigoExecutavel(const std::string& diretorio, const std::string& nome, const std::string& extensao);

}  // namespace tavo
