// Whole files as bytes, for tests: a fixture written as given, and what the
// system wrote read back exactly (empty when the file cannot be read).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace tavo::teste {

inline std::string Ler(const std::filesystem::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void Escrever(const std::filesystem::path& arquivo, std::string_view bytes) {
  std::ofstream(arquivo, std::ios::binary) << bytes;
}

}  // namespace tavo::teste
