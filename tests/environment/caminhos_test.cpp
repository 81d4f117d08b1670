// Module paths stored relative to the project folder, and stored paths
// matched to files whose names differ only in case.
#include "environment/core/caminhos.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Each row gives a project folder, a file's name and the name stored for it. The result counts
// whole components, so "/project" is not under "/proj". Backslashes in the file's name act as
// separators and "." and ".." steps are folded. A name on another drive is kept whole, with
// slashes. For example, "/proj/a" and "/proj/b/x.tzm" share "proj", climb out of "a" and enter
// "b", giving "../b/x.tzm".
TEST(Caminhos, ArquivoRelativoTable) {
  struct Caso {
    const char* base;
    const char* arquivo;
    const char* esperado;
  };
  const Caso casos[] = {
      {"/proj", "/proj/A.TZM", "A.TZM"},  // same folder; case kept
      {"/proj", "/proj/mods/a.tzm", "mods/a.tzm"},
      {"/proj", "/proj/mods/sub/a.tzm", "mods/sub/a.tzm"},
      {"/proj/sub", "/proj/b.tzm", "../b.tzm"},
      {"/proj/a", "/proj/b/x.tzm", "../b/x.tzm"},
      {"/proj", "/a.tzm", "../a.tzm"},
      {"/", "/mods/a.tzm", "mods/a.tzm"},
      {"/", "/a.tzm", "a.tzm"},
      {"/proj", "/project/a.tzm", "../project/a.tzm"},  // whole components, not prefixes
      {"/proj", "D:\\Lib\\X.tzm", "D:/Lib/X.tzm"},      // another drive: stands for itself
      {"/proj", "/proj/./mods/../b.tzm", "b.tzm"},
      {"/proj", "/proj\\mods\\a.tzm", "mods/a.tzm"},  // "\" from an older project file
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ArquivoRelativo(c.base, c.arquivo), c.esperado) << c.base << " " << c.arquivo;
}

// SepararCaminho gives no value for "" or "/", and a trailing slash leaves an empty last
// component.
TEST(Caminhos, SepararCaminhoAndCaminhoRelativoDir) {
  EXPECT_FALSE(SepararCaminho(""));
  EXPECT_FALSE(SepararCaminho("/"));
  EXPECT_EQ(*SepararCaminho("/a/b"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(*SepararCaminho("/a/"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(*SepararCaminho("abc"), (std::vector<std::string>{"abc"}));

  // CaminhoRelativoDir ends in a slash unless both folders are equal. From "/a/b/c" to "/a/d" it
  // climbs out of "c" and "b", then enters "d".
  EXPECT_EQ(CaminhoRelativoDir("/a/b", "/a/b"), "");
  EXPECT_EQ(CaminhoRelativoDir("/a/b", "/a"), "../");
  EXPECT_EQ(CaminhoRelativoDir("/", "/x/y"), "x/y/");
  EXPECT_EQ(CaminhoRelativoDir("/x/y", "/"), "../../");
  EXPECT_EQ(CaminhoRelativoDir("/a/b/c", "/a/d"), "../../d/");
}

// A root keeps its slash, a drive root too.
TEST(Caminhos, DirectoryAndNameParts) {
  EXPECT_EQ(DiretorioDe("/proj/a.tzm"), "/proj");
  EXPECT_EQ(DiretorioDe("/a.tzm"), "/");
  EXPECT_EQ(DiretorioDe("c:/a.tzm"), "c:/");
  EXPECT_EQ(NomeDe("/proj/a.tzm"), "a.tzm");
}

class CaminhosEmPasta : public teste::TesteEmPasta {
 protected:
  // Parent folders are made first, so a nested name can be created; each file holds "x".
  void Criar(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  // The current directory is the base every name below resolves against.
  std::string Raiz() const { return fs::current_path().string(); }
};

// ResolverArquivo turns backslashes into slashes, and a drive-letter name stays as it is.
TEST_F(CaminhosEmPasta, RelativeNameResolvesAgainstTheCurrentDirectory) {
  EXPECT_EQ(ArquivoRelativo(Raiz(), "Expr.tzm"), "Expr.tzm");
  EXPECT_EQ(ArquivoRelativo(Raiz() + "/sub", "Expr.tzm"), "../Expr.tzm");
  EXPECT_EQ(ResolverArquivo(Raiz(), "mods\\a.tzm"), Raiz() + "/mods/a.tzm");
  EXPECT_EQ(ResolverArquivo(Raiz(), "d:\\lib\\x.tzm"), "d:/lib/x.tzm");
}

// Stored names are matched ignoring case, but an exact name wins. Two case-only matches, or none,
// give no result.
TEST_F(CaminhosEmPasta, OldLowerCasePathsMatchAMixedCaseTree) {
  Criar("Proj/Mods/Gram.tzm");
  Criar("Proj/Mods/Scan.TZM");
  Criar("Proj/Dup/a.tzm");
  Criar("Proj/Dup/A.tzm");
  struct Caso {
    std::string armazenado;  // as an old project file holds it
    std::optional<std::string> esperado;
  };
  const Caso casos[] = {
      {"proj\\mods\\gram.tzm", "Proj/Mods/Gram.tzm"},
      {"proj\\mods\\scan.tzm", "Proj/Mods/Scan.TZM"},
      {"Proj/Mods/Gram.tzm", "Proj/Mods/Gram.tzm"},  // exact: as written
      {"proj\\dup\\a.tzm", "Proj/Dup/a.tzm"},        // the exact name wins
      {"proj\\DUP\\A.TZM", std::nullopt},            // two files match
      {"proj\\mods\\nada.tzm", std::nullopt},
  };
  for (const Caso& c : casos) {
    // The match runs on the resolved absolute name, so the expected value carries the root prefix.
    auto casado = CasarSemCaixa(ResolverArquivo(Raiz(), c.armazenado));
    if (c.esperado)
      EXPECT_EQ(casado, Raiz() + "/" + *c.esperado) << c.armazenado;
    else
      EXPECT_FALSE(casado) << c.armazenado;
  }
}

}  // namespace
}  // namespace tavo
