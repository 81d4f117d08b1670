// The independent encoder and decoder of component streams (two small Free
// Pascal programs kept outside the repository, in the folder that the CMake
// cache variable TAVO_STREAM_ORACLE_DIR names). Built once per build tree;
// tests that need it skip, saying why, when fpc or its sources are absent.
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
  // nullptr when the oracle cannot be had on this machine; Ausencia() then
  // says why.
  static const OraculoFluxo* Obter() {
    static const std::optional<OraculoFluxo> oraculo = Construir();
    return oraculo ? &*oraculo : nullptr;
  }
  static const std::string& Ausencia() {
    Obter();
    return Motivo();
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
    if (std::system("command -v fpc >/dev/null 2>&1") != 0) return Falta("Free Pascal (fpc) is not installed");
    const fs::path fontes(TAVO_STREAM_ORACLE_DIR);
    if (!fs::exists(fontes / "build.sh"))
      return Falta("no build.sh in " + fontes.string() + " (set the CMake cache variable TAVO_STREAM_ORACLE_DIR)");
    fs::path destino = fs::path(TAVO_BINARY_DIR) / "stream-oracle";
    if (!Pronto(destino)) {
      // Built aside and renamed into place: test processes run in parallel.
      std::string modelo = (fs::path(TAVO_BINARY_DIR) / "stream-oracle.XXXXXX").string();
      if (::mkdtemp(modelo.data()) == nullptr) return Falta("no temporary folder in the build tree");
      std::string cmd = "sh '" + (fontes / "build.sh").string() + "' '" + modelo + "' >/dev/null 2>&1";
      bool ok = std::system(cmd.c_str()) == 0 && Pronto(modelo);
      std::error_code ec;
      if (ok) fs::rename(modelo, destino, ec);
      fs::remove_all(modelo, ec);
    }
    if (!Pronto(destino)) return Falta("building it from " + fontes.string() + " failed");
    return OraculoFluxo(destino);
  }

  static std::string& Motivo() {
    static std::string motivo;
    return motivo;
  }
  static std::optional<OraculoFluxo> Falta(const std::string& motivo) {
    Motivo() = "stream oracle unavailable: " + motivo;
    return std::nullopt;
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
  if (o == nullptr) GTEST_SKIP() << ::tavo::teste::OraculoFluxo::Ausencia()
