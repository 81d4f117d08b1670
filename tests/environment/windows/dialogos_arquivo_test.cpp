// Qt's own file dialog: in the add-module mode several existing files, or one
// new name that the user agrees to create; a save takes a new name as it is.
#include "environment/windows/dialogos_arquivo.h"

#include <filesystem>
#include <fstream>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "environment/core/filtros_arquivo.h"
#include "support/mensagens_roteiro.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Types `nomes` into the next file dialog's name field and presses Enter.
void Digitar(const QString& nomes) {
  QTimer::singleShot(0, [nomes] {
    auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialogo, nullptr);
    dialogo->findChild<QLineEdit*>("fileNameEdit")->setText(nomes);
    QMetaObject::invokeMethod(dialogo, "accept", Qt::QueuedConnection);
    // A refused name leaves the dialog open: close it so the test ends.
    QMetaObject::invokeMethod(
        dialogo, [dialogo] { if (dialogo->isVisible()) dialogo->reject(); }, Qt::QueuedConnection);
  });
}

// Types `nome` into the next file dialog's name field and clicks its accept
// button as a user would: a disabled button does nothing.
void DigitarEClicar(const QString& nome) {
  QTimer::singleShot(0, [nome] {
    auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialogo, nullptr);
    // A disabled button leaves the dialog open: close it so the test ends.
    QMetaObject::invokeMethod(
        dialogo, [dialogo] { if (dialogo->isVisible()) dialogo->reject(); }, Qt::QueuedConnection);
    dialogo->findChild<QLineEdit*>("fileNameEdit")->setText(nome);
    auto* botoes = dialogo->findChild<QDialogButtonBox*>("buttonBox");
    QAbstractButton* aceitar = nullptr;
    for (QAbstractButton* b : botoes->buttons())
      if (botoes->buttonRole(b) == QDialogButtonBox::AcceptRole) aceitar = b;
    ASSERT_NE(aceitar, nullptr);
    EXPECT_TRUE(aceitar->isEnabled());
    aceitar->click();
  });
}

class DialogoModulos : public teste::TesteEmPasta {
 protected:
  QStringList Escolher(PedidoArquivo::Modo modo = PedidoArquivo::Modo::AbrirVarios) {
    PedidoArquivo pedido;
    pedido.modo = modo;
    pedido.titulo = "Adicionar Modulo ao Projeto";
    pedido.pasta = QString::fromStdString(pasta_.Caminho().string());
    pedido.filtro = "Projeto Tavo|*.tzp|Módulo Tavo|*.tzm|Arquivos Texto|*.txt|Todos Arquivos|*.*";
    pedido.filtroInicial = 2;
    pedido.extensaoPadrao = "tzm";
    return DialogosQt().Escolher(nullptr, pedido);
  }
  QString Arquivo(const char* nome) { return QString::fromStdString((pasta_.Caminho() / nome).string()); }
  teste::MensagensRoteiro mensagens_;
};

TEST_F(DialogoModulos, SeveralExistingFiles) {
  std::ofstream("a.tzm") << "a";
  std::ofstream("b.tzm") << "b";
  Digitar("\"a.tzm\" \"b.tzm\"");
  EXPECT_EQ(Escolher(), (QStringList{Arquivo("a.tzm"), Arquivo("b.tzm")}));
  EXPECT_TRUE(mensagens_.perguntas.empty());
}

TEST_F(DialogoModulos, OneNewNameWhenTheUserAgreesToCreateIt) {
  mensagens_.Responder(QMessageBox::Yes);
  Digitar("novo");
  EXPECT_EQ(Escolher(), QStringList{Arquivo("novo.tzm")});
  ASSERT_EQ(mensagens_.perguntas.size(), 1u);
  EXPECT_NE(mensagens_.perguntas[0].find("não existe"), std::string::npos);
  EXPECT_FALSE(fs::exists("novo.tzm"));  // the caller creates it

  mensagens_.Responder(QMessageBox::No);
  Digitar("outro.tzm");
  EXPECT_EQ(Escolher(), QStringList{});
}

TEST_F(DialogoModulos, TheOpenButtonTakesANewName) {
  mensagens_.Responder(QMessageBox::Yes);
  DigitarEClicar("novo");
  EXPECT_EQ(Escolher(), QStringList{Arquivo("novo.tzm")});
  EXPECT_EQ(mensagens_.perguntas.size(), 1u);
}

TEST_F(DialogoModulos, ASaveTakesANewNameWithoutAskingToCreateIt) {
  Digitar("projeto");
  EXPECT_EQ(Escolher(PedidoArquivo::Modo::Salvar), QStringList{Arquivo("projeto.tzm")});
  EXPECT_TRUE(mensagens_.perguntas.empty());
}

// Qt reads "*.*" as names with a dot: every file is "*" to it.
TEST(FiltrosDosDialogos, EveryFileIsOfferedUnderTodosArquivos) {
  EXPECT_EQ(FiltrosQt(QString::fromUtf8(kFiltroArquivosTavo)),
            (QStringList{"Arquivos Tavo (*.tzp *.tzm)", "Projeto Tavo (*.tzp)", "Módulo Tavo (*.tzm)",
                         "Arquivos Texto (*.txt)", "Todos Arquivos (*)"}));
  EXPECT_EQ(FiltrosQt(QString::fromUtf8(kFiltroProjeto)).value(kFiltroModuloProjeto - 1), "Módulo Tavo (*.tzm)");
  EXPECT_EQ(FiltrosQt(QString::fromUtf8(kFiltroArquivosTavo)).value(kFiltroModuloArquivosTavo - 1),
            "Módulo Tavo (*.tzm)");
}

}  // namespace
}  // namespace tavo
