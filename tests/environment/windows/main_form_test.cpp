// The main window: every menu item with its text, shortcut, hint and enabled
// state; the tool bar; the registry read at start-up and written at the end
// only when it changed; the commands that need no other window.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <gtest/gtest.h>

#include "environment/core/classes_ambiente.h"
#include "environment/windows/about_box.h"
#include "environment/windows/ajuda.h"
#include "environment/windows/main_form.h"
#include "support/arquivo_teste.h"
#include "support/captura.h"
#include "support/mensagens_roteiro.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

using ::tavo::teste::Ler;

// One row per menu entry, in menu order: the path of captions, the
// component name, the shortcut, the hint and whether it is enabled.
struct ItemMenu {
  // Captions keep their & mnemonic markers and are joined with " > " from the menu bar down, so a
  // submenu item reads like "&Arquivo > Registrar > Compilador...".
  std::string caminho;
  std::string nome;
  std::string atalho;
  std::string dica;
  bool habilitado;
  // The defaulted comparison lets EXPECT_EQ compare whole vectors of rows field by field, so a
  // single changed hint or shortcut fails the snapshot.
  bool operator==(const ItemMenu&) const = default;
};

// Prints one row on one line so that a failed vector comparison shows which entry differs, for
// example "&Editar > &Copiar (MMCopiar) [Ctrl+C] "" off".
std::ostream& operator<<(std::ostream& os, const ItemMenu& i) {
  return os << i.caminho << " (" << i.nome << ") [" << i.atalho << "] \"" << i.dica << "\" "
            << (i.habilitado ? "on" : "off");
}

// Walks depth first: each action is appended before its submenu is walked, so child rows follow
// their parent directly. A separator becomes a row whose path ends in "-", with an empty name,
// shortcut and hint and enabled set to true. That is why every "-" row in the expectations is
// marked true.
void Percorrer(const QMenu& menu, const std::string& prefixo, std::vector<ItemMenu>& itens) {
  for (QAction* acao : menu.actions()) {
    if (acao->isSeparator()) {
      itens.push_back({prefixo + "-", "", "", "", true});
      continue;
    }
    std::string caminho = prefixo + acao->text().toStdString();
    // QKeySequence::toString gives the portable text form such as "Ctrl+Shift+F9", which is what
    // the expected rows spell out.
    itens.push_back({caminho, acao->objectName().toStdString(), acao->shortcut().toString().toStdString(),
                     acao->statusTip().toStdString(), acao->isEnabled()});
    // Only actions that carry a submenu recurse, with the caption path extended by " > " as the
    // new prefix.
    if (acao->menu() != nullptr) Percorrer(*acao->menu(), caminho + " > ", itens);
  }
}

// Top-level rows always get an empty shortcut, because it is written as a literal here rather than
// read. The walk then expects every menu bar action to carry a menu.
std::vector<ItemMenu> Menus(TMainForm& janela) {
  std::vector<ItemMenu> itens;
  for (QAction* menu : janela.menuBar()->actions()) {
    itens.push_back({menu->text().toStdString(), menu->objectName().toStdString(), "", menu->statusTip().toStdString(),
                     menu->isEnabled()});
    Percorrer(*menu->menu(), menu->text().toStdString() + " > ", itens);
  }
  return itens;
}

// Each test builds its own window over a registry file inside the fixture's folder, so tests never
// share registry contents.
class JanelaPrincipal : public teste::TesteEmPasta {
 protected:
  // Runs once before the first test of the suite, so the environment classes are registered before
  // any window is constructed.
  static void SetUpTestSuite() { RegistrarClassesAmbiente(); }
  std::string Tabela() const { return (pasta_.Caminho() / "regcomp.tzr").string(); }
};

// A full snapshot of the menus in order. Adding, moving or renaming any item, or changing its
// shortcut, hint or enabled state, changes the expected list.
TEST_F(JanelaPrincipal, EveryMenuItemWithItsTextShortcutHintAndState) {
  TMainForm janela(Tabela());
  const std::vector<ItemMenu> esperados = {
      {"&Arquivo", "Arquivo1", "", "Menu de operação de manipulação de arquivos.", true},
      {"&Arquivo > Novo Módulo", "NovoMod", "", "", true},
      {"&Arquivo > &Novo Projeto", "NovoProj", "", "Cria um novo projeto para edição", true},
      {"&Arquivo > Abrir...", "Abrir", "", "", true},
      {"&Arquivo > Salvar", "Salvar", "", "", true},
      {"&Arquivo > Salvar Tudo", "SalvarTudo", "", "", true},
      {"&Arquivo > Salvar Módulo Como...", "SalvarModComo", "", "", true},
      {"&Arquivo > Salvar Projeto Como...", "SalvarProjComo", "", "", true},
      {"&Arquivo > Fechar", "Fechar", "", "", true},
      {"&Arquivo > -", "", "", "", true},
      {"&Arquivo > Registrar", "Registrar", "", "", true},
      {"&Arquivo > Registrar > Compilador...", "Compilador", "", "", true},
      {"&Arquivo > Imprimir...", "Imprimir", "", "", true},
      {"&Arquivo > -", "", "", "", true},
      {"&Arquivo > &Sair", "FileExitItem", "", "Abandona o Varnel 1.0", true},
      {"&Editar", "Editar1", "", "", true},
      {"&Editar > &Voltar", "MMVoltar", "Ctrl+Z", "", false},
      {"&Editar > -", "", "", "", true},
      {"&Editar > Rec&ortar", "MMRecortar", "Ctrl+X", "", false},
      {"&Editar > &Copiar", "MMCopiar", "Ctrl+C", "", false},
      {"&Editar > Cola&r", "MMColar", "Ctrl+V", "", false},
      {"&Editar > &Limpar", "MMLimpar", "Ctrl+Del", "", false},
      {"&Editar > Selecionar Tudo", "MMSelecionarTudo", "", "", false},
      {"&Editar > -", "", "", "", true},
      {"&Editar > &Encontrar...", "MIEncontrar", "Ctrl+F", "", false},
      {"&Editar > &Substituir...", "MISubstituir", "Ctrl+R", "", false},
      {"&Projeto", "Projeto1", "", "Opções para manipulação do Projeto de desenvolvimento", true},
      {"&Projeto > &Adicionar", "MIAdicionar", "", "", true},
      {"&Projeto > &Adicionar > &Módulo...", "MIAdicModulo", "", "", true},
      {"&Projeto > &Adicionar > &Sub-Projeto...", "MIAdicSubProjeto", "", "", true},
      {"&Projeto > &Remover", "MIRemover", "", "", true},
      {"&Projeto > -", "", "", "", true},
      {"&Projeto > &Compilar", "MICompilar", "", "", true},
      {"&Projeto > &Compilar > &Módulo", "MICompilarModulo", "Ctrl+F9", "", true},
      {"&Projeto > &Compilar > &Projeto", "MICompilarProjeto", "Ctrl+Shift+F9", "", true},
      {"&Projeto > Checar &Sintáxe", "MIChecar", "", "", true},
      {"&Projeto > Checar &Sintáxe > &Módulo", "MIChecarModulo", "Ctrl+F8", "", true},
      {"&Projeto > Checar &Sintáxe > &Projeto", "MiChecarProjeto", "Ctrl+Shift+F8", "", true},
      {"&Projeto > &Montar Projeto", "MIMontar", "F9", "", true},
      {"&Projeto > Gerar Código Fonte", "MICodigoFonte", "F8", "", true},
      {"&Projeto > &Informação...", "MIInformacao", "", "", true},
      {"&Projeto > -", "", "", "", true},
      {"&Projeto > &Expandir Sub-Projetos", "MIExpandir", "", "", true},
      {"&Projeto > Com&primir Sub-Projetos", "MIComprimir", "", "", true},
      {"&Projeto > -", "", "", "", true},
      {"&Projeto > &Opções...", "MIOpcoes", "", "", true},
      {"E&xecução", "Execucao1", "", "", true},
      {"E&xecução > &Executar", "MIExecutar", "F10", "", true},
      {"E&xecução > -", "", "", "", true},
      {"E&xecução > Executar Passo a Passo", "MIExecutarPP", "Ctrl+F10", "", true},
      {"&Janelas", "Janelas1", "", "", true},
      {"&Janelas > Projeto", "MIJProjeto", "", "", true},
      {"&Janelas > Editor", "MIJEditor", "", "", true},
      {"&Janelas > Mensagens", "MIJMensagens", "", "", true},
      {"&Janelas > -", "", "", "", true},
      {"&Janelas > Organizar", "MIJOrganizar", "", "", true},
      {"&Janelas > -", "", "", "", true},
      {"&Janelas > Fechar Todas", "FecharTodas1", "", "", true},
      {"A&juda", "Ajuda1", "", "Menu de opções para a obtenção de Ajuda OnLine", true},
      {"A&juda > &Conteúdo", "HelpContentsItem", "", "Apresenta o conteúdo da Documentação Online", true},
      {"A&juda > &Procurar Ajuda em...", "HelpSearchItem", "",
       "Possibilita a busca de Ajuda Online através de uma chave de pesquisa", true},
      {"A&juda > C&omo Usar a Ajuda", "HelpHowToUseItem", "", "Explicações de como utilizar a Ajuda Online", true},
      {"A&juda > -", "", "", "", true},
      {"A&juda > &Sobre...", "HelpAboutItem", "",
       "Apresenta informações sobre o desenvolvimento e projeto do Varnel 1.0", true},
  };
  EXPECT_EQ(Menus(janela), esperados);
  // The title is checked here along with the menus because both come from the constructor.
  EXPECT_EQ(janela.windowTitle().toStdString(), "Ambiente Integrado de Desenvolvimento Tavo 1.2.2");
}

// ApplicationShortcut lets the build and run keys fire while any window of the application is
// active. The edit keys stay WindowShortcut so that each editor page's own shortcuts are not taken
// over.
TEST_F(JanelaPrincipal, ProgramShortcutsWorkFromEveryWindowEditShortcutsStayWithThePages) {
  TMainForm janela(Tabela());
  // The name is streamed into each failure so a wrong context points at its action.
  for (const char* nome : {"MIMontar", "MIExecutar", "MIExecutarPP", "MICompilarModulo", "MICodigoFonte"}) {
    EXPECT_EQ(janela.findChild<QAction*>(nome)->shortcutContext(), Qt::ApplicationShortcut) << nome;
  }
  for (const char* nome : {"MMVoltar", "MMCopiar", "MIEncontrar"}) {
    EXPECT_EQ(janela.findChild<QAction*>(nome)->shortcutContext(), Qt::WindowShortcut) << nome;
  }
}

// Collects, for each named direct-child tool button, its "Hint" property, its tool tip and its
// size, in creation order.
TEST_F(JanelaPrincipal, ToolBarSevenButtonsInOrderWithTheirHints) {
  TMainForm janela(Tabela());
  std::vector<std::string> dicas;
  for (QToolButton* botao : janela.findChild<QWidget*>("SpeedBar")->findChildren<QToolButton*>(
           QString(), Qt::FindDirectChildrenOnly)) {
    // Skips unnamed buttons and the internal widgets Qt names with a "qt_" prefix, so only the
    // seven application buttons are counted.
    if (botao->objectName().isEmpty() || botao->objectName().startsWith("qt_")) continue;
    dicas.push_back(botao->property("Hint").toString().toStdString() + " " + botao->toolTip().toStdString() + " " +
                    std::to_string(botao->width()) + "x" + std::to_string(botao->height()));
  }
  // Each hint holds the text followed by a "|" and the tool tip repeats the text, for example
  // "Sair| Sair 29x25". The exit button is the only one 29 pixels wide; all the others are 25x25.
  EXPECT_EQ(dicas, (std::vector<std::string>{"Novo Projeto| Novo Projeto 25x25", "Novo Módulo| Novo Módulo 25x25",
                                             "Abrir| Abrir 25x25", "Salvar| Salvar 25x25",
                                             "Imprimir| Imprimir 25x25", "Sair| Sair 29x25", "Sobre| Sobre 25x25"}));
  // No other command: no menu to hide the tool bar.
  EXPECT_EQ(janela.createPopupMenu(), nullptr);
}

// Each tool button runs its menu item's own action, so the two cannot drift.
TEST_F(JanelaPrincipal, ToolButtonsShareTheActionsOfTheirMenuItems) {
  // Pairs each tool button's object name with the object name of the menu action it must share.
  TMainForm janela(Tabela());
  const std::pair<const char*, const char*> pares[] = {
      {"SBNovoProjeto", "NovoProj"}, {"SpeedButton3", "NovoMod"}, {"SpeedButton2", "Abrir"},
      {"SBSalvar", "Salvar"},        {"SBImprimir", "Imprimir"},  {"SBSair", "FileExitItem"},
      {"SBSobre", "HelpAboutItem"}};
  for (auto [botao, item] : pares) {
    QAction* acao = janela.findChild<QAction*>(item);
    // ASSERT stops the loop if the action is absent, so the comparison never runs against a null
    // expected action.
    ASSERT_NE(acao, nullptr) << item;
    // The same QAction pointer means that clicking the button triggers the menu command and
    // follows its enabled state.
    EXPECT_EQ(janela.findChild<QToolButton*>(botao)->defaultAction(), acao) << botao;
  }
}

// The global accessor must point at the window just constructed. Enabling one command must leave
// the others as they were: Copiar stays off while Colar turns on and back off.
TEST_F(JanelaPrincipal, EditorSetsTheEnabledStateOfTheSixEditCommands) {
  TMainForm janela(Tabela());
  ASSERT_EQ(tavo::JanelaPrincipal(), &janela);
  tavo::JanelaPrincipal()->HabilitarComandoEdicao(ComandoEdicao::Colar, true);
  EXPECT_TRUE(janela.findChild<QAction*>("MMColar")->isEnabled());
  EXPECT_FALSE(janela.findChild<QAction*>("MMCopiar")->isEnabled());
  tavo::JanelaPrincipal()->HabilitarComandoEdicao(ComandoEdicao::Colar, false);
  EXPECT_FALSE(janela.findChild<QAction*>("MMColar")->isEnabled());
}

// The window must not hand back a widget that has been deleted. After the delete the accessor
// reads null, and the file commands triggered on it must add no warning.
TEST_F(JanelaPrincipal, ActiveWindowThatIsGoneReadsAsNone) {
  TMainForm janela(Tabela());
  teste::MensagensRoteiro mensagens;
  auto* documento = new QWidget;
  janela.DefinirJanelaAtiva(documento);
  EXPECT_EQ(janela.JanelaAtiva(), documento);
  delete documento;
  EXPECT_EQ(janela.JanelaAtiva(), nullptr);
  // The file commands then do nothing, silently.
  for (const char* nome : {"Salvar", "Fechar", "Imprimir", "SalvarTudo"}) janela.findChild<QAction*>(nome)->trigger();
  EXPECT_TRUE(mensagens.avisos.empty());
}

TEST_F(JanelaPrincipal, PrintWithoutAPrinterSaysSoAndNothingElse) {
  // The test only makes sense where no default printer exists; otherwise a real print dialog would
  // open.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
  TMainForm janela(Tabela());
  teste::MensagensRoteiro mensagens;
  QWidget documento;
  // With no active window the print command produces nothing at all. Only after a window is set
  // does the tool button produce the single "no printer" warning.
  janela.findChild<QAction*>("Imprimir")->trigger();
  EXPECT_TRUE(mensagens.avisos.empty()) << "no active window: nothing at all";
  janela.DefinirJanelaAtiva(&documento);
  janela.findChild<QToolButton*>("SBImprimir")->click();
  EXPECT_EQ(mensagens.avisos, std::vector<std::string>{"Não há impressora instalada: a janela não pode ser impressa."});
}

TEST_F(JanelaPrincipal, FirstStartCreatesAnEmptyRegistryFileNeverRewrittenWhenUnchanged) {
  {
    TMainForm janela(Tabela());
    ASSERT_NE(janela.TabCompiladores(), nullptr);
    EXPECT_EQ(janela.TabCompiladores()->Quantidade(), 0);
    EXPECT_TRUE(fs::exists(Tabela()));
    // The registry file exists immediately after construction, with zero bytes and zero compilers.
    EXPECT_EQ(fs::file_size(Tabela()), 0u);
    EXPECT_TRUE(janela.close());
  }
  // Still zero bytes after the window is gone, so an unchanged table was not rewritten.
  EXPECT_EQ(fs::file_size(Tabela()), 0u);
}

TEST_F(JanelaPrincipal, CorruptRegistryIsReportedWithItsPathAndLeftAsItIs) {
  { std::ofstream(Tabela(), std::ios::binary) << "nada disso"; }
  teste::MensagensRoteiro mensagens;
  TMainForm janela(Tabela());
  ASSERT_NE(janela.TabCompiladores(), nullptr);
  EXPECT_EQ(janela.TabCompiladores()->Quantidade(), 0);
  // The warning names the file by its absolute path and the table stays empty.
  EXPECT_EQ(mensagens.avisos, std::vector<std::string>{"O arquivo " + fs::absolute(Tabela()).string() +
                                                       " está corrompido. Operação de leitura cancelada"});
  EXPECT_TRUE(janela.close());
  // Closing leaves the corrupt bytes exactly as they were written.
  EXPECT_EQ(Ler(Tabela()), "nada disso");
}

TEST_F(JanelaPrincipal, RegistryThatCannotBeWrittenAtTheEndIsReportedAndTheWindowStillCloses) {
  // The registry's folder is created in the current directory so that it can later be swapped for
  // a plain file.
  fs::create_directory("somente_leitura");
  const std::string tabela = (fs::current_path() / "somente_leitura" / "regcomp.tzr").string();
  teste::MensagensRoteiro mensagens;
  TMainForm janela(tabela);
  ASSERT_NE(janela.TabCompiladores(), nullptr);
  // An OK in the dialog marks it changed; then the folder goes away.
  struct Dialogo : IDialogoReconhecedores {
    void LimparAssociacoes() override {}
    void AdicionarAssociacao(const std::string&, const TExtensaoItem&) override {}
    std::vector<Associacao> Associacoes() const override { return {{"xyz", {"", false}}}; }
    bool Executar() override { return true; }
    void MostrarFalha(const std::string&) override {}
  } dialogo;
  ASSERT_TRUE(janela.TabCompiladores()->Editar(dialogo));
  // A regular file now sits where the folder was, so writing the registry at close must fail.
  fs::remove_all("somente_leitura");
  { std::ofstream("somente_leitura") << "um arquivo no lugar da pasta"; }
  bool fechada = false;
  // The Fechada signal proves the close ran to its end despite the failed write.
  QObject::connect(&janela, &TMainForm::Fechada, [&] { fechada = true; });
  EXPECT_TRUE(janela.close());
  EXPECT_TRUE(fechada);
  // Exactly one warning is shown, and the compiler table is released anyway.
  EXPECT_EQ(mensagens.avisos.size(), 1u);
  EXPECT_EQ(janela.TabCompiladores(), nullptr);
}

// The about box lives on the stack and is handed to the window. The tool button shows it without a
// modal loop, OK hides it, the menu item shows it again, and the final hide leaves nothing visible
// for the next test.
TEST_F(JanelaPrincipal, AboutWindowShownNotModallyAndHiddenByOK) {
  TMainForm janela(Tabela());
  TAboutBox sobre;
  janela.DefinirAboutBox(&sobre);
  janela.findChild<QToolButton*>("SBSobre")->click();
  EXPECT_TRUE(sobre.isVisible());
  EXPECT_FALSE(sobre.isModal());
  EXPECT_EQ(sobre.windowTitle().toStdString(), "Sobre Tavo 1.2.2");
  EXPECT_EQ(sobre.findChild<QLabel*>("Version")->text().toStdString(), "Tavo for Linux  - Version 1.2.2");
  EXPECT_EQ(sobre.size(), QSize(370, 274));
  sobre.findChild<QPushButton*>("OKButton")->click();
  EXPECT_FALSE(sobre.isVisible());
  janela.findChild<QAction*>("HelpAboutItem")->trigger();
  EXPECT_TRUE(sobre.isVisible());
  sobre.hide();
}

// Each help command changes the page of the shared help window returned by Ajuda(). The search
// command shows the window with an index of more than 50 lines, and hide() resets visibility for
// later tests.
TEST_F(JanelaPrincipal, HelpCommandsOpenTheContentsTheSearchAndTheHowTo) {
  TMainForm janela(Tabela());
  janela.findChild<QAction*>("HelpHowToUseItem")->trigger();
  EXPECT_EQ(Ajuda().PaginaAtual().toStdString(), "como_usar.html");
  janela.findChild<QAction*>("HelpContentsItem")->trigger();
  EXPECT_EQ(Ajuda().PaginaAtual().toStdString(), "inicio.html");
  janela.findChild<QAction*>("HelpSearchItem")->trigger();
  EXPECT_TRUE(Ajuda().isVisible());
  EXPECT_GT(Ajuda().LinhasDoIndice().size(), 50);
  Ajuda().hide();
}

// The frame, not the client area, must fill the screen's full width at the top with a height of
// 80. A resize to 300x300 is expected to be undone back to that strip.
TEST_F(JanelaPrincipal, ArrangedAtTheTopFullWidthEightyHighAfterAnyResize) {
  TMainForm janela(Tabela());
  janela.show();
  const QRect tela = janela.screen()->geometry();
  EXPECT_EQ(janela.frameGeometry(), QRect(tela.left(), tela.top(), tela.width(), 80));
  janela.resize(300, 300);
  EXPECT_EQ(janela.frameGeometry(), QRect(tela.left(), tela.top(), tela.width(), 80));
  janela.hide();
}

// A plain TEST has no fixture, so it makes its own temporary folder and registers the classes
// itself before building the windows for the screenshots.
TEST(CapturaJanelaPrincipal, StripWithMenusAndToolBar) {
  if (!teste::PlataformaComJanelas()) GTEST_SKIP() << "sem plataforma de janelas";
  teste::PastaTemporaria pasta;
  RegistrarClassesAmbiente();
  TMainForm janela((pasta.Caminho() / "regcomp.tzr").string());
  teste::Capturar(janela, "janela_principal");
  TAboutBox sobre;
  teste::Capturar(sobre, "sobre");
}

}  // namespace
}  // namespace tavo
