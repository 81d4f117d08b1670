// The error list: its rows, the jump to a position through the editor, and
// rows added from a worker thread through its thread-safe face.

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "environment/core/editor_modulos.h"
#include "environment/core/saida_construcao.h"
#include "environment/windows/tab_erros.h"
#include "support/captura.h"
#include "support/pasta_temporaria.h"
#include "support/trabalhador.h"

namespace tavo {
namespace {

// Stands in for the editor and records each call as one string, in call order, so a test can
// compare the whole sequence at once. TextoDoModulo always answers with no text.
struct EditorGravador : IEditorModulos {
  std::vector<std::string> chamadas;
  std::optional<std::string> TextoDoModulo(const std::string&) override { return std::nullopt; }
  void IrPara(const std::string& arquivo, int linha, int inicio, int fim) override {
    // Joins the file, line, start and end with single spaces, e.g. "IrPara /p/gram.tzm 12 5 9".
    chamadas.push_back("IrPara " + arquivo + " " + std::to_string(linha) + " " + std::to_string(inicio) + " " +
                       std::to_string(fim));
  }
  void MostrarMensagem(const std::string& texto) override { chamadas.push_back("Mensagem " + texto); }
};

// Finds the tree by its object name and dereferences the result, so the window must keep a child
// tree named "LVErros".
QTreeWidget& Lista(TTabErros& janela) { return *janela.findChild<QTreeWidget*>("LVErros"); }

// Gives the four visible cells of a row in column order.
std::vector<std::string> Textos(QTreeWidgetItem* linha) {
  return {linha->text(0).toStdString(), linha->text(1).toStdString(), linha->text(2).toStdString(),
          linha->text(3).toStdString()};
}

TEST(TabErros, RowsShowFileLineColumnAndTextAndKeepTheirOrder) {
  TTabErros janela;
  EXPECT_EQ(janela.objectName(), "TabErros");
  EXPECT_EQ(janela.windowTitle(), "Gerenciador de Erros");
  QTreeWidget& lista = Lista(janela);
  ASSERT_EQ(lista.columnCount(), 4);
  EXPECT_EQ(lista.headerItem()->text(0), "Arquivo");
  EXPECT_EQ(lista.headerItem()->text(1), "Linha");
  EXPECT_EQ(lista.headerItem()->text(2), "Coluna");
  EXPECT_EQ(lista.headerItem()->text(3), "Descrição do Erro");
  EXPECT_EQ(lista.columnWidth(0), 150);

  janela.AdicionarErro("/p/gram.tzm", 12, 5, 9, "E005 - Estado não definido");
  // A row with an empty file and zero position, the shape of a message that belongs to no file.
  janela.AdicionarErro("", 0, 0, 0, "A extensão \".txt\" não possui um compilador para seu reconhecimento.");
  ASSERT_EQ(janela.Linhas(), 2);
  EXPECT_EQ(Textos(lista.topLevelItem(0)),
            (std::vector<std::string>{"/p/gram.tzm", "12", "5", "E005 - Estado não definido"}));
  EXPECT_EQ(Textos(lista.topLevelItem(1))[0], "");
  EXPECT_EQ(Textos(lista.topLevelItem(1))[1], "0");
  // The end column is not shown; it rides on column 0 as UserRole data, here 9 from the first row.
  EXPECT_EQ(lista.topLevelItem(0)->data(0, Qt::UserRole).toInt(), 9);

  janela.Limpar();
  EXPECT_EQ(janela.Linhas(), 0);
}

// Whether the cell shows its whole text, with the blank the style keeps on
// each side of it.
bool TextoInteiro(QTreeWidget& lista, int coluna, const QString& texto) {
  // The margin is the style's horizontal focus-frame margin plus one, and it is taken off both
  // sides. With a margin of 3, a 350-pixel column leaves 344 pixels for text.
  const int margem = lista.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &lista) + 1;
  const int largura = lista.columnWidth(coluna) - 2 * margem;
  // elidedText returns the text unchanged only when it fits in that width, so equality means the
  // whole text is shown.
  return lista.fontMetrics().elidedText(texto, Qt::ElideRight, largura) == texto;
}

// Sums every column's width, so it can be compared with the viewport's width.
int SomaDasColunas(QTreeWidget& lista) {
  int soma = 0;
  for (int i = 0; i < lista.columnCount(); ++i) soma += lista.columnWidth(i);
  return soma;
}

// The window opens wide enough for a build's message; the description takes
// whatever width the other columns leave, and never less than its designed
// 350 pixels. A text that does not fit shows whole as its tooltip.
TEST(TabErros, TheDescriptionFillsTheWindowWhichOpensWideEnoughForATypicalMessage) {
  const QString mensagem = "A extensão \".txt\" não possui um compilador para seu reconhecimento.";
  const teste::PastaTemporaria pasta;
  const QString arquivo = QString::fromStdString((pasta.Caminho() / "projetos/exemplo/Lex.tzm").string());
  TTabErros janela;
  janela.AdicionarErro(arquivo.toStdString(), 4, 16, 16, mensagem.toStdString());
  janela.show();
  // Lets the show and the layout run before any width is measured.
  QApplication::processEvents();
  QTreeWidget& lista = Lista(janela);
  EXPECT_TRUE(TextoInteiro(lista, 3, mensagem)) << "largura " << janela.width();
  EXPECT_EQ(lista.topLevelItem(0)->toolTip(3), mensagem);
  EXPECT_EQ(lista.topLevelItem(0)->toolTip(0), arquivo);

  // Tries the smallest allowed width and one 200 pixels wider than the opening width. At each, the
  // columns must exactly fill the viewport, the file column keeps 150 and the description keeps at
  // least 350.
  for (int largura : {janela.minimumWidth(), janela.width() + 200}) {
    SCOPED_TRACE(largura);
    janela.resize(largura, janela.height());
    QApplication::processEvents();
    EXPECT_EQ(janela.width(), largura);
    EXPECT_EQ(SomaDasColunas(lista), lista.viewport()->width());
    EXPECT_EQ(lista.columnWidth(0), 150);
    EXPECT_GE(lista.columnWidth(3), 350);
  }
  EXPECT_EQ(janela.minimumSize(), QSize(604, 108));
}

TEST(TabErros, DoubleClickShowsTheTextAndGoesOnlyToAPositionTheEditorCanMark) {
  EditorGravador editor;
  TTabErros janela(nullptr, &editor);
  janela.AdicionarErro("/p/gram.tzm", 12, 5, 9, "erro bom");
  janela.AdicionarErro("", 0, 0, 0, "mensagem");
  janela.AdicionarErro("/p/gram.tzm", 3, 7, 6, "fim antes do inicio");
  QTreeWidget& lista = Lista(janela);

  // With no current item the double-click does nothing, so the recorder stays empty.
  janela.LVErrosDblClick();  // no row selected: nothing
  EXPECT_TRUE(editor.chamadas.empty());

  // Each row shows its text first. Only row 0 also jumps: row 1 has no file, and row 2 ends at 6,
  // before its start at 7.
  for (int i = 0; i < 3; ++i) {
    lista.setCurrentItem(lista.topLevelItem(i));
    janela.LVErrosDblClick();
  }
  EXPECT_EQ(editor.chamadas, (std::vector<std::string>{"Mensagem erro bom", "IrPara /p/gram.tzm 12 5 9",
                                                       "Mensagem mensagem", "Mensagem fim antes do inicio"}));
  janela.Limpar();
  // Clearing the rows also sends an empty message, replacing the one shown.
  EXPECT_EQ(editor.chamadas.back(), "Mensagem ") << "the rows' message goes with them";
}

TEST(TabErros, ADoubleClickOnTheListReachesTheEditor) {
  EditorGravador editor;
  TTabErros janela(nullptr, &editor);
  janela.AdicionarErro("/p/a.tzm", 2, 1, 4, "erro");
  janela.show();
  QTreeWidget& lista = Lista(janela);
  QRect area = lista.visualItemRect(lista.topLevelItem(0));
  // The single click makes the row current before the double-click, which acts on the current row.
  QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, area.center());
  QTest::mouseDClick(lista.viewport(), Qt::LeftButton, {}, area.center());
  EXPECT_EQ(editor.chamadas, (std::vector<std::string>{"Mensagem erro", "IrPara /p/a.tzm 2 1 4"}));
}

// A worker adds rows through the window's face while the main thread runs
// its event loop: each call is made on the main thread, in order, and the
// worker goes on only after its row is there.
TEST(TabErros, AWorkerAddsRowsThroughTheMainThread) {
  TTabErros janela;
  std::vector<int> vistas;
  teste::NumTrabalhador([&] {
    // Saida is the interface the worker uses instead of the window's own methods.
    ITabErros& saida = janela.Saida();
    saida.Limpar();
    for (int i = 1; i <= 20; ++i) {
      saida.AdicionarErro("m.tzm", i, 1, 1, "erro " + std::to_string(i));
      // Records the index only after its AdicionarErro call has returned.
      vistas.push_back(i);
    }
  });
  // Once the worker has finished, all 20 rows are present. The last one in row 19 shows that the
  // calls kept their order.
  ASSERT_EQ(janela.Linhas(), 20);
  EXPECT_EQ(Lista(janela).topLevelItem(19)->text(3), "erro 20");
}

TEST(CapturaTabErros, ErrorListWithRows) {
  // Image capture needs a window platform, so the test is skipped without one.
  if (!teste::PlataformaComJanelas()) GTEST_SKIP() << "sem plataforma de janelas";
  TTabErros janela;
  janela.AdicionarErro("exemplo/gram.tzm", 12, 5, 9, "E005 - Estado \"e7\" não foi definido na submáquina Gram");
  janela.AdicionarErro("exemplo/lex.tzm", 3, 1, 4, "E011 - Átomo \"digito\" não exportado");
  janela.AdicionarErro("", 0, 0, 0, "A extensão \".txt\" não possui um compilador para seu reconhecimento.");
  const teste::PastaTemporaria pasta;
  janela.AdicionarErro((pasta.Caminho() / "projetos/exemplo/Frase.tzm").string(), 4, 16, 16,
                       "E009 - A chamada de uma sub-máquina não pode conter estados de origem e destino diferentes.");
  teste::Capturar(janela, "tab_erros");
  // A second capture at the minimum size shows the narrow layout of the same rows.
  janela.resize(janela.minimumSize());
  teste::Capturar(janela, "tab_erros_estreita");
}

}  // namespace
}  // namespace tavo
