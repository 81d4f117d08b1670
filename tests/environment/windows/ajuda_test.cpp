// The help window: its contents, its keyword index and search, and every
// page it names shipped with the program.
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "environment/windows/ajuda.h"
#include "environment/windows/dl_sub_proj.h"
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

// A page's text as the reader sees it: no tags, one blank between words.
QString TextoDaPagina(const char* pagina) {
  QFile arquivo(QStringLiteral(":/ajuda/") + QString::fromLatin1(pagina));
  if (!arquivo.open(QIODevice::ReadOnly)) return QString();
  QString texto = QString::fromUtf8(arquivo.readAll());
  texto.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
  return texto.simplified();
}

// Statements the help once made that the program does not bear out, and
// what the program does instead: "Novo Projeto" asks a name and a
// description (its first save asks for the file); closing a page with
// "Fechar Arquivo" saves it without a question, only the shut-down asks;
// the project dialog's help button opens the contents.
TEST(Ajuda, PagesSayWhatTheProgramDoes) {
  struct Caso {
    const char* pagina;
    const char* dito;
    const char* desmentido;
  };
  for (const Caso& caso : {
           Caso{"projeto.html", "Novo Projeto pede o nome e a descrição do projeto",
                "o arquivo onde gravá-lo"},
           Caso{"janela_principal.html", "Pede o nome e a descrição de um projeto novo",
                "Pede o nome e o arquivo"},
           Caso{"exemplo.html", "O primeiro Salvar do projeto pergunta a pasta", "escolha a pasta do projeto"},
           Caso{"editor.html", "fecha a página ativa sem perguntar nada", "Ao fechar uma página modificada"},
           Caso{"como_usar.html", "abre o conteúdo da ajuda", "Os botões Help dos diálogos abrem"},
       }) {
    SCOPED_TRACE(caso.pagina);
    const QString texto = TextoDaPagina(caso.pagina);
    EXPECT_TRUE(texto.contains(QString::fromUtf8(caso.dito))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QString::fromUtf8(caso.desmentido)));
  }

  TDLSubProj dialogo;
  const auto edicoes = dialogo.findChildren<QLineEdit*>();
  EXPECT_EQ(edicoes.size(), 2) << "a name and a description, no file";
  dialogo.findChild<QPushButton*>("HelpBtn")->click();
  EXPECT_EQ(Ajuda().PaginaAtual().toStdString(), "inicio.html");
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
