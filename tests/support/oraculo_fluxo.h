// The independent encoder and decoder of component streams (two small Free
// Pascal programs kept outside the repository). Built once per build tree;
// tests that need it skip when fpc or its sources are absent.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace tavo::teste {

class OraculoFluxo {
 public:
  // nullptr when the oracle cannot be had on this machine.
  static const OraculoFluxo* Obter() {
    static const std::optional<OraculoFluxo> oraculo = Construir();
    return oraculo ? &*oraculo : nullptr;
  }

  // Binary streams to their text form (bin2txt -raw); nullopt when the
  // oracle refuses the bytes.
  std::optional<std::string> Texto(const std::string& bytes) const {
    return Executar("bin2txt", "-raw", bytes);
  }
  // Text form to binary streams (txt2bin); nullopt when refused.
  std::optional<std::string> Binario(const std::string& texto) const { return Executar("txt2bin", "", texto); }

 private:
  explicit OraculoFluxo(std::filesystem::path pasta) : pasta_(std::move(pasta)) {}

  static std::optional<OraculoFluxo> Construir() {
    namespace fs = std::filesystem;
    if (std::system("command -v fpc >/dev/null 2>&1") != 0) return std::nullopt;
    fs::path fontes;
    for (fs::path p : {fs::path(TAVO_SOURCE_DIR "/../shared/tools/stream-oracle"),
                       fs::path("/work/shared/tools/stream-oracle")})
      if (fs::exists(p / "build.sh")) {
        fontes = p;
        break;
      }
    if (fontes.empty()) return std::nullopt;
    fs::path destino = fs::path(TAVO_BINARY_DIR) / "stream-oracle";
    if (!Pronto(destino)) {
      // Built aside and renamed into place: test processes run in parallel.
      std::string modelo = (fs::path(TAVO_BINARY_DIR) / "stream-oracle.XXXXXX").string();
      if (::mkdtemp(modelo.data()) == nullptr) return std::nullopt;
      std::string cmd = "sh '" + (fontes / "build.sh").string() + "' '" + modelo + "' >/dev/null 2>&1";
      bool ok = std::system(cmd.c_str()) == 0 && Pronto(modelo);
      std::error_code ec;
      if (ok) fs::rename(modelo, destino, ec);
      fs::remove_all(modelo, ec);
    }
    if (!Pronto(destino)) return std::nullopt;
    return OraculoFluxo(destino);
  }

  static bool Pronto(const std::filesystem::path& p) {
    return std::filesystem::exists(p / "txt2bin") && std::filesystem::exists(p / "bin2txt");
  }

  std::optional<std::string> Executar(const std::string& programa, const std::string& opcao,
                                      const std::string& entrada) const {
    namespace fs = std::filesystem;
    std::string modelo = (fs::temp_directory_path() / "oraculo.XXXXXX").string();
    if (::mkdtemp(modelo.data()) == nullptr) return std::nullopt;
    fs::path pasta(modelo);
    std::ofstream(pasta / "in", std::ios::binary) << entrada;
    std::string cmd = "'" + (pasta_ / programa).string() + "' " + opcao + " '" + (pasta / "in").string() + "' '" +
                      (pasta / "out").string() + "' >/dev/null 2>&1";
    std::optional<std::string> saida;
    if (std::system(cmd.c_str()) == 0) {
      std::ifstream in(pasta / "out", std::ios::binary);
      saida = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    fs::remove_all(pasta, ec);
    return saida;
  }

  std::filesystem::path pasta_;
};

}  // namespace tavo::teste

#define EXIGIR_ORACULO(o)                                                                     \
  const ::tavo::teste::OraculoFluxo* o = ::tavo::teste::OraculoFluxo::Obter();               \
  if (o == nullptr) GTEST_SKIP() << "stream oracle unavailable: needs fpc and shared/tools/stream-oracle"
