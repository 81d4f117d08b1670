// Free Pascal as an independent check of emitted source units: the engine's
// units are stand-ins (tests/engine/dados/pascal), and Support declares the
// built-in atom alphabet as the engine's unit does; a project's own atom
// names must come from the emitted units themselves.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/tabela_atomos.h"

namespace tavo::teste {

inline bool FpcPresente() { return std::system("fpc -iV >/dev/null 2>&1") == 0; }

// The stand-in units of the engine, written into the current folder.
inline void EscreverUnidadesDoMotor() {
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(fs::path(TAVO_SOURCE_DIR) / "tests" / "engine" / "dados" / "pascal"))
    fs::copy_file(e.path(), e.path().filename(), fs::copy_options::overwrite_existing);
  std::ofstream s("Support.pas", std::ios::binary);
  s << "unit Support;\ninterface\nconst\n";
  for (int i = 0; i < NumeroAtomosBasicos; ++i) s << "  " << TabelaAtomos[i].Nome << " = " << i << ";\n";
  s << "implementation\nend.\n";
}

// Runs fpc on `unidade` (and the units it uses) in the current folder; its
// output, and whether it succeeded.
inline bool CompilarPascal(const std::string& unidade, std::string& saida) {
  std::string comando = "fpc -Mdelphi -vew -Fu. " + unidade + ".pas 2>&1";
  FILE* p = popen(comando.c_str(), "r");
  if (p == nullptr) return false;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) saida.append(buffer, n);
  return pclose(p) == 0;
}

}  // namespace tavo::teste
