// The names of the object-code and executable-code files.
#include "compiler/library/nomes_arquivos.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

using NomesArquivos = teste::TesteEmPasta;

// Each case gives an output folder and a source path, and the object name keeps only the source's
// base name with its last extension swapped or added. The folder is made absolute and normalised,
// so an empty or relative folder lands under the current directory and "/a/../b" becomes "/b".
TEST_F(NomesArquivos, CodigoObjetoNaPastaDeSaidaComCaminhoCompleto) {
  const std::string atual = std::filesystem::current_path().string();
  const struct {
    const char* diretorio;
    const char* fonte;
    std::string esperado;
  } casos[] = {
      {"/out", "/mods/gram.tzm", "/out/gram.tzo"},
      {"/out/", "gram.tzm", "/out/gram.tzo"},
      {"", "/mods/gram.tzm", atual + "/gram.tzo"},
      {"saida", "/mods/gram", atual + "/saida/gram.tzo"},
      {"/a/../b", "x.y.tzm", "/b/x.y.tzo"},
      {"/pasta.d", "semextensao", "/pasta.d/semextensao.tzo"},
  };
  for (const auto& c : casos) EXPECT_EQ(NomeCodigoObjeto(c.diretorio, c.fonte, ".tzo"), c.esperado) << c.fonte;
}

// Unlike the object name, the executable name keeps a relative folder as given and adds the
// separator only when it is missing. The TrocarExtensao case shows that a dot in a folder name is
// not taken for the file's extension.
TEST(NomeExecutavel, NaPastaDeSaidaSemExpandir) {
  EXPECT_EQ(NomeCodigoExecutavel("out", "Proj", ".tzl"), "out/Proj.tzl");
  EXPECT_EQ(NomeCodigoExecutavel("out/", "Proj", ".tzl"), "out/Proj.tzl");
  EXPECT_EQ(NomeCodigoExecutavel("", "Proj", ".tzl"), "Proj.tzl");
  EXPECT_EQ(TrocarExtensao("a.b/c", ".x"), "a.b/c.x");
}

}  // namespace
}  // namespace tavo
