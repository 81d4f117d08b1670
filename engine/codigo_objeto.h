// Executable code: the whole compiler object as one component stream. (The
// object-code operations are members of aCompilador: SalvarCodigoObjeto,
// CarregarCodigoObjeto, CarregarMaquinasPendentes.)
#pragma once

#include <string>

#include "engine/compilador.h"

namespace tavo {

// Writes `compilador` into the file `nome` (replaced whole, or left as it was
// when writing fails).
TAVO_API void SalvarCodigoExecutavel(aCompilador& compilador, const std::string& nome);

// Reads the executable code in file `nome` into the empty `compilador`;
// references of the form "machine.state" are resolved among the compiler's
// own machines. After a failed read the compiler is incomplete and is to be
// discarded.
TAVO_API void CarregarCodigoExecutavel(aCompilador& compilador, const std::string& nome);

}  // namespace tavo
