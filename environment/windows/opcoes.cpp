/*
 * Builds the project options dialog in code, with fixed pixel geometry on four tab pages, plus the
 * directory list used on its last page. PreencherDialogo copies a project's options into the
 * widgets. The dialog then runs modally. LerDialogo copies the widgets back, normalising both
 * extensions first. EditarOpcoes chains these three steps and writes only on OK. Extension edits
 * are normalised when they lose focus, through the dialog's event filter. The browse buttons and
 * the folder button go through DialogosArquivo and write the first chosen path back into their
 * edit or list.
 */
#include "environment/windows/opcoes.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWhatsThis>

#include "environment/core/opcoes_projeto.h"
#include "environment/windows/ajuda.h"
#include "environment/windows/dialogos_arquivo.h"
#include "environment/windows/texto_armazenado.h"

namespace tavo {

namespace {

// Sets the Qt object name and returns the same pointer, so a widget can be made, named and stored
// in one expression.
template <class T>
T* Nomeado(T* w, const char* nome) {
  w->setObjectName(QString::fromLatin1(nome));
  return w;
}

QLabel* Rotulo(QWidget* pai, const QString& texto, int x, int y) {
  auto* r = new QLabel(texto, pai);
  r->move(x, y);
  r->adjustSize();
  return r;
}

// A 23×23 "..." button placed just right of its 301-pixel-wide edit (12 + 301 = 313, button at
// 318).
QToolButton* BotaoEscolha(QWidget* pai, const char* nome, int x, int y) {
  auto* b = Nomeado(new QToolButton(pai), nome);
  b->setText(QStringLiteral("..."));
  b->setGeometry(x, y, 23, 23);
  return b;
}

}  // namespace

// ---- ListaDiretorios

ListaDiretorios::ListaDiretorios(QWidget* pai) : QListWidget(pai) {
  // Each row carries its full path in Qt::UserRole, so activating any row (an ancestor or a
  // sub-folder) re-roots the list at that path.
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { DefinirDiretorio(item->data(Qt::UserRole).toString()); });
}

// The list view activates the row on Enter and passes the key on, which
// would press the dialog's default button; here Enter ends with the row.
void ListaDiretorios::keyPressEvent(QKeyEvent* evento) {
  // The base class handles the key first, so activation still happens; accepting afterwards stops
  // Enter from reaching the dialog's default OK button.
  QListWidget::keyPressEvent(evento);
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) evento->accept();
}

void ListaDiretorios::DefinirDiretorio(const QString& diretorio) {
  // Relative input is resolved against the process's current directory and cleaned before the list
  // is rebuilt.
  diretorio_ = QDir::cleanPath(QFileInfo(diretorio).absoluteFilePath());
  Preencher();
}

// Rebuilds all rows from diretorio_. For "/usr/local/lib" the rows are "/" at level 0, "usr" at
// level 1 (2 spaces), "local" at level 2 and "lib" at level 3, all with the open icon. The
// sub-folders of lib follow at level 4 (8 spaces) with the closed icon, sorted by name.
void ListaDiretorios::Preencher() {
  clear();
  QIcon aberta = style()->standardIcon(QStyle::SP_DirOpenIcon);
  QIcon fechada = style()->standardIcon(QStyle::SP_DirClosedIcon);
  QStringList partes = diretorio_.split('/', Qt::SkipEmptyParts);
  QString caminho = QStringLiteral("/");
  auto adicionar = [this](const QIcon& icone, const QString& texto, const QString& destino, int nivel) {
    auto* item = new QListWidgetItem(icone, QString(nivel * 2, ' ') + texto, this);
    item->setData(Qt::UserRole, destino);
    return item;
  };
  // The root row always comes first, so even "/" alone gives one selectable row.
  QListWidgetItem* atual = adicionar(aberta, QStringLiteral("/"), caminho, 0);
  for (int i = 0; i < partes.size(); ++i) {
    // caminho accumulates one component per row, giving each ancestor row its own absolute
    // destination.
    caminho = QDir::cleanPath(caminho + '/' + partes[i]);
    atual = adicionar(aberta, partes[i], caminho, i + 1);
  }
  QDir dir(diretorio_);
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    adicionar(fechada, sub, dir.filePath(sub), static_cast<int>(partes.size()) + 1);
  // atual ends at the last ancestor row, the current directory itself, which becomes the selected
  // row.
  setCurrentItem(atual);
}

// ---- TOpcoes

TOpcoes::TOpcoes(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("Opcoes"));
  setWindowTitle(QStringLiteral("Opções de Projeto"));
  // Only a title bar and the context-help button; no minimise or maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowContextHelpButtonHint);
  setFixedSize(377, 270);

  PageControl1 = Nomeado(new QTabWidget(this), "PageControl1");
  PageControl1->setGeometry(8, 8, 361, 217);

  // The pages are created without a parent; addTab reparents each one into the tab widget.
  TSConfiguracao = Nomeado(new QWidget, "TSConfiguracao");
  Rotulo(TSConfiguracao, QStringLiteral("Máquina Inicial"), 12, 12);
  CBMaquinaInicial = Nomeado(new QComboBox(TSConfiguracao), "CBMaquinaInicial");
  CBMaquinaInicial->setEditable(false);
  CBMaquinaInicial->setGeometry(12, 30, 329, 24);
  RGCadeiaEntrada = Nomeado(new QGroupBox(QStringLiteral("Cadeia de Entrada"), TSConfiguracao), "RGCadeiaEntrada");
  RGCadeiaEntrada->setGeometry(12, 68, 329, 57);
  auto* colunas = new QHBoxLayout(RGCadeiaEntrada);
  // The two case-choice radio buttons sit in a layout inside the group box; LerDialogo never reads
  // them.
  RBCaseSensitive = new QRadioButton(QStringLiteral("Case Sensitive"));
  RBCaseInsensitive = new QRadioButton(QStringLiteral("Case Insensitive"));
  colunas->addWidget(RBCaseSensitive);
  colunas->addWidget(RBCaseInsensitive);
  RBCaseInsensitive->setChecked(true);
  PageControl1->addTab(TSConfiguracao, QStringLiteral("Configuração"));

  TSExecucao = Nomeado(new QWidget, "TSExecucao");
  Rotulo(TSExecucao, QStringLiteral("Arquivo da Cadeia de Entrada"), 12, 12);
  EDArquivoEntrada = Nomeado(new QLineEdit(TSExecucao), "EDArquivoEntrada");
  EDArquivoEntrada->setGeometry(12, 30, 301, 23);
  SBArquivoEntrada = BotaoEscolha(TSExecucao, "SBArquivoEntrada", 318, 30);
  Rotulo(TSExecucao, QStringLiteral("Biblioteca Semântica"), 12, 66);
  EDBibliotecaSemantica = Nomeado(new QLineEdit(TSExecucao), "EDBibliotecaSemantica");
  EDBibliotecaSemantica->setGeometry(12, 84, 301, 23);
  SBBibliotecaSemantica = BotaoEscolha(TSExecucao, "SBBibliotecaSemantica", 318, 84);
  PageControl1->addTab(TSExecucao, QStringLiteral("Execução"));

  TSExtensoes = Nomeado(new QWidget, "TSExtensoes");
  auto* extensoes = new QGroupBox(QStringLiteral("Estensões de Arquivos"), TSExtensoes);
  extensoes->setGeometry(12, 8, 329, 125);
  Rotulo(extensoes, QStringLiteral("Código Objeto"), 16, 24);
  EDCodObjeto = Nomeado(new QLineEdit(extensoes), "EDCodObjeto");
  EDCodObjeto->setGeometry(16, 42, 121, 23);
  Rotulo(extensoes, QStringLiteral("Código Executável"), 16, 72);
  EDCodExecutavel = Nomeado(new QLineEdit(extensoes), "EDCodExecutavel");
  EDCodExecutavel->setGeometry(16, 90, 121, 23);
  // The dialog filters both extension edits so it can normalise them on FocusOut, in eventFilter.
  EDCodObjeto->installEventFilter(this);
  EDCodExecutavel->installEventFilter(this);
  PageControl1->addTab(TSExtensoes, QStringLiteral("Arquivos de Saída"));

  TSDiretorios = Nomeado(new QWidget, "TSDiretorios");
  auto* saida =
      new QGroupBox(QStringLiteral("Diretório de Saída  para Código Objeto e Executável"), TSDiretorios);
  saida->setGeometry(8, 4, 337, 179);
  DLDiretorioSaida = Nomeado(new ListaDiretorios(saida), "DLDiretorioSaida");
  DLDiretorioSaida->setGeometry(8, 22, 321, 117);
  DriveComboBox1 = Nomeado(new QPushButton(QStringLiteral("Outra Pasta..."), saida), "DriveComboBox1");
  DriveComboBox1->setGeometry(8, 145, 321, 25);
  // Without auto-default, the folder button does not become the default while focused, so Enter
  // keeps pressing OK.
  DriveComboBox1->setAutoDefault(false);
  PageControl1->addTab(TSDiretorios, QStringLiteral("Diretórios"));
  PageControl1->setCurrentIndex(0);
  // Every page's tab in view: the dialog grows when the font's tabs need more
  // than its designed width.
  PageControl1->setUsesScrollButtons(false);
  // Extra width needed for the unscrolled tab bar plus 8 pixels of margin. Example: tab hint 380,
  // tab widget 361, giving 380 + 8 − 361 = 27. OK and Cancel move right by 27, and the dialog
  // becomes 404 wide.
  int extra = std::max(0, PageControl1->tabBar()->sizeHint().width() + 8 - PageControl1->width());

  BTOK = Nomeado(new QPushButton(QStringLiteral("OK"), this), "BTOK");
  BTOK->setGeometry(206 + extra, 236, 75, 25);
  BTOK->setDefault(true);
  BTCancelar = Nomeado(new QPushButton(QStringLiteral("Cancelar"), this), "BTCancelar");
  BTCancelar->setGeometry(290 + extra, 236, 75, 25);
  if (extra > 0) {
    setFixedSize(377 + extra, 270);
    PageControl1->resize(361 + extra, 217);
  }
  // Cancel never takes over the default role from OK when it gets the focus.
  BTCancelar->setAutoDefault(false);

  connect(SBArquivoEntrada, &QToolButton::clicked, this, [this] { SBArquivoEntradaClick(); });
  connect(SBBibliotecaSemantica, &QToolButton::clicked, this, [this] { SBBibliotecaSemanticaClick(); });
  connect(DriveComboBox1, &QPushButton::clicked, this, [this] { DriveComboBox1Change(); });
  // OK and Cancel only end exec with Accepted or Rejected; reading the widgets is left to
  // LerDialogo.
  connect(BTOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BTCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The title-bar help button enters What's This mode. Here that mode is left at once and the
// options help page opens instead, and the event is consumed.
bool TOpcoes::event(QEvent* evento) {
  if (evento->type() == QEvent::EnterWhatsThisMode) {
    QWhatsThis::leaveWhatsThisMode();
    Ajuda().MostrarTopico(QStringLiteral("opcoes.html"));
    return true;
  }
  return QDialog::event(evento);
}

// Returns the base result so the focus change itself still reaches the edit.
bool TOpcoes::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::FocusOut && (objeto == EDCodObjeto || objeto == EDCodExecutavel))
    VerificarExtensaoArquivo(static_cast<QLineEdit*>(objeto));
  return QDialog::eventFilter(objeto, evento);
}

// Examples: "" becomes ".", "exe" becomes ".exe", ".obj" stays as it is, and "..obj" becomes
// ".obj". Only one extra dot is removed, so "...x" becomes "..x".
QString ExtensaoNormalizada(QString texto) {
  if (texto.isEmpty()) return QStringLiteral(".");
  if (!texto.startsWith('.')) return '.' + texto;
  if (texto.startsWith(QLatin1String(".."))) texto.remove(0, 1);
  return texto;
}

void TOpcoes::VerificarExtensaoArquivo(QLineEdit* edicao) { edicao->setText(ExtensaoNormalizada(edicao->text())); }

// When the edit already holds a path, the file dialog opens in that path's folder with its file
// name pre-filled. A relative text resolves against the current directory. A cancelled dialog
// leaves the edit unchanged; otherwise the first chosen file replaces the text.
void TOpcoes::Escolher(QLineEdit* edicao, const QString& titulo, const QString& filtro) {
  PedidoArquivo ODArquivoEntrada{.modo = PedidoArquivo::Modo::Abrir, .titulo = titulo, .filtro = filtro};
  if (!edicao->text().isEmpty()) {
    QFileInfo atual(edicao->text());
    ODArquivoEntrada.pasta = atual.absolutePath();
    ODArquivoEntrada.nome = atual.fileName();
  }
  QStringList escolhidos = DialogosArquivo().Escolher(this, ODArquivoEntrada);
  if (!escolhidos.isEmpty()) edicao->setText(escolhidos.front());
}

void TOpcoes::SBArquivoEntradaClick() {
  Escolher(EDArquivoEntrada, QStringLiteral("Selecione o Arquivo de Entrada"),
           QStringLiteral("Arquivos Texto|*.txt|Módulos Tavo|*.tzm|Todos Tipos|*.*"));
}

void TOpcoes::SBBibliotecaSemanticaClick() {
  Escolher(EDBibliotecaSemantica, QStringLiteral("Selecione a Biblioteca Semântica"),
           QStringLiteral("Bib. Semântica|*.dll"));
}

// The folder dialog starts at the list's current directory; a chosen folder re-roots the list.
void TOpcoes::DriveComboBox1Change() {
  const PedidoArquivo pedido{.modo = PedidoArquivo::Modo::Pasta,
                             .titulo = QStringLiteral("Diretório de Saída"),
                             .pasta = DLDiretorioSaida->Diretorio()};
  QStringList escolhidos = DialogosArquivo().Escolher(this, pedido);
  if (!escolhidos.isEmpty()) DLDiretorioSaida->DefinirDiretorio(escolhidos.front());
}

// ---- filling and reading

void PreencherDialogo(const aOpcoesProjeto& opcoes, const std::vector<std::string>& modulos, TOpcoes& d) {
  // The stored initial machine is added first and selected. Every other module follows, with its
  // duplicate of the initial machine skipped, so it is listed exactly once.
  d.CBMaquinaInicial->clear();
  d.CBMaquinaInicial->addItem(TextoExibido(opcoes.MaquinaInicial));
  d.CBMaquinaInicial->setCurrentIndex(0);
  for (const std::string& m : modulos)
    if (m != opcoes.MaquinaInicial) d.CBMaquinaInicial->addItem(TextoExibido(m));
  d.EDArquivoEntrada->setText(TextoExibido(opcoes.ArquivoEntrada));
  d.EDBibliotecaSemantica->setText(TextoExibido(opcoes.BibliotecaSemantica));
  d.EDCodObjeto->setText(TextoExibido(opcoes.CodigoObjeto));
  d.EDCodExecutavel->setText(TextoExibido(opcoes.CodigoExecutavel));
  QString saida = TextoExibido(opcoes.DiretorioSaida);
  // An empty stored directory, or one that is not an existing directory, falls back to the
  // process's current directory.
  d.DLDiretorioSaida->DefinirDiretorio(!saida.isEmpty() && QFileInfo(saida).isDir() ? saida : QDir::currentPath());
}

void LerDialogo(const TOpcoes& d, aOpcoesProjeto& opcoes) {
  // Each field is passed to TextoArmazenado together with the value it replaces.
  opcoes.MaquinaInicial = TextoArmazenado(d.CBMaquinaInicial->currentText(), opcoes.MaquinaInicial);
  opcoes.ArquivoEntrada = TextoArmazenado(d.EDArquivoEntrada->text(), opcoes.ArquivoEntrada);
  opcoes.BibliotecaSemantica = TextoArmazenado(d.EDBibliotecaSemantica->text(), opcoes.BibliotecaSemantica);
  // An edit still holding the focus when OK was pressed has not been checked.
  opcoes.CodigoObjeto = TextoArmazenado(ExtensaoNormalizada(d.EDCodObjeto->text()), opcoes.CodigoObjeto);
  opcoes.CodigoExecutavel = TextoArmazenado(ExtensaoNormalizada(d.EDCodExecutavel->text()), opcoes.CodigoExecutavel);
  opcoes.DiretorioSaida = TextoArmazenado(d.DLDiretorioSaida->Diretorio(), opcoes.DiretorioSaida);
}

// Reading happens only after Accepted, so a cancelled dialog leaves opcoes untouched and the
// function returns false.
bool EditarOpcoes(aOpcoesProjeto& opcoes, const std::vector<std::string>& modulos, QWidget* pai) {
  TOpcoes dialogo(pai);
  PreencherDialogo(opcoes, modulos, dialogo);
  if (dialogo.exec() != QDialog::Accepted) return false;
  LerDialogo(dialogo, opcoes);
  return true;
}

}  // namespace tavo
