// The recogniser-library operations bound by name from libtavodll.so, as a
// host binds them: dlopen of the build tree's library, then dlsym of each of
// the 33 export names and of GenerateSourceCodeTo.
#pragma once

#include <dlfcn.h>

#include <string>

#include "library/tavodll.h"

namespace tavo::teste {

struct Operacoes {
#define TAVO_OPERACOES(X)                                                                                         \
  X(NewCompiler) X(CreateCompiler) X(RunCompiler) X(ReleaseCompiler) X(GetNameCompiler) X(SetNameCompiler)        \
  X(SaveObjCode) X(GetSemanticLibrary) X(SetSemanticLibrary) X(FixupReferences) X(LoadObjCode) X(SaveExeCode)     \
  X(LoadExeCode) X(RunExeCode) X(ReleaseExeCode) X(GetNameExeCode) X(GetExtensionObjCode) X(GetExtensionExeCode)  \
  X(GenerateSourceCode) X(CreateCallBackProcs) X(ReleaseCallBackProcs) X(SetCallBackProcs) X(SetCodeGeneration)   \
  X(SetErrorProc) X(SetWarningProc) X(GetLineNumber) X(GetColummNumber) X(GetPositionNumber) X(GetInputBuffer)    \
  X(GetStackedState) X(GetCurrentState) X(GetCurrentMachine) X(GetStackDirection) X(GenerateSourceCodeTo)
#define TAVO_CAMPO(nome) decltype(&::nome) nome = nullptr;
  TAVO_OPERACOES(TAVO_CAMPO)
#undef TAVO_CAMPO

  void* biblioteca = nullptr;
  std::string faltando;  // the first export name not found

  explicit Operacoes(const std::string& arquivo) {
    biblioteca = dlopen(arquivo.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (biblioteca == nullptr) {
      faltando = dlerror();
      return;
    }
#define TAVO_VINCULAR(nome)                                                  \
  nome = reinterpret_cast<decltype(nome)>(dlsym(biblioteca, #nome));         \
  if (nome == nullptr && faltando.empty()) faltando = #nome;
    TAVO_OPERACOES(TAVO_VINCULAR)
#undef TAVO_VINCULAR
  }
  // The library stays loaded for the life of the program, as a host keeps it.
  Operacoes(const Operacoes&) = delete;
  Operacoes& operator=(const Operacoes&) = delete;
};

}  // namespace tavo::teste
