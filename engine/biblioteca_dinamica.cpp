/*
 * Turns a library name into paths for the system loader, and wraps dlopen, dlsym and dlclose.
 * CandidatosBiblioteca first builds the name's variants, then tries three places in turn and stops
 * at the first place where any variant exists. CarregarBiblioteca passes those candidates to
 * dlopen in order. EnderecoProprioBiblioteca keeps a dlsym result only when dladdr1 finds it in
 * the same loaded object, by link map, that dlinfo reports for the library.
 */
#include "engine/biblioteca_dinamica.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <system_error>

#include "engine/nomes.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// The name with "\" read as "/", and its ".so" twin when it ends in ".dll".
std::vector<std::string> Variantes(std::string nome) {
  for (char& c : nome)
    if (c == '\\') c = '/';
  std::vector<std::string> variantes{nome};
  const std::string dll = ".dll";
  // The name must be longer than ".dll" alone, so "a.dll" gives {"a.dll", "a.so"} while ".dll"
  // gets no twin.
  if (nome.size() > dll.size() && MesmoNome(std::string_view(nome).substr(nome.size() - dll.size()), dll))
    variantes.push_back(nome.substr(0, nome.size() - dll.size()) + ".so");
  return variantes;
}

bool ArquivoExiste(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

fs::path PastaDoPrograma() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // A failed read gives an empty folder, which makes CandidatosBiblioteca skip the program-folder
  // step.
  return ec ? fs::path() : exe.parent_path();
}

std::string NomeSemPasta(const std::string& nome) { return fs::path(nome).filename().string(); }

}  // namespace

std::vector<std::string> CandidatosBiblioteca(const std::string& nome) {
  std::vector<std::string> candidatos;
  if (nome.empty()) return candidatos;
  const std::vector<std::string> variantes = Variantes(nome);
  for (const std::string& v : variantes)
    if (ArquivoExiste(v)) candidatos.push_back(v.find('/') == std::string::npos ? "./" + v : v);
  if (!candidatos.empty()) return candidatos;
  const fs::path pasta = PastaDoPrograma();
  if (!pasta.empty()) {
    for (const std::string& v : variantes) {
      // Only the last part is kept, so "lib/x.dll" is looked for as "<program folder>/x.dll".
      fs::path p = pasta / NomeSemPasta(v);
      if (ArquivoExiste(p)) candidatos.push_back(p.string());
    }
    if (!candidatos.empty()) return candidatos;
  }
  for (const std::string& v : variantes) {
    std::string simples = NomeSemPasta(v);
    // A name ending in "/" has an empty file name and gives no candidate.
    if (!simples.empty()) candidatos.push_back(simples);
  }
  return candidatos;
}

HBiblioteca CarregarBiblioteca(const std::string& nome) {
  for (const std::string& candidato : CandidatosBiblioteca(nome))
    if (HBiblioteca h = dlopen(candidato.c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
  return nullptr;
}

void* EnderecoBiblioteca(HBiblioteca biblioteca, const std::string& nome) {
  if (biblioteca == nullptr || nome.empty()) return nullptr;
  return dlsym(biblioteca, nome.c_str());
}

void* EnderecoProprioBiblioteca(HBiblioteca biblioteca, const std::string& nome) {
  void* endereco = EnderecoBiblioteca(biblioteca, nome);
  return endereco != nullptr && EnderecoPertenceABiblioteca(biblioteca, endereco) ? endereco : nullptr;
}

bool EnderecoPertenceABiblioteca(HBiblioteca biblioteca, const void* endereco) {
  link_map* mapa = nullptr;
  if (biblioteca == nullptr || dlinfo(biblioteca, RTLD_DI_LINKMAP, &mapa) != 0) return false;
  Dl_info info;
  link_map* dono = nullptr;
  if (dladdr1(endereco, &info, reinterpret_cast<void**>(&dono), RTLD_DL_LINKMAP) == 0) return false;
  // A symbol that resolves into a dependency belongs to that dependency's link map, so it fails
  // this test.
  return dono == mapa;
}

void LiberarBiblioteca(HBiblioteca biblioteca) {
  if (biblioteca != nullptr) dlclose(biblioteca);
}

}  // namespace tavo
