/*
 * Builds the main window's menus and tool bar, creates the shared services at start-up and frees
 * them in a fixed order at close. Every menu item goes through Executar, so each command runs
 * inside ExecutarComando and its exceptions become messages. The file commands dispatch to the
 * project holder or the editor by comparing FJanelaAtiva, which those windows set through
 * IJanelaPrincipal, with each of them; the edit items start disabled and follow
 * HabilitarComandoEdicao. Closing runs FormClose, and a failure or Cancel there keeps the window
 * open.
 */
#include "environment/windows/main_form.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "engine/excecoes.h"
#include "environment/core/depurador.h"
#include "environment/core/filtros_arquivo.h"
#include "environment/core/saida_construcao.h"
#include "environment/windows/about_box.h"
#include "environment/windows/ajuda.h"
#include "environment/windows/dialogos_arquivo.h"
#include "environment/windows/editor.h"
#include "environment/windows/guarda.h"
#include "environment/windows/icone_programa.h"
#include "environment/windows/mensagens.h"
#include "environment/windows/moldura.h"
#include "environment/windows/projeto.h"
#include "environment/windows/projeto_aberto.h"
#include "environment/windows/reconhecedores.h"
#include "environment/windows/tab_erros.h"

namespace tavo {

TMainForm::TMainForm(LocalTabela arquivoTabela) : arquivoTabela_(std::move(arquivoTabela)) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromUtf8(kTituloPrincipal));
  setWindowIcon(IconePrograma());
  DefinirJanelaPrincipal(this);

  CriarMenus();
  // Must follow CriarMenus: the tool bar finds its actions by the object names the menu items were
  // given.
  CriarSpeedBar();

  // A failure is reported and the start-up goes on with the window as far
  // as it was made.
  ExecutarComando(nullptr, [this] { FormCreate(); });
}

TMainForm::~TMainForm() {
  // Without a shut-down (a test's window): the services go, asking nothing.
  FProjeto.reset();
  // The error list drops its editor before the editor is destroyed, so it keeps no pointer to a
  // deleted TEditor; the registry is not saved on this path.
  if (FTabErros) FTabErros->DefinirEditor(nullptr);
  FEditor.reset();
  FTabErros.reset();
  FDepurador.reset();
  // Uninstalls only when this window is still the one in force, so a main window installed later
  // stays.
  if (JanelaPrincipal() == this) DefinirJanelaPrincipal(nullptr);
}

// The services, in their order; the registry last.
void TMainForm::FormCreate() {
  // The error list takes the editor when made, and the run controller writes into the error list's
  // output, so they are made in this order. The registry comes last because loading it can throw,
  // and the services are then already in place.
  FEditor = std::make_unique<TEditor>();
  FTabErros = std::make_unique<TTabErros>(nullptr, FEditor.get());
  PosicionarTabErros();
  FDepurador.reset(new aDepurador(nullptr, &FTabErros->Saida()));
  CarregarTabelaCompiladores();
}

// The error list opens along the bottom of the screen, clear of this
// window's strip and of the tops of the document windows below it (its
// frame, not yet drawn, is allowed for).
void TMainForm::PosicionarTabErros() {
  QScreen* tela = QGuiApplication::primaryScreen();
  if (tela == nullptr) return;
  constexpr int kMolduraEstimada = 40;
  const QRect area = tela->availableGeometry();
  // The window's bottom plus an estimated frame meets the bottom of the available area, but y
  // never goes above top + 81, below the 80-pixel strip. Example: area 0..1079, height 300: 1079 +
  // 1 − 300 − 40 = 740, which beats 81, so y is 740.
  FTabErros->move(area.left(), std::max(area.top() + 81, area.bottom() + 1 - FTabErros->height() - kMolduraEstimada));
}

Servicos TMainForm::ServicosAmbiente() const {
  // A service not made yet, or already freed, is passed as null.
  return Servicos{FEditor.get(), FTabErros.get(), FTabCompiladores.get(), FDepurador.get()};
}

void TMainForm::GarantirProjeto() {
  // The project holder is made on the first new or opened project and reused after that.
  if (!FProjeto) FProjeto = std::make_unique<aProjeto>(ServicosAmbiente(), nullptr);
}

// ---- menus and tool bar

QAction* TMainForm::Item(QMenu* menu, const char* nome, const QString& texto, const QKeySequence& atalho,
                         void (TMainForm::*comando)()) {
  auto* item = menu->addAction(texto);
  // The object name is what CriarSpeedBar looks the item up by with findChild.
  item->setObjectName(QString::fromLatin1(nome));
  item->setShortcut(atalho);
  // The program's shortcuts work from every one of its windows.
  item->setShortcutContext(Qt::ApplicationShortcut);
  // With a null command the item carries only its text and shortcut, and no handler.
  if (comando != nullptr) connect(item, &QAction::triggered, this, [this, comando] { Executar(comando); });
  return item;
}

void TMainForm::Executar(void (TMainForm::*comando)()) {
  // Failure messages get this window as their parent.
  ExecutarComando(this, [this, comando] { (this->*comando)(); });
}

void TMainForm::CriarMenus() {
  QMenuBar* barra = menuBar();
  // Top-level menus name both the menu and its action, and give the action a status tip; tool tips
  // inside the menu are turned off.
  auto menu = [barra](const char* nome, const QString& texto, const QString& dica) {
    QMenu* m = barra->addMenu(texto);
    m->setObjectName(QString::fromLatin1(nome));
    m->menuAction()->setObjectName(QString::fromLatin1(nome));
    m->menuAction()->setStatusTip(dica);
    m->setToolTipsVisible(false);
    return m;
  };
  auto sub = [](QMenu* pai, const char* nome, const QString& texto) {
    QMenu* m = pai->addMenu(texto);
    m->setObjectName(QString::fromLatin1(nome));
    m->menuAction()->setObjectName(QString::fromLatin1(nome));
    return m;
  };
  // An empty key sequence: the item gets no shortcut.
  const QKeySequence nenhum;

  QMenu* arquivo = menu("Arquivo1", QStringLiteral("&Arquivo"), QStringLiteral("Menu de operação de manipulação de arquivos."));
  Item(arquivo, "NovoMod", QStringLiteral("Novo Módulo"), nenhum, &TMainForm::NovoModClick);
  Item(arquivo, "NovoProj", QStringLiteral("&Novo Projeto"), nenhum, &TMainForm::OnNovoProjeto)
      ->setStatusTip(QStringLiteral("Cria um novo projeto para edição"));
  Item(arquivo, "Abrir", QStringLiteral("Abrir..."), nenhum, &TMainForm::AbrirClick);
  Item(arquivo, "Salvar", QStringLiteral("Salvar"), nenhum, &TMainForm::SalvarClick);
  Item(arquivo, "SalvarTudo", QStringLiteral("Salvar Tudo"), nenhum, &TMainForm::SalvarTudoClick);
  Item(arquivo, "SalvarModComo", QStringLiteral("Salvar Módulo Como..."), nenhum, &TMainForm::SalvarModComoClick);
  Item(arquivo, "SalvarProjComo", QStringLiteral("Salvar Projeto Como..."), nenhum, &TMainForm::SalvarProjComoClick);
  Item(arquivo, "Fechar", QStringLiteral("Fechar"), nenhum, &TMainForm::FecharClick);
  arquivo->addSeparator();
  Item(sub(arquivo, "Registrar", QStringLiteral("Registrar")), "Compilador", QStringLiteral("Compilador..."), nenhum,
       &TMainForm::CompiladorClick);
  Item(arquivo, "Imprimir", QStringLiteral("Imprimir..."), nenhum, &TMainForm::ImprimirClick);
  arquivo->addSeparator();
  Item(arquivo, "FileExitItem", QStringLiteral("&Sair"), nenhum, &TMainForm::OnSair)
      ->setStatusTip(QStringLiteral("Abandona o Varnel 1.0"));

  QMenu* editar = menu("Editar1", QStringLiteral("&Editar"), QString());
  auto edicao = [&](ComandoEdicao c, const char* nome, const QString& texto, const QKeySequence& atalho,
                    void (TMainForm::*comando)()) {
    QAction* item = Item(editar, nome, texto, atalho, comando);
    // The pages of the editor answer these keys themselves.
    item->setShortcutContext(Qt::WindowShortcut);
    // Disabled until the editor enables it; itensEdicao_ is the map HabilitarComandoEdicao looks
    // the item up in.
    item->setEnabled(false);
    itensEdicao_[c] = item;
  };
  edicao(ComandoEdicao::Voltar, "MMVoltar", QStringLiteral("&Voltar"), QKeySequence(Qt::CTRL | Qt::Key_Z),
         &TMainForm::MMVoltarClick);
  editar->addSeparator();
  edicao(ComandoEdicao::Recortar, "MMRecortar", QStringLiteral("Rec&ortar"), QKeySequence(Qt::CTRL | Qt::Key_X),
         &TMainForm::MMRecortarClick);
  edicao(ComandoEdicao::Copiar, "MMCopiar", QStringLiteral("&Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C),
         &TMainForm::MMCopiarClick);
  edicao(ComandoEdicao::Colar, "MMColar", QStringLiteral("Cola&r"), QKeySequence(Qt::CTRL | Qt::Key_V),
         &TMainForm::MMColarClick);
  edicao(ComandoEdicao::Limpar, "MMLimpar", QStringLiteral("&Limpar"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
         &TMainForm::MMLimparClick);
  edicao(ComandoEdicao::SelecionarTudo, "MMSelecionarTudo", QStringLiteral("Selecionar Tudo"), nenhum,
         &TMainForm::MMSelecionarTudoClick);
  editar->addSeparator();
  // Encontrar and Substituir get no command and stay disabled; they are not in itensEdicao_, so
  // HabilitarComandoEdicao cannot enable them.
  for (auto [nome, texto, tecla] : {std::tuple{"MIEncontrar", "&Encontrar...", Qt::Key_F},
                                    std::tuple{"MISubstituir", "&Substituir...", Qt::Key_R}}) {
    QAction* item = Item(editar, nome, QString::fromUtf8(texto), QKeySequence(Qt::CTRL | tecla), nullptr);
    item->setShortcutContext(Qt::WindowShortcut);
    item->setEnabled(false);
  }

  QMenu* projeto = menu("Projeto1", QStringLiteral("&Projeto"),
                        QStringLiteral("Opções para manipulação do Projeto de desenvolvimento"));
  QMenu* adicionar = sub(projeto, "MIAdicionar", QStringLiteral("&Adicionar"));
  Item(adicionar, "MIAdicModulo", QStringLiteral("&Módulo..."), nenhum, &TMainForm::MIAdicModuloClick);
  Item(adicionar, "MIAdicSubProjeto", QStringLiteral("&Sub-Projeto..."), nenhum, &TMainForm::MIAdicSubProjetoClick);
  Item(projeto, "MIRemover", QStringLiteral("&Remover"), nenhum, &TMainForm::MIRemoverClick);
  projeto->addSeparator();
  QMenu* compilar = sub(projeto, "MICompilar", QStringLiteral("&Compilar"));
  Item(compilar, "MICompilarModulo", QStringLiteral("&Módulo"), QKeySequence(Qt::CTRL | Qt::Key_F9),
       &TMainForm::MICompilarModuloClick);
  Item(compilar, "MICompilarProjeto", QStringLiteral("&Projeto"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F9),
       &TMainForm::MICompilarProjetoClick);
  QMenu* checar = sub(projeto, "MIChecar", QStringLiteral("Checar &Sintáxe"));
  Item(checar, "MIChecarModulo", QStringLiteral("&Módulo"), QKeySequence(Qt::CTRL | Qt::Key_F8),
       &TMainForm::MIChecarModuloClick);
  Item(checar, "MiChecarProjeto", QStringLiteral("&Projeto"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F8),
       &TMainForm::MiChecarProjetoClick);
  Item(projeto, "MIMontar", QStringLiteral("&Montar Projeto"), QKeySequence(Qt::Key_F9), &TMainForm::MIMontarClick);
  Item(projeto, "MICodigoFonte", QStringLiteral("Gerar Código Fonte"), QKeySequence(Qt::Key_F8),
       &TMainForm::MICodigoFonteClick);
  Item(projeto, "MIInformacao", QStringLiteral("&Informação..."), nenhum, &TMainForm::MIInformacaoClick);
  projeto->addSeparator();
  Item(projeto, "MIExpandir", QStringLiteral("&Expandir Sub-Projetos"), nenhum, &TMainForm::MIExpandirClick);
  Item(projeto, "MIComprimir", QStringLiteral("Com&primir Sub-Projetos"), nenhum, &TMainForm::MIComprimirClick);
  projeto->addSeparator();
  Item(projeto, "MIOpcoes", QStringLiteral("&Opções..."), nenhum, &TMainForm::MIOpcoesClick);

  QMenu* execucao = menu("Execucao1", QStringLiteral("E&xecução"), QString());
  Item(execucao, "MIExecutar", QStringLiteral("&Executar"), QKeySequence(Qt::Key_F10), &TMainForm::MIExecutarClick);
  execucao->addSeparator();
  Item(execucao, "MIExecutarPP", QStringLiteral("Executar Passo a Passo"), QKeySequence(Qt::CTRL | Qt::Key_F10),
       &TMainForm::MIExecutarPPClick);

  QMenu* janelas = menu("Janelas1", QStringLiteral("&Janelas"), QString());
  Item(janelas, "MIJProjeto", QStringLiteral("Projeto"), nenhum, &TMainForm::MIJProjetoClick);
  Item(janelas, "MIJEditor", QStringLiteral("Editor"), nenhum, &TMainForm::MIJEditorClick);
  Item(janelas, "MIJMensagens", QStringLiteral("Mensagens"), nenhum, &TMainForm::MIJMensagensClick);
  janelas->addSeparator();
  Item(janelas, "MIJOrganizar", QStringLiteral("Organizar"), nenhum, &TMainForm::MIJOrganizarClick);
  janelas->addSeparator();
  Item(janelas, "FecharTodas1", QStringLiteral("Fechar Todas"), nenhum, &TMainForm::FecharTodas1Click);

  QMenu* ajuda = menu("Ajuda1", QStringLiteral("A&juda"), QStringLiteral("Menu de opções para a obtenção de Ajuda OnLine"));
  Item(ajuda, "HelpContentsItem", QStringLiteral("&Conteúdo"), nenhum, &TMainForm::HelpContents)
      ->setStatusTip(QStringLiteral("Apresenta o conteúdo da Documentação Online"));
  Item(ajuda, "HelpSearchItem", QStringLiteral("&Procurar Ajuda em..."), nenhum, &TMainForm::HelpSearch)
      ->setStatusTip(QStringLiteral("Possibilita a busca de Ajuda Online através de uma chave de pesquisa"));
  Item(ajuda, "HelpHowToUseItem", QStringLiteral("C&omo Usar a Ajuda"), nenhum, &TMainForm::HelpHowToUse)
      ->setStatusTip(QStringLiteral("Explicações de como utilizar a Ajuda Online"));
  ajuda->addSeparator();
  Item(ajuda, "HelpAboutItem", QStringLiteral("&Sobre..."), nenhum, &TMainForm::HelpAbout)
      ->setStatusTip(QStringLiteral("Apresenta informações sobre o desenvolvimento e projeto do Varnel 1.0"));
}

// The button runs its menu item's action: the same command, picture and
// enabled state. Its tip is the item's text without "&" and "...".
QToolButton* TMainForm::Botao(const char* nome, QAction* item, int largura) {
  auto* botao = new QToolButton(SpeedBar);
  botao->setObjectName(QString::fromLatin1(nome));
  // Must come before the next line: toolTip() there reads the tip the button took from the item.
  botao->setDefaultAction(item);
  botao->setProperty("Hint", botao->toolTip() + QLatin1Char('|'));
  botao->setAutoRaise(true);
  // Every button is 25 pixels high; only the width varies, as the 29 given to Sair.
  botao->setFixedSize(largura, 25);
  botao->setIconSize(QSize(18, 18));
  SpeedBar->addWidget(botao);
  return botao;
}

void TMainForm::CriarSpeedBar() {
  SpeedBar = addToolBar(QStringLiteral("SpeedBar"));
  SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
  SpeedBar->setMovable(false);
  SpeedBar->setFloatable(false);
  SpeedBar->setContextMenuPolicy(Qt::PreventContextMenu);
  auto icone = [this](const char* item, QStyle::StandardPixmap imagem) {
    // Each name passed here is one given to an item in CriarMenus, so the lookup finds it.
    QAction* acao = findChild<QAction*>(QString::fromLatin1(item));
    acao->setIcon(style()->standardIcon(imagem));
    return acao;
  };
  // A blank widget of fixed width leaves a gap between groups of buttons.
  auto lacuna = [this](int largura) {
    auto* espaco = new QWidget(SpeedBar);
    espaco->setFixedWidth(largura);
    SpeedBar->addWidget(espaco);
  };
  Botao("SBNovoProjeto", icone("NovoProj", QStyle::SP_FileDialogNewFolder), 25);
  Botao("SpeedButton3", icone("NovoMod", QStyle::SP_FileIcon), 25);
  Botao("SpeedButton2", icone("Abrir", QStyle::SP_DialogOpenButton), 25);
  Botao("SBSalvar", icone("Salvar", QStyle::SP_DialogSaveButton), 25);
  lacuna(8);
  Botao("SBImprimir", icone("Imprimir", QStyle::SP_FileDialogDetailedView), 25);
  lacuna(20);
  Botao("SBSair", icone("FileExitItem", QStyle::SP_DialogCloseButton), 29);
  Botao("SBSobre", icone("HelpAboutItem", QStyle::SP_MessageBoxInformation), 25);
}

QMenu* TMainForm::createPopupMenu() { return nullptr; }

// ---- arrangement

void TMainForm::Organizar() {
  // Before the window is on a screen it falls back to the primary one.
  QScreen* tela = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  // organizando_ stops re-entry from the resizeEvent that the move and resize below can raise,
  // since resizeEvent calls Organizar while the window is visible.
  if (tela == nullptr || organizando_) return;
  organizando_ = true;
  // The full screen geometry, not the available area, so the strip starts at the very top edge.
  const QRect area = tela->geometry();
  // The maximised and full-screen states are cleared so that the geometry set below applies.
  setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
  // The frame, where the window manager draws one, counts in the 80 pixels.
  ColocarComMoldura(*this, QRect(area.topLeft(), QSize(area.width(), 80)));
  organizando_ = false;
}

void TMainForm::showEvent(QShowEvent* evento) {
  QMainWindow::showEvent(evento);
  // Placed on every show; resizeEvent puts a visible window back after every resize, so it stays a
  // strip at the top.
  Organizar();
}

void TMainForm::resizeEvent(QResizeEvent* evento) {
  QMainWindow::resizeEvent(evento);
  if (isVisible()) Organizar();
}

// ---- the registry

void TMainForm::CarregarTabelaCompiladores() {
  // The file is made empty when absent, so the load has something to read. The table is kept even
  // when the load reports a failure, and that failure is then thrown to the constructor's guard.
  CriarTabelaVaziaSeAusente(arquivoTabela_);
  TabelaCarregada carregada = tavo::CarregarTabelaCompiladores(arquivoTabela_.Leitura);
  FTabCompiladores = std::move(carregada.Tabela);
  if (!carregada.Falha.empty()) throw Exception(carregada.Falha);
}

void TMainForm::SalvarTabelaCompiladores() {
  // Nothing is written when no registry was loaded.
  if (FTabCompiladores) tavo::SalvarTabelaCompiladores(*FTabCompiladores, arquivoTabela_.Gravacao);
}

// ---- shut-down

void TMainForm::closeEvent(QCloseEvent* evento) {
  // A FormClose that fails or is cancelled keeps the window open: the event is ignored and Fechada
  // is not emitted.
  if (!ExecutarComando(this, [this] { FormClose(); })) {
    evento->ignore();
    return;
  }
  evento->accept();
  QMainWindow::closeEvent(evento);
  // Emitted only after the event was accepted and the base class handled it.
  emit Fechada();
}

// A Cancel at a question stops the closing with the silent abort, leaving
// what was not freed yet as it was.
void TMainForm::FormClose() {
  if (FProjeto) {
    // If Liberar throws, the reset is skipped and FProjeto still holds the project for a later
    // close.
    FProjeto->Liberar();
    FProjeto.reset();
  }
  if (FEditor) {
    // If FecharTodos throws, the editor and every service after it stay as they are.
    FEditor->FecharTodos();
    // As in the destructor, the error list lets go of the editor before it is destroyed.
    if (FTabErros) FTabErros->DefinirEditor(nullptr);
    FEditor.reset();
  }
  FTabErros.reset();
  FDepurador.reset();
  // A registry that cannot be written is reported; the closing goes on.
  ExecutarComando(this, [this] { SalvarTabelaCompiladores(); });
  // Freed after the save whether the save succeeded or not, since the guard above swallows its
  // failure.
  FTabCompiladores.reset();
}

// ---- the active document window

void TMainForm::DefinirJanelaAtiva(QWidget* janela) { FJanelaAtiva = janela; }

void TMainForm::HabilitarComandoEdicao(ComandoEdicao comando, bool habilitado) {
  // find rather than operator[], so an unknown command adds no null entry to the map.
  auto it = itensEdicao_.find(comando);
  if (it != itensEdicao_.end()) it->second->setEnabled(habilitado);
}

// The window itself takes no keys: the focus goes back to the control in it
// that had it last, the editor's page or the project's tree.
void TMainForm::DevolverFoco() {
  QWidget* janela = FJanelaAtiva;
  // A hidden window is not raised; a destroyed one reads as null through the guarded pointer.
  if (janela == nullptr || !janela->isVisible()) return;
  janela->activateWindow();
  // focusWidget is the child that last had the focus in that window, even while the window is not
  // active.
  QWidget* controle = janela->focusWidget();
  (controle != nullptr ? controle : janela)->setFocus(Qt::OtherFocusReason);
}

// ---- Arquivo

TProjeto* TMainForm::JanelaProjeto() const { return FProjeto ? FProjeto->Janela() : nullptr; }

void TMainForm::NoProjeto(void (TProjeto::*comando)()) {
  // Does nothing when there is no project holder or it has no window yet.
  if (TProjeto* janela = JanelaProjeto()) (janela->*comando)();
}

void TMainForm::NoEditor(void (TEditor::*comando)()) {
  if (!FEditor) return;
  ((*FEditor).*comando)();
  // The command runs even on a hidden editor; the focus moves to its active page only when it is
  // visible.
  if (FEditor->isVisible()) {
    FEditor->activateWindow();
    if (QWidget* pagina = FEditor->EditorAtivo()) pagina->setFocus();
  }
}

void TMainForm::NovoModClick() {
  if (FEditor) FEditor->Novo();
}
void TMainForm::OnNovoProjeto() {
  // Ensures the holder first, so Novo is never called through a null FProjeto.
  GarantirProjeto();
  FProjeto->Novo();
}
void TMainForm::AbrirClick() { AbrirArquivo(); }

void TMainForm::AbrirArquivo() {
  const PedidoArquivo ODAbrir{.modo = PedidoArquivo::Modo::Abrir,
                              .titulo = QStringLiteral("Abrir Arquivo"),
                              .pasta = QDir::currentPath(),
                              .filtro = QString::fromUtf8(kFiltroArquivosTavo),
                              .filtroInicial = 1};  // every Tavo file
  const QStringList escolhidos = DialogosArquivo().Escolher(this, ODAbrir);
  if (escolhidos.isEmpty()) {
    // A cancelled dialog opens nothing and gives the focus back to the document window.
    DevolverFoco();
    return;
  }
  // Only the first chosen file is opened.
  const QString arquivo = escolhidos.front();
  // A .tzp file, in any case such as X.TZP, goes to the project holder, made on demand; any other
  // file opens in the editor.
  if (QFileInfo(arquivo).suffix().compare(QStringLiteral("tzp"), Qt::CaseInsensitive) == 0) {
    GarantirProjeto();
    FProjeto->Abrir(arquivo.toStdString());
  } else if (FEditor) {
    FEditor->Abrir(arquivo);
  }
}

void TMainForm::SalvarClick() {
  QWidget* ativa = FJanelaAtiva;
  if (ativa == nullptr) return;
  // The project window is checked first; when the active window is neither, nothing is saved but
  // the focus still goes back.
  if (JanelaProjeto() != nullptr && ativa == JanelaProjeto()) {
    FProjeto->Salvar();
  } else if (FEditor && ativa == FEditor.get()) {
    FEditor->SalvarAtivo();
  }
  DevolverFoco();
}

void TMainForm::SalvarTudoClick() {
  // Saves the project and every editor page whichever window is active.
  if (FProjeto) FProjeto->Salvar();
  if (FEditor) FEditor->SalvarTodos();
  DevolverFoco();
}

void TMainForm::SalvarModComoClick() {
  if (FEditor) FEditor->SalvarComo();
  DevolverFoco();
}

void TMainForm::SalvarProjComoClick() {
  if (FProjeto) FProjeto->SalvarComo();
}

void TMainForm::FecharClick() {
  QWidget* ativa = FJanelaAtiva;
  if (ativa == nullptr) return;
  if (JanelaProjeto() != nullptr && ativa == JanelaProjeto()) {
    // The project is closed, while the editor window is only hidden through Esconder.
    FProjeto->Fechar();
  } else if (FEditor && ativa == FEditor.get()) {
    FEditor->Esconder();
  }
}

void TMainForm::CompiladorClick() {
  // Without a loaded registry there is nothing to edit; the dialog lives only for this call.
  if (!FTabCompiladores) return;
  TReconhecedores dialogo(this);
  FTabCompiladores->Editar(dialogo);
}

void TMainForm::ImprimirClick() {
  QWidget* janela = FJanelaAtiva;
  if (janela == nullptr) return;
  // Only the default printer is used, with no print dialog.
  const QPrinterInfo impressora = QPrinterInfo::defaultPrinter();
  if (impressora.isNull()) {
    Mensagens().Avisar(this, QStringLiteral("Não há impressora instalada: a janela não pode ser impressa."),
                       QMessageBox::Information);
    return;
  }
  QPrinter saida(impressora, QPrinter::HighResolution);
  // The window is captured as it is on screen before painting on the printer starts.
  const QPixmap imagem = janela->grab();
  QPainter pintor;
  if (!pintor.begin(&saida)) {
    // A printer that cannot be opened becomes an Exception, which the command guard shows.
    throw Exception("Não foi possível imprimir na impressora " + impressora.printerName().toStdString() + ".");
  }
  const QRect pagina = pintor.viewport();
  QSize tamanho = imagem.size();
  // Scaled to fit the page with its proportions kept: a 1000×500 capture on a 4000×6000 viewport
  // becomes 4000×2000, drawn at the page's top left.
  tamanho.scale(pagina.size(), Qt::KeepAspectRatio);
  pintor.drawPixmap(QRect(pagina.topLeft(), tamanho), imagem);
  pintor.end();
}

// close() leads to closeEvent, so leaving goes through the same shut-down and its questions.
void TMainForm::OnSair() { close(); }

// ---- Editar

void TMainForm::MMVoltarClick() { NoEditor(&TEditor::Voltar); }
// Each edit item goes through NoEditor, which also gives the focus back to the editor's active
// page.
void TMainForm::MMRecortarClick() { NoEditor(&TEditor::Recortar); }
void TMainForm::MMCopiarClick() { NoEditor(&TEditor::Copiar); }
void TMainForm::MMColarClick() { NoEditor(&TEditor::Colar); }
void TMainForm::MMLimparClick() { NoEditor(&TEditor::Limpar); }
void TMainForm::MMSelecionarTudoClick() { NoEditor(&TEditor::SelecionarTudo); }

// ---- Projeto and Execução

void TMainForm::MIAdicModuloClick() { NoProjeto(&TProjeto::AdicionarModulo); }
// Like the command above, each of these acts only when the project holder has a window; otherwise
// the item does nothing.
void TMainForm::MIAdicSubProjetoClick() { NoProjeto(&TProjeto::AdicionarSubProjeto); }
void TMainForm::MIRemoverClick() { NoProjeto(&TProjeto::RemoverItem); }
void TMainForm::MICompilarModuloClick() { NoProjeto(&TProjeto::CompilarModulo); }
void TMainForm::MICompilarProjetoClick() { NoProjeto(&TProjeto::CompilarProjeto); }
void TMainForm::MIChecarModuloClick() { NoProjeto(&TProjeto::ChecarModulo); }
void TMainForm::MiChecarProjetoClick() { NoProjeto(&TProjeto::ChecarProjeto); }
void TMainForm::MIMontarClick() { NoProjeto(&TProjeto::Montar); }
void TMainForm::MICodigoFonteClick() { NoProjeto(&TProjeto::GerarCodigoFonte); }
void TMainForm::MIInformacaoClick() { NoProjeto(&TProjeto::EditarItem); }
void TMainForm::MIExpandirClick() { NoProjeto(&TProjeto::Expandir); }
void TMainForm::MIComprimirClick() { NoProjeto(&TProjeto::Comprimir); }
void TMainForm::MIOpcoesClick() { NoProjeto(&TProjeto::EditarOpcoes); }
void TMainForm::MIExecutarClick() { NoProjeto(&TProjeto::Executar); }
void TMainForm::MIExecutarPPClick() { NoProjeto(&TProjeto::ExecutarPassoAPasso); }

// ---- Janelas

void TMainForm::MIJProjetoClick() {
  if (FProjeto) FProjeto->Mostrar();
}

void TMainForm::MIJEditorClick() {
  if (FEditor) FEditor->Mostrar();
}

void TMainForm::MIJMensagensClick() {
  // The messages window is the one held by the error list's output.
  if (FTabErros) FTabErros->Saida().Exibir();
}

void TMainForm::MIJOrganizarClick() {
  // The main window first, then each document window that exists; absent ones are skipped.
  Organizar();
  if (FProjeto) FProjeto->Organizar();
  if (FEditor) FEditor->Organizar();
}

void TMainForm::FecharTodas1Click() {
  // Unlike closing the main window, nothing is freed here: the project is closed and the editor
  // hidden.
  if (FProjeto) FProjeto->Fechar();
  if (FEditor) FEditor->Esconder();
}

// ---- Ajuda

void TMainForm::HelpContents() { Ajuda().MostrarConteudo(); }
void TMainForm::HelpSearch() { Ajuda().MostrarPesquisa(); }
void TMainForm::HelpHowToUse() { Ajuda().MostrarComoUsar(); }

void TMainForm::DefinirAboutBox(TAboutBox* sobre) { FAboutBox = sobre; }

void TMainForm::HelpAbout() {
  // FAboutBox is a QPointer: before DefinirAboutBox is called, or once that window is destroyed,
  // Sobre does nothing.
  if (FAboutBox.isNull()) return;
  // Shown without blocking and brought to the front; repeated clicks reuse the same window.
  FAboutBox->show();
  FAboutBox->raise();
  FAboutBox->activateWindow();
}

}  // namespace tavo
