// The error list: a report-style list of four columns. The end column of a
// row is not shown; it is kept as the row's data, for the jump to the
// position.
#include "environment/windows/tab_erros.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "environment/core/editor_modulos.h"
#include "environment/windows/guarda.h"
#include "environment/windows/saida_janelas.h"

namespace tavo {

namespace {

enum Coluna { kArquivo = 0, kLinha = 1, kColuna = 2, kDescricao = 3 };

}  // namespace

TTabErros::TTabErros(QWidget* pai, IEditorModulos* editor)
    : QWidget(pai, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      editor_(editor) {
  setObjectName("TabErros");
  setWindowTitle("Gerenciador de Erros");
  setFixedSize(604, 108);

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
  lvErros_->header()->setStretchLastSection(false);
  lvErros_->setColumnWidth(kArquivo, 150);
  lvErros_->setColumnWidth(kLinha, 50);
  lvErros_->setColumnWidth(kColuna, 50);
  lvErros_->setColumnWidth(kDescricao, 350);
  connect(lvErros_, &QTreeWidget::itemDoubleClicked, this, [this] { LVErrosDblClick(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lvErros_);

  saida_ = std::make_unique<TabErrosNaThreadPrincipal>(this);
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
