/*
 * Builds, splits and resolves module paths as plain strings with "/" separators, using
 * std::filesystem only to make a path absolute and to find an existing file by case.
 * ArquivoRelativo turns an absolute file into its stored form through DiretorioDe, NomeDe and
 * CaminhoRelativoDir, whose steps come from the components SepararCaminho yields; ResolverArquivo
 * goes the other way. CasarSemCaixa walks the disk one component at a time, falling back to
 * EntradaSemCaixa only where the exact name is missing.
 */
#include "environment/core/caminhos.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tavo {

namespace {

bool IgualSemCaixa(std::string_view a, std::string_view b) {
  // Compares byte by byte, so names of different lengths are never equal.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string Repetir(std::string_view s, std::size_t vezes) {
  std::string r;
  for (std::size_t i = 0; i < vezes; ++i) r += s;
  return r;
}

// Each of `partes` from position `de` on, followed by "/".
std::string Descer(const std::vector<std::string>& partes, std::size_t de) {
  std::string r;
  for (std::size_t i = de; i < partes.size(); ++i) r += partes[i] + "/";
  return r;
}

// The one entry of `dir` named `nome` without regard to case.
std::optional<fs::path> EntradaSemCaixa(const fs::path& dir, std::string_view nome) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  // An unreadable directory gives no match.
  if (ec) return std::nullopt;
  std::optional<fs::path> achada;
  for (const auto& entrada : it) {
    if (!IgualSemCaixa(entrada.path().filename().string(), nome)) continue;
    // A second match makes the name ambiguous, so nothing is returned.
    if (achada) return std::nullopt;
    achada = entrada.path();
  }
  return achada;
}

}  // namespace

std::string NormalizarSeparadores(std::string_view caminho) {
  std::string r(caminho);
  std::ranges::replace(r, '\\', '/');
  return r;
}

bool TemLetraDeUnidade(std::string_view caminho) {
  // "c:" and "c:/x" pass; "c:x" does not.
  return caminho.size() >= 2 && std::isalpha(static_cast<unsigned char>(caminho[0])) && caminho[1] == ':' &&
         (caminho.size() == 2 || caminho[2] == '/' || caminho[2] == '\\');
}

std::string CaminhoAbsoluto(std::string_view arquivo) {
  std::string s = NormalizarSeparadores(arquivo);
  if (TemLetraDeUnidade(s)) return s;
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(s), ec);
  if (ec) p = fs::path(s);
  std::string r = p.lexically_normal().string();
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

std::string DiretorioDe(std::string_view arquivo) {
  auto barra = arquivo.rfind('/');
  if (barra == std::string_view::npos) return {};
  if (barra == 0) return "/";
  // "d:/x" gives "d:/", keeping the separator that marks the drive's root.
  if (barra == 2 && TemLetraDeUnidade(arquivo)) return std::string(arquivo.substr(0, 3));
  return std::string(arquivo.substr(0, barra));
}

std::string NomeDe(std::string_view arquivo) {
  auto barra = arquivo.rfind('/');
  return std::string(barra == std::string_view::npos ? arquivo : arquivo.substr(barra + 1));
}

std::optional<std::vector<std::string>> SepararCaminho(std::string_view caminho) {
  if (caminho.empty()) return std::nullopt;
  auto barra = caminho.find('/');
  // For "/home/u/p" the empty part before the first "/" is dropped, leaving {"home", "u", "p"};
  // "/" leaves nothing.
  if (barra != std::string_view::npos) caminho.remove_prefix(barra + 1);
  if (caminho.empty()) return std::nullopt;
  std::vector<std::string> partes;
  for (auto p = caminho.find('/'); p != std::string_view::npos; p = caminho.find('/')) {
    partes.emplace_back(caminho.substr(0, p));
    caminho.remove_prefix(p + 1);
  }
  partes.emplace_back(caminho);
  return partes;
}

std::string CaminhoRelativoDir(std::string_view de, std::string_view para) {
  auto a = SepararCaminho(de);
  auto b = SepararCaminho(para);
  if (!a && !b) return {};
  if (!a) return Descer(*b, 0);
  if (!b) return Repetir("../", a->size());
  std::size_t comum = std::min(a->size(), b->size());
  std::size_t k = 0;
  while (k < comum && (*a)[k] == (*b)[k]) ++k;
  if (k == comum && a->size() > b->size()) return Repetir("../", a->size() - b->size());
  // From "/a/b" to "/a/c/d": k is 1, giving "../" then "c/d/".
  return Repetir("../", a->size() - k) + Descer(*b, k);
}

std::string ArquivoRelativo(std::string_view base, std::string_view arquivo) {
  std::string f = CaminhoAbsoluto(arquivo);
  // A drive-letter path is never made relative.
  if (TemLetraDeUnidade(f)) return f;
  std::string dir = DiretorioDe(f);
  std::string nome = NomeDe(f);
  if (base == dir) return nome;
  // Base "/p" and file "/q/y.tzm" give "../q/" then "y.tzm".
  return CaminhoRelativoDir(base, dir) + nome;
}

std::string ResolverArquivo(std::string_view base, std::string_view texto) {
  std::string t = NormalizarSeparadores(texto);
  if (TemLetraDeUnidade(t) || (!t.empty() && t[0] == '/')) return CaminhoAbsoluto(t);
  std::string b(base);
  // A base already ending in "/", such as the root, is not given a second one.
  if (b.empty() || b.back() != '/') b += '/';
  return CaminhoAbsoluto(b + t);
}

std::optional<std::string> CasarSemCaixa(std::string_view caminho) {
  std::error_code ec;
  fs::path alvo(caminho);
  // An existing path is returned as given, even when relative.
  if (fs::exists(alvo, ec)) return std::string(caminho);
  if (!alvo.is_absolute()) return std::nullopt;
  fs::path atual = alvo.root_path();
  for (const auto& parte : alvo.relative_path()) {
    // A trailing "/" yields an empty last component, which names no entry.
    if (parte.empty()) continue;
    fs::path exato = atual / parte;
    // The exact name wins even where other entries differ from it only by case.
    if (fs::exists(exato, ec)) {
      atual = exato;
      continue;
    }
    auto achada = EntradaSemCaixa(atual, parte.string());
    if (!achada) return std::nullopt;
    atual = *achada;
  }
  return atual.string();
}

}  // namespace tavo
