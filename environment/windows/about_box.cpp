/*
 * Builds the about window in code. A sunken panel holds the icon, the bold wrapping name, the
 * version line, a centred credits paragraph and the date line. A default OK button below it only
 * hides the dialog, so the same object can be shown again. The window has a fixed size and is
 * centred on the primary screen's available area.
 */
#include "environment/windows/about_box.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "environment/windows/icone_programa.h"

namespace tavo {

namespace {

// The label is owned by `pai` and gets an object name, so findChild can reach it by that name.
QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto) {
  auto* rotulo = new QLabel(texto, pai);
  rotulo->setObjectName(QString::fromLatin1(nome));
  return rotulo;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QString::fromUtf8(kTituloSobre));
  setWindowIcon(IconePrograma());
  // Fixed size, so rect() already has its final size when the window is centred below.
  setFixedSize(370, 274);

  auto* painel = new QFrame(this);
  painel->setObjectName(QStringLiteral("Panel1"));
  painel->setFrameShape(QFrame::Panel);
  painel->setFrameShadow(QFrame::Sunken);

  ProgramIcon = Rotulo(painel, "ProgramIcon", QString());
  // A 48-pixel image in a 52-pixel label leaves a small margin around the icon.
  ProgramIcon->setPixmap(ImagemPrograma(48));
  ProgramIcon->setFixedSize(52, 52);
  ProductName = Rotulo(painel, "ProductName", QStringLiteral("Ambiente Integrado de Desenvolvimento"));
  QFont negrito = ProductName->font();
  negrito.setBold(true);
  ProductName->setFont(negrito);
  ProductName->setWordWrap(true);
  Version = Rotulo(painel, "Version", QString::fromUtf8(kLinhaVersao));
  Comments = Rotulo(painel, "Comments",
                    QStringLiteral("Ambiente para o projeto, a compilação e a execução de reconhecedores "
                                   "sintáticos construídos sobre autômatos adaptativos, escritos em sua "
                                   "linguagem de especificação."));
  Comments->setAlignment(Qt::AlignCenter);
  Comments->setWordWrap(true);
  Data = Rotulo(painel, "Copyright", QStringLiteral("Dezembro de 1998"));

  auto* cabecalho = new QHBoxLayout;
  cabecalho->addWidget(ProgramIcon, 0, Qt::AlignTop);
  auto* nomes = new QVBoxLayout;
  nomes->addWidget(ProductName);
  nomes->addWidget(Version);
  nomes->addStretch();
  cabecalho->addLayout(nomes, 1);
  auto* conteudo = new QVBoxLayout(painel);
  conteudo->addLayout(cabecalho);
  conteudo->addWidget(Comments, 1);
  conteudo->addWidget(Data);

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  // As the dialog's default button, OK is pressed by Enter.
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });

  auto* janela = new QVBoxLayout(this);
  janela->addWidget(painel, 1);
  janela->addWidget(OKButton, 0, Qt::AlignHCenter);

  // Without a primary screen the window stays at its default place.
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    move(tela->availableGeometry().center() - rect().center());
  }
}

// Only hides; the dialog object made at start-up stays, to be shown again.
void TAboutBox::OKButtonClick() { hide(); }

}  // namespace tavo
