// Module files: read whole, written through a temporary file with the old
// file kept as its backup, and nothing lost when a step fails.
#include "environment/core/arquivo_modulo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/excecoes.h"
#include "support/arquivo_teste.h"
#include "support/memoria_limitada.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using ArquivoModulo = teste::TesteEmPasta;

using ::tavo::teste::Escrever;

using ::tavo::teste::Ler;

// Every entry of the current folder, so that a left-over temporary file shows.
std::vector<std::string> Entradas() {
  std::vector<std::string> nomes;
  for (const auto& entrada : fs::directory_iterator(".")) nomes.push_back(entrada.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

TEST(NomeBackup, ReplacesOrAddsTheExtension) {
  EXPECT_EQ(NomeBackup("/p/m.tzm", ".tzb"), fs::path("/p/m.tzb"));
  EXPECT_EQ(NomeBackup("/p/m.txt", ".tzb"), fs::path("/p/m.tzb"));
  EXPECT_EQ(NomeBackup("/p.d/m", ".tzb"), fs::path("/p.d/m.tzb"));
  EXPECT_EQ(NomeBackup("/p/a.b.tzm", ".tzb"), fs::path("/p/a.b.tzb"));
}

TEST_F(ArquivoModulo, ReadsBytesWholeAndTellsAMissingFileFromAnUnreadableOne) {
  Escrever("m.tzm", std::string("a\0\xff\r\n", 5));
  EXPECT_EQ(LerArquivo("m.tzm"), std::string("a\0\xff\r\n", 5));
  EXPECT_EQ(LerArquivo("nao_existe.tzm"), std::nullopt);
  EXPECT_EQ(LerArquivo("m.tzm/dentro.tzm"), std::nullopt);  // a file is no folder: nothing there either
  fs::create_directory("pasta");
  ASSERT_EQ(::mkfifo("fila.tzm", 0600), 0);
  struct Caso {
    const char* arquivo;
    const char* mensagem;
  };
  for (const Caso& caso : {Caso{"pasta", "Não foi possível ler o arquivo pasta: é uma pasta."},
                           // refused, not read until it ends
                           Caso{"fila.tzm", "Não foi possível ler o arquivo fila.tzm: não é um arquivo comum"}}) {
    try {
      LerArquivo(caso.arquivo);
      ADD_FAILURE() << caso.arquivo << " lido";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), caso.mensagem);
    }
  }
}

// A module text far larger than any written by hand, read in a process that
// could not hold it: refused from its size, before a byte is read.
TEST_F(ArquivoModulo, AFileFarLargerThanAnyModuleIsRefusedFromItsSize) {
  ASSERT_TRUE(teste::EscreverEsparso("g.tzm", "SubMaquina g", teste::kDoisGiB));
  const std::string fim = teste::EmMemoriaLimitada(
      [] {
        try {
          return "lido: " + std::to_string(LerArquivo("g.tzm").value_or("").size());
        } catch (const Exception& e) {
          return e.Message();
        }
      },
      std::size_t{16} << 20);
  EXPECT_EQ(fim, "Não foi possível ler o arquivo g.tzm: arquivo grande demais.");
}

TEST_F(ArquivoModulo, AReadOnlyFileIsNotReplaced) {
  Escrever("m.tzm", "v1");
  ASSERT_EQ(::chmod("m.tzm", 0444), 0);
  EXPECT_THROW(GravarComBackup(fs::absolute("m.tzm"), "v2", fs::absolute("m.tzb")), EInOutError);
  EXPECT_EQ(Ler("m.tzm"), "v1");
  EXPECT_EQ(Entradas(), std::vector<std::string>{"m.tzm"});
}

TEST_F(ArquivoModulo, TheOldFileBecomesTheBackupReplacingTheOlderOne) {
  Escrever("m.tzm", "v1");
  Escrever("m.tzb", "v0");
  GravarComBackup(fs::absolute("m.tzm"), "v2", fs::absolute("m.tzb"));
  EXPECT_EQ(Ler("m.tzm"), "v2");
  EXPECT_EQ(Ler("m.tzb"), "v1");
  EXPECT_EQ(Entradas(), (std::vector<std::string>{"m.tzb", "m.tzm"}));
}

TEST_F(ArquivoModulo, ANewFileHasNoBackupAndAFileMayBeItsOwnBackupName) {
  GravarComBackup(fs::absolute("novo.tzm"), "texto", fs::absolute("novo.tzb"));
  EXPECT_EQ(Entradas(), (std::vector<std::string>{"novo.tzm"}));
  Escrever("b.tzb", "velho");
  GravarComBackup(fs::absolute("b.tzb"), "novo", fs::absolute("b.tzb"));
  EXPECT_EQ(Ler("b.tzb"), "novo");
}

TEST_F(ArquivoModulo, TheNewFileKeepsTheOldFilesPermissions) {
  Escrever("m.tzm", "v1");
  ASSERT_EQ(::chmod("m.tzm", 0640), 0);
  GravarComBackup(fs::absolute("m.tzm"), "v2", fs::absolute("m.tzb"));
  struct stat estado {};
  ASSERT_EQ(::stat("m.tzm", &estado), 0);
  EXPECT_EQ(estado.st_mode & 07777, 0640u);
}

// A module reached through a symbolic link: the file it names gets the new
// text, its backup goes beside it, and the link stays a link.
TEST_F(ArquivoModulo, ALinkIsWrittenThroughWithTheBackupBesideItsTarget) {
  fs::create_directory("real");
  Escrever("real/m.tzm", "v1");
  fs::create_symlink("real/m.tzm", "m.tzm");
  GravarComBackup(fs::absolute("m.tzm"), "v2", fs::absolute("m.tzb"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("m.tzm")));
  EXPECT_EQ(Ler("real/m.tzm"), "v2");
  EXPECT_EQ(Ler("real/m.tzb"), "v1");
  EXPECT_EQ(Entradas(), (std::vector<std::string>{"m.tzm", "real"}));
}

TEST_F(ArquivoModulo, ABackupThatCannotBeMadeStopsTheWriteWithTheOldFileWhole) {
  Escrever("m.tzm", "v1");
  fs::create_directory("m.tzb");  // a non-empty folder: no rename replaces it, not even as root
  Escrever("m.tzb/dentro", "x");
  EXPECT_THROW(GravarComBackup(fs::absolute("m.tzm"), "v2", fs::absolute("m.tzb")), EInOutError);
  EXPECT_EQ(Ler("m.tzm"), "v1");
  EXPECT_EQ(Entradas(), (std::vector<std::string>{"m.tzb", "m.tzm"}));
}

TEST_F(ArquivoModulo, AFileThatCannotBeCreatedIsReported) {
  Escrever("arquivo", "nao sou pasta");
  try {
    GravarComBackup(fs::absolute("arquivo/m.tzm"), "v", fs::absolute("arquivo/m.tzb"));
    FAIL() << "a gravação devia falhar";
  } catch (const EInOutError& erro) {
    EXPECT_NE(erro.Message().find("arquivo/m.tzm"), std::string::npos) << erro.Message();
  }
  EXPECT_EQ(Ler("arquivo"), "nao sou pasta");
}

TEST_F(ArquivoModulo, CanonicalNamesAreAbsoluteWithLinksAndStepsResolved) {
  const fs::path pasta = fs::canonical(".");
  fs::create_directory("sub");
  Escrever("sub/m.tzm", "x");
  fs::create_directory_symlink("sub", "atalho");
  EXPECT_EQ(NomeCanonico("sub/../sub/m.tzm"), pasta / "sub/m.tzm");
  EXPECT_EQ(NomeCanonico("atalho/m.tzm"), pasta / "sub/m.tzm");
  EXPECT_EQ(NomeCanonico("atalho/novo.tzm"), pasta / "sub/novo.tzm");
  EXPECT_EQ(NomeCanonico("Sub/m.tzm"), pasta / "Sub/m.tzm");  // case is kept
}

}  // namespace
}  // namespace tavo
