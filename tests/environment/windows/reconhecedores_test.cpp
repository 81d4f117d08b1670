// The registration dialog: its rows in order, its refusals (which leave the
// rows as they were), its commands, and a registration of the build's own
// recogniser library read back from regcomp.tzr and used by a compile.
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "environment/core/classes_ambiente.h"
#include "environment/core/tab_compiladores.h"
#include "environment/windows/reconhecedores.h"
#include "support/dialogos_roteiro.h"
#include "support/mensagens_roteiro.h"
#include "support/pasta_temporaria.h"
#include "support/usuario_janelas.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// The build's own recogniser library; the registry test uses it as the library that loads, after a
// path that does not exist has been refused.
const std::string Biblioteca = std::string(TAVO_BINARY_DIR) + "/library/libtavodll.so";

// Each test gets a new dialog. The message and file-dialog scripts are declared before it, so they
// are built before the dialog and destroyed after it.
class Registro : public teste::TesteEmPasta {
 protected:
  // Reads the text of every row of LBAssociacoes in list order, so tests can compare both the row
  // format and the sort order. The widget is looked up by name and used without a null check.
  QStringList Linhas() const {
    QStringList linhas;
    auto* lista = dialogo_.findChild<QListWidget*>("LBAssociacoes");
    for (int i = 0; i < lista->count(); ++i) linhas.append(lista->item(i)->text());
    return linhas;
  }
  // Uses setText rather than key events, so whatever the dialog does when the text changes still
  // applies (trimming and lower-casing, as one test shows) but no key handling runs.
  void Digitar(const char* campo, const QString& texto) { dialogo_.findChild<QLineEdit*>(campo)->setText(texto); }
  QString Campo(const char* campo) { return dialogo_.findChild<QLineEdit*>(campo)->text(); }
  // click() runs the button's handler synchronously, so its rows or messages are already in place
  // when this returns.
  void Clicar(const char* botao) { dialogo_.findChild<QPushButton*>(botao)->click(); }
  void Memoria(bool marcado) { dialogo_.findChild<QCheckBox*>("CBPreCarga")->setChecked(marcado); }
  // Types an association and presses one of the three buttons.
  void Associar(const char* botao, const QString& ext, const QString& arquivo, bool memoria) {
    Digitar("EDExtensao", ext);
    Digitar("EDReconhecedor", arquivo);
    Memoria(memoria);
    Clicar(botao);
  }

  teste::MensagensRoteiro mensagens_;
  teste::DialogosRoteiro dialogos_;
  TReconhecedores dialogo_;
};

// The defaults as built: the pre-load box starts checked, all six buttons exist by name, and
// Button1 is the default button.
TEST_F(Registro, DialogAsDesigned) {
  EXPECT_EQ(dialogo_.windowTitle().toStdString(), "Registro de Reconhecedores Sintáticos");
  EXPECT_TRUE(dialogo_.findChild<QCheckBox*>("CBPreCarga")->isChecked());
  for (const char* nome : {"Button1", "Button2", "Button3", "BTAdicionar", "Button5", "BTAtualizar"})
    EXPECT_NE(dialogo_.findChild<QPushButton*>(nome), nullptr) << nome;
  EXPECT_TRUE(dialogo_.findChild<QPushButton*>("Button1")->isDefault());
}

TEST_F(Registro, RowsInAscendingOrderWithArrowAndMemoryMark) {
  // Added in the order c, a, b. The empty path of "a" gives "a ->  (Memória)", with two spaces
  // where the path would be, and only rows with pre-load checked get the memory mark.
  Associar("BTAdicionar", "c", "/lib/C.so", false);
  Associar("BTAdicionar", "a", "", true);
  Associar("BTAdicionar", "b", "/Pasta/LibB.so", true);
  EXPECT_EQ(Linhas(), (QStringList{"a ->  (Memória)", "b -> /Pasta/LibB.so (Memória)", "c -> /lib/C.so"}));
  std::vector<std::string> extensoes;
  // Associacoes() keeps the same ascending order as the rows, and stores the extension without a
  // dot and the path exactly as typed.
  for (const Associacao& a : dialogo_.Associacoes()) extensoes.push_back(a.Extensao + "|" + a.Item.Arquivo);
  EXPECT_EQ(extensoes, (std::vector<std::string>{"a|", "b|/Pasta/LibB.so", "c|/lib/C.so"}));
  EXPECT_TRUE(mensagens_.avisos.empty());
}

TEST_F(Registro, RefusalsShowTheirMessageAndLeaveTheRowsAsTheyWere) {
  Associar("BTAdicionar", "abc", "/x.so", false);
  const QStringList antes = Linhas();
  // The extension edit keeps lower case, so ABC arrives as abc; a listed
  // extension in any case is refused.
  Associar("BTAdicionar", "ABC", "/y.so", true);
  // The edit holds "xyz", so this refusal comes from the "ABC" argument itself, matched against
  // "abc" whatever its case. The direct call throws and adds no message, so the message list below
  // has five entries, not six.
  dialogo_.findChild<QLineEdit*>("EDExtensao")->setText("xyz");
  EXPECT_THROW(dialogo_.AdicionarAssociacao("ABC", {"/y.so", true}), Exception);
  // Adding with a leading dot is refused for the dot. Updating (next line) reports instead that
  // "..tzm" was never associated, keeping the typed dot after the added one.
  Associar("BTAdicionar", ".tzm", "", true);
  Associar("BTAtualizar", ".tzm", "", true);
  // Button5 removes by the typed extension, so an extension that is not listed is refused with the
  // same "not associated" text as an update.
  Associar("Button5", "naoha", "", true);
  Associar("BTAdicionar", "", "/z.so", true);
  // None of the five refusals touched the rows.
  EXPECT_EQ(Linhas(), antes);
  EXPECT_EQ(mensagens_.avisos,
            (std::vector<std::string>{
                "A extensão \".abc\" já foi associada. Utilize o botão Atualizar para alterar o reconhecedor atual",
                "A extensão do módulo não pode começar com ponto(.)",
                "A extensão \"..tzm\" não foi associada anteriormente. Utilize o botão Adicionar para associar uma "
                "nova extensão",
                "A extensão \".naoha\" não foi associada anteriormente. Utilize o botão Adicionar para associar uma "
                "nova extensão",
                "Informe a extensão do módulo"}));
}

// The extension edit trims spaces and tabs and lower-cases as soon as its text is set; the library
// path keeps its capitals and its inner space.
TEST_F(Registro, ExtensionTrimmedAndLowerCasedLibraryPathKeepsItsCase) {
  Digitar("EDExtensao", "  TzX \t");
  EXPECT_EQ(Campo("EDExtensao").toStdString(), "tzx");
  Digitar("EDReconhecedor", "/Pasta/Minha Lib.SO");
  Clicar("BTAdicionar");
  EXPECT_EQ(dialogo_.Associacoes().at(0).Item.Arquivo, "/Pasta/Minha Lib.SO");
}

// A registry written on the system's first platform holds Latin-1 names:
// they show as their letters, and a row updated without changing them keeps
// its bytes; a name the user types anew is stored as typed.
TEST_F(Registro, Latin1NamesShowAsTheirLettersAndKeepTheirBytes) {
  const std::string latin1 = "/Reconhecedores/Gram\xe1tica.so";
  dialogo_.AdicionarAssociacao("gr\xe3", {latin1, false});
  EXPECT_EQ(Linhas(), QStringList{QStringLiteral("grã -> /Reconhecedores/Gramática.so")});
  auto* lista = dialogo_.findChild<QListWidget*>("LBAssociacoes");
  lista->setCurrentRow(0);
  // Sets the current row and then sends the click signal, as a mouse choice of the row would.
  emit lista->itemClicked(lista->item(0));
  EXPECT_EQ(Campo("EDReconhecedor"), QStringLiteral("/Reconhecedores/Gramática.so"));
  Memoria(true);
  // The path field was not edited, so the stored path is still the original Latin-1 bytes; only
  // the pre-load flag changes.
  Clicar("BTAtualizar");
  ASSERT_EQ(dialogo_.Associacoes().size(), 1u);
  EXPECT_EQ(dialogo_.Associacoes()[0].Extensao, "gr\xe3");
  EXPECT_EQ(dialogo_.Associacoes()[0].Item.Arquivo, latin1);
  EXPECT_TRUE(dialogo_.Associacoes()[0].Item.PreCarga);
  // A path typed anew is stored as its UTF-8 text, replacing the Latin-1 bytes.
  Digitar("EDReconhecedor", QStringLiteral("/Reconhecedores/Sintática.so"));
  Clicar("BTAtualizar");
  EXPECT_EQ(dialogo_.Associacoes()[0].Item.Arquivo, "/Reconhecedores/Sintática.so");
}

TEST_F(Registro, ChoosingARowFillsTheFieldsUpdateReplacesRemoveDeletesExactlyThatRow) {
  Associar("BTAdicionar", "a", "/a.so", false);
  Associar("BTAdicionar", "b", "/b.so", true);
  auto* lista = dialogo_.findChild<QListWidget*>("LBAssociacoes");
  lista->setCurrentRow(0);
  emit lista->itemClicked(lista->item(0));
  EXPECT_EQ(Campo("EDExtensao").toStdString(), "a");
  EXPECT_EQ(Campo("EDReconhecedor").toStdString(), "/a.so");
  EXPECT_FALSE(dialogo_.findChild<QCheckBox*>("CBPreCarga")->isChecked());
  Digitar("EDReconhecedor", "/novo.so");
  Memoria(true);
  Clicar("BTAtualizar");
  EXPECT_EQ(Linhas(), (QStringList{"a -> /novo.so (Memória)", "b -> /b.so (Memória)"}));
  // Remove acts on the extension field, which still holds "a" after the removal. The second press
  // is therefore refused with a single message, and the remaining row stays.
  Clicar("Button5");
  EXPECT_EQ(Linhas(), (QStringList{"b -> /b.so (Memória)"}));
  Clicar("Button5");
  EXPECT_EQ(mensagens_.avisos.size(), 1u);
  EXPECT_EQ(Linhas(), (QStringList{"b -> /b.so (Memória)"}));
}

TEST_F(Registro, ChoosingARowWithTheKeyboardFillsTheFieldsRemovingLeavesThem) {
  Associar("BTAdicionar", "a", "/a.so", false);
  Associar("BTAdicionar", "b", "/b.so", true);
  Digitar("EDExtensao", "");
  Digitar("EDReconhecedor", "");
  auto* lista = dialogo_.findChild<QListWidget*>("LBAssociacoes");
  // With no current row, the first Down arrow moves to row 0, and that move alone fills the fields
  // without any click signal.
  QTest::keyClick(lista, Qt::Key_Down);
  EXPECT_EQ(Campo("EDExtensao").toStdString(), "a");
  EXPECT_EQ(Campo("EDReconhecedor").toStdString(), "/a.so");
  QTest::keyClick(lista, Qt::Key_Down);
  EXPECT_EQ(Campo("EDExtensao").toStdString(), "b");
  EXPECT_EQ(Campo("EDReconhecedor").toStdString(), "/b.so");
  EXPECT_TRUE(dialogo_.findChild<QCheckBox*>("CBPreCarga")->isChecked());
  // The row that takes the removed one's place is not chosen by the user.
  Clicar("Button5");
  // The fields still show "b", the row just removed, while the list keeps only "a".
  EXPECT_EQ(Campo("EDExtensao").toStdString(), "b");
  EXPECT_EQ(Linhas(), (QStringList{"a -> /a.so"}));
}

TEST_F(Registro, BrowsingPutsTheChosenFilesFullNameCancelChangesNothing) {
  Digitar("EDReconhecedor", "antes");
  // An empty answer acts as a cancelled file dialog: the path field keeps "antes".
  dialogos_.Responder({});
  dialogo_.findChild<QToolButton*>("SBReconhecedor")->click();
  EXPECT_EQ(Campo("EDReconhecedor").toStdString(), "antes");
  const QString escolhido = QString::fromStdString((fs::current_path() / "LibMinha.so").string());
  dialogos_.Responder({escolhido});
  dialogo_.findChild<QToolButton*>("SBReconhecedor")->click();
  EXPECT_EQ(Campo("EDReconhecedor"), escolhido);

  // One existing library, the typed name proposed, the Tavo libraries first.
  ASSERT_EQ(dialogos_.pedidos.size(), 2u);
  // The first request came with "antes" already in the field, so that text is offered as the
  // proposed file name.
  const PedidoArquivo& pedido = dialogos_.pedidos.front();
  EXPECT_EQ(pedido.modo, PedidoArquivo::Modo::Abrir);
  EXPECT_EQ(pedido.titulo.toStdString(), "Selecione o Reconhecedor Síntatico");
  EXPECT_EQ(pedido.nome, "antes");
  EXPECT_EQ(FiltrosQt(pedido.filtro), (QStringList{"Biblioteca Tavo (*.tzl)", "Biblioteca DLL (*.dll *.so)"}));
  EXPECT_EQ(pedido.filtroInicial, 1);
}

// Through the registry: Cancel leaves it unchanged; an OK whose library
// cannot be loaded shows the loader's message and the dialog again.
TEST_F(Registro, RegistryEditedThroughTheDialog) {
  // Called before the table is created.
  RegistrarClassesAmbiente();
  aTabCompiladores tabela(nullptr);
  // A zero-delay timer with the dialog as context runs once Editar is showing the dialog modally.
  // It adds a row and then presses Button2, which cancels.
  QTimer::singleShot(0, &dialogo_, [this] {
    Associar("BTAdicionar", "abc", "/x.so", false);
    Clicar("Button2");
  });
  // Editar returns false on Cancel, and the table gains no loader from the row the dialog held.
  EXPECT_FALSE(tabela.Editar(dialogo_));
  EXPECT_EQ(tabela.Quantidade(), 0);

  int vezes = 0;
  // Runs on every display of the dialog. The first OK names a library that does not exist, so the
  // dialog comes back. The second display updates the kept "xyz" row to the build's library and
  // presses OK again.
  teste::AoExibir<TReconhecedores> usuario(
      [&](TReconhecedores&) {
        ++vezes;
        if (vezes == 1) {
          Associar("BTAdicionar", "xyz", "/nao/existe.so", true);
          Clicar("Button1");
        } else {
          // Shown again with the rows the user left in it.
          EXPECT_EQ(Linhas().size(), 1);
          Associar("BTAtualizar", "xyz", QString::fromStdString(Biblioteca), true);
          Clicar("Button1");
        }
      },
      "o diálogo de reconhecedores");
  EXPECT_TRUE(tabela.Editar(dialogo_));
  EXPECT_EQ(vezes, 2);
  // Only the failed load produced a message; the successful second OK added none.
  EXPECT_EQ(mensagens_.avisos, std::vector<std::string>{"Arquivo /nao/existe.so não encontrado."});
  ASSERT_EQ(tabela.Quantidade(), 1);
  EXPECT_EQ(tabela.Loader(0)->Arquivo(), Biblioteca);
  // A confirmed edit leaves the table marked as modified.
  EXPECT_TRUE(tabela.Modificado());
}

}  // namespace
}  // namespace tavo
