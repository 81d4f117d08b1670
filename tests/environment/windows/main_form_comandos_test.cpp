// The main window's commands dispatched to the window they belong to (the
// project window, the editor, or none), and the shut-down in order with its
// questions answered Yes, No and Cancel.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAction>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "environment/core/classes_ambiente.h"
#include "environment/core/modelo_projeto.h"
#include "environment/windows/editor.h"
#include "environment/windows/main_form.h"
#include "environment/windows/projeto.h"
#include "environment/windows/projeto_aberto.h"
#include "environment/windows/tab_erros.h"
#include "support/arquivo_teste.h"
#include "support/dialogos_roteiro.h"
#include "support/mensagens_roteiro.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

using ::tavo::teste::Ler;

// Each test runs in a temporary folder that holds a project "Exemplo" with a sub-project "Parte"
// and a module file a.tzm, plus a fresh main window. Message boxes and file dialogs are answered
// from the scripted queues mensagens_ and dialogos_.
class Comandos : public teste::TesteEmPasta {
 protected:
  // Classes are registered once for the whole suite, before any SetUp builds a window.
  static void SetUpTestSuite() { RegistrarClassesAmbiente(); }

  void SetUp() override {
    auto modelo = aModeloProjeto::Novo("Exemplo", "");
    modelo->AdicionarSubProjeto(nullptr, "Parte", "");
    // The project is written to disk so that "Abrir" can find Exemplo.tzp.
    modelo->Gravar();
    // The page and shut-down tests compare the page with this text, and look for the "% nota" line
    // that ModificarPagina inserts.
    std::ofstream("a.tzm") << "submaquina A (a)\nproducoes\n";
    janela_ = std::make_unique<TMainForm>((pasta_.Caminho() / "regcomp.tzr").string());
  }
  void TearDown() override {
    // Nothing left to ask about: the window goes without questions.
    janela_.reset();
  }

  // The name must match an action's object name, because the lookup's result is used directly.
  void Acionar(const char* item) { janela_->findChild<QAction*>(item)->trigger(); }
  // "Abrir..." with `arquivo` chosen in the dialog.
  void Abrir(const QString& arquivo) {
    // The scripted answer is an absolute path, resolved against the test's current folder, which
    // is the temporary one.
    dialogos_.Responder({QString::fromStdString(fs::absolute(arquivo.toStdString()).string())});
    Acionar("Abrir");
  }
  // janela_->Projeto() is the open project, or null when none is open; its Janela() is the project
  // window the tests inspect.
  TProjeto* Projeto() { return janela_->Projeto() != nullptr ? janela_->Projeto()->Janela() : nullptr; }
  TEditor* Editor() { return janela_->Editor(); }
  // Inserting text marks the page's document as modified, which is what "Salvar" and shut-down act
  // on.
  void ModificarPagina() { Editor()->EditorAtivo()->insertPlainText("% nota\n"); }
  bool PaginaModificada() { return Editor()->EditorAtivo()->document()->isModified(); }

  teste::MensagensRoteiro mensagens_;
  teste::DialogosRoteiro dialogos_;
  std::unique_ptr<TMainForm> janela_;
};

TEST_F(Comandos, WithoutAProjectEveryProjectAndRunCommandDoesNothingSilently) {
  // The flat list covers the file, project, run and window menus in one loop; no item may ask,
  // warn or open a dialog.
  for (const char* item : {"MIAdicModulo", "MIAdicSubProjeto", "MIRemover", "MICompilarModulo", "MICompilarProjeto",
                           "MIChecarModulo", "MiChecarProjeto", "MIMontar", "MICodigoFonte", "MIInformacao",
                           "MIExpandir", "MIComprimir", "MIOpcoes", "MIExecutar", "MIExecutarPP", "SalvarProjComo",
                           "MIJProjeto", "Salvar", "Fechar", "Imprimir", "MIJEditor"}) {
    Acionar(item);
  }
  EXPECT_TRUE(mensagens_.perguntas.empty());
  EXPECT_TRUE(mensagens_.avisos.empty());
  EXPECT_TRUE(dialogos_.pedidos.empty());
  EXPECT_EQ(janela_->Projeto(), nullptr);
  EXPECT_FALSE(Editor()->isVisible()) << "the editor is not shown without a page";
}

TEST_F(Comandos, OpenTakesAProjectByItsExtensionInAnyCaseAndAnyOtherFileInTheEditor) {
  // The mixed-case name checks that the extension test ignores case: the file opens as a project,
  // and the editor stays at 0 pages.
  fs::rename("Exemplo.tzp", "Exemplo.TzP");
  Abrir("Exemplo.TzP");
  ASSERT_NE(Projeto(), nullptr);
  EXPECT_TRUE(Projeto()->isVisible());
  EXPECT_EQ(Editor()->NumeroPaginas(), 0);
  std::ofstream("notas.txt") << "texto";
  Abrir("notas.txt");
  EXPECT_EQ(Editor()->NumeroPaginas(), 1);
  // An empty answer stands for a cancelled dialog, so the page count stays 1.
  dialogos_.Responder({});
  Acionar("Abrir");  // cancelled: nothing
  EXPECT_EQ(Editor()->NumeroPaginas(), 1);
  // There are three requests: the two opens and the cancelled one. The filter is a list of
  // "name|patterns" pairs joined by '|'.
  ASSERT_EQ(dialogos_.pedidos.size(), 3u);
  EXPECT_EQ(dialogos_.pedidos[0].titulo.toStdString(), "Abrir Arquivo");
  EXPECT_EQ(dialogos_.pedidos[0].filtro.toStdString(),
            "Arquivos Tavo|*.tzp;*.tzm|Projeto Tavo|*.tzp|Módulo Tavo|*.tzm|Arquivos Texto|*.txt|Todos "
            "Arquivos|*.*");
}

// Each file command acts on the active document window: the project window,
// the editor, or none.
TEST_F(Comandos, FileCommandsActOnTheActiveWindow) {
  Abrir("Exemplo.tzp");
  Abrir("a.tzm");
  ASSERT_NE(Projeto(), nullptr);
  ASSERT_EQ(Editor()->NumeroPaginas(), 1);

  // Each case names the active window and what one "Salvar" writes. With no active window, it
  // writes nothing. With the project window, it writes only the project. With the editor, it
  // writes only the page.
  struct Caso {
    const char* ativa;
    bool projetoSalvo;
    bool paginaSalva;
  };
  for (const Caso& caso : {Caso{"nenhuma", false, false}, Caso{"projeto", true, false}, Caso{"editor", false, true}}) {
    SCOPED_TRACE(caso.ativa);
    // Both are marked modified again on each pass, because the previous pass's "SalvarTudo" left
    // them saved.
    Projeto()->Modelo().MarcarModificado();
    ModificarPagina();
    QWidget* ativa = std::string(caso.ativa) == "projeto"  ? static_cast<QWidget*>(Projeto())
                     : std::string(caso.ativa) == "editor" ? static_cast<QWidget*>(Editor())
                                                           : nullptr;
    janela_->DefinirJanelaAtiva(ativa);
    Acionar("Salvar");
    EXPECT_EQ(!Projeto()->Modelo().Modificado(), caso.projetoSalvo);
    EXPECT_EQ(!PaginaModificada(), caso.paginaSalva);
    Acionar("SalvarTudo");
    EXPECT_FALSE(Projeto()->Modelo().Modificado());
    EXPECT_FALSE(PaginaModificada());

    // Both windows are shown before "Fechar", so only the active one ends up hidden; with no
    // active window, both stay visible.
    Projeto()->show();
    Editor()->Mostrar();
    Acionar("Fechar");
    EXPECT_EQ(Projeto()->isVisible(), std::string(caso.ativa) != "projeto");
    EXPECT_EQ(Editor()->isVisible(), std::string(caso.ativa) != "editor");
  }
  // The page's insertion was written to disk by the saves above.
  EXPECT_NE(Ler("a.tzm").find("% nota"), std::string::npos);
  EXPECT_TRUE(mensagens_.perguntas.empty());

  // "Janelas": each window shown again; "Fechar Todas" hides both.
  Acionar("MIJProjeto");
  Acionar("MIJEditor");
  Acionar("MIJMensagens");
  EXPECT_TRUE(Projeto()->isVisible());
  EXPECT_TRUE(Editor()->isVisible());
  EXPECT_TRUE(janela_->TabErros()->isVisible());
  Acionar("FecharTodas1");
  EXPECT_FALSE(Projeto()->isVisible());
  EXPECT_FALSE(Editor()->isVisible());
  janela_->TabErros()->hide();
}

// After "Salvar" and "Salvar Tudo", keys go where
// they went before: to the editor's page or to the project's tree, never to
// the bare window.
TEST_F(Comandos, SavingGivesTheFocusBackToThePageOrTheTreeThatHadIt) {
  Abrir("Exemplo.tzp");
  Abrir("a.tzm");
  struct Caso {
    QWidget* janela;
    QWidget* controle;
  };
  // Each case pairs a window with the control that holds focus inside it: the editor's active page
  // or the project tree TVProj.
  for (const Caso& caso : {Caso{Editor(), Editor()->EditorAtivo()}, Caso{Projeto(), Projeto()->TVProj}}) {
    SCOPED_TRACE(caso.janela->objectName().toStdString());
    for (const char* item : {"Salvar", "SalvarTudo"}) {
      SCOPED_TRACE(item);
      // Focus is set before the window is made active, so it is already on the control when the
      // command runs.
      caso.controle->setFocus();
      janela_->DefinirJanelaAtiva(caso.janela);
      Acionar(item);
      EXPECT_EQ(caso.janela->focusWidget(), caso.controle);
    }
  }
}

TEST_F(Comandos, ProjectCommandsGoToTheProjectWindowWhicheverWindowIsActive) {
  Abrir("Exemplo.tzp");
  Abrir("a.tzm");
  // With the editor active, and with no active window, expand and compress still reach the project
  // tree. "MIComprimir" comes first so that "MIExpandir" shows as a change.
  for (QWidget* ativa : {static_cast<QWidget*>(Editor()), static_cast<QWidget*>(nullptr)}) {
    janela_->DefinirJanelaAtiva(ativa);
    Acionar("MIComprimir");
    EXPECT_FALSE(Projeto()->TVProj->topLevelItem(0)->isExpanded());
    Acionar("MIExpandir");
    EXPECT_TRUE(Projeto()->TVProj->topLevelItem(0)->isExpanded());
  }
}

TEST_F(Comandos, EditCommandsRunOnTheEditorsActivePage) {
  Abrir("a.tzm");
  QPlainTextEdit* pagina = Editor()->EditorAtivo();
  // Even with no active window, the edit commands take the editor's active page.
  janela_->DefinirJanelaAtiva(nullptr);
  ASSERT_TRUE(janela_->findChild<QAction*>("MMSelecionarTudo")->isEnabled());
  Acionar("MMSelecionarTudo");
  EXPECT_EQ(pagina->textCursor().selectedText().size(), pagina->toPlainText().size());
  Acionar("MMLimpar");
  EXPECT_TRUE(pagina->toPlainText().isEmpty());
  // "MMVoltar" undoes the clear, so the page's text matches the file again.
  Acionar("MMVoltar");
  EXPECT_EQ(pagina->toPlainText().toStdString(), Ler("a.tzm"));
}

TEST_F(Comandos, ActiveProjectWindowFreedByANewProjectIsNeverReached) {
  Abrir("Exemplo.tzp");
  janela_->DefinirJanelaAtiva(Projeto());
  // Opening it again replaces the window; the old one is gone.
  Abrir("Exemplo.tzp");
  // The second open replaces the project window, and the active-window pointer becomes null rather
  // than keeping the freed window. "Salvar" and "Fechar" therefore act on nothing, and the new
  // project window stays visible.
  EXPECT_EQ(janela_->JanelaAtiva(), nullptr);
  Acionar("Salvar");
  Acionar("Fechar");
  EXPECT_TRUE(Projeto()->isVisible());
}

// Shut-down: the project first, then the pages from the last; Cancel stops
// it with what was not freed yet left as it was.
TEST_F(Comandos, ShutDownAsksAboutTheProjectThenThePagesYesNoCancel) {
  Abrir("Exemplo.tzp");
  Abrir("a.tzm");
  Projeto()->Modelo().MarcarModificado();
  ModificarPagina();
  // The file's text is kept so the test can show later that answering No leaves it unwritten.
  const std::string projetoAntes = Ler("Exemplo.tzp");
  bool fechada = false;
  QObject::connect(janela_.get(), &TMainForm::Fechada, [&] { fechada = true; });

  // First close: the project question is answered Cancel, so close fails, and the project, the
  // modified page and the compilers tab all remain.
  mensagens_.Responder(QMessageBox::Cancel);
  EXPECT_FALSE(janela_->close());
  EXPECT_NE(Projeto(), nullptr);
  EXPECT_TRUE(PaginaModificada());
  EXPECT_NE(janela_->TabCompiladores(), nullptr);

  // Second close: No closes the project without writing it, then Cancel on the page question stops
  // the shut-down. The editor and error list remain, and Fechada is not emitted.
  mensagens_.Responder(QMessageBox::No);
  mensagens_.Responder(QMessageBox::Cancel);
  EXPECT_FALSE(janela_->close());
  EXPECT_EQ(janela_->Projeto(), nullptr) << "the project, closed first, stays closed";
  EXPECT_EQ(Ler("Exemplo.tzp"), projetoAntes);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_TRUE(PaginaModificada());
  EXPECT_NE(janela_->TabErros(), nullptr);
  EXPECT_FALSE(fechada);

  // Third close: only the page is left to ask about. Yes writes it, then the editor, error list,
  // debugger and compilers tab are freed and Fechada fires.
  mensagens_.Responder(QMessageBox::Yes);
  EXPECT_TRUE(janela_->close());
  EXPECT_TRUE(fechada);
  EXPECT_NE(Ler("a.tzm").find("% nota"), std::string::npos);
  EXPECT_EQ(janela_->Editor(), nullptr);
  EXPECT_EQ(janela_->TabErros(), nullptr);
  EXPECT_EQ(janela_->Depurador(), nullptr);
  EXPECT_EQ(janela_->TabCompiladores(), nullptr);
  // There are four questions in order: project (Cancel), project (No), page (Cancel), page (Yes).
  ASSERT_EQ(mensagens_.perguntas.size(), 4u);
  EXPECT_EQ(mensagens_.perguntas[0], "O projeto Exemplo foi modificado.  Deseja salvá-lo?");
  EXPECT_EQ(mensagens_.perguntas[1], mensagens_.perguntas[0]);
  EXPECT_EQ(mensagens_.perguntas[2].rfind("O Arquivo ", 0), 0u);
}

// Answering Yes to the project question writes it, so the added module's name b.tzm appears in
// Exemplo.tzp.
TEST_F(Comandos, ShutDownWithYesWritesTheProject) {
  Abrir("Exemplo.tzp");
  Projeto()->Modelo().AdicionarModulo(nullptr, "b.tzm");
  Projeto()->Modelo().MarcarModificado();
  mensagens_.Responder(QMessageBox::Yes);
  EXPECT_TRUE(janela_->close());
  EXPECT_NE(Ler("Exemplo.tzp").find("b.tzm"), std::string::npos);
}

}  // namespace
}  // namespace tavo
