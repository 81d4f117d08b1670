/*
 * The project manager window: a toolbar, a tree mirroring the project model, and a two-panel
 * status bar. Each tree item carries a raw pointer to its model node, so the tree is rebuilt by
 * Reconstruir after every change. Reconstruir keeps the expansion and the selection by node
 * address. Toolbar, menu and key commands run through Comando. Processar drives builds by handing
 * a PedidoConstrucao to aMaker. Runs need a successful preparation first, which stores the
 * executable in executavel_ for the run controller.
 */
#include "environment/windows/projeto.h"

#include <filesystem>
#include <optional>
#include <set>

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include "engine/arquivo_atomico.h"
#include "engine/erro_sistema.h"
#include "engine/excecoes.h"
#include "environment/core/arquivo_modulo.h"
#include "environment/core/caminhos.h"
#include "environment/core/depurador.h"
#include "environment/core/filtros_arquivo.h"
#include "environment/core/maker.h"
#include "environment/core/opcoes_projeto.h"
#include "environment/windows/debug_status.h"
#include "environment/windows/dialogos_arquivo.h"
#include "environment/windows/dl_sub_proj.h"
#include "environment/windows/editor.h"
#include "environment/windows/guarda.h"
#include "environment/windows/janela_principal.h"
#include "environment/windows/mensagens.h"
#include "environment/windows/moldura.h"
#include "environment/windows/opcoes.h"
#include "environment/windows/painel_status.h"
#include "environment/windows/saida_janelas.h"
#include "environment/windows/status.h"
#include "environment/windows/tab_erros.h"
#include "environment/windows/texto_armazenado.h"

namespace tavo {

namespace {

// The remove button's picture: drawn, not taken from the style.
constexpr int kCruz = -1;

// Converts to a std::string via QString's UTF-8 conversion.
std::string S(const QString& s) { return s.toStdString(); }

// The node pointer stored by CriarItem; a null item gives null.
aNoProjeto* NoDoItem(const QTreeWidgetItem* item) {
  return item != nullptr ? static_cast<aNoProjeto*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// A picture of the standard `base` with a green plus at its lower right, or
// (no base) a red cross.
QIcon Figura(QStyle* estilo, int base) {
  // 20×20 transparent canvas, drawn antialiased.
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Any negative base, such as kCruz, draws the red diagonal cross.
  if (base < 0) {
    p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(4, 4, 16, 16);
    p.drawLine(16, 4, 4, 16);
    return QIcon(pixmap);
  }
  // The standard icon fills the top-left 16×16. The plus is centred at (15,15) with 8-pixel arms,
  // overlapping the icon's lower-right corner.
  p.drawPixmap(0, 0, estilo->standardIcon(static_cast<QStyle::StandardPixmap>(base)).pixmap(16, 16));
  p.setPen(QPen(QColor(20, 140, 20), 3, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(11, 15, 19, 15);
  p.drawLine(15, 11, 15, 19);
  return QIcon(pixmap);
}

// The tree and the status bar show the model again when a command ends, also
// when it ends with an exception.
class AoTerminar {
 public:
  explicit AoTerminar(std::function<void()> fn) : fn_(std::move(fn)) {}
  // Running the callback from the destructor makes it fire on normal return and during stack
  // unwinding alike.
  ~AoTerminar() { fn_(); }

 private:
  std::function<void()> fn_;
};

}  // namespace

// ---- the window

TProjeto::TProjeto(Possuido<aModeloProjeto> modelo, const Servicos& servicos, QWidget* dono)
    : QWidget(dono, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint),
      modelo_(std::move(modelo)),
      servicos_(servicos) {
  setObjectName(QStringLiteral("Projeto"));
  setWindowTitle(QStringLiteral("Gerenciador do Projeto"));
  setAttribute(Qt::WA_AlwaysShowToolTips);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setFrameShadow(QFrame::Raised);
  // Only the text before '|' becomes the tooltip, so this one reads "Adicionar Sub Projeto".
  SBAdicSubProj = Botao("SBAdicSubProj", 8, 33, QStringLiteral("Adicionar Sub Projeto|"),
                        QStyle::SP_DirIcon, &TProjeto::AdicionarSubProjeto);
  SBAdicMod = Botao("SBAdicMod", 40, 33, QStringLiteral("Adicionar Módulo"), QStyle::SP_FileIcon,
                    &TProjeto::AdicionarModulo);
  // kCruz (−1) selects the drawn red cross.
  SBRemover = Botao("SBRemover", 88, 25, QStringLiteral("Remover Item"), kCruz, &TProjeto::RemoverItem);
  SBExpandir = Botao("SBExpandir", 136, 25, QStringLiteral("Expandir Projeto"), QStyle::SP_ArrowDown,
                     &TProjeto::Expandir);
  SBComprimir = Botao("SBComprimir", 160, 25, QStringLiteral("Comprimir Projeto"), QStyle::SP_ArrowUp,
                      &TProjeto::Comprimir);
  SBInformacoes = Botao("SBInformacoes", 208, 25, QStringLiteral("Propriedades"),
                        QStyle::SP_FileDialogInfoView, &TProjeto::EditarItem);
  SBOpcoes = Botao("SBOpcoes", 232, 25, QStringLiteral("Opções"), QStyle::SP_FileDialogDetailedView,
                   &TProjeto::EditarOpcoes);

  TVProj = new QTreeWidget(this);
  TVProj->setObjectName(QStringLiteral("TVProj"));
  TVProj->setHeaderHidden(true);
  TVProj->setIndentation(15);
  // Items cannot be edited in place and can only be dragged out, not dropped onto.
  TVProj->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TVProj->setDragEnabled(true);
  TVProj->setDragDropMode(QAbstractItemView::DragOnly);
  TVProj->setContextMenuPolicy(Qt::CustomContextMenu);
  // Enter, Delete and Insert are intercepted in eventFilter before the tree handles them.
  TVProj->installEventFilter(this);
  TVProj->setFocus();

  SBStatus = new QStatusBar(this);
  SBStatus->setObjectName(QStringLiteral("SBStatus"));
  SBStatus->setSizeGripEnabled(false);
  // The statistics take what the modified mark leaves, and are cut with an
  // ellipsis where they do not fit; the mark is never cut.
  QFont fonte = SBStatus->font();
  // Status text is drawn at 85% of the bar's normal point size.
  fonte.setPointSizeF(fonte.pointSizeF() * 0.85);
  SBStatus->setFont(fonte);
  PainelEstatisticas = new PainelStatus(QStringLiteral("Estatísticas: 0 Módulos, 0 Sub-Projetos"), 215, SBStatus);
  PainelModificado = new PainelStatus(QStringLiteral("Modificado"), 50, SBStatus);
  PainelModificado->setAlignment(Qt::AlignCenter);
  // The reservation keeps the mark's width even while the panel is empty, so the statistics panel
  // does not jump.
  PainelModificado->Reservar(QStringLiteral("Modificado"));
  // Stretch 1 lets the statistics panel take all leftover width.
  SBStatus->addWidget(PainelEstatisticas, 1);
  SBStatus->addWidget(PainelModificado);

  PMProj = new QMenu(this);
  PMProj->setObjectName(QStringLiteral("PMProj"));
  MIPropriedades = PMProj->addAction(QStringLiteral("Propriedades"));
  MIPropriedades->setObjectName(QStringLiteral("MIPropriedades"));
  // The menu item's text is chosen just before the menu appears, according to the selected node.
  connect(PMProj, &QMenu::aboutToShow, this, [this] { PMProjPopup(); });
  connect(MIPropriedades, &QAction::triggered, this, [this] { Comando(&TProjeto::EditarItem); });
  connect(TVProj, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMProj->popup(TVProj->viewport()->mapToGlobal(p)); });
  connect(TVProj, &QTreeWidget::itemDoubleClicked, this, [this] { Comando(&TProjeto::EditarItem); });

  // Order matters: the tree must hold items before the window is placed and the status is filled.
  Reconstruir();
  Organizar();
  AtualizarStatus();
}

TProjeto::~TProjeto() = default;

QToolButton* TProjeto::Botao(const char* nome, int left, int width, const QString& hint, int icone,
                             void (TProjeto::*comando)()) {
  auto* b = new QToolButton(Panel1);
  b->setObjectName(QString::fromLatin1(nome));
  b->setGeometry(left, 8, width, 25);
  // Only the remove, sub-project and module buttons use drawn pictures; all others use the style's
  // icon.
  b->setIcon(icone == kCruz || icone == QStyle::SP_DirIcon || icone == QStyle::SP_FileIcon
                  ? Figura(style(), icone)
                  : style()->standardIcon(static_cast<QStyle::StandardPixmap>(icone)));
  b->setIconSize(QSize(20, 20));
  b->setAutoRaise(true);
  b->setToolTip(hint.section('|', 0, 0));
  // Every button runs its member function through Comando.
  connect(b, &QToolButton::clicked, this, [this, comando] { Comando(comando); });
  return b;
}

// Each command runs inside ExecutarComando, with this window as its parent.
void TProjeto::Comando(void (TProjeto::*comando)()) { ExecutarComando(this, [this, comando] { (this->*comando)(); }); }

// Manual layout: toolbar 41 px at the top, status bar at its hinted height at the bottom, tree in
// between. With height 260 and a 20-px bar, the tree spans y 41 to 240 (height 199). The max with
// 0 keeps a very short window from giving a negative height.
void TProjeto::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  int barra = SBStatus->sizeHint().height();
  Panel1->setGeometry(0, 0, width(), 41);
  SBStatus->setGeometry(0, height() - barra, width(), barra);
  TVProj->setGeometry(0, 41, width(), std::max(0, height() - 41 - barra));
  AtualizarStatus();
}

bool TProjeto::event(QEvent* evento) {
  // Activation reports this window to the main window, when there is one.
  if (evento->type() == QEvent::WindowActivate && JanelaPrincipal() != nullptr)
    JanelaPrincipal()->DefinirJanelaAtiva(this);
  return QWidget::event(evento);
}

bool TProjeto::eventFilter(QObject* objeto, QEvent* evento) {
  // The four handled keys are consumed; any other key reaches the tree.
  if (objeto == TVProj && evento->type() == QEvent::KeyPress) {
    int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Delete || tecla == Qt::Key_Insert) {
      TVProjKeyDown(tecla);
      return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

void TProjeto::TVProjKeyDown(int tecla) {
  if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
    Comando(&TProjeto::EditarItem);
  else if (tecla == Qt::Key_Delete)
    Comando(&TProjeto::RemoverItem);
  else if (tecla == Qt::Key_Insert)
    Comando(&TProjeto::AdicionarModulo);
}

// Closing the window hides it: the project stays open.
void TProjeto::closeEvent(QCloseEvent* evento) {
  // Ignoring the close event keeps the window alive, and hide only takes it off the screen.
  evento->ignore();
  hide();
}

void TProjeto::PMProjPopup() {
  aNoProjeto* no = Selecionado();
  MIPropriedades->setText(no != nullptr && no->EhModulo() ? QStringLiteral("Editar Módulo")
                                                          : QStringLiteral("Editar Propriedades"));
}

// ---- the tree shown

QTreeWidgetItem* TProjeto::CriarItem(aNoProjeto& no, QTreeWidgetItem* pai) {
  // A null parent makes a top-level item, which happens only for the root.
  auto* item = pai != nullptr ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(TVProj);
  item->setText(0, TextoExibido(no.Texto));
  item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&no)));
  // The tooltip shows the description when one exists and is non-empty, otherwise the node's text.
  const bool descrito = no.Descricao != nullptr && !no.Descricao->Descricao.empty();
  item->setToolTip(0, TextoExibido(descrito ? no.Descricao->Descricao : no.Texto));
  for (const auto& filho : no.Filhos()) CriarItem(*filho, item);
  return item;
}

// Shows the model's tree again, keeping which nodes were expanded and which
// was selected.
void TProjeto::Reconstruir() {
  // Expansion is remembered by node address, because clear deletes every item.
  std::set<const aNoProjeto*> expandidos;
  for (QTreeWidgetItemIterator it(TVProj); *it != nullptr; ++it)
    if ((*it)->isExpanded()) expandidos.insert(NoDoItem(*it));
  aNoProjeto* selecionado = Selecionado();
  bool existe = false;
  // The old selection is restored only if its node is still in the model's tree.
  PercorrerArvore(modelo_->Raiz(), [&](aNoProjeto& no) { existe = existe || &no == selecionado; });
  TVProj->clear();
  CriarItem(modelo_->Raiz(), nullptr);
  for (QTreeWidgetItemIterator it(TVProj); *it != nullptr; ++it)
    if (expandidos.count(NoDoItem(*it)) != 0) (*it)->setExpanded(true);
  if (existe) Selecionar(selecionado);
}

// Linear search over all items; null when the node has no item.
QTreeWidgetItem* TProjeto::Item(const aNoProjeto* no) const {
  for (QTreeWidgetItemIterator it(TVProj); *it != nullptr; ++it)
    if (NoDoItem(*it) == no) return *it;
  return nullptr;
}

aNoProjeto* TProjeto::Selecionado() const {
  auto itens = TVProj->selectedItems();
  // With several items selected, only the first counts.
  return itens.isEmpty() ? nullptr : NoDoItem(itens.front());
}

void TProjeto::Selecionar(aNoProjeto* no) {
  TVProj->clearSelection();
  if (QTreeWidgetItem* item = Item(no)) {
    TVProj->setCurrentItem(item);
    item->setSelected(true);
  }
}

// The outer rectangle, frame included, is at (0,81) and 280×260 on the screen.
void TProjeto::Organizar() { ColocarComMoldura(*this, QRect(0, 81, 280, 260)); }

void TProjeto::AtualizarStatus() {
  PainelEstatisticas->setText(TextoExibido(modelo_->TextoEstatisticas()));
  // An unmodified project shows an empty mark; the reservation keeps its width.
  PainelModificado->setText(modelo_->Modificado() ? QStringLiteral("Modificado") : QString());
}

void TProjeto::EntrarNaPasta() { tavo::EntrarNaPasta(modelo_->DiretorioProjeto()); }

// ---- adding and removing

void TProjeto::AdicionarModulo() {
  const PedidoArquivo ODModulo{.modo = PedidoArquivo::Modo::AbrirVarios,
                               .titulo = QStringLiteral("Adicionar Modulo ao Projeto"),
                               .pasta = TextoExibido(modelo_->DiretorioProjeto()),
                               .filtro = QString::fromUtf8(kFiltroProjeto),
                               .filtroInicial = kFiltroModuloProjeto,
                               .extensaoPadrao = QStringLiteral("tzm")};
  QStringList escolhidos = DialogosArquivo().Escolher(this, ODModulo);
  if (escolhidos.isEmpty()) return;

  // The rebuild and the status refresh happen when this method returns, even if adding a file
  // throws.
  AoTerminar mostrar([this] {
    Reconstruir();
    AtualizarStatus();
  });
  // Read before adding, so the first module ever added can become the initial machine.
  bool semModulos = modelo_->NumModulos() == 0;
  aNoProjeto* selecionado = Selecionado();
  // The destination is found before the new modules change the tree, so its item can be expanded
  // afterwards.
  aNoProjeto& destino = modelo_->Destino(selecionado);
  for (const QString& arquivo : escolhidos) {
    modelo_->AdicionarModulo(selecionado, S(arquivo));
    CriarModulo(S(arquivo));
  }
  // Rebuilds now so the destination's item exists; the deferred rebuild at return then keeps it
  // expanded.
  Reconstruir();
  if (QTreeWidgetItem* item = Item(&destino)) item->setExpanded(true);
  // The first chosen file, stored as a path relative to the project, becomes the initial machine.
  if (semModulos) modelo_->Opcoes().MaquinaInicial = modelo_->CaminhoRelativo(S(escolhidos.front()));
}

void TProjeto::AdicionarSubProjeto() {
  TDLSubProj dialogo(this);
  if (dialogo.ExecutarAdicionar(TextoExibido(modelo_->Nome())) != QDialog::Accepted) return;
  aNoProjeto& no = modelo_->AdicionarSubProjeto(Selecionado(), S(dialogo.Nome()), S(dialogo.Descricao()));
  Reconstruir();
  // The new sub-project's parent is expanded so the new node is visible.
  if (QTreeWidgetItem* item = Item(no.Pai())) item->setExpanded(true);
  AtualizarStatus();
}

void TProjeto::RemoverItem() {
  aNoProjeto* no = Selecionado();
  // With nothing selected, or the root selected, nothing is done.
  if (no == nullptr || no == &modelo_->Raiz()) return;
  AoTerminar mostrar([this] {
    Reconstruir();
    AtualizarStatus();
  });
  if (no->EhModulo()) {
    // Only Yes removes the module. No leaves it. Cancel goes to Abortar inside PerguntarSimNao.
    if (PerguntarSimNao(this, QStringLiteral("Voce deseja realmente remover o módulo ") +
                                  TextoExibido(no->Texto) + QStringLiteral(" do projeto?")))
      modelo_->RemoverModulo(*no);
  } else {
    // Yes passes true and No passes false as RemoverSubProjeto's second argument; Cancel goes to
    // Abortar before any removal.
    bool comModulos = PerguntarSimNao(this, QStringLiteral("Voce deseja remover os modulos contidos no sub-projeto ") +
                                                TextoExibido(no->Texto) + '?');
    modelo_->RemoverSubProjeto(*no, comModulos);
  }
}

// ---- properties, options, the tree's shape

// The project node shows the project's name; a sub-project its node's text.
void TProjeto::EditarProjeto(aNoProjeto& no) {
  TDLSubProj dialogo(this);
  // The root is edited under the project's name, any other node under its own text.
  const std::string& nome = &no == &modelo_->Raiz() ? modelo_->Nome() : no.Texto;
  if (dialogo.ExecutarEditar(TextoExibido(nome), TextoExibido(no.Descricao->Descricao)) != QDialog::Accepted)
    return;
  modelo_->EditarNo(no, TextoArmazenado(dialogo.Nome(), nome), TextoArmazenado(dialogo.Descricao(), no.Descricao->Descricao));
  Reconstruir();
  AtualizarStatus();
}

void TProjeto::EditarItem() {
  aNoProjeto* no = Selecionado();
  if (no == nullptr) {
    // Only a notice; the answer is not used.
    Mensagens().Perguntar(this, QStringLiteral("Nenhum Item Selecionado"), QMessageBox::Ok | QMessageBox::Cancel,
                          QMessageBox::Information);
    return;
  }
  if (!no->EhModulo()) {
    EditarProjeto(*no);
    return;
  }
  // Before opening a module, EntrarNaPasta is called with the project's directory.
  EntrarNaPasta();
  AbrirNoEditor(no->Texto);
}

void TProjeto::EditarOpcoes() {
  // Only an OK marks the project modified; the status is refreshed either way.
  if (tavo::EditarOpcoes(modelo_->Opcoes(), modelo_->Modulos(), this)) modelo_->MarcarModificado();
  AtualizarStatus();
}

void TProjeto::Expandir() { TVProj->expandAll(); }

void TProjeto::Comprimir() { TVProj->collapseAll(); }

// ---- saving

void TProjeto::Salvar() {
  // A never-saved project first asks for a file. SalvarComo then clears the flag and calls back
  // here.
  if (modelo_->NuncaSalvo()) {
    SalvarComo();
    return;
  }
  if (!modelo_->Modificado()) return;
  // The window is shown before its geometry is recorded into the model.
  show();
  modelo_->Janela = {x(), y(), width(), height()};
  // The modified mark is refreshed even when writing throws.
  AoTerminar mostrar([this] { AtualizarStatus(); });
  modelo_->Gravar();
}

void TProjeto::SalvarComo() {
  const PedidoArquivo SDProjeto{
      .modo = PedidoArquivo::Modo::Salvar,
      .titulo = modelo_->Nome().empty() ? QStringLiteral("Salvar Projeto Como")
                                        : QStringLiteral("Salvar Projeto ") + TextoExibido(modelo_->Nome()) + " Como",
      .pasta = TextoExibido(modelo_->DiretorioProjeto()),
      .nome = TextoExibido(NomeDe(modelo_->Arquivo())),
      .filtro = QString::fromUtf8(kFiltroProjeto),
      .extensaoPadrao = QStringLiteral("tzp")};
  show();
  QStringList escolhidos = DialogosArquivo().Escolher(this, SDProjeto);
  // A cancelled save dialog goes to Abortar.
  if (escolhidos.isEmpty()) Abortar();
  modelo_->DefinirArquivo(S(escolhidos.front()));
  modelo_->DefinirNuncaSalvo(false);
  // Marked modified so the following Salvar passes its unmodified check and writes.
  modelo_->MarcarModificado();
  Reconstruir();
  Salvar();
}

void TProjeto::PodeFechar() {
  // An unmodified project closes without a question. Yes saves, No closes without saving, and
  // Cancel goes to Abortar inside PerguntarSimNao.
  if (!modelo_->Modificado()) return;
  if (PerguntarSimNao(this, QStringLiteral("O projeto ") + TextoExibido(modelo_->Nome()) +
                                QStringLiteral(" foi modificado.  Deseja salvá-lo?")))
    Salvar();
}

}  // namespace tavo

namespace tavo {

// ---- build and run

void TProjeto::AbrirNoEditor(const std::string& modulo) {
  // Without an editor service the request is dropped.
  if (servicos_.Editor != nullptr) servicos_.Editor->Abrir(TextoExibido(modulo));
}

void TProjeto::CompilarModulo() { Processar(acCompilarModulo); }
void TProjeto::CompilarProjeto() { Processar(acCompilarProjeto); }
void TProjeto::ChecarModulo() { Processar(acChecarModulo); }
void TProjeto::ChecarProjeto() { Processar(acChecarProjeto); }
void TProjeto::Montar() { Processar(acMontar); }
void TProjeto::GerarCodigoFonte() { Processar(acGerarCodigoFonte); }
void TProjeto::Executar() { ExecutarPreparado(false); }
void TProjeto::ExecutarPassoAPasso() { ExecutarPreparado(true); }

// The build runs on its own thread while the progress window is shown
// modally; a Cancel there asks the build to stop and shows the window again
// until the build has reached its end.
bool TProjeto::Processar(TAcaoProjeto acao) {
  // EntrarNaPasta runs first, with the project's directory, before the module list for the action
  // is asked for.
  EntrarNaPasta();
  std::optional<std::vector<std::string>> modulos = modelo_->ModulosDaAcao(acao, Selecionado());
  // No module list for this action and selection means no build; this counts as a failure for
  // ExecutarPreparado.
  if (!modulos) return false;
  TStatus status(this);
  std::optional<EditorNaThreadPrincipal> editor;
  // The editor wrapper is made only when an editor service exists.
  if (servicos_.Editor != nullptr) editor.emplace(servicos_.Editor, servicos_.Editor);
  TTabErros* tabErros = servicos_.TabErros;
  PedidoConstrucao pedido{.acao = acao,
                          .modulos = std::move(*modulos),
                          .nomeProjeto = modelo_->Nome(),
                          .arquivoProjeto = modelo_->Arquivo(),
                          .opcoes = &modelo_->Opcoes(),
                          .status = &status.Saida(),
                          .tabErros = tabErros != nullptr ? &tabErros->Saida() : nullptr,
                          .editor = editor ? &*editor : nullptr,
                          .tabCompiladores = servicos_.TabCompiladores};
  // Read before the request is moved into the maker.
  const bool mostrar = pedido.Mostrar();
  aMaker maker(std::move(pedido));
  ExibirConstrucao(status, maker);
  const bool falhou = maker.Falhou();
  // The executable is kept only after a successful build that did not ask to be shown; otherwise
  // executavel_ stays as it was.
  if (!falhou && !mostrar) executavel_ = maker.Executavel();
  // The error tab is shown after a failure and hidden after a success.
  if (tabErros != nullptr) tabErros->setVisible(falhou);
  return !falhou;
}
// A run starts only after a preparation without errors. The main window's
// run controller is used when there is one; otherwise one made for the run.
void TProjeto::ExecutarPreparado(bool passoAPasso) {
  // A failed or empty preparation ends here, with no run.
  if (!Processar(acPrepararExecucao)) return;
  Possuido<aDepurador> proprio;
  aDepurador* depurador = servicos_.Depurador;
  if (depurador == nullptr) {
    ITabErros* tabErros = servicos_.TabErros != nullptr ? &servicos_.TabErros->Saida() : nullptr;
    // proprio owns the local controller, which is destroyed when this method returns.
    depurador = (proprio = Possuido<aDepurador>(new aDepurador(nullptr, tabErros))).get();
  }
  if (passoAPasso) {
    // Step-by-step runs report to a debug status window; plain runs report to the ordinary
    // progress window.
    TDebugStatus debugStatus(this);
    depurador->ExecutarPassoAPasso(executavel_, modelo_->Opcoes(), debugStatus);
  } else {
    TStatus status(this);
    depurador->Executar(executavel_, modelo_->Opcoes(), status.Saida());
  }
}

}  // namespace tavo
