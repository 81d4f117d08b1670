// Failures of the file system in the user's language: the folder is named
// and the system's reason is given in Portuguese.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/erro_sistema.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

using ErroSistema = teste::TesteEmPasta;

// Runs the operation and returns the message of the EInOutError it throws. When the operation
// returns normally it gives "nada", so a test expecting a message fails with a visible value.
// Exceptions of other types leave the test.
std::string Mensagem(void (*operacao)()) {
  try {
    operacao();
  } catch (const EInOutError& e) {
    return e.Message();
  }
  return "nada";
}

TEST_F(ErroSistema, EnteringAFolderThatIsGone) {
  EXPECT_EQ(Mensagem([] { EntrarNaPasta("projeto/movido"); }),
            "Não foi possível entrar na pasta \"projeto/movido\": arquivo ou pasta inexistente.");
}

TEST_F(ErroSistema, TheCurrentFolderRemovedUnderThePrograms) {
  fs::create_directory("projeto");
  EntrarNaPasta("projeto");
  // Removes the folder the process is standing in, which is empty, so the next query of the
  // current folder fails with "no such file".
  fs::remove(fs::current_path());
  EXPECT_EQ(Mensagem([] { PastaAtual(); }),
            "Não foi possível obter a pasta atual: arquivo ou pasta inexistente.");
}

TEST_F(ErroSistema, ReasonsInPortuguese) {
  EXPECT_EQ(MotivoErro(EACCES), "permissão negada");
  EXPECT_EQ(MotivoErro(ENOSPC), "não há espaço livre no dispositivo");
  // An error number that has no Portuguese text is reported by its number.
  EXPECT_EQ(MotivoErro(99999), "erro 99999 do sistema");
  fs::filesystem_error falha("cannot set current path", fs::path("/p/q"),
                             std::make_error_code(std::errc::not_a_directory));
  EXPECT_EQ(MensagemErroArquivo(falha),
            "Operação com o arquivo ou pasta \"/p/q\" falhou: uma parte do caminho não é uma pasta.");
  // A filesystem_error without a path gets the generic sentence and names no file.
  EXPECT_EQ(MensagemErroArquivo(fs::filesystem_error("", std::make_error_code(std::errc::permission_denied))),
            "Uma operação com arquivos falhou: permissão negada.");
}

}  // namespace
}  // namespace tavo
