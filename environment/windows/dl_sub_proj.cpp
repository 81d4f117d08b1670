/*
 * Builds the fixed-size modal dialog that asks for a name and a description, and keeps its OK
 * button enabled only while the name is not empty. The constructor places every control at fixed
 * coordinates and wires the name edit's textChanged to EDNomeChange, OK to accept and Cancelar to
 * reject. ExecutarAdicionar clears both edits and sets the caption, ExecutarEditar fills them, and
 * both end in Executar, which runs exec(). showEvent centres the dialog on its screen each time it
 * is shown.
 */
#include "environment/windows/dl_sub_proj.h"

#include <cmath>

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "environment/windows/ajuda.h"


namespace tavo {

namespace {

// A captioned group at (x, y) holding one edit of the given height.
QGroupBox* Grupo(QWidget* pai, const QString& titulo, QLineEdit* edicao, int y, int altura) {
  auto* grupo = new QGroupBox(titulo, pai);
  // The group is 16 pixels wider than its edit and 34 taller. For example, Descrição starts at y =
  // 80 with an edit 57 high, so its group is 91 high and ends at 171, inside GroupBox1's 185.
  grupo->setGeometry(8, y, 281, altura + 34);
  edicao->setParent(grupo);
  edicao->setGeometry(8, 24, 265, altura);
  return grupo;
}

}  // namespace

TDLSubProj::TDLSubProj(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("DLSubProj"));
  setWindowTitle(QStringLiteral("Sub-Projeto"));
  // Without WindowCloseButtonHint the title bar has no close button, so the dialog ends through
  // OK, Cancelar or Esc.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(313, 245);

  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(8, 4, 297, 185);
  EDNome = new QLineEdit;
  EDNome->setObjectName(QStringLiteral("EDNome"));
  EDDescricao = new QLineEdit;
  EDDescricao->setObjectName(QStringLiteral("EDDescricao"));
  // The name edit keeps the height its font gives it; only the description edit is made taller.
  Grupo(GroupBox1, QStringLiteral("Nome"), EDNome, 12, EDNome->sizeHint().height());
  Grupo(GroupBox1, QStringLiteral("Descrição"), EDDescricao, 80, 57);
  EDDescricao->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(8, 197, 297, 4);

  BTOK = new QPushButton(QStringLiteral("OK"), this);
  BTOK->setObjectName(QStringLiteral("BTOK"));
  BTOK->setGeometry(32, 209, 75, 25);
  BTOK->setDefault(true);
  // OK stays disabled until the name's text first changes, because the constructor never calls
  // EDNomeChange itself.
  BTOK->setEnabled(false);
  BTCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  BTCancelar->setObjectName(QStringLiteral("BTCancelar"));
  BTCancelar->setGeometry(119, 209, 75, 25);
  HelpBtn = new QPushButton(QStringLiteral("&Ajuda"), this);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  HelpBtn->setGeometry(206, 209, 75, 25);
  // With auto-default off on the other buttons, Enter in an edit presses only OK, and only once OK
  // is enabled.
  HelpBtn->setAutoDefault(false);
  BTCancelar->setAutoDefault(false);

  connect(EDNome, &QLineEdit::textChanged, this, [this] { EDNomeChange(); });
  connect(BTOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BTCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  // Executar sets the focus again at each run, so focus left on a button by an earlier run does
  // not carry over.
  EDNome->setFocus();
}

int TDLSubProj::Executar() {
  EDNome->setFocus();
  return exec();
}

int TDLSubProj::ExecutarAdicionar(const QString& projeto) {
  setWindowTitle(QStringLiteral("Adicionar Sub-Projeto ao Projeto ") + projeto);
  EDNome->clear();
  EDDescricao->clear();
  return Executar();
}

int TDLSubProj::ExecutarEditar(const QString& nome, const QString& descricao) {
  EDNome->setText(nome);
  EDDescricao->setText(descricao);
  return Executar();
}

QString TDLSubProj::Nome() const { return EDNome->text(); }
QString TDLSubProj::Descricao() const { return EDDescricao->text(); }

// Only a zero-length name disables OK; a name of blanks alone enables it.
void TDLSubProj::EDNomeChange() { BTOK->setEnabled(!EDNome->text().isEmpty()); }

// The dialog has no help topic of its own: the help opens on its contents.
void TDLSubProj::HelpBtnClick() { Ajuda().MostrarConteudo(); }

void TDLSubProj::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  QScreen* tela = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (tela == nullptr) return;
  QRect area = tela->geometry();
  // Rounded to the nearest integer, halves to even.
  int left = static_cast<int>(std::nearbyint((area.width() - width()) * 0.5));
  int top = static_cast<int>(std::nearbyint((area.height() - height()) * 0.5));
  // Adding the area's origin centres the dialog on its own screen when screens sit side by side.
  // For example, 1920 × 1080 with the dialog at 313 × 245 gives 803.5 → 804 and 417.5 → 418.
  move(area.left() + left, area.top() + top);
}

}  // namespace tavo
