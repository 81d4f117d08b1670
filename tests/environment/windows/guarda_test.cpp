// The command guard: what a failing command shows, and that nothing escapes.
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/excecoes.h"
#include "environment/windows/guarda.h"
#include "support/mensagens_roteiro.h"

namespace tavo {
namespace {

TEST(Guarda, SilentAbortShowsNothingOtherFailuresShowTheirMessage) {
  teste::MensagensRoteiro mensagens;
  EXPECT_TRUE(ExecutarComando(nullptr, [] {}));
  EXPECT_FALSE(ExecutarComando(nullptr, [] { Abortar(); }));
  EXPECT_TRUE(mensagens.avisos.empty());
  EXPECT_FALSE(ExecutarComando(nullptr, [] { throw EAbort("Arquivo x.dll não encontrado."); }));
  EXPECT_FALSE(ExecutarComando(nullptr, [] { throw std::runtime_error("falha interna"); }));
  EXPECT_FALSE(ExecutarComando(nullptr, [] { throw 42; }));
  EXPECT_EQ(mensagens.avisos,
            (std::vector<std::string>{"Arquivo x.dll não encontrado.", "falha interna", "Exceção desconhecida"}));
}

// A failure of the file-system library reads in Portuguese and names the
// folder, never as the C++ runtime's English text.
TEST(Guarda, AFileSystemFailureIsShownInPortugueseNamingTheFolder) {
  teste::MensagensRoteiro mensagens;
  EXPECT_FALSE(ExecutarComando(nullptr, [] { (void)std::filesystem::file_size("/nao/existe/projeto"); }));
  EXPECT_EQ(mensagens.avisos, std::vector<std::string>{"Operação com o arquivo ou pasta \"/nao/existe/projeto\" "
                                                       "falhou: arquivo ou pasta inexistente."});
}

// Running out of memory reads in Portuguese, never as the C++ runtime's
// "std::bad_alloc"; a container asked for more than it can hold is the same.
TEST(Guarda, RunningOutOfMemoryIsShownInPortuguese) {
  teste::MensagensRoteiro mensagens;
  EXPECT_FALSE(ExecutarComando(nullptr, [] { throw std::bad_alloc(); }));
  EXPECT_FALSE(ExecutarComando(nullptr, [] { std::string().reserve(std::string().max_size() + 1); }));
  EXPECT_EQ(mensagens.avisos, (std::vector<std::string>{"Operação cancelada: memória insuficiente.",
                                                        "Operação cancelada: memória insuficiente."}));
}

TEST(Guarda, CancelInAYesNoQuestionIsASilentAbort) {
  teste::MensagensRoteiro mensagens;
  mensagens.Responder(QMessageBox::Yes);
  mensagens.Responder(QMessageBox::No);
  mensagens.Responder(QMessageBox::Cancel);
  EXPECT_TRUE(PerguntarSimNao(nullptr, "Salvar?"));
  EXPECT_FALSE(PerguntarSimNao(nullptr, "Salvar?"));
  EXPECT_THROW(PerguntarSimNao(nullptr, "Salvar?"), EAbort);
  EXPECT_EQ(mensagens.perguntas.size(), 3u);
}

}  // namespace
}  // namespace tavo
