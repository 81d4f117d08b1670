// The error list: a report-style list of four columns. The end column of a
// row is not shown; it is kept as the row's data, for the jump to the
// position.
//
// The window opens wide enough for a message of typical length (as far as
// the screen allows) and may be resized; the description takes whatever
// width the other columns leave. A file name too long for its column is cut
// in the middle, so that the file's own name stays in sight; a description
// too long for its column is cut at its end. Either shows whole as the
// cell's tooltip.
#include "environment/windows/tab_erros.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "environment/core/editor_modulos.h"
#include "environment/windows/guarda.h"
#include "environment/windows/saida_janelas.h"

namespace tavo {

namespace {

enum Coluna { kArquivo = 0, kLinha = 1, kColuna = 2, kDescricao = 3 };

constexpr int kLarguraArquivo = 150;
constexpr int kLarguraNumero = 50;
constexpr int kLarguraDescricao = 350;
// The designed size, the least the window takes: it leaves the description
// its designed width.
constexpr QSize kTamanhoMinimo(604, 108);
// Room the description gets when the window opens, in average characters:
// the compiler's and the build's messages are rarely longer.
constexpr int kCaracteresDescricao = 100;

class ElipseNoMeio : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
    QStyledItemDelegate::initStyleOption(opcao, indice);
    opcao->textElideMode = Qt::ElideMiddle;
  }
};

}  // namespace

TTabErros::TTabErros(QWidget* pai, IEditorModulos* editor)
    : QWidget(pai, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint),
      editor_(editor) {
  setObjectName("TabErros");
  setWindowTitle("Gerenciador de Erros");

  lvErros_ = new QTreeWidget(this);
  lvErros_->setObjectName("LVErros");
  lvErros_->setFrameShape(QFrame::NoFrame);
  lvErros_->setRootIsDecorated(false);
  lvErros_->setItemsExpandable(false);
  lvErros_->setUniformRowHeights(true);
  lvErros_->setAllColumnsShowFocus(true);
  lvErros_->setSelectionMode(QAbstractItemView::SingleSelection);
  lvErros_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvErros_->setHeaderLabels({"Arquivo", "Linha", "Coluna", "Descrição do Erro"});
  lvErros_->headerItem()->setTextAlignment(kLinha, Qt::AlignCenter);
  lvErros_->headerItem()->setTextAlignment(kColuna, Qt::AlignCenter);
  lvErros_->header()->setStretchLastSection(true);
  lvErros_->setColumnWidth(kArquivo, kLarguraArquivo);
  lvErros_->setColumnWidth(kLinha, kLarguraNumero);
  lvErros_->setColumnWidth(kColuna, kLarguraNumero);
  lvErros_->setItemDelegateForColumn(kArquivo, new ElipseNoMeio(lvErros_));
  connect(lvErros_, &QTreeWidget::itemDoubleClicked, this, [this] { LVErrosDblClick(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lvErros_);
  DimensionarJanela();

  saida_ = std::make_unique<TabErrosNaThreadPrincipal>(this);
}

// The window opens with room for a long message, unless the screen is
// narrower.
void TTabErros::DimensionarJanela() {
  setMinimumSize(kTamanhoMinimo);
  const int descricao = std::max(kLarguraDescricao, lvErros_->fontMetrics().averageCharWidth() * kCaracteresDescricao);
  int largura = kTamanhoMinimo.width() - kLarguraDescricao + descricao;
  if (QScreen* tela = QGuiApplication::primaryScreen()) largura = std::min(largura, tela->availableGeometry().width());
  resize(std::max(largura, kTamanhoMinimo.width()), kTamanhoMinimo.height());
}

// The editor may be gone already; its message is no concern here.
TTabErros::~TTabErros() { lvErros_->clear(); }

void TTabErros::AdicionarErro(const std::string& arquivo, int linha, int coluna, int colunaFim,
                              const std::string& descricao) {
  auto* linhaLista = new QTreeWidgetItem(lvErros_);
  linhaLista->setText(kArquivo, QString::fromStdString(arquivo));
  linhaLista->setText(kLinha, QString::number(linha));
  linhaLista->setText(kColuna, QString::number(coluna));
  linhaLista->setText(kDescricao, QString::fromStdString(descricao));
  linhaLista->setTextAlignment(kLinha, Qt::AlignCenter);
  linhaLista->setTextAlignment(kColuna, Qt::AlignCenter);
  linhaLista->setToolTip(kArquivo, linhaLista->text(kArquivo));
  linhaLista->setToolTip(kDescricao, linhaLista->text(kDescricao));
  linhaLista->setData(kArquivo, Qt::UserRole, colunaFim);
}

// The message a double-click put in the editor goes with the rows: a new
// build starts with neither.
void TTabErros::Limpar() {
  lvErros_->clear();
  if (editor_ != nullptr) editor_->MostrarMensagem({});
}

int TTabErros::Linhas() const { return lvErros_->topLevelItemCount(); }

// The editor would ignore a row without a file or with a position it cannot
// mark; such a row only puts its text in the editor's message panel.
void TTabErros::LVErrosDblClick() {
  ExecutarComando(this, [this] {
    QList<QTreeWidgetItem*> selecionadas = lvErros_->selectedItems();
    if (selecionadas.isEmpty() || editor_ == nullptr) return;
    QTreeWidgetItem* linha = selecionadas.first();
    editor_->MostrarMensagem(linha->text(kDescricao).toStdString());
    std::string arquivo = linha->text(kArquivo).toStdString();
    int numero = linha->text(kLinha).toInt();
    int coluna = linha->text(kColuna).toInt();
    int colunaFim = linha->data(kArquivo, Qt::UserRole).toInt();
    if (arquivo.empty() || numero <= 0 || coluna <= 0 || colunaFim < coluna) return;
    editor_->IrPara(arquivo, numero, coluna, colunaFim);
  });
}

}  // namespace tavo
