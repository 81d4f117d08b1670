// A registration made through the main window's menu: the build's own
// recogniser library registered for an extension of its own, written to
// regcomp.tzr at the end, read back at the next start with its library
// loaded, and used by a build of a module of that extension.
#include <filesystem>
#include <fstream>
#include <string>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "environment/core/classes_ambiente.h"
#include "environment/core/maker.h"
#include "environment/core/opcoes_projeto.h"
#include "environment/windows/main_form.h"
#include "environment/windows/reconhecedores.h"
#include "environment/windows/status.h"
#include "environment/windows/tab_erros.h"
#include "support/mensagens_roteiro.h"
#include "support/pasta_temporaria.h"
#include "support/prazo_exibicao.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// The build's own recogniser library, registered here for an extension that no built-in compiler
// serves.
const std::string Biblioteca = std::string(TAVO_BINARY_DIR) + "/library/libtavodll.so";

// Classes are registered once for the whole suite. The registry file lives in the test's temporary
// folder, so each window below reads and writes only that file.
class RegistroNaJanela : public teste::TesteEmPasta {
 protected:
  static void SetUpTestSuite() { RegistrarClassesAmbiente(); }
  std::string Tabela() const { return (pasta_.Caminho() / "regcomp.tzr").string(); }
  teste::MensagensRoteiro mensagens_;
};

TEST_F(RegistroNaJanela, LibraryRegisteredForItsOwnExtensionStoredAndUsedByABuild) {
  {
    TMainForm janela(Tabela());
    // Without a context object the timer runs from the event loop that the menu action's modal
    // dialog starts, so the active modal widget is the recogniser dialog.
    QTimer::singleShot(0, [] {
      auto* dialogo = qobject_cast<TReconhecedores*>(QApplication::activeModalWidget());
      ASSERT_NE(dialogo, nullptr);
      // Mixed case with a trailing space, stored later as "xyz".
      dialogo->findChild<QLineEdit*>("EDExtensao")->setText("XyZ ");
      dialogo->findChild<QLineEdit*>("EDReconhecedor")->setText(QString::fromStdString(Biblioteca));
      dialogo->findChild<QCheckBox*>("CBPreCarga")->setChecked(true);
      dialogo->findChild<QPushButton*>("BTAdicionar")->click();
      dialogo->findChild<QPushButton*>("Button1")->click();
    });
    {
      // The deadline covers the menu action, which returns only when the dialog has been closed.
      teste::PrazoDaExibicao prazo("o registro fechar a janela de reconhecedores");
      janela.findChild<QAction*>("Compilador")->trigger();
    }
    ASSERT_EQ(janela.TabCompiladores()->Quantidade(), 1);
    // file_size succeeds, so the registry file already exists, but nothing is written to it until
    // the window closes.
    EXPECT_EQ(fs::file_size(Tabela()), 0u) << "written only at the end";
    EXPECT_TRUE(janela.close());
  }
  std::ifstream arquivo(Tabela(), std::ios::binary);
  const std::string conteudo((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  // rfind with position 0 tests only for a prefix: the file must begin with "TPF0".
  EXPECT_EQ(conteudo.rfind("TPF0", 0), 0u);
  EXPECT_NE(conteudo.find("aTabCompiladores"), std::string::npos);
  EXPECT_NE(conteudo.find(Biblioteca), std::string::npos);

  // A second window, reading the registry written by the first one.
  TMainForm janela(Tabela());
  EXPECT_TRUE(mensagens_.avisos.empty());
  aTabCompiladores& tabela = *janela.TabCompiladores();
  ASSERT_EQ(tabela.Quantidade(), 1);
  EXPECT_EQ(tabela.Extensao(0), "xyz");
  EXPECT_EQ(tabela.Loader(0)->Arquivo(), Biblioteca);
  // Pre-load was checked in the dialog, so the library is already loaded at start, with nothing in
  // progress.
  EXPECT_TRUE(tabela.Loader(0)->BibliotecaCarregada());
  EXPECT_FALSE(tabela.Loader(0)->EmProcesso());

  // Only the registry serves .xyz: the build compiles through the library.
  std::ofstream("Lex.xyz") << "submaquina Lex (letra) entrada CadeiaEntrada\n"
                              "producoes\n"
                              "(e1, 'a') -> e2.\n"
                              "(^*, e2) -> (^, *, letra).\n";
  TStatus status;
  Possuido<aOpcoesProjeto> opcoes(new aOpcoesProjeto(nullptr));
  // The table passed to the maker is the one read back from the registry, so the only way to build
  // Lex.xyz is through the registered library.
  aMaker maker({.acao = acPrepararExecucao,
                .modulos = {(fs::current_path() / "Lex.xyz").string()},
                .nomeProjeto = "Exemplo",
                .arquivoProjeto = "Exemplo.tzp",
                .opcoes = opcoes.get(),
                .status = &status.Saida(),
                .tabErros = &janela.TabErros()->Saida(),
                .tabCompiladores = &tabela});
  teste::PrazoDaExibicao prazo("o fim da construção fechar a janela de progresso");
  // The build runs while the progress window is shown modally and must end with OK within the
  // deadline. No error lines, an object file and a project library show that it went through.
  EXPECT_EQ(ExibirConstrucao(status, maker), ResultadoModal::OK);
  EXPECT_EQ(janela.TabErros()->Linhas(), 0);
  EXPECT_TRUE(fs::exists("Lex.tzo"));
  EXPECT_TRUE(fs::exists("Exemplo.tzl"));
}

}  // namespace
}  // namespace tavo
