// The module editor: pages and their captions, saving with the backup copy,
// closing with its questions, the status bar, going to an error's position,
// and the text the build receives.
#include "environment/windows/editor.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "engine/excecoes.h"
#include "environment/windows/guarda.h"
#include "environment/windows/janela_principal.h"
#include "environment/windows/painel_status.h"
#include "environment/windows/tab_erros.h"
#include "support/arquivo_teste.h"
#include "support/captura.h"
#include "support/dialogos_roteiro.h"
#include "support/mensagens_roteiro.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

using ::tavo::teste::Escrever;

using ::tavo::teste::Ler;

// Converts a path through its narrow string form, so expected names compare as the same QString
// text the editor reports for its pages.
QString Q(const fs::path& caminho) { return QString::fromStdString(caminho.string()); }

// A main window that records what the editor tells it.
class PrincipalFalsa : public IJanelaPrincipal {
 public:
  // Registers this fake as the main window and keeps whatever DefinirJanelaPrincipal returned, so
  // the destructor can hand that value back; the fake is registered only for the test's lifetime.
  PrincipalFalsa() : anterior_(DefinirJanelaPrincipal(this)) {}
  ~PrincipalFalsa() override { DefinirJanelaPrincipal(anterior_); }
  void DefinirJanelaAtiva(QWidget* janela) override { ativa = janela; }
  // Keeps only the last state reported per command. A command never reported reads false, because
  // std::map::operator[] inserts a default bool. So an EXPECT_FALSE on it also passes when the
  // editor never reported that command.
  void HabilitarComandoEdicao(ComandoEdicao comando, bool habilitado) override { habilitados[comando] = habilitado; }

  // The window the editor last made active. Tests also set it themselves, to see whether the
  // editor clears it (closing the last page) or leaves it alone (a failed open).
  QWidget* ativa = nullptr;
  std::map<ComandoEdicao, bool> habilitados;

 private:
  IJanelaPrincipal* anterior_;
};

class EditorTeste : public teste::TesteEmPasta {
 protected:
  // Delivers posted DeferredDelete events while the fixture's members still exist. Objects queued
  // for deferred deletion during a test are therefore destroyed in that test, not in a later one.
  ~EditorTeste() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Most helpers act on the active page's text widget, so each test opens or creates a page before
  // using them.
  QPlainTextEdit* Texto() { return editor.EditorAtivo(); }
  // Inserts at the caret. Just after a file is opened the caret is at the start: typing "y" into a
  // page holding "x" saves "yx".
  void Digitar(const QString& texto) { Texto()->insertPlainText(texto); }
  bool Modificado() { return Texto()->document()->isModified(); }
  QString Painel(const char* nome) { return editor.findChild<QLabel*>(QString::fromLatin1(nome))->text(); }
  void IrParaInicioDaLinha(int linha) {
    QTextCursor cursor = Texto()->textCursor();
    cursor.setPosition(Texto()->document()->findBlockByNumber(linha - 1).position());
    Texto()->setTextCursor(cursor);
  }
  // The canonical absolute form of the current folder, so expectations match the canonical names
  // the editor keeps for its pages.
  fs::path Pasta() { return fs::canonical("."); }
  // The next save dialog's answer: a file name, or "" for a Cancel.
  void ResponderSalvar(const QString& nome) { dialogos.Responder(nome.isEmpty() ? QStringList{} : QStringList{nome}); }
  // Titles of every save dialog requested so far, in order, so a test can count how many dialogs a
  // close or save showed.
  std::vector<std::string> TitulosDialogo() const {
    std::vector<std::string> titulos;
    for (const PedidoArquivo& pedido : dialogos.pedidos) titulos.push_back(pedido.titulo.toStdString());
    return titulos;
  }

  // Members are destroyed in reverse order: the editor goes first, while the fake main window and
  // the scripted messages and dialogs it talks to are still alive.
  PrincipalFalsa principal;
  teste::MensagensRoteiro mensagens;
  teste::DialogosRoteiro dialogos;
  TEditor editor;
};

// The text of every untitled page. Its line ends are '\n' in memory and become "\r\n" when the
// page is saved.
const char* const kModelo =
    "submaquina NomeSubMaquina ( AtomoRetornoTK )\n\n\nentrada MaquinaEntrada\n\nproducoes\n\n";

TEST_F(EditorTeste, UntitledPagesAreNumberedNeverReusingANumberAndHoldTheModuleTemplate) {
  EXPECT_FALSE(editor.isVisible());
  editor.Novo();
  editor.Novo();
  EXPECT_EQ(editor.Titulos(), (QStringList{"Sem Título 1", "Sem Título 2"}));
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(Texto()->toPlainText(), QString::fromUtf8(kModelo));
  EXPECT_FALSE(Modificado());
  EXPECT_EQ(Painel("PainelCoordenadas"), "1 : 1");
  EXPECT_EQ(Painel("PainelEstado"), "");

  // Closing one of the two pages leaves the editor shown. Only closing the last page hides it.
  editor.FecharAtivo();
  EXPECT_TRUE(editor.isVisible());
  // Marks the editor as active, so the test can see the editor clear that mark when its last page
  // closes.
  principal.ativa = &editor;
  editor.FecharAtivo();
  EXPECT_EQ(editor.NumeroPaginas(), 0);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(principal.ativa, nullptr);
  editor.Mostrar();  // no page: stays hidden
  EXPECT_FALSE(editor.isVisible());

  // Numbers already given are never reused: after pages 1 and 2 are closed, the next page is 3.
  editor.Novo();
  EXPECT_EQ(editor.Titulos(), (QStringList{"Sem Título 3"}));
}

TEST_F(EditorTeste, PagesAreCaptionedByTheirFileAndHoldItsCanonicalName) {
  fs::create_directory("sub");
  for (const char* nome : {"calc.tzm", "notas.txt", "EXPR.TZM", "semext"}) Escrever(nome, "x");
  for (const char* nome : {"calc.tzm", "notas.txt", "EXPR.TZM", "semext"}) editor.Abrir(nome);
  // The .tzm extension is dropped from the caption whatever its case (EXPR.TZM becomes EXPR). Any
  // other extension stays in the caption.
  EXPECT_EQ(editor.Titulos(), (QStringList{"calc", "notas.txt", "EXPR", "semext"}));

  editor.Abrir("./sub/../calc.tzm");  // the same file: its page comes forward
  EXPECT_EQ(editor.NumeroPaginas(), 4);
  EXPECT_EQ(editor.PaginaAtiva()->windowTitle(), "calc");
  // The page holds the absolute canonical name, not the relative name it was opened with.
  EXPECT_EQ(editor.ArquivoDaPagina(editor.PaginaAtiva()), Q(Pasta() / "calc.tzm"));

  // A later change of folder does not move where the page is saved.
  fs::current_path("sub");
  // Typed after the move into "sub". The save still writes the original folder's calc.tzm, and
  // nothing appears under sub.
  Digitar("y");
  editor.SalvarAtivo();
  EXPECT_EQ(Ler("../calc.tzm"), "yx");
  EXPECT_FALSE(fs::exists("calc.tzm"));
}

TEST_F(EditorTeste, SavingKeepsThePreviousContentAsTheBackupAndAnUnchangedPageWritesNothing) {
  Escrever("m.tzm", "antigo\r\n");
  Escrever("m.tzb", "mais antigo");
  editor.Abrir("m.tzm");
  Digitar("novo ");
  EXPECT_EQ(Painel("PainelEstado"), "Modificado");
  editor.SalvarAtivo();
  // The file's CRLF ending is kept, and the typed text is inserted at the start: "novo " +
  // "antigo\r\n".
  EXPECT_EQ(Ler("m.tzm"), "novo antigo\r\n");
  // The backup takes the file's previous content and replaces whatever backup was there before.
  EXPECT_EQ(Ler("m.tzb"), "antigo\r\n");
  EXPECT_EQ(Painel("PainelEstado"), "");

  Escrever("m.tzb", "mexido");
  // The page is unchanged since its last save, so nothing is written: the tampered backup and the
  // file both stay as they are.
  editor.SalvarAtivo();
  EXPECT_EQ(Ler("m.tzb"), "mexido");
  EXPECT_EQ(Ler("m.tzm"), "novo antigo\r\n");

  // m.txt shares the backup name of m.tzm.
  Escrever("m.txt", "texto");
  // The backup name swaps any extension for .tzb, so saving m.txt overwrites the backup that
  // m.tzm's save made.
  editor.Abrir("m.txt");
  Digitar("+");
  editor.SalvarAtivo();
  EXPECT_EQ(Ler("m.txt"), "+texto");
  EXPECT_EQ(Ler("m.tzb"), "texto");
}

TEST_F(EditorTeste, ANameThatDoesNotExistGivesAnEmptyPageThatASaveCreatesWithoutBackup) {
  editor.Abrir("novo.tzm");
  EXPECT_EQ(editor.Titulos(), (QStringList{"novo"}));
  EXPECT_TRUE(Texto()->toPlainText().isEmpty());
  Digitar("abc\n");
  editor.SalvarAtivo();
  // Even a file that did not exist before is written with CRLF ends. There was no previous
  // content, so no backup is made.
  EXPECT_EQ(Ler("novo.tzm"), "abc\r\n");
  EXPECT_FALSE(fs::exists("novo.tzb"));
}

TEST_F(EditorTeste, ClosingAMiddlePageKeepsEveryOtherPageWithItsOwnFile) {
  for (const char* nome : {"a.tzm", "b.tzm", "c.tzm"}) {
    Escrever(nome, nome);
    editor.Abrir(nome);
  }
  // Reopening b only brings its existing page forward, so FecharAtivo closes the middle page.
  editor.Abrir("b.tzm");
  editor.FecharAtivo();
  EXPECT_EQ(editor.Titulos(), (QStringList{"a", "c"}));
  // Each remaining page still saves to its own file: a.tzm becomes ">a.tzm".
  for (const char* nome : {"a.tzm", "c.tzm"}) {
    editor.Abrir(nome);
    Digitar(">");
    editor.SalvarAtivo();
    EXPECT_EQ(Ler(nome), std::string(">") + nome);
  }
  EXPECT_EQ(Ler("b.tzm"), "b.tzm");
}

TEST_F(EditorTeste, StatusPanelsFollowTheCaretTheModifiedFlagAndTheMessage) {
  Escrever("m.tzm", "um\r\ndois\r\ntres\r\n");
  editor.Abrir("m.tzm");
  IrParaInicioDaLinha(3);
  // Coordinates read "line : column", both from 1. Two moves right from column 1 give column 3.
  EXPECT_EQ(Painel("PainelCoordenadas"), "3 : 1");
  Texto()->moveCursor(QTextCursor::Right);
  Texto()->moveCursor(QTextCursor::Right);
  EXPECT_EQ(Painel("PainelCoordenadas"), "3 : 3");
  EXPECT_EQ(Painel("PainelEstado"), "");
  // Typing X at column 3 of "tres" gives "trxes", marks the page modified and moves the caret to
  // column 4.
  QTest::keyClick(Texto(), Qt::Key_X);
  EXPECT_EQ(Painel("PainelEstado"), "Modificado");
  EXPECT_EQ(Painel("PainelCoordenadas"), "3 : 4");
  editor.SalvarAtivo();
  EXPECT_EQ(Painel("PainelEstado"), "");
  EXPECT_EQ(Ler("m.tzm"), "um\r\ndois\r\ntrxes\r\n");

  editor.DefinirMensagem("E002 - Erro");
  EXPECT_EQ(Painel("PainelMensagem"), "E002 - Erro");
  IrParaInicioDaLinha(1);
  // A message set directly stays when the caret moves.
  EXPECT_EQ(Painel("PainelMensagem"), "E002 - Erro");
}

// The three panels stand apart in frames of their own, in their order. A
// message longer than the window has room for is cut with an ellipsis and
// shows whole as the panel's tooltip; it neither widens the window nor
// pushes the coordinates or the modified mark out of sight.
TEST_F(EditorTeste, ALongMessageIsCutWithItsWholeTextAsTooltipAndTheWindowKeepsItsWidth) {
  Escrever("m.tzm", "um\r\n");
  editor.Abrir("m.tzm");
  QTest::keyClick(Texto(), Qt::Key_X);
  // Shown and resized to 500 pixels. processEvents lets the layout apply before any geometry is
  // read.
  editor.show();
  editor.resize(500, 300);
  QApplication::processEvents();
  auto painel = [this](const char* nome) {
    // dynamic_cast yields null for a label that is not a PainelStatus; the ASSERT below stops the
    // test before any use.
    return dynamic_cast<PainelStatus*>(editor.findChild<QLabel*>(QString::fromLatin1(nome)));
  };
  PainelStatus* coordenadas = painel("PainelCoordenadas");
  PainelStatus* estado = painel("PainelEstado");
  PainelStatus* mensagem = painel("PainelMensagem");
  ASSERT_TRUE(coordenadas != nullptr && estado != nullptr && mensagem != nullptr);

  // A 120-character folder name makes the message far wider than a 500-pixel window can show.
  QString longa = "O arquivo de entrada \"" + Q(Pasta() / std::string(120, 'p') / "entrada.txt") +
                  "\" para execução do compilador não existe.";
  editor.DefinirMensagem(longa);
  QApplication::processEvents();
  EXPECT_EQ(editor.width(), 500);
  // The minimum size hint stays under 500, so the long text cannot force the window wider.
  EXPECT_LT(editor.minimumSizeHint().width(), 500);
  for (PainelStatus* p : {coordenadas, estado, mensagem}) EXPECT_EQ(p->frameShadow(), QFrame::Sunken);
  // Panel edges must not overlap and must keep their order (coordinates, modified mark, message).
  // The message must end inside the status bar.
  EXPECT_LT(coordenadas->geometry().right(), estado->geometry().left());
  EXPECT_LT(estado->geometry().right(), mensagem->geometry().left());
  EXPECT_LE(mensagem->geometry().right(), editor.statusBar()->width() - 1);
  EXPECT_EQ(coordenadas->text(), "1 : 2");
  EXPECT_FALSE(coordenadas->Cortado());
  EXPECT_EQ(estado->text(), "Modificado");
  EXPECT_FALSE(estado->Cortado());
  EXPECT_EQ(mensagem->text(), longa);
  EXPECT_TRUE(mensagem->Cortado());

  const QPoint centro = mensagem->rect().center();
  // A synthetic help event at the panel's centre stands for the mouse resting there; the tooltip
  // that follows must hold the whole text.
  QHelpEvent dica(QEvent::ToolTip, centro, mensagem->mapToGlobal(centro));
  QApplication::sendEvent(mensagem, &dica);
  EXPECT_EQ(QToolTip::text(), longa);
  // Hides the tooltip so it does not linger into later tests.
  QToolTip::hideText();

  editor.DefinirMensagem("E002 - Erro");
  QApplication::processEvents();
  EXPECT_FALSE(mensagem->Cortado());
}

TEST_F(EditorTeste, EditCommandsAreEnabledByTheSelectionAndTheUndoHistoryInBothMenus) {
  Escrever("m.tzm", "abcdef");
  editor.Abrir("m.tzm");
  // Reads whether the editor's own action with that object name is enabled. The main window's
  // state is read separately from principal.habilitados.
  auto item = [&](const char* nome) { return editor.findChild<QAction*>(QString::fromLatin1(nome))->isEnabled(); };
  EXPECT_FALSE(item("PMCopiar"));
  EXPECT_FALSE(principal.habilitados[ComandoEdicao::Copiar]);
  EXPECT_FALSE(item("PMVoltar"));
  EXPECT_TRUE(principal.habilitados[ComandoEdicao::SelecionarTudo]);

  editor.SelecionarTudo();
  EXPECT_TRUE(item("PMCopiar") && item("PMRecortar") && item("PMLimpar"));
  EXPECT_TRUE(principal.habilitados[ComandoEdicao::Recortar]);
  // The copy puts text on the clipboard, which enables Colar in both places.
  editor.Copiar();
  EXPECT_TRUE(item("PMColar"));
  EXPECT_TRUE(principal.habilitados[ComandoEdicao::Colar]);

  // Clears the selected text: the page becomes empty, undo is enabled, and Limpar is disabled
  // because nothing is selected any more.
  editor.Limpar();
  EXPECT_EQ(Texto()->toPlainText(), "");
  EXPECT_TRUE(item("PMVoltar"));
  EXPECT_FALSE(principal.habilitados[ComandoEdicao::Limpar]);
  editor.Colar();
  editor.Colar();
  EXPECT_EQ(Texto()->toPlainText(), "abcdefabcdef");
  // One undo takes back only the last paste: "abcdefabcdef" becomes "abcdef".
  editor.Voltar();
  EXPECT_EQ(Texto()->toPlainText(), "abcdef");
}

TEST_F(EditorTeste, CtrlDelClearsTheSelection) {
  Escrever("m.tzm", "abcdef");
  editor.Abrir("m.tzm");
  // Waits for real activation, which is what reports the editor to the main window as active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  EXPECT_EQ(principal.ativa, &editor);  // the main window's file commands now act on the editor
  Texto()->setFocus();
  QTextCursor cursor = Texto()->textCursor();
  // Selects "cd", positions 2 to 4. Ctrl+Del must remove exactly that and leave "abef".
  cursor.setPosition(2);
  cursor.setPosition(4, QTextCursor::KeepAnchor);
  Texto()->setTextCursor(cursor);
  QTest::keyClick(Texto(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Texto()->toPlainText(), "abef");
}

TEST_F(EditorTeste, ClosingTheWindowAsksAboutModifiedPagesLastFirstAndCancelKeepsEverything) {
  for (const char* nome : {"a.tzm", "b.tzm", "c.tzm"}) {
    Escrever(nome, nome);
    editor.Abrir(nome);
  }
  // Pages a and b are modified and c is not. The questions come from the last page back to the
  // first, b before a, and c is never asked about.
  editor.Abrir("a.tzm");
  Digitar("1");
  editor.Abrir("b.tzm");
  Digitar("2");
  const std::string perguntaB = "O Arquivo b foi modificado.\n Voce deseja salva-lo?";
  const std::string perguntaA = "O Arquivo a foi modificado.\n Voce deseja salva-lo?";

  mensagens.Responder(QMessageBox::Cancel);
  // Cancel on the first question stops the close: it returns false, no further question is asked
  // and all three pages stay.
  EXPECT_FALSE(editor.close());
  EXPECT_EQ(mensagens.perguntas, std::vector<std::string>{perguntaB});
  EXPECT_EQ(editor.NumeroPaginas(), 3);
  EXPECT_TRUE(editor.isVisible());

  mensagens.perguntas.clear();
  mensagens.Responder(QMessageBox::No);
  mensagens.Responder(QMessageBox::No);
  EXPECT_TRUE(editor.close());
  EXPECT_EQ(mensagens.perguntas, (std::vector<std::string>{perguntaB, perguntaA}));
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(editor.Titulos(), (QStringList{"c"}));  // unchanged pages stay in the hidden editor
  // Answering No discards the edits: both files keep their old content and no backup is written.
  EXPECT_EQ(Ler("a.tzm"), "a.tzm");
  EXPECT_EQ(Ler("b.tzm"), "b.tzm");
  EXPECT_FALSE(fs::exists("a.tzb") || fs::exists("b.tzb"));
  EXPECT_TRUE(mensagens.avisos.empty());
}

TEST_F(EditorTeste, ACancelledSaveDialogWhileClosingKeepsTheUntitledPageAndItsText) {
  editor.Novo();
  Digitar("meu texto ");
  // An empty answer is a cancelled save dialog. FecharAtivo then throws EAbort and the page stays
  // modified.
  ResponderSalvar("");
  EXPECT_THROW(editor.FecharAtivo(), EAbort);
  EXPECT_EQ(editor.NumeroPaginas(), 1);
  EXPECT_TRUE(Modificado());

  // Yes to "save it?" followed by a cancelled dialog aborts FecharTodos in the same way.
  mensagens.Responder(QMessageBox::Yes);
  ResponderSalvar("");
  EXPECT_THROW(editor.FecharTodos(), EAbort);
  EXPECT_EQ(editor.NumeroPaginas(), 1);
  // startsWith, because the typed text sits before the template the untitled page already holds.
  EXPECT_TRUE(Texto()->toPlainText().startsWith("meu texto "));

  mensagens.Responder(QMessageBox::Yes);
  ResponderSalvar("salvo.tzm");
  editor.FecharTodos();
  EXPECT_EQ(editor.NumeroPaginas(), 0);
  // Three save dialogs in total (two cancelled, one answered), each titled for the untitled page.
  EXPECT_EQ(TitulosDialogo(), std::vector<std::string>(3, "Salvar Sem Título 1 Como"));
  // The first 12 bytes are the typed text followed by the start of the template's "submaquina".
  EXPECT_EQ(Ler("salvo.tzm").substr(0, 12), "meu texto su");
}

TEST_F(EditorTeste, SaveAsWritesUnderTheChosenNameAndACancelKeepsTheFormerName) {
  Escrever("m.tzm", "v\n");
  Escrever("outro.tzm", "velho");
  editor.Abrir("m.tzm");
  ResponderSalvar("");
  editor.SalvarComo();
  // A cancelled Save As keeps the page under its former file.
  EXPECT_EQ(editor.ArquivoDaPagina(editor.PaginaAtiva()), Q(Pasta() / "m.tzm"));

  ResponderSalvar("outro.tzm");
  editor.SalvarComo();  // written although unchanged, with the backup rule
  EXPECT_EQ(TitulosDialogo(), (std::vector<std::string>{"Salvar m Como", "Salvar m Como"}));
  // A save of module files that proposes the page's name.
  const PedidoArquivo& pedido = dialogos.pedidos.front();
  EXPECT_EQ(pedido.modo, PedidoArquivo::Modo::Salvar);
  EXPECT_EQ(pedido.nome, Q(Pasta() / "m.tzm"));
  // filtroInicial counts from 1 while the list index counts from 0, hence the - 1.
  EXPECT_EQ(FiltrosQt(pedido.filtro).value(pedido.filtroInicial - 1), "Módulo Tavo (*.tzm)");
  EXPECT_EQ(pedido.extensaoPadrao, "tzm");
  EXPECT_EQ(editor.Titulos(), (QStringList{"outro"}));
  // Written although unchanged: the page's LF ending stays LF, and outro.tzm's former content
  // moves to outro.tzb.
  EXPECT_EQ(Ler("outro.tzm"), "v\n");
  EXPECT_EQ(Ler("outro.tzb"), "velho");
  // The page now belongs to outro.tzm only; m.tzm is no longer open.
  EXPECT_TRUE(editor.ArquivoAberto("outro.tzm"));
  EXPECT_FALSE(editor.ArquivoAberto("m.tzm"));

  // A name another page holds is refused: two pages never share a file.
  editor.Abrir("m.tzm");
  Digitar("!");
  ResponderSalvar("outro.tzm");
  // outro.tzm is held by the other page, so the save throws EAbort, the file is left alone and the
  // page stays modified.
  EXPECT_THROW(editor.SalvarComo(), EAbort);
  EXPECT_EQ(Ler("outro.tzm"), "v\n");
  EXPECT_TRUE(Modificado());
}

TEST_F(EditorTeste, AFailedWriteIsReportedAndLeavesTheOldFileAndThePageModified) {
  Escrever("m.tzm", "v1");
  fs::create_directory("m.tzb");  // a non-empty folder where the backup goes: even root cannot rename onto it
  Escrever("m.tzb/x", "x");
  editor.Abrir("m.tzm");
  Digitar("v2 ");
  // Run through ExecutarComando, the failure is reported as one warning naming the backup path,
  // and the call returns false.
  EXPECT_FALSE(ExecutarComando(&editor, [&] { editor.SalvarAtivo(); }));
  ASSERT_EQ(mensagens.avisos.size(), 1u);
  EXPECT_NE(mensagens.avisos[0].find("m.tzb"), std::string::npos) << mensagens.avisos[0];
  // The old file is untouched, and the page and its panel still show it as modified.
  EXPECT_EQ(Ler("m.tzm"), "v1");
  EXPECT_TRUE(Modificado());
  EXPECT_EQ(Painel("PainelEstado"), "Modificado");

  Escrever("arquivo", "não sou pasta");
  editor.Abrir("arquivo/novo.tzm");
  Digitar("texto");
  // The parent of the name is a plain file, so the write fails. Called directly, the EInOutError
  // reaches the test.
  EXPECT_THROW(editor.SalvarAtivo(), EInOutError);
  EXPECT_TRUE(Modificado());
  EXPECT_EQ(Ler("arquivo"), "não sou pasta");
}

TEST_F(EditorTeste, AFileThatCannotBeReadLeavesNoPage) {
  fs::create_directory("pasta.tzm");
  QWidget projeto;  // the window the user opened the module from stays the active one
  principal.ativa = &projeto;
  // A folder cannot be read as a module: EInOutError, no page, the editor stays hidden and the
  // active window is unchanged.
  EXPECT_THROW(editor.Abrir("pasta.tzm"), EInOutError);
  EXPECT_EQ(editor.NumeroPaginas(), 0);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(principal.ativa, &projeto);

  Escrever("a.tzm", "a");
  Escrever("b.tzm", "b");
  editor.Abrir("a.tzm");
  editor.Abrir("b.tzm");
  // The same failure with pages already open keeps those pages and keeps b in front.
  EXPECT_THROW(editor.Abrir("pasta.tzm"), EInOutError);
  EXPECT_EQ(editor.Titulos(), (QStringList{"a", "b"}));
  EXPECT_EQ(Texto()->toPlainText(), "b");  // the page the user was on stays in front
}

struct CasoForma {
  const char* nome;
  std::string bytes;
};

class TextoParaConstrucao : public EditorTeste, public ::testing::WithParamInterface<CasoForma> {};

// An unchanged page gives exactly the file's bytes. After edits it gives the bytes a save would
// write, in the file's own encoding and line-end form; each instance's name gives the form under
// test.
TEST_P(TextoParaConstrucao, EqualsByteForByteTheFileASaveWrites) {
  Escrever("m.tzm", GetParam().bytes);
  editor.Abrir("m.tzm");
  const std::string nome = (Pasta() / "m.tzm").string();
  EXPECT_EQ(editor.TextoDoModulo(nome), GetParam().bytes);
  EXPECT_EQ(editor.TextoDoModulo("m.tzm"), GetParam().bytes);  // relative names are the same file
  EXPECT_FALSE(editor.ArquivoModificado("m.tzm"));

  Digitar("ção\n");
  IrParaInicioDaLinha(2);
  Digitar("é");
  EXPECT_TRUE(editor.ArquivoModificado("m.tzm"));
  // Taken before the save and compared with the written file afterwards, so the build text must
  // equal what the save produces.
  std::optional<std::string> retrato = editor.TextoDoModulo(nome);
  std::ostringstream copia;
  editor.CopiarTexto("m.tzm", &copia);
  editor.SalvarAtivo();
  ASSERT_TRUE(retrato.has_value());
  EXPECT_EQ(*retrato, Ler("m.tzm"));
  EXPECT_EQ(copia.str(), Ler("m.tzm"));
  // A file with no page gives nullopt rather than the file's content.
  EXPECT_EQ(editor.TextoDoModulo((Pasta() / "outro.tzm").string()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Formas, TextoParaConstrucao,
                         ::testing::Values(CasoForma{"Utf8CrLf", "a\xc3\xa7\xc3\xa3o\r\nfim\r\n"},
                                           CasoForma{"Latin1Lf", "a\xe7\xe3o\xa0x\nfim"},
                                           CasoForma{"Utf8ComBom", "\xef\xbb\xbfum\r\ndois"},
                                           CasoForma{"Cr", "um\rdois\r"}, CasoForma{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Typed before the template, so the saved file starts with that character's UTF-8 bytes, and every
// template '\n' becomes "\r\n".
TEST_F(EditorTeste, ANewPageIsWrittenInUtf8WithCrLf) {
  editor.Novo();
  Digitar("ç");
  ResponderSalvar("n.tzm");
  editor.SalvarAtivo();
  std::string esperado =
      "\xc3\xa7submaquina NomeSubMaquina ( AtomoRetornoTK )\r\n\r\n\r\nentrada MaquinaEntrada\r\n\r\nproducoes\r\n\r\n";
  EXPECT_EQ(Ler("n.tzm"), esperado);
  EXPECT_EQ(editor.TextoDoModulo("n.tzm"), esperado);
}

// ---------------------------------------------------------------- IrPara

struct CasoIrPara {
  const char* nome;
  std::string bytes;
  // A file line and a column span from 1, end excluded. In the first case columns 5 to 9 of
  // "0123456789abcdefghij" select "4567".
  int linha, coluna, colunaFim;
  QString selecao;
  int inicio;
};

class IrPara : public EditorTeste, public ::testing::WithParamInterface<CasoIrPara> {};

const std::string kTresLinhas = "primeira\r\n0123456789abcdefghij\r\nfim";

// IrPara opens the file itself and shows the editor; only the resulting caret selection is
// checked.
TEST_P(IrPara, SelectsTheErrorsColumnsOnTheFilesLine) {
  const CasoIrPara& caso = GetParam();
  Escrever("m.tzm", caso.bytes);
  editor.IrPara((Pasta() / "m.tzm").string(), caso.linha, caso.coluna, caso.colunaFim);
  ASSERT_EQ(editor.NumeroPaginas(), 1);
  EXPECT_TRUE(editor.isVisible());
  QTextCursor cursor = Texto()->textCursor();
  EXPECT_EQ(cursor.selectedText(), caso.selecao);
  EXPECT_EQ(cursor.selectionStart(), caso.inicio);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, IrPara,
    ::testing::Values(
        CasoIrPara{"Columns5To9OfA20CharacterLine", kTresLinhas, 2, 5, 9, "4567", 13},
        CasoIrPara{"EndColumnAtTheLinesLength", kTresLinhas, 2, 18, 20, "hi", 26},
        CasoIrPara{"LineShorterThanTheEndColumn", kTresLinhas, 2, 18, 21, QString(QChar::ParagraphSeparator), 29},
        CasoIrPara{"LastLineWithoutLineEnd", kTresLinhas, 3, 1, 3, "fi", 30},
        CasoIrPara{"LastLineWithoutLineEndTooShort", kTresLinhas, 3, 2, 9, "", 33},
        CasoIrPara{"LineAfterTheLast", kTresLinhas, 4, 1, 2, "", 33},
        CasoIrPara{"LineFarBeyondTheText", kTresLinhas, 9, 1, 2, "p", 0},
        CasoIrPara{"AccentsInUtf8", "  a\xc3\xa7\xc3\xa3o := x;\n", 1, 13, 14, "x", 10},
        CasoIrPara{"AccentsInLatin1", "  a\xe7\xe3o := x;\n", 1, 11, 12, "x", 10},
        CasoIrPara{"AccentedTokenInUtf8", "x a\xc3\xa7\xc3\xa3o y\n", 1, 3, 9, QString::fromUtf8("ação"), 2},
        CasoIrPara{"WrappedLongLine", std::string(3000, 'a') + "\nalvo aqui\n", 2, 1, 5, "alvo", 3001}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(EditorTeste, IrParaWithAnInvalidPositionDoesNothingNotEvenOpenTheFile) {
  Escrever("m.tzm", "texto\n");
  const std::string nome = (Pasta() / "m.tzm").string();
  // End before start, a zero line, start or end column, and an empty name are each ignored: no
  // page opens and the editor stays hidden.
  editor.IrPara(nome, 1, 5, 4);
  editor.IrPara(nome, 0, 1, 1);
  editor.IrPara(nome, 1, 0, 1);
  editor.IrPara(nome, 1, 1, 0);
  editor.IrPara("", 1, 1, 1);
  EXPECT_EQ(editor.NumeroPaginas(), 0);
  EXPECT_FALSE(editor.isVisible());
}

TEST_F(EditorTeste, IrParaCountsFileLinesNotWrappedLinesAndShowsThemInTheStatus) {
  Escrever("m.tzm", std::string(3000, 'a') + "\r\nalvo aqui!\r\n");
  // Columns 6 to 10 of "alvo aqui!" select "aqui".
  editor.IrPara((Pasta() / "m.tzm").string(), 2, 6, 10);
  Texto()->resize(200, 200);
  QApplication::processEvents();
  EXPECT_GT(Texto()->document()->lineCount(), Texto()->document()->blockCount());  // the first line wraps
  EXPECT_EQ(Texto()->textCursor().selectedText(), "aqui");
  EXPECT_EQ(Painel("PainelCoordenadas"), "2 : 6");
}

// The message panel shows the text of the error the user went to while that
// error's page is in front; another page, the page's closing or a new build
// (the error list cleared) takes it away.
TEST_F(EditorTeste, AnErrorsMessageStaysWithItsPageUntilAnotherPageItsCloseOrANewBuild) {
  Escrever("a.tzm", "um\r\n");
  Escrever("b.tzm", "dois\r\n");
  // The error list is given the editor, so going to an error opens and selects it there.
  TTabErros erros(nullptr, &editor);
  auto* lista = erros.findChild<QTreeWidget*>("LVErros");
  auto* paginas = editor.findChild<QTabWidget*>("PCEditor");
  // Selects a row and calls the double-click handler directly, as a user's double click on that
  // row would.
  auto irAoErro = [&](int linha) {
    lista->setCurrentItem(lista->topLevelItem(linha));
    erros.LVErrosDblClick();
  };
  erros.AdicionarErro((Pasta() / "b.tzm").string(), 1, 1, 2, "E005 - Erro em b");
  // An error with no file. Going to it shows its message on whichever page is in front.
  erros.AdicionarErro("", 0, 0, 0, "Mensagem sem arquivo");
  editor.Abrir("a.tzm");

  irAoErro(0);
  ASSERT_EQ(editor.ArquivoDaPagina(editor.PaginaAtiva()), Q(Pasta() / "b.tzm"));
  EXPECT_EQ(Painel("PainelMensagem"), "E005 - Erro em b");
  // Index 0 is a.tzm, opened before IrPara opened b.
  paginas->setCurrentIndex(0);
  EXPECT_EQ(Painel("PainelMensagem"), "");
  paginas->setCurrentIndex(1);
  EXPECT_EQ(Painel("PainelMensagem"), "") << "a message once left is not shown again";

  irAoErro(1);
  EXPECT_EQ(Painel("PainelMensagem"), "Mensagem sem arquivo");
  // Clearing the error list, as a new build does, clears the message too.
  erros.Limpar();
  EXPECT_EQ(Painel("PainelMensagem"), "");

  erros.AdicionarErro((Pasta() / "b.tzm").string(), 1, 1, 2, "E005 - Erro em b");
  irAoErro(0);
  // Closing b's page removes its message, and reopening b does not bring it back.
  editor.FecharAtivo();
  ASSERT_EQ(editor.NumeroPaginas(), 1);
  EXPECT_EQ(Painel("PainelMensagem"), "");
  editor.Abrir("b.tzm");
  EXPECT_EQ(Painel("PainelMensagem"), "");
}

// ---------------------------------------------------------------- screenshot

using CapturaEditor = EditorTeste;

TEST_F(CapturaEditor, DuasPaginas) {
  if (!teste::PlataformaComJanelas()) GTEST_SKIP() << "sem plataforma de janelas";
  Escrever("expr.tzm",
           "SubMaquina expr ( exprTK  %Atomo de Retorno)\r\n\r\nEntrada %Analisador Lexico\r\n\r\n"
           "Producoes\r\n%% Secao de declaracao das producoes\r\n\r\n"
           "expr = termo ( \"+\" termo )* .\r\ntermo = fator ( \"*\" fator )* .\r\n"
           "fator = \"n\" | \"(\" expr \")\" .\r\n");
  Escrever("notas.txt", "Notas de projeto: ação, exceção.\n");
  editor.Abrir("notas.txt");
  editor.DefinirMensagem("E005 - Átomo inesperado");
  editor.IrPara((Pasta() / "expr.tzm").string(), 8, 8, 13);
  teste::Capturar(editor, "editor_duas_paginas");
  EXPECT_EQ(editor.Titulos(), (QStringList{"notas.txt", "expr"}));

  editor.DefinirMensagem(
      "E009 - A chamada de uma sub-máquina não pode conter estados de origem e destino diferentes.");
  // Narrowed so the long message is cut in the second capture.
  editor.resize(500, 300);
  teste::Capturar(editor, "editor_mensagem_longa");
}

}  // namespace
}  // namespace tavo
