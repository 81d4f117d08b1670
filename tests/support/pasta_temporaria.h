// A fresh temporary folder for one test, made the current directory while
// the test runs and removed afterwards.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

namespace tavo::teste {

class PastaTemporaria {
 public:
  PastaTemporaria();
  ~PastaTemporaria();
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;
  const std::filesystem::path& Caminho() const { return caminho_; }

 private:
  std::filesystem::path caminho_;
  std::filesystem::path anterior_;
};

// A test fixture that runs every test in its own temporary folder.
class TesteEmPasta : public ::testing::Test {
 protected:
  PastaTemporaria pasta_;
};

}  // namespace tavo::teste
