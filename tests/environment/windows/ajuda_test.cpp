// The help window: its contents, its keyword index and search, and every
// page it names shipped with the program.
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "environment/windows/ajuda.h"
#include "environment/windows/reconhecedores.h"
#include "support/captura.h"

namespace tavo {
namespace {

TEST(Ajuda, ContentsCoverTheEnvironmentAndTheLanguageEveryPageIsShipped) {
  TAjuda ajuda;
  const QStringList titulos = ajuda.TitulosDoConteudo();
  for (const char* titulo : {"Como usar a ajuda", "Janela principal: menus e comandos", "Registro de reconhecedores",
                             "Produções", "Funções adaptativas"}) {
    EXPECT_TRUE(titulos.contains(QString::fromUtf8(titulo))) << titulo;
  }
  QFile conteudo(QStringLiteral(":/ajuda/conteudo.txt"));
  ASSERT_TRUE(conteudo.open(QIODevice::ReadOnly));
  for (const QByteArray& linha : conteudo.readAll().split('\n')) {
    if (linha.isEmpty() || linha.startsWith('#')) continue;
    const QString pagina = QString::fromUtf8(linha.split('|').at(1));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/ajuda/") + pagina)) << pagina.toStdString();
    ajuda.MostrarTopico(pagina);
    EXPECT_EQ(ajuda.PaginaAtual(), pagina);
  }
  ajuda.MostrarTopico(QStringLiteral("nao_existe.html"));
  EXPECT_EQ(ajuda.PaginaAtual().toStdString(), "inicio.html");
  ajuda.hide();
}

TEST(Ajuda, KeywordSearchIgnoresCaseAndAccentsAndOpensThePage) {
  TAjuda ajuda;
  ajuda.MostrarPesquisa(QStringLiteral("FUNCAO ADAPT"));
  EXPECT_EQ(ajuda.LinhasDoIndice(), QStringList{QStringLiteral("função adaptativa")});
  auto* pesquisa = ajuda.findChild<QLineEdit*>("EDPesquisa");
  QTest::keyClick(pesquisa, Qt::Key_Return);
  EXPECT_EQ(ajuda.PaginaAtual().toStdString(), "funcoes.html");
  // A keyword of several pages lists each with its page's title.
  pesquisa->setText(QStringLiteral("F10"));
  EXPECT_EQ(ajuda.LinhasDoIndice().join('\n').toStdString(),
            "Ctrl+F10 (Executar e executar passo a passo)\n"
            "Ctrl+F10 (Janela principal: menus e comandos)\n"
            "F10 (Executar e executar passo a passo)\n"
            "F10 (Janela principal: menus e comandos)");
  EXPECT_EQ(ajuda.findChild<QListWidget*>("LBIndice")->currentItem()->text().left(3), QStringLiteral("F10"));
  ajuda.hide();
}

TEST(Ajuda, RegistrationDialogHelpButtonOpensItsPage) {
  TReconhecedores dialogo;
  dialogo.findChild<QPushButton*>("Button3")->click();
  EXPECT_EQ(Ajuda().PaginaAtual().toStdString(), "registro.html");
  EXPECT_TRUE(Ajuda().isVisible());
  Ajuda().hide();
}

TEST(CapturaAjuda, HelpWindowAndRegistrationDialog) {
  if (!teste::PlataformaComJanelas()) GTEST_SKIP() << "sem plataforma de janelas";
  TAjuda ajuda;
  ajuda.MostrarTopico(QStringLiteral("producoes.html"));
  teste::Capturar(ajuda, "ajuda_producoes");
  ajuda.MostrarPesquisa(QStringLiteral("exec"));
  teste::Capturar(ajuda, "ajuda_indice");
  TReconhecedores dialogo;
  dialogo.AdicionarAssociacao("tzm", {"", true});
  dialogo.AdicionarAssociacao("abc", {"/usr/lib/tavo/libtavodll.so", false});
  teste::Capturar(dialogo, "reconhecedores");
}

}  // namespace
}  // namespace tavo
