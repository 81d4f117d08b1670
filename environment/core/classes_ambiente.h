// The environment's classes that component streams may hold (loaders, the
// registry, project options, the project file's records) are registered by
// name once, when the program starts, before any stream is read.
#pragma once

namespace tavo {

// Registers every stream class of the environment. Safe to call again.
void RegistrarClassesAmbiente();

}  // namespace tavo
