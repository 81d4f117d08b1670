// Dynamic libraries: loading by file name, entry points by exact name, and
// release. Every caller resolves a library file name with the same rule:
//   1. the name as given, when that file exists (a bare file name is made
//      "./name", since the system loader never searches the current folder);
//   2. else the file name in the running program's own folder;
//   3. else the plain file name, through the system's library search path.
// A name ending in ".dll" is tried with ".so" in its place as well, so that
// project files written for other platforms keep working.
#pragma once

#include <string>
#include <vector>

#include "engine/excecoes.h"

namespace tavo {

// An open library; nullptr is no library.
using HBiblioteca = void*;

// Loads the library that `nome` resolves to (immediate binding, symbols kept
// local to it); nullptr when no candidate loads.
TAVO_API HBiblioteca CarregarBiblioteca(const std::string& nome);

// The entry point named exactly `nome`, or nullptr.
TAVO_API void* EnderecoBiblioteca(HBiblioteca biblioteca, const std::string& nome);

// The entry point named exactly `nome` that `biblioteca` itself defines, or
// nullptr: a name that only one of the libraries it depends on defines (the
// C library's `exit`, say) is not one of its entry points.
TAVO_API void* EnderecoProprioBiblioteca(HBiblioteca biblioteca, const std::string& nome);

// Releases one load of the library; nullptr is ignored.
TAVO_API void LiberarBiblioteca(HBiblioteca biblioteca);

// True when `endereco` lies in the code or data of `biblioteca`.
TAVO_API bool EnderecoPertenceABiblioteca(HBiblioteca biblioteca, const void* endereco);

// The paths that CarregarBiblioteca hands to the system loader, in order:
// only the first step of the rule that applies contributes candidates.
TAVO_API std::vector<std::string> CandidatosBiblioteca(const std::string& nome);

}  // namespace tavo
