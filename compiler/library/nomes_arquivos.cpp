/*
 * Composes output file names by joining a directory and a name with "/" and by replacing or
 * appending an extension. Only the object code name is made absolute and normalized.
 */
#include "compiler/library/nomes_arquivos.h"

#include <filesystem>

namespace tavo {
namespace {

// A trailing slash is not doubled: "out/" and "m.obj" give "out/m.obj".
std::string NaPasta(const std::string& diretorio, const std::string& nome) {
  if (diretorio.empty()) return nome;
  return diretorio.back() == '/' ? diretorio + nome : diretorio + "/" + nome;
}

}  // namespace

std::string TrocarExtensao(const std::string& nome, const std::string& extensao) {
  std::size_t barra = nome.rfind('/');
  std::size_t ponto = nome.rfind('.');
  // A dot before the last slash is not an extension: "a.b/c" gives "a.b/c.ext", while "m.tavo"
  // gives "m.ext".
  if (ponto == std::string::npos || (barra != std::string::npos && ponto < barra)) return nome + extensao;
  return nome.substr(0, ponto) + extensao;
}

std::string NomeCodigoObjeto(const std::string& diretorio, const std::string& fonte, const std::string& extensao) {
  std::string arquivo = std::filesystem::path(fonte).filename().string();
  // A relative directory is resolved against the current working directory, and "." and ".."
  // segments are removed.
  std::string completo = std::filesystem::absolute(NaPasta(diretorio, arquivo)).lexically_normal().string();
  return TrocarExtensao(completo, extensao);
}

std::string NomeCodigoExecutavel(const std::string& diretorio, const std::string& nome, const std::string& extensao) {
  return NaPasta(diretorio, nome + extensao);
}

}  // namespace tavo
