/*
 * Implements the module editor window: a tab widget whose pages each hold one plain-text control,
 * plus FArquivos, a vector pairing each page with its canonical file name (empty when untitled).
 * Opening runs CriarPagina, RegistrarPagina, DefinirTitulo, PosicionarPagina, AtivarPagina and
 * CarregarArquivo in that order. Saving encodes the page's text with the page's Forma and writes
 * it through GravarComBackup. Closing asks or saves first, then FecharPagina drops the entry and
 * the tab. The active page's cursor signals and the clipboard drive the status bar and the enabled
 * state of the edit commands. The build and the error list reach pages by file name through
 * TextoDoModulo, IrPara and the lookups.
 */
#include "environment/windows/editor.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "engine/excecoes.h"
#include "environment/core/arquivo_modulo.h"
#include "environment/core/filtros_arquivo.h"
#include "environment/windows/dialogos_arquivo.h"
#include "environment/windows/guarda.h"
#include "environment/windows/mensagens.h"
#include "environment/windows/moldura.h"
#include "environment/windows/painel_status.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

// Used as the window caption, and as the prefix of the caption PCEditorMouseDown sets with the
// page's file name.
const QString kTitulo = QStringLiteral("Gerenciador de Edição");

// The text of a new page: the first line, two empty lines, the entry
// machine, an empty line, the productions heading and two empty lines.
const char* const kModelo =
    "submaquina NomeSubMaquina ( AtomoRetornoTK )\n"
    "\n"
    "\n"
    "entrada MaquinaEntrada\n"
    "\n"
    "producoes\n"
    "\n";

// Goes through the local 8-bit file-name encoding; Nome below reverses it. FArquivos stores names
// only in the form Canonico gives, so every lookup by a caller's name must pass through Canonico
// first.
fs::path Caminho(const QString& nome) { return fs::path(QFile::encodeName(nome).toStdString()); }

QString Nome(const fs::path& caminho) { return QFile::decodeName(QByteArray::fromStdString(caminho.string())); }

QString Canonico(const QString& nome) { return Nome(NomeCanonico(Caminho(nome))); }

QAction* CriarItem(QMenu* menu, const char* nome, const QString& texto, const QKeySequence& atalho = {}) {
  auto* item = menu->addAction(texto);
  item->setObjectName(QString::fromLatin1(nome));
  item->setShortcut(atalho);
  // WidgetWithChildrenShortcut makes a shortcut fire only while focus is in this window or one of
  // its children, so the same keys in other windows do not run editor commands.
  item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  return item;
}

PainelStatus* CriarPainel(QStatusBar* barra, const char* nome, const QString& texto, int largura) {
  auto* painel = new PainelStatus(texto, largura, barra);
  painel->setObjectName(QString::fromLatin1(nome));
  return painel;
}

}  // namespace

// A fixed-pitch 10-point font, wrapping at the control's width. Tab inserts a tab character
// instead of moving focus, and the zero-margin layout lets the text fill the page.
TPaginaEditor::TPaginaEditor(QWidget* dono) : QWidget(dono), redit_(new QPlainTextEdit(this)) {
  redit_->setObjectName(QStringLiteral("REdit"));
  QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fonte.setPointSize(10);
  redit_->setFont(fonte);
  redit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  redit_->setTabChangesFocus(false);
  redit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  redit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* disposicao = new QVBoxLayout(this);
  disposicao->setContentsMargins(0, 0, 0, 0);
  disposicao->addWidget(redit_);
}

TEditor::TEditor(QWidget* pai)
    : QMainWindow(pai),
      SDEditor{.modo = PedidoArquivo::Modo::Salvar,
               .filtro = QString::fromUtf8(kFiltroArquivosTavo),
               .filtroInicial = kFiltroModuloArquivosTavo,
               .extensaoPadrao = QStringLiteral("tzm")} {
  setObjectName(QStringLiteral("Editor"));
  setWindowTitle(kTitulo);
  PCEditor = new QTabWidget(this);
  PCEditor->setObjectName(QStringLiteral("PCEditor"));
  PCEditor->setContextMenuPolicy(Qt::CustomContextMenu);
  setCentralWidget(PCEditor);
  CriarMenu();
  CriarStatus();
  // The status bar's height is added on top so that the tab area keeps 340 pixels.
  resize(497, 340 + statusBar()->sizeHint().height());
  connect(PCEditor, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& ponto) { PopupMenu1->popup(PCEditor->mapToGlobal(ponto)); });
  connect(PCEditor, &QTabWidget::tabBarClicked, this, &TEditor::PCEditorMouseDown);
  connect(PCEditor, &QTabWidget::currentChanged, this, &TEditor::PaginaTrocada);
  QClipboard* area = QGuiApplication::clipboard();
  // areaTemTexto_ caches whether the clipboard holds text, so enabling Colar needs no clipboard
  // read. It is read once here because dataChanged fires only on later changes.
  auto lerArea = [this, area] {
    const QMimeData* dados = area->mimeData();
    areaTemTexto_ = dados != nullptr && dados->hasText();
    AtualizarMenus();
  };
  connect(area, &QClipboard::dataChanged, this, lerArea);
  lerArea();
  Organizar();
}

// Pages are children of the window and go with it; closing them, with their
// questions, is the caller's FecharTodos before the window is destroyed.
TEditor::~TEditor() = default;

void TEditor::CriarMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PMVoltar = CriarItem(PopupMenu1, "PMVoltar", QStringLiteral("Voltar"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  PopupMenu1->addSeparator();
  PMRecortar = CriarItem(PopupMenu1, "PMRecortar", QStringLiteral("Recortar"), QKeySequence(Qt::CTRL | Qt::Key_X));
  PMCopiar = CriarItem(PopupMenu1, "PMCopiar", QStringLiteral("Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C));
  PMColar = CriarItem(PopupMenu1, "PMColar", QStringLiteral("Colar"), QKeySequence(Qt::CTRL | Qt::Key_V));
  PMLimpar = CriarItem(PopupMenu1, "PMLimpar", QStringLiteral("Limpar"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  PMSelecionarTudo = CriarItem(PopupMenu1, "PMSelecionarTudo", QStringLiteral("Selecionar Tudo"));
  PopupMenu1->addSeparator();
  PMFecharArquivo = CriarItem(PopupMenu1, "PMFecharArquivo", QStringLiteral("Fechar Arquivo"));
  // The shortcuts work anywhere in the window; in a page's text they reach
  // the same commands through the text control itself, except Ctrl+Del
  // (see eventFilter).
  addActions(PopupMenu1->actions());
  connect(PMVoltar, &QAction::triggered, this, &TEditor::VoltarClick);
  connect(PMRecortar, &QAction::triggered, this, &TEditor::RecortarClick);
  connect(PMCopiar, &QAction::triggered, this, &TEditor::CopiarClick);
  connect(PMColar, &QAction::triggered, this, &TEditor::ColarClick);
  connect(PMLimpar, &QAction::triggered, this, &TEditor::LimparClick);
  connect(PMSelecionarTudo, &QAction::triggered, this, &TEditor::SelecionarTudoClick);
  // Closing can raise, through Abortar on a cancelled save or through a failed write, so it runs
  // inside ExecutarComando like the other menu commands.
  connect(PMFecharArquivo, &QAction::triggered, this, [this] { ExecutarComando(this, [this] { FecharAtivo(); }); });
}

void TEditor::CriarStatus() {
  auto* SBEditor = new QStatusBar(this);
  SBEditor->setObjectName(QStringLiteral("SBEditor"));
  setStatusBar(SBEditor);
  // The coordinates and the modified mark keep their room and are never
  // cut (the coordinates widen past line 9999 rather); the message takes
  // what they leave and is cut with an ellipsis where it does not fit.
  painelCoordenadas_ = CriarPainel(SBEditor, "PainelCoordenadas", QStringLiteral("Coordenadas"), 60);
  painelCoordenadas_->setAlignment(Qt::AlignCenter);
  painelCoordenadas_->Reservar(QStringLiteral("9999 : 999"));
  painelEstado_ = CriarPainel(SBEditor, "PainelEstado", QStringLiteral("Estado"), 80);
  painelEstado_->setAlignment(Qt::AlignCenter);
  painelEstado_->Reservar(QStringLiteral("Modificado"));
  painelMensagem_ = CriarPainel(SBEditor, "PainelMensagem", QStringLiteral("Mensagem"), 50);
  SBEditor->addWidget(painelCoordenadas_);
  SBEditor->addWidget(painelEstado_);
  SBEditor->addWidget(painelMensagem_, 1);
}

// Virtual, so another editor can use a different backup suffix; GravarArquivo passes it to
// NomeBackup on each write.
QString TEditor::ExtensaoBackup() const { return QStringLiteral(".tzb"); }

// ---------------------------------------------------------------- pages

TPaginaEditor* TEditor::CriarPagina() {
  auto* pagina = new TPaginaEditor(PCEditor);
  QPlainTextEdit* redit = pagina->REdit();
  redit->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter lets eventFilter take Ctrl+Del away from the text control.
  redit->installEventFilter(this);
  connect(redit, &QWidget::customContextMenuRequested, this,
          [this, redit](const QPoint& ponto) { PopupMenu1->popup(redit->mapToGlobal(ponto)); });
  // AtualizarStatus reads only the active page, so a signal from a page in the background just
  // refreshes the page in front.
  auto atualizar = [this] { AtualizarStatus(); };
  connect(redit, &QPlainTextEdit::cursorPositionChanged, this, atualizar);
  connect(redit, &QPlainTextEdit::selectionChanged, this, atualizar);
  connect(redit, &QPlainTextEdit::modificationChanged, this, atualizar);
  connect(redit, &QPlainTextEdit::undoAvailable, this, atualizar);
  return pagina;
}

void TEditor::RegistrarPagina(TPaginaEditor* pagina, const QString& arquivo) {
  // Untitled pages are stored with an empty name, so several entries may share it.
  FArquivos.push_back({arquivo, pagina});
}

void TEditor::DefinirTitulo(TPaginaEditor* pagina, const QString& arquivo) {
  QString titulo;
  if (arquivo.isEmpty()) {
    // The counter only grows: after "Sem Título 1" is closed, the next Novo gives "Sem Título 2".
    titulo = QStringLiteral("Sem Título %1").arg(++FContador);
  } else {
    fs::path caminho = Caminho(arquivo);
    QString extensao = Nome(caminho.extension()).toUpper();
    // Module files are captioned without their extension, compared case-insensitively: "Mod.tzm"
    // and "MOD.TZM" show as "Mod" and "MOD", while "Mod.txt" shows whole.
    titulo = Nome(extensao == QStringLiteral(".TZM") ? caminho.stem() : caminho.filename());
  }
  pagina->setWindowTitle(titulo);
  int indice = PCEditor->indexOf(pagina);
  // Before PosicionarPagina the page has no tab and indexOf gives -1. PosicionarPagina then takes
  // the caption from windowTitle, which is why Novo and Abrir set the title first.
  if (indice >= 0) PCEditor->setTabText(indice, titulo);
}

void TEditor::PosicionarPagina(TPaginaEditor* pagina) { PCEditor->addTab(pagina, pagina->windowTitle()); }

void TEditor::AtivarPagina(TPaginaEditor* pagina) { PCEditor->setCurrentWidget(pagina); }

void TEditor::AtivarArquivo(const QString& arquivo) {
  int indice = IndiceDoArquivo(arquivo);
  // The name must already be canonical; an unknown name leaves the front page as it is.
  if (indice >= 0) AtivarPagina(FArquivos[indice].pagina);
}

void TEditor::CarregarArquivo(TPaginaEditor* pagina, const QString& arquivo) {
  QPlainTextEdit* redit = pagina->REdit();
  if (arquivo.isEmpty()) {
    // An untitled page gets the default text form together with the template text.
    pagina->Forma = FormaTexto{};
    redit->setPlainText(QString::fromUtf8(kModelo));
  } else {
    std::optional<std::string> bytes = LerArquivo(Caminho(arquivo));
    if (!bytes) return;  // a new file: the page stays empty and keeps the name
    TextoDecodificado texto = DecodificarTexto(*bytes);
    pagina->Forma = texto.forma;
    // A byte-order mark stays in the text, so that it is written back and
    // the columns of the first line keep counting its bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    redit->setPlainText(utf8.decode(texto.texto));
  }
  // An untouched new page is not modified: closing it asks nothing.
  redit->document()->setModified(false);
}

int TEditor::IndiceDoArquivo(const QString& arquivo) const {
  // An empty name never matches, so untitled pages are found only through IndiceDaPagina.
  if (arquivo.isEmpty()) return -1;
  for (std::size_t i = 0; i < FArquivos.size(); ++i)
    if (FArquivos[i].arquivo == arquivo) return static_cast<int>(i);
  return -1;
}

int TEditor::IndiceDaPagina(const TPaginaEditor* pagina) const {
  for (std::size_t i = 0; i < FArquivos.size(); ++i)
    if (FArquivos[i].pagina == pagina) return static_cast<int>(i);
  return -1;
}

// Null when there are no tabs; every edit command and the status update check for that.
TPaginaEditor* TEditor::PaginaAtiva() const { return dynamic_cast<TPaginaEditor*>(PCEditor->currentWidget()); }

QPlainTextEdit* TEditor::EditorAtivo() const {
  TPaginaEditor* pagina = PaginaAtiva();
  return pagina != nullptr ? pagina->REdit() : nullptr;
}

QString TEditor::ArquivoDaPagina(const TPaginaEditor* pagina) const {
  int indice = IndiceDaPagina(pagina);
  return indice >= 0 ? FArquivos[indice].arquivo : QString();
}

QStringList TEditor::Titulos() const {
  QStringList titulos;
  for (int i = 0; i < PCEditor->count(); ++i) titulos << PCEditor->tabText(i);
  return titulos;
}

QPlainTextEdit* TEditor::EditorDoArquivo(const QString& arquivo) const {
  // Unlike IndiceDoArquivo, this canonicalizes the name it is given.
  int indice = IndiceDoArquivo(Canonico(arquivo));
  return indice >= 0 ? FArquivos[indice].pagina->REdit() : nullptr;
}

// ---------------------------------------------------------------- opening

void TEditor::Novo() {
  TPaginaEditor* pagina = CriarPagina();
  RegistrarPagina(pagina, {});
  DefinirTitulo(pagina, {});
  PosicionarPagina(pagina);
  AtivarPagina(pagina);
  CarregarArquivo(pagina, {});
  AtualizarStatus();
  // Novo always has a page here, so Mostrar never returns early from this call.
  Mostrar();
}

void TEditor::Abrir(const QString& arquivo) {
  if (arquivo.isEmpty()) return;
  const QString nome = Canonico(arquivo);
  // An already open file is only brought to the front and is not read again, so unsaved edits in
  // it stay.
  if (IndiceDoArquivo(nome) >= 0) {
    AtivarArquivo(nome);
  } else {
    // Remembered so that a failed load can bring the previous page back to the front.
    TPaginaEditor* anterior = PaginaAtiva();
    TPaginaEditor* pagina = CriarPagina();
    RegistrarPagina(pagina, nome);
    DefinirTitulo(pagina, nome);
    PosicionarPagina(pagina);
    AtivarPagina(pagina);
    try {
      CarregarArquivo(pagina, nome);
    } catch (...) {
      // A page that could not show its file must not replace it on a save.
      FecharPagina(pagina);
      if (anterior != nullptr) AtivarPagina(anterior);
      // The error still reaches the caller; showing the window, raising it and focusing the text
      // are skipped.
      throw;
    }
  }
  AtualizarStatus();
  Mostrar();
  activateWindow();
  raise();
  if (QPlainTextEdit* redit = EditorAtivo()) redit->setFocus();
}

// ---------------------------------------------------------------- saving

std::string TEditor::TextoUtf8(const TPaginaEditor* pagina) const {
  // The raw text keeps no-break spaces that toPlainText() would turn into
  // blanks; blocks are separated by U+2029.
  QString texto = pagina->REdit()->document()->toRawText();
  // Each line ends in a single '\n', and toStdString gives UTF-8. This is the form CodificarTexto
  // receives with the page's Forma.
  texto.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return texto.toStdString();
}

std::string TEditor::BytesDaPagina(const TPaginaEditor* pagina) const {
  return CodificarTexto(TextoUtf8(pagina), pagina->Forma);
}

void TEditor::GravarArquivo(TPaginaEditor* pagina, const QString& arquivo, bool mesmoSemMudancas) {
  QTextDocument* documento = pagina->REdit()->document();
  // Save skips an unmodified page; SalvarComNovoNome forces the write, so Save As always produces
  // the file.
  if (!mesmoSemMudancas && !documento->isModified()) return;
  const std::string texto = TextoUtf8(pagina);
  // The effective encoding is stored, and the modified flag cleared, only after GravarComBackup
  // returns. A write that throws leaves the page modified, with its Forma as it was.
  const Codificacao codificacao = CodificacaoEfetiva(texto, pagina->Forma);
  const fs::path caminho = Caminho(arquivo);
  GravarComBackup(caminho, CodificarTexto(texto, pagina->Forma),
                  NomeBackup(caminho, ExtensaoBackup().toStdString()));
  pagina->Forma.codificacao = codificacao;
  documento->setModified(false);
  AtualizarStatus();
}

bool TEditor::SalvarArquivo(TPaginaEditor* pagina, const QString& arquivo) {
  // An untitled page has no name, so saving it becomes Save As.
  if (arquivo.isEmpty()) return SalvarComNovoNome(pagina);
  GravarArquivo(pagina, arquivo, false);
  return true;
}

bool TEditor::SalvarComNovoNome(TPaginaEditor* pagina) {
  // A copy of SDEditor, so the title and proposed name set here never stick to the next use.
  PedidoArquivo pedido = SDEditor;
  pedido.titulo = QStringLiteral("Salvar ") + pagina->windowTitle() + QStringLiteral(" Como");
  pedido.nome = ArquivoDaPagina(pagina);
  // value(0) gives an empty string when the dialog returns no name, which counts as cancelled.
  const QString escolhido = DialogosArquivo().Escolher(this, pedido).value(0);
  if (escolhido.isEmpty()) return false;
  const QString nome = Canonico(escolhido);
  int outro = IndiceDoArquivo(nome);
  // Saving a page under its own name again is allowed; a name already held by another page raises
  // with a message.
  if (outro >= 0 && FArquivos[outro].pagina != pagina)
    throw EAbort("O arquivo " + nome.toStdString() + " já está aberto em outra página.");
  // The page takes the new name only once its text is there.
  GravarArquivo(pagina, nome, true);
  // The name changes only after the write succeeded; a failed write leaves the page with its old
  // name and caption.
  FArquivos[IndiceDaPagina(pagina)].arquivo = nome;
  DefinirTitulo(pagina, nome);
  return true;
}

void TEditor::SalvarAtivo() {
  // A cancelled Save As of an untitled page just leaves it unsaved; the false result is not needed
  // here.
  if (TPaginaEditor* pagina = PaginaAtiva()) SalvarArquivo(pagina, ArquivoDaPagina(pagina));
}

void TEditor::SalvarComo() {
  if (TPaginaEditor* pagina = PaginaAtiva()) SalvarComNovoNome(pagina);
}

void TEditor::SalvarTodos() {
  // Walks the tabs, not FArquivos, whose order differs after closes. A cancelled dialog skips one
  // untitled page, while an exception stops the loop with the earlier pages already saved.
  for (int i = 0; i < PCEditor->count(); ++i) {
    auto* pagina = static_cast<TPaginaEditor*>(PCEditor->widget(i));
    SalvarArquivo(pagina, ArquivoDaPagina(pagina));
  }
}

// ---------------------------------------------------------------- closing

void TEditor::FecharAtivo() {
  TPaginaEditor* pagina = PaginaAtiva();
  if (pagina == nullptr) return;
  // A cancelled save dialog keeps the page and its text.
  if (pagina->REdit()->document()->isModified() && !SalvarArquivo(pagina, ArquivoDaPagina(pagina))) Abortar();
  FecharPagina(pagina);
}

void TEditor::FecharPagina(TPaginaEditor* pagina) {
  int indice = IndiceDaPagina(pagina);
  // Closing the last page closes the window; a page that never showed (its
  // file could not be read) leaves the active window to whoever has it.
  const bool fecharJanela = FArquivos.size() == 1 && isVisible();
  if (FArquivos.size() == 1) hide();
  // Swap-and-pop removal: the last entry moves into the closed slot, so FArquivos no longer
  // follows tab order.
  FArquivos[indice] = FArquivos.back();
  FArquivos.pop_back();
  PCEditor->removeTab(PCEditor->indexOf(pagina));
  pagina->deleteLater();  // it may be inside one of its own events
  if (FArquivos.empty()) {
    if (IJanelaPrincipal* principal = JanelaPrincipal(); principal != nullptr && fecharJanela)
      principal->DefinirJanelaAtiva(nullptr);
    return;
  }
  // After any close the first tab comes to the front, not the closed page's neighbour.
  PCEditor->setCurrentIndex(0);
  AtualizarStatus();
}

void TEditor::FecharTodos() {
  // Walking from the end means the entry FecharPagina swaps into slot i is one already visited.
  // Only modified pages reach the question and the close.
  for (int i = static_cast<int>(FArquivos.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(FArquivos.size())) continue;
    TPaginaEditor* pagina = FArquivos[i].pagina;
    // The page comes to the front so the user sees which text the question is about.
    AtivarPagina(pagina);
    if (!pagina->REdit()->document()->isModified()) continue;
    const QString pergunta =
        QStringLiteral("O Arquivo ") + pagina->windowTitle() + QStringLiteral(" foi modificado.\n Voce deseja salva-lo?");
    // Answering No closes the page and drops its edits; a cancelled save aborts, leaving the
    // remaining pages open.
    if (PerguntarSimNao(this, pergunta) && !SalvarArquivo(pagina, FArquivos[i].arquivo)) Abortar();
    FecharPagina(pagina);
  }
}

// ---------------------------------------------------------------- window

void TEditor::Mostrar() {
  // A window with no pages is never shown.
  if (FArquivos.empty()) return;
  show();
  Organizar();
}

void TEditor::Esconder() { hide(); }

void TEditor::Organizar() {
  QScreen* tela = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (tela == nullptr) return;
  const QRect area = tela->geometry();
  // The window is given the screen right of x = 280 and below y = 81, at least 200 × 150. A 1920 ×
  // 1080 screen gives (280, 81, 1640, 999); a 400 × 200 screen gives 200 × 150.
  ColocarComMoldura(*this, QRect(280, 81, std::max(area.width() - 280, 200), std::max(area.height() - 81, 150)));
  update();
}

bool TEditor::event(QEvent* evento) {
  if (evento->type() == QEvent::WindowActivate)
    if (IJanelaPrincipal* principal = JanelaPrincipal()) principal->DefinirJanelaAtiva(this);
  return QMainWindow::event(evento);
}

void TEditor::closeEvent(QCloseEvent* evento) {
  if (IJanelaPrincipal* principal = JanelaPrincipal()) principal->DefinirJanelaAtiva(nullptr);
  // The window closes only when every step of FecharTodos finished; a cancelled save ignores the
  // close and keeps the window and its pages.
  if (ExecutarComando(this, [this] { FecharTodos(); }))
    evento->accept();
  else
    evento->ignore();
}

void TEditor::showEvent(QShowEvent* evento) {
  // Only a show made by the program is centred, not one the system makes, such as a restore. For
  // example, (1920 − 497 + 1) / 2 = 712.
  if (!evento->spontaneous()) {
    QScreen* tela = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (tela != nullptr) {
      const QRect area = tela->geometry();
      move((area.width() - width() + 1) / 2, (area.height() - height() + 1) / 2);
    }
  }
  QMainWindow::showEvent(evento);
}

void TEditor::PCEditorMouseDown(int indice) {
  // tabBarClicked gives -1 for a click on the bar outside any tab; the active page is used then.
  // An untitled page leaves the caption ending in " - ".
  auto* pagina = indice >= 0 ? static_cast<TPaginaEditor*>(PCEditor->widget(indice)) : PaginaAtiva();
  if (pagina == nullptr) return;
  setWindowTitle(kTitulo + QStringLiteral(" - ") + ArquivoDaPagina(pagina));
  AtualizarStatus();
}

bool TEditor::eventFilter(QObject* objeto, QEvent* evento) {
  // The text control would take Ctrl+Del as "delete the next word"; here it
  // is the menu's "Limpar".
  if (evento->type() == QEvent::ShortcutOverride) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Swallowing the override event keeps the control from claiming the key, so Ctrl+Del reaches
    // the window's Limpar shortcut.
    if (tecla->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)) return true;
  }
  return QMainWindow::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- status

void TEditor::AtualizarStatus() {
  QPlainTextEdit* redit = EditorAtivo();
  if (redit == nullptr) return;
  const int inicio = redit->textCursor().selectionStart();
  const QTextBlock linha = redit->document()->findBlock(inicio);
  // Counts from the selection start, in characters and document blocks (not bytes or wrapped
  // lines). A block numbered 2 starting at position 10, with the selection starting at 15, shows
  // "3 : 6".
  painelCoordenadas_->setText(QStringLiteral("%1 : %2").arg(linha.blockNumber() + 1).arg(inicio - linha.position() + 1));
  painelEstado_->setText(redit->document()->isModified() ? QStringLiteral("Modificado") : QString());
  painelMensagem_->setText(FMensagem);
  AtualizarMenus();
}

void TEditor::HabilitarEdicao(QAction* item, ComandoEdicao comando, bool habilitado) {
  item->setEnabled(habilitado);
  // Each state is mirrored to the main window's matching edit command, when there is a main
  // window.
  if (IJanelaPrincipal* principal = JanelaPrincipal()) principal->HabilitarComandoEdicao(comando, habilitado);
}

void TEditor::AtualizarMenus() {
  QPlainTextEdit* redit = EditorAtivo();
  // Without a page, the items keep the states they were last given.
  if (redit == nullptr) return;
  const bool selecao = redit->textCursor().hasSelection();
  HabilitarEdicao(PMCopiar, ComandoEdicao::Copiar, selecao);
  HabilitarEdicao(PMRecortar, ComandoEdicao::Recortar, selecao);
  HabilitarEdicao(PMLimpar, ComandoEdicao::Limpar, selecao);
  HabilitarEdicao(PMColar, ComandoEdicao::Colar, areaTemTexto_);
  HabilitarEdicao(PMVoltar, ComandoEdicao::Voltar, redit->document()->isUndoAvailable());
  HabilitarEdicao(PMSelecionarTudo, ComandoEdicao::SelecionarTudo, true);
}

void TEditor::DefinirMensagem(const QString& texto) {
  FMensagem = texto;
  // QPointer becomes null once that page is deleted, so a closed page's message counts as another
  // page's in PaginaTrocada.
  paginaMensagem_ = PaginaAtiva();
  painelMensagem_->setText(texto);
}

// An error's message left on the panel would speak of the page in front.
void TEditor::PaginaTrocada() {
  if (!FMensagem.isEmpty() && PaginaAtiva() != paginaMensagem_) DefinirMensagem({});
  AtualizarStatus();
}

// ---------------------------------------------------------------- edit commands

void TEditor::Voltar() {
  if (QPlainTextEdit* redit = EditorAtivo()) redit->undo();
}

void TEditor::Recortar() {
  if (QPlainTextEdit* redit = EditorAtivo()) redit->cut();
}

void TEditor::Copiar() {
  if (QPlainTextEdit* redit = EditorAtivo()) redit->copy();
}

void TEditor::Colar() {
  if (QPlainTextEdit* redit = EditorAtivo()) redit->paste();
}

void TEditor::Limpar() {
  QPlainTextEdit* redit = EditorAtivo();
  if (redit == nullptr) return;
  QTextCursor cursor = redit->textCursor();
  cursor.removeSelectedText();
  // textCursor returns a copy; setting it back shows the change. With no selection, nothing is
  // removed.
  redit->setTextCursor(cursor);
}

void TEditor::SelecionarTudo() {
  if (QPlainTextEdit* redit = EditorAtivo()) redit->selectAll();
}

// Each menu command runs inside ExecutarComando, so an error it raises is handled there instead of
// leaving the slot.
void TEditor::VoltarClick() { ExecutarComando(this, [this] { Voltar(); }); }
void TEditor::RecortarClick() { ExecutarComando(this, [this] { Recortar(); }); }
void TEditor::CopiarClick() { ExecutarComando(this, [this] { Copiar(); }); }
void TEditor::ColarClick() { ExecutarComando(this, [this] { Colar(); }); }
void TEditor::LimparClick() { ExecutarComando(this, [this] { Limpar(); }); }
void TEditor::SelecionarTudoClick() { ExecutarComando(this, [this] { SelecionarTudo(); }); }

// ---------------------------------------------------------------- errors and the build

void TEditor::IrPara(const std::string& arquivo, int linha, int coluna, int colunaFim) {
  // Rejects positions that cannot exist. colunaFim equal to coluna passes and gives an empty
  // selection at that column.
  if (arquivo.empty() || linha < 1 || coluna < 1 || colunaFim < coluna) return;
  // The message the error list has just set is about this position: it
  // follows the jump to the position's page.
  const QString mensagem = FMensagem;
  // Abrir changes the front page, which makes PaginaTrocada clear a message set for another page;
  // that is why the message is saved above and set again below.
  Abrir(QFile::decodeName(QByteArray::fromStdString(arquivo)));
  TPaginaEditor* pagina = PaginaAtiva();
  if (pagina == nullptr) return;
  DefinirMensagem(mensagem);
  const Codificacao codificacao = pagina->Forma.codificacao == Codificacao::Utf8
                                      ? Codificacao::Utf8
                                      : CodificacaoEfetiva(TextoUtf8(pagina), pagina->Forma);
  SelecionarPosicao(pagina->REdit(), codificacao, linha, coluna, colunaFim);
  pagina->REdit()->setFocus();
}

// Lines are the file's lines (the document's blocks), never wrapped display
// lines; columns are byte columns of the file, turned into characters.
void TEditor::SelecionarPosicao(QPlainTextEdit* redit, Codificacao codificacao, int linha, int coluna,
                                int colunaFim) {
  QTextDocument* documento = redit->document();
  // characterCount includes the final paragraph separator; minus one is the last valid cursor
  // position.
  const int fimDoTexto = documento->characterCount() - 1;
  // A line past blockCount + 1 keeps these defaults and selects the first character.
  int inicio = 0, fim = 1;
  if (linha <= documento->blockCount()) {
    const QTextBlock bloco = documento->findBlockByNumber(linha - 1);
    const std::string texto = bloco.text().toStdString();
    // When the line has fewer bytes than colunaFim, BytesDaLinha fails this test and the line's
    // break is selected instead. For example, a block at 40 with length 11 selects 50 to 51.
    if (BytesDaLinha(texto, codificacao) >= static_cast<std::size_t>(colunaFim)) {
      inicio = bloco.position() + static_cast<int>(CaracteresAteByte(texto, codificacao, coluna - 1));
      fim = bloco.position() + static_cast<int>(CaracteresAteByte(texto, codificacao, colunaFim - 1));
    } else {
      inicio = bloco.position() + bloco.length() - 1;
      fim = inicio + 1;
    }
  } else if (linha == documento->blockCount() + 1) {
    inicio = fimDoTexto;
    fim = inicio + 1;
  }
  QTextCursor cursor(documento);
  cursor.setPosition(std::min(inicio, fimDoTexto));
  // The anchor stays at inicio, and both ends are clamped so setPosition never goes past the text.
  cursor.setPosition(std::min(fim, fimDoTexto), QTextCursor::KeepAnchor);
  redit->setTextCursor(cursor);
  redit->ensureCursorVisible();
}

std::optional<std::string> TEditor::TextoDoModulo(const std::string& arquivo) {
  int indice = IndiceDoArquivo(Canonico(QFile::decodeName(QByteArray::fromStdString(arquivo))));
  // nullopt when the file is not open. Otherwise the bytes come from the page as it would be
  // written, whether or not it is modified.
  if (indice < 0) return std::nullopt;
  return BytesDaPagina(FArquivos[indice].pagina);
}

bool TEditor::ArquivoAberto(const QString& arquivo) const { return EditorDoArquivo(arquivo) != nullptr; }

bool TEditor::ArquivoModificado(const QString& arquivo) const {
  QPlainTextEdit* redit = EditorDoArquivo(arquivo);
  return redit != nullptr && redit->document()->isModified();
}

void TEditor::CopiarTexto(const QString& arquivo, std::ostream* destino) const {
  if (destino == nullptr) return;
  int indice = IndiceDoArquivo(Canonico(arquivo));
  if (indice < 0) return;
  const std::string bytes = BytesDaPagina(FArquivos[indice].pagina);
  // The bytes are written as they are; a null stream or a file that is not open writes nothing.
  destino->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tavo
