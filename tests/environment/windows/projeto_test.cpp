// The project window and its commands with the questions and file dialogs
// answered by a script, the project holder's replacement of a project, and
// the name and options dialogs.
#include "environment/windows/projeto.h"
#include "environment/windows/projeto_aberto.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "engine/excecoes.h"
#include "environment/core/classes_ambiente.h"
#include "environment/core/maker.h"
#include "environment/core/opcoes_projeto.h"
#include "environment/core/tab_compiladores.h"
#include "environment/windows/ajuda.h"
#include "environment/windows/debug_status.h"
#include "environment/windows/dl_sub_proj.h"
#include "environment/windows/editor.h"
#include "environment/windows/guarda.h"
#include "environment/windows/opcoes.h"
#include "environment/windows/painel_status.h"
#include "environment/windows/status.h"
#include "environment/windows/tab_erros.h"
#include "support/arquivo_teste.h"
#include "support/captura.h"
#include "support/dialogos_roteiro.h"
#include "support/mensagens_roteiro.h"
#include "support/modulos_lex_frase.h"
#include "support/pasta_temporaria.h"
#include "support/usuario_janelas.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using teste::NoProximoDialogo;

using ::tavo::teste::Ler;

// Each test starts with a fresh window over a new unsaved project named "Exemplo" with description
// "Um exemplo" and no services. Tests that need other services or a loaded file replace janela_.
class JanelaProjeto : public teste::TesteEmPasta {
 protected:
  void SetUp() override {
    RegistrarClassesAmbiente();
    janela_ = std::make_unique<TProjeto>(aModeloProjeto::Novo("Exemplo", "Um exemplo"), Servicos{});
  }
  QString Pasta() const { return QString::fromStdString(pasta_.Caminho().string()); }
  // Joins with '/' onto the fixture folder, so Arquivo("mods/a.tzm") is an absolute path inside
  // the test folder.
  QString Arquivo(const char* nome) const { return Pasta() + '/' + nome; }
  aModeloProjeto& Modelo() { return janela_->Modelo(); }
  std::string Estatisticas() const { return janela_->PainelEstatisticas->text().toStdString(); }
  // The scripted answer must be queued before the command runs, because the command opens the file
  // dialog and takes the next answer. An empty list plays the part of Cancel.
  void AdicionarModulos(QStringList arquivos) {
    dialogos_.Responder(std::move(arquivos));
    janela_->AdicionarModulo();
  }
  // The handler is registered for the next name dialog shown; it types the name and presses OK.
  // The command below then runs the dialog.
  void AdicionarSubProjeto(const QString& nome) {
    NoProximoDialogo<TDLSubProj>([nome](TDLSubProj& d) {
      QTest::keyClicks(d.EDNome, nome);
      d.BTOK->click();
    });
    janela_->AdicionarSubProjeto();
  }
  // Gives the i-th direct child of the project root. It does not check bounds, so tests must call
  // it only for nodes they have added.
  aNoProjeto* No(int i) { return janela_->Modelo().Raiz().Filhos()[static_cast<std::size_t>(i)].get(); }

  teste::MensagensRoteiro mensagens_;
  teste::DialogosRoteiro dialogos_;
  std::unique_ptr<TProjeto> janela_;
};

// Three paths are tested: a new file at the root, a file that already exists, and a new file in a
// subfolder. The single open-many request starts in the project folder with filter 2 and default
// extension "tzm". Modules are stored relative to the project folder, and the first one becomes
// the start machine.
TEST_F(JanelaProjeto, ThreeModulesChosenAtOnce) {
  EXPECT_EQ(Estatisticas(), "Estatísticas: 0 Módulos, 0 Sub-Projetos.");
  EXPECT_EQ(janela_->PainelModificado->text(), "Modificado");
  std::ofstream(Arquivo("existente.tzm").toStdString()) << "já escrito";
  fs::create_directory("mods");
  AdicionarModulos({Arquivo("expr.tzm"), Arquivo("existente.tzm"), Arquivo("mods/termo.tzm")});

  ASSERT_EQ(dialogos_.pedidos.size(), 1u);
  const PedidoArquivo& pedido = dialogos_.pedidos.front();
  EXPECT_EQ(pedido.modo, PedidoArquivo::Modo::AbrirVarios);
  EXPECT_EQ(pedido.titulo, "Adicionar Modulo ao Projeto");
  EXPECT_EQ(pedido.pasta, Pasta());
  EXPECT_EQ(pedido.filtroInicial, 2);
  EXPECT_EQ(pedido.extensaoPadrao, "tzm");

  EXPECT_EQ(Estatisticas(), "Estatísticas: 3 Módulos, 0 Sub-Projetos.");
  EXPECT_EQ(Modelo().Modulos(), (std::vector<std::string>{"expr.tzm", "existente.tzm", "mods/termo.tzm"}));
  EXPECT_EQ(Modelo().Opcoes().MaquinaInicial, "expr.tzm");
  // Ler reads relative to the current directory. A new module gets a template with "\r" line
  // breaks whose machine name is the file's stem, "expr" here. The existing file keeps its own
  // content.
  EXPECT_EQ(Ler("expr.tzm"),
            "SubMaquina expr ( exprTK  %Atomo de Retorno)\r\rEntrada %Analisador Lexico\r\r"
            "Producoes\r% Secao de declaracao das producoes\r\r");
  EXPECT_EQ(Ler("existente.tzm"), "já escrito");
  EXPECT_EQ(janela_->TVProj->topLevelItem(0)->childCount(), 3);
  EXPECT_TRUE(janela_->TVProj->topLevelItem(0)->isExpanded());
}

// The second path's folder does not exist, so creating it throws. Nodes added up to and including
// the failing one stay in the model, the third is never reached, and the start machine is left
// empty.
TEST_F(JanelaProjeto, ModuleThatCannotBeCreatedEndsTheCommandWithTheNodesKept) {
  std::ofstream(Arquivo("a.tzm").toStdString()) << "x";
  dialogos_.Responder({Arquivo("a.tzm"), Arquivo("sem/pasta/b.tzm"), Arquivo("c.tzm")});
  EXPECT_THROW(janela_->AdicionarModulo(), Exception);
  EXPECT_EQ(Modelo().Modulos(), (std::vector<std::string>{"a.tzm", "sem/pasta/b.tzm"}));
  EXPECT_EQ(Modelo().Opcoes().MaquinaInicial, "");
  EXPECT_EQ(Estatisticas(), "Estatísticas: 2 Módulos, 0 Sub-Projetos.");
}

// With a sub-project selected, the new module goes inside it. With a module selected, the new one
// goes after the last child of that module's parent, so Lexico ends with two modules. The
// statistics switch to singular forms at one, and Insert on the tree runs the same add command.
TEST_F(JanelaProjeto, AddingGoesBelowTheSelectionAndCountsEachKind) {
  AdicionarSubProjeto("Lexico");
  EXPECT_EQ(Estatisticas(), "Estatísticas: 0 Módulos, 1 Sub-Projeto.");
  janela_->Selecionar(No(0));
  AdicionarModulos({Arquivo("scan.tzm")});
  EXPECT_EQ(Estatisticas(), "Estatísticas: 1 Módulo, 1 Sub-Projeto.");
  janela_->Selecionar(No(0)->Filhos()[0].get());  // a module: after its parent's last child
  dialogos_.Responder({Arquivo("token.tzm")});
  QTest::keyClick(janela_->TVProj, Qt::Key_Insert);
  EXPECT_EQ(No(0)->NumeroFilhos(), 2);
  EXPECT_EQ(janela_->TVProj->topLevelItem(0)->child(0)->text(0), "Lexico");
  dialogos_.Responder({});
  // An empty answer is the dialog's Cancel: the module count stays at 2.
  janela_->AdicionarModulo();  // Cancel: no change
  EXPECT_EQ(Modelo().NumModulos(), 2);
}

// The two status panels stand apart in frames of their own, inside the
// window: at its arranged width the statistics show whole, and a narrower
// window cuts the statistics, never the modified mark.
TEST_F(JanelaProjeto, StatusPanelsStandApartAndStayInsideTheWindow) {
  AdicionarModulos({Arquivo("gram.tzm"), Arquivo("prod.tzm"), Arquivo("scan.tzm")});
  AdicionarSubProjeto("Lexico");
  ASSERT_EQ(janela_->PainelModificado->text(), "Modificado");
  janela_->show();
  // At 280 pixels the whole statistics text fits. At 200 and 140 only the statistics panel reports
  // being cut, while the modified mark keeps its full width within the status bar. processEvents
  // lets the layout settle before geometries are read.
  for (int largura : {280, 200, 140}) {
    SCOPED_TRACE(largura);
    janela_->resize(largura, 260);
    QApplication::processEvents();
    const PainelStatus& estatisticas = *janela_->PainelEstatisticas;
    const PainelStatus& modificado = *janela_->PainelModificado;
    EXPECT_NE(estatisticas.frameShape(), QFrame::NoFrame);
    EXPECT_NE(modificado.frameShape(), QFrame::NoFrame);
    EXPECT_LT(estatisticas.geometry().right(), modificado.geometry().left());
    EXPECT_LE(modificado.geometry().right(), janela_->SBStatus->width() - 1);
    EXPECT_FALSE(modificado.Cortado());
    EXPECT_EQ(estatisticas.text(), "Estatísticas: 3 Módulos, 1 Sub-Projeto.");
    EXPECT_EQ(estatisticas.Cortado(), largura < 280);
  }
}

// The tree before removal is a.tzm, b.tzm, and S containing c.tzm. The selection stays on a.tzm,
// so each of the three answers is asked about it. No changes nothing, Cancel throws EAbort, and
// Yes drops the node while leaving the file on disk.
TEST_F(JanelaProjeto, RemovingAnsweredYesNoAndCancel) {
  AdicionarModulos({Arquivo("a.tzm"), Arquivo("b.tzm")});
  AdicionarSubProjeto("S");
  janela_->Selecionar(No(2));
  AdicionarModulos({Arquivo("c.tzm")});

  janela_->Selecionar(No(0));
  mensagens_.Responder(QMessageBox::No);
  janela_->RemoverItem();
  EXPECT_EQ(Modelo().NumModulos(), 3);
  mensagens_.Responder(QMessageBox::Cancel);
  EXPECT_THROW(janela_->RemoverItem(), EAbort);
  EXPECT_EQ(Modelo().NumModulos(), 3);
  mensagens_.Responder(QMessageBox::Yes);
  janela_->RemoverItem();
  EXPECT_EQ(Modelo().Modulos(), (std::vector<std::string>{"b.tzm", "c.tzm"}));
  // The start machine was a.tzm, so removing it passes the role to b.tzm.
  EXPECT_EQ(Modelo().Opcoes().MaquinaInicial, "b.tzm");  // moved from the removed module
  EXPECT_TRUE(fs::exists("a.tzm"));                       // the file stays

  // Answering No to the sub-project question removes only the sub-project node. Its module c.tzm
  // stays in the project, so the count remains at two modules.
  janela_->Selecionar(No(1));  // the sub-project; No keeps its modules
  mensagens_.Responder(QMessageBox::No);
  janela_->RemoverItem();
  EXPECT_EQ(Estatisticas(), "Estatísticas: 2 Módulos, 0 Sub-Projetos.");
  EXPECT_EQ(mensagens_.perguntas,
            (std::vector<std::string>{"Voce deseja realmente remover o módulo a.tzm do projeto?",
                                      "Voce deseja realmente remover o módulo a.tzm do projeto?",
                                      "Voce deseja realmente remover o módulo a.tzm do projeto?",
                                      "Voce deseja remover os modulos contidos no sub-projeto S?"}));

  // Delete on the project node, or with nothing selected, asks nothing.
  janela_->Selecionar(&Modelo().Raiz());
  // Delete on the root and RemoverItem with no selection must both return without asking, leaving
  // the question count at four.
  QTest::keyClick(janela_->TVProj, Qt::Key_Delete);
  janela_->TVProj->clearSelection();
  janela_->RemoverItem();
  EXPECT_EQ(mensagens_.perguntas.size(), 4u);
  EXPECT_EQ(Modelo().NumModulos(), 2);
}

// T is added while a.tzm inside S is selected, so it lands inside S. Removing S with Yes clears
// everything below it, including the start machine a.tzm.
TEST_F(JanelaProjeto, SubProjectRemovedWithEverythingBelowIt) {
  AdicionarSubProjeto("S");
  janela_->Selecionar(No(0));
  AdicionarModulos({Arquivo("a.tzm")});
  AdicionarSubProjeto("T");
  janela_->Selecionar(No(0));
  mensagens_.Responder(QMessageBox::Yes);
  janela_->RemoverItem();
  EXPECT_EQ(Estatisticas(), "Estatísticas: 0 Módulos, 0 Sub-Projetos.");
  EXPECT_EQ(Modelo().Opcoes().MaquinaInicial, "");
  EXPECT_EQ(janela_->TVProj->topLevelItem(0)->childCount(), 0);
}

// With nothing selected, the properties command only shows a notice, answered with Ok. On the
// root, the name dialog opens prefilled, and Return on the tree opens it too. Renaming changes the
// model and the tree but not the file name.
TEST_F(JanelaProjeto, PropertiesOfTheProjectAndNothingSelected) {
  janela_->TVProj->clearSelection();
  mensagens_.Responder(QMessageBox::Ok);
  janela_->EditarItem();
  EXPECT_EQ(mensagens_.perguntas, (std::vector<std::string>{"Nenhum Item Selecionado"}));

  janela_->Selecionar(&Modelo().Raiz());
  NoProximoDialogo<TDLSubProj>([](TDLSubProj& d) {
    EXPECT_EQ(d.windowTitle(), "Sub-Projeto");
    EXPECT_EQ(d.EDNome->text(), "Exemplo");
    EXPECT_EQ(d.EDDescricao->text(), "Um exemplo");
    EXPECT_TRUE(d.BTOK->isEnabled());
    d.EDNome->setText("Renomeado");
    d.EDDescricao->clear();
    d.BTOK->click();
  });
  QTest::keyClick(janela_->TVProj, Qt::Key_Return);
  EXPECT_EQ(Modelo().Nome(), "Renomeado");
  EXPECT_EQ(Modelo().Raiz().Descricao->Descricao, "");
  EXPECT_EQ(janela_->TVProj->topLevelItem(0)->text(0), "Renomeado");
  EXPECT_EQ(Modelo().Arquivo(), Arquivo("Exemplo.tzp").toStdString());  // the file keeps its name

  // The popup's properties item is relabelled from the current selection: "Editar Propriedades" on
  // the root, "Editar Módulo" on a module.
  janela_->PMProjPopup();
  EXPECT_EQ(janela_->MIPropriedades->text(), "Editar Propriedades");
  AdicionarModulos({Arquivo("a.tzm")});
  janela_->Selecionar(No(0));
  janela_->PMProjPopup();
  EXPECT_EQ(janela_->MIPropriedades->text(), "Editar Módulo");
}

// A project file whose project name differs from its root node's text: the
// properties of the project show the project name.
TEST_F(JanelaProjeto, PropertiesOfTheProjectShowTheProjectName) {
  // The project name is looked for after the "Estatisticas" marker so that the root text earlier
  // in the bytes is not touched. "Exemplo" and "Projeto" are both 7 characters, so every later
  // offset stays valid.
  std::string bytes = Modelo().Conteudo();
  std::size_t nome = bytes.find("Exemplo", bytes.find("Estatisticas"));
  ASSERT_NE(nome, std::string::npos);
  bytes.replace(nome, 7, "Projeto");
  std::ofstream("outro.tzp", std::ios::binary) << bytes;
  janela_ = std::make_unique<TProjeto>(aModeloProjeto::Carregar(Arquivo("outro.tzp").toStdString()), Servicos{});
  ASSERT_EQ(Modelo().Nome(), "Projeto");
  // After reloading, the name and the root text differ, and the dialog must show the name.
  ASSERT_EQ(Modelo().Raiz().Texto, "Exemplo");

  janela_->Selecionar(&Modelo().Raiz());
  NoProximoDialogo<TDLSubProj>([](TDLSubProj& d) {
    EXPECT_EQ(d.EDNome->text(), "Projeto");
    d.BTCancelar->click();
  });
  janela_->EditarItem();
}

// A project file of the system's first platform holds Latin-1 texts: they
// show as the letters they are, and go back to the file byte for byte when
// the user leaves them as they are; a text the user edits is written anew.
TEST_F(JanelaProjeto, Latin1TextsShowAsTheirLettersAndStayBytes) {
  // The root's description and the sub-project's name are stored as raw single-byte text. Once the
  // file is saved and reloaded, the tree and the dialog must show them as the letters the
  // assertions spell.
  const std::string latin1 = "Op\xe7\xe3o \xcdmpar";
  aNoProjeto& sub = Modelo().AdicionarSubProjeto(nullptr, "Sub", "");
  Modelo().EditarNo(Modelo().Raiz(), "Exemplo", latin1);
  Modelo().EditarNo(sub, "S\xf3", latin1);
  Modelo().Gravar();
  const std::string antes = Ler("Exemplo.tzp");
  janela_ = std::make_unique<TProjeto>(aModeloProjeto::Carregar(Arquivo("Exemplo.tzp").toStdString()), Servicos{});
  EXPECT_EQ(janela_->TVProj->topLevelItem(0)->child(0)->text(0), QStringLiteral("Só"));

  janela_->Selecionar(&Modelo().Raiz());
  NoProximoDialogo<TDLSubProj>([](TDLSubProj& d) {
    EXPECT_EQ(d.EDDescricao->text(), QStringLiteral("Opção Ímpar"));
    d.BTOK->click();
  });
  // OK with nothing edited must leave the saved file byte for byte as it was before.
  janela_->EditarItem();
  Modelo().Gravar();
  EXPECT_EQ(Ler("Exemplo.tzp"), antes);

  janela_->Selecionar(No(0));
  NoProximoDialogo<TDLSubProj>([](TDLSubProj& d) {
    EXPECT_EQ(d.EDNome->text(), QStringLiteral("Só"));
    d.EDDescricao->setText(QStringLiteral("Opção Par"));
    d.BTOK->click();
  });
  // Only the edited description is stored anew. The untouched name keeps its original byte, and
  // the root's description keeps its Latin-1 bytes.
  janela_->EditarItem();
  EXPECT_EQ(No(0)->Texto, "S\xf3");
  EXPECT_EQ(No(0)->Descricao->Descricao, "Opção Par");
  EXPECT_EQ(Modelo().Raiz().Descricao->Descricao, latin1);
}

// The current directory is moved to "/" before the double click. Opening a module must change back
// into the project folder and open the module's absolute path in the editor service.
TEST_F(JanelaProjeto, AModuleOpensInTheEditorFromTheProjectFolder) {
  TEditor editor;
  janela_ = std::make_unique<TProjeto>(aModeloProjeto::Novo("Exemplo", ""), Servicos{.Editor = &editor});
  fs::create_directory("mods");
  AdicionarModulos({Arquivo("mods/a.tzm")});
  fs::current_path("/");
  janela_->Selecionar(No(0));
  // Emitting the tree's signal directly stands in for a user's double click on the current item.
  emit janela_->TVProj->itemDoubleClicked(janela_->TVProj->currentItem(), 0);
  EXPECT_EQ(fs::current_path(), pasta_.Caminho());
  EXPECT_TRUE(editor.ArquivoAberto(Arquivo("mods/a.tzm")));
}

// The project's folder moved away before a build: the build says so in
// Portuguese, naming the folder, and changes nothing.
TEST_F(JanelaProjeto, ABuildAfterTheProjectFolderWasMovedSaysWhichFolder) {
  // The project file and its module live in "proj". After the folder is renamed, the build command
  // fails through ExecutarComando with a single warning naming the old folder. The current
  // directory is left unchanged.
  fs::create_directory("proj");
  Modelo().DefinirArquivo(Arquivo("proj/Exemplo.tzp").toStdString());
  AdicionarModulos({Arquivo("proj/a.tzm")});
  fs::rename("proj", "movido");
  EXPECT_FALSE(ExecutarComando(nullptr, [this] { janela_->CompilarProjeto(); }));
  EXPECT_EQ(mensagens_.avisos, std::vector<std::string>{"Não foi possível entrar na pasta \"" +
                                                        Arquivo("proj").toStdString() +
                                                        "\": arquivo ou pasta inexistente."});
  EXPECT_EQ(fs::current_path(), pasta_.Caminho());
}

// Builds and runs from the window of a project of Lex and Frase, the user
// pressing the progress window's "OK" at the end.
class ConstrucaoNaJanela : public JanelaProjeto {
 protected:
  // The fixture writes two modules to the test folder and rebuilds the window with the error list
  // and compiler table services. Adding the modules makes Lex.tzm the start machine, so Frase.tzm
  // is set explicitly afterwards.
  void SetUp() override {
    JanelaProjeto::SetUp();
    std::ofstream("Lex.tzm") << teste::ModuloLexSimples;
    std::ofstream("Frase.tzm") << teste::ModuloFraseSimples;
    janela_ = std::make_unique<TProjeto>(aModeloProjeto::Novo("Exemplo", ""),
                                         Servicos{.TabErros = &erros_, .TabCompiladores = &compiladores_});
    AdicionarModulos({Arquivo("Lex.tzm"), Arquivo("Frase.tzm")});
    Modelo().Opcoes().MaquinaInicial = "Frase.tzm";
  }
  TTabErros erros_;
  // A compiler table built with a null argument, supplied as a service to the window.
  aTabCompiladores compiladores_{nullptr};
};

// UsuarioNoStatus presses the progress window's OK and keeps its final text. Success leaves the
// error list empty and hidden and writes one .tzo object file per module.
TEST_F(ConstrucaoNaJanela, ProjectBuiltFromTheWindow) {
  teste::UsuarioNoStatus usuario;
  EXPECT_TRUE(janela_->Processar(acMontar));
  EXPECT_EQ(usuario.TextoFinal(), "Montagem Finalizada com Sucesso.");
  EXPECT_EQ(erros_.Linhas(), 0);
  EXPECT_FALSE(erros_.isVisible());
  EXPECT_TRUE(fs::exists("Frase.tzo"));
  EXPECT_TRUE(fs::exists("Lex.tzo"));
}

// Modules that give warnings only: the link goes ahead, and the command
// still counts as failed and shows the error list with the warnings. Each
// compile's statistics cannot be written (the old file's backup name is a
// folder), which the engine reports as a warning.
TEST_F(ConstrucaoNaJanela, WarningsOnlyLinkAndShowTheErrorList) {
  // A plain Estatisticas.txt and a non-empty Estatisticas.BAK folder make the backup step fail.
  // That gives one warning per module compiled, two in all, while the link still produces the .tzl
  // file.
  std::ofstream("Estatisticas.txt") << "anterior";
  fs::create_directory("Estatisticas.BAK");
  std::ofstream("Estatisticas.BAK/ocupado") << "x";
  teste::UsuarioNoStatus usuario;
  EXPECT_FALSE(janela_->Processar(acMontar));
  EXPECT_EQ(usuario.TextoFinal(), "Montagem Finalizada com Erros ou Avisos.");
  EXPECT_TRUE(fs::exists("Exemplo.tzl"));
  EXPECT_EQ(erros_.Linhas(), 2);
  EXPECT_TRUE(erros_.isVisible());
}

// The run reads the project's input file. "aaa" finishes cleanly; rewriting it to "ab" makes the
// same run end with errors in the list.
TEST_F(ConstrucaoNaJanela, ProjectRunFromTheWindowOverItsInputFile) {
  std::ofstream("entrada.txt") << "aaa";
  Modelo().Opcoes().ArquivoEntrada = "entrada.txt";
  teste::UsuarioNoStatus usuario;
  janela_->Executar();
  EXPECT_EQ(usuario.TextoFinal(), "Compilação Finalizada Com Sucesso.");
  EXPECT_EQ(erros_.Linhas(), 0);

  std::ofstream("entrada.txt") << "ab";  // 'b' is no atom of the scanner
  janela_->Executar();
  EXPECT_EQ(usuario.TextoFinal(), "Compilação Finalizada com Erros ou Avisos.");
  EXPECT_GT(erros_.Linhas(), 0);
}

// The progress window is closed the first time it is shown. The run must still finish, show that
// window exactly once and report no errors.
TEST_F(ConstrucaoNaJanela, StepRunFromTheWindowEndsWhenItsWindowIsClosed) {
  std::ofstream("entrada.txt") << "aa";
  Modelo().Opcoes().ArquivoEntrada = "entrada.txt";
  // Closed during the run: it finishes without more stops.
  teste::AoExibir<TDebugStatus> fechar([](TDebugStatus& janela) { janela.close(); },
                                       "a janela de execução passo a passo");
  janela_->ExecutarPassoAPasso();
  EXPECT_EQ(fechar.Exibicoes(), 1);
  EXPECT_EQ(erros_.Linhas(), 0);
}

// No selection means nothing is compiled. The root is not a module, so the syntax check aborts.
// Frase.tzm is then overwritten with text the test expects to fail, and compiling the selected
// Frase node lists errors and shows the error list.
TEST_F(ConstrucaoNaJanela, ModuleCommandsNeedASelectedModule) {
  janela_->TVProj->clearSelection();
  EXPECT_FALSE(janela_->Processar(acCompilarModulo));  // nothing selected: nothing built
  janela_->Selecionar(&Modelo().Raiz());
  EXPECT_THROW(janela_->ChecarModulo(), EAbort);
  std::ofstream("Frase.tzm") << "submaquina Frase (frase) entrada Lex\nproducoes\n(e1, letra) -> .\n";
  janela_->Selecionar(No(1));
  teste::UsuarioNoStatus usuario;
  EXPECT_FALSE(janela_->Processar(acCompilarModulo));
  EXPECT_EQ(usuario.TextoFinal(), "Compilação Finalizada com Erros ou Avisos.");
  EXPECT_GT(erros_.Linhas(), 0);
  EXPECT_TRUE(erros_.isVisible());
}

// Saving first clears the modified flag so the dialog's effect can be seen. The start machine list
// holds the two modules, and picking index 1 selects b.tzm. The object extension typed as "tzo" is
// stored as ".tzo".
TEST_F(JanelaProjeto, OptionsEditedAndStoredOrCancelled) {
  AdicionarModulos({Arquivo("a.tzm"), Arquivo("b.tzm")});
  Modelo().Gravar();
  janela_->AtualizarStatus();
  fs::create_directory("saida");
  NoProximoDialogo<TOpcoes>([this](TOpcoes& d) {
    EXPECT_EQ(d.CBMaquinaInicial->count(), 2);  // a.tzm once, at the top; then b.tzm
    d.CBMaquinaInicial->setCurrentIndex(1);
    d.EDBibliotecaSemantica->setText("Tavo100Seman.so");
    d.EDCodObjeto->setText("tzo");
    d.DLDiretorioSaida->DefinirDiretorio(Arquivo("saida"));
    d.BTOK->click();
  });
  janela_->EditarOpcoes();
  const aOpcoesProjeto& o = Modelo().Opcoes();
  EXPECT_EQ(o.MaquinaInicial, "b.tzm");
  EXPECT_EQ(o.BibliotecaSemantica, "Tavo100Seman.so");
  EXPECT_EQ(o.CodigoObjeto, ".tzo");
  EXPECT_EQ(o.DiretorioSaida, Arquivo("saida").toStdString());
  EXPECT_TRUE(Modelo().Modificado());
  EXPECT_EQ(janela_->PainelModificado->text(), "Modificado");

  // After another save, Cancel must leave the earlier library name and the unmodified state, with
  // the panel cleared.
  Modelo().Gravar();
  janela_->AtualizarStatus();
  NoProximoDialogo<TOpcoes>([](TOpcoes& d) {
    d.EDBibliotecaSemantica->setText("outra.so");
    d.BTCancelar->click();
  });
  janela_->EditarOpcoes();
  EXPECT_EQ(o.BibliotecaSemantica, "Tavo100Seman.so");
  EXPECT_FALSE(Modelo().Modificado());
  EXPECT_EQ(janela_->PainelModificado->text(), "");
}

// A never-saved project asks for a file name, suggesting "Exemplo.tzp" in its folder. An empty
// answer throws EAbort, writes nothing and keeps the modified flag.
TEST_F(JanelaProjeto, FirstSaveGoesThroughTheSaveDialogAndCancelWritesNothing) {
  dialogos_.Responder({});
  EXPECT_THROW(janela_->Salvar(), EAbort);
  ASSERT_EQ(dialogos_.pedidos.size(), 1u);
  EXPECT_EQ(dialogos_.pedidos[0].titulo, "Salvar Projeto Exemplo Como");
  EXPECT_EQ(dialogos_.pedidos[0].pasta, Pasta());
  EXPECT_EQ(dialogos_.pedidos[0].nome, "Exemplo.tzp");
  EXPECT_TRUE(fs::is_empty(pasta_.Caminho()));
  EXPECT_TRUE(Modelo().Modificado());

  fs::create_directory("outro");
  dialogos_.Responder({Arquivo("outro/Exemplo.tzp")});
  janela_->Salvar();
  EXPECT_TRUE(fs::exists("outro/Exemplo.tzp"));
  EXPECT_FALSE(Modelo().Modificado());
  EXPECT_FALSE(Modelo().NuncaSalvo());
  EXPECT_EQ(janela_->PainelModificado->text(), "");
  // Nothing changed: nothing written.
  fs::remove("outro/Exemplo.tzp");
  janela_->Salvar();
  EXPECT_FALSE(fs::exists("outro/Exemplo.tzp"));
}

// Marking the project as saved skips the save dialog. 100 repetitions of "ab/" make a
// 300-character relative folder, so the module's stored name exceeds the 255 the warning mentions.
// The save is refused, no file appears and the modification stays.
TEST_F(JanelaProjeto, TooLongModuleNameRefusesTheSave) {
  Modelo().DefinirNuncaSalvo(false);
  std::string fundo;
  for (int i = 0; i < 100; ++i) fundo += "ab/";
  fs::create_directories(fundo);
  AdicionarModulos({Arquivo(fundo.c_str()) + "x.tzm"});
  EXPECT_FALSE(ExecutarComando(nullptr, [this] { janela_->Salvar(); }));
  ASSERT_EQ(mensagens_.avisos.size(), 1u);
  EXPECT_NE(mensagens_.avisos[0].find("255"), std::string::npos);
  EXPECT_FALSE(fs::exists("Exemplo.tzp"));
  EXPECT_TRUE(Modelo().Modificado());
}

// A fixture for the project holder, with scripted messages and file dialogs and no window built in
// advance.
class Holder : public teste::TesteEmPasta {
 protected:
  void SetUp() override { RegistrarClassesAmbiente(); }
  teste::MensagensRoteiro mensagens_;
  teste::DialogosRoteiro dialogos_;
};

// The name dialog starts with OK disabled, and Cancel leaves no project open. A typed name creates
// the project file in the current directory and shows the window at (0, 81), one pixel below the
// main window's 80-pixel strip.
TEST_F(Holder, NewProjectThroughTheNameDialog) {
  aProjeto projeto(Servicos{}, nullptr);
  NoProximoDialogo<TDLSubProj>([](TDLSubProj& d) {
    EXPECT_EQ(d.windowTitle(), "Novo Projeto");
    EXPECT_FALSE(d.BTOK->isEnabled());
    d.BTCancelar->click();
  });
  projeto.Novo();
  EXPECT_FALSE(projeto.Aberto());
  NoProximoDialogo<TDLSubProj>([](TDLSubProj& d) {
    QTest::keyClicks(d.EDNome, "Exemplo");
    d.BTOK->click();
  });
  projeto.Novo();
  ASSERT_TRUE(projeto.Aberto());
  EXPECT_EQ(projeto.Janela()->Modelo().Arquivo(), fs::current_path().string() + "/Exemplo.tzp");
  EXPECT_EQ(projeto.Janela()->pos(), QPoint(0, 81));
  EXPECT_TRUE(projeto.Janela()->isVisible());
}

// An empty path and a missing file both return false without any question. A successfully opened
// project is expanded and unmodified; it is then marked modified to test the save question.
TEST_F(Holder, OpeningKeepsTheOpenProjectOnCancelAndOnAFileThatFailsToRead) {
  auto salvo = aModeloProjeto::Novo("Salvo", "");
  salvo->AdicionarModulo(nullptr, "a.tzm");
  salvo->Gravar();
  std::ofstream("ruim.tzp") << "TPF0 lixo";

  aProjeto projeto(Servicos{}, nullptr);
  EXPECT_FALSE(projeto.Abrir(""));
  EXPECT_FALSE(projeto.Abrir("falta.tzp"));
  ASSERT_TRUE(projeto.Abrir("Salvo.tzp"));
  TProjeto* janela = projeto.Janela();
  EXPECT_TRUE(janela->TVProj->topLevelItem(0)->isExpanded());
  EXPECT_FALSE(janela->Modelo().Modificado());
  janela->Modelo().MarcarModificado();

  mensagens_.Responder(QMessageBox::No);
  // The save question comes first. The read then throws, and the old window stays with its
  // changes.
  EXPECT_THROW(projeto.Abrir("ruim.tzp"), Exception);  // asked first; the failed read replaces nothing
  EXPECT_EQ(mensagens_.perguntas.size(), 1u);
  EXPECT_EQ(projeto.Janela(), janela);
  EXPECT_TRUE(janela->Modelo().Modificado());
  mensagens_.perguntas.clear();

  mensagens_.Responder(QMessageBox::Cancel);
  EXPECT_THROW(projeto.Abrir("Salvo.tzp"), EAbort);
  EXPECT_EQ(projeto.Janela(), janela);
  EXPECT_TRUE(janela->Modelo().Modificado());
  EXPECT_EQ(mensagens_.perguntas, (std::vector<std::string>{"O projeto Salvo foi modificado.  Deseja salvá-lo?"}));

  mensagens_.Responder(QMessageBox::No);
  // Answering No discards the changes and reloads the file unmodified.
  EXPECT_TRUE(projeto.Abrir("Salvo.tzp"));
  EXPECT_FALSE(projeto.Janela()->Modelo().Modificado());

  projeto.Janela()->Modelo().MarcarModificado();
  mensagens_.Responder(QMessageBox::Yes);
  // Yes saves before the window is freed.
  projeto.Liberar();  // Yes saves, then the window goes
  EXPECT_FALSE(projeto.Aberto());
}

// A description whose node index is below -1: the message, with OK and
// Cancel, whatever the answer the project opens.
TEST_F(Holder, ABadDescriptionIndexIsReportedAndTheProjectOpens) {
  // The search marker runs seven bytes, so the byte written is the one just past it. It is set to
  // -7, which the existing comment calls an index below -1.
  auto salvo = aModeloProjeto::Novo("Salvo", "");
  salvo->AdicionarSubProjeto(nullptr, "Lexico", "DESC");
  std::string bytes = salvo->Conteudo();
  std::size_t indice = bytes.find("\x06\x04" "DESC\x02");
  ASSERT_NE(indice, std::string::npos);
  bytes[indice + 7] = static_cast<char>(-7);
  std::ofstream("Salvo.tzp", std::ios::binary) << bytes;

  aProjeto projeto(Servicos{}, nullptr);
  mensagens_.Responder(QMessageBox::Cancel);
  // Cancel on the "corrupted format" message still opens the project with its sub-project and tree
  // text.
  ASSERT_TRUE(projeto.Abrir("Salvo.tzp"));
  EXPECT_EQ(mensagens_.perguntas, std::vector<std::string>{"Formato do arquivo corrompido."});
  EXPECT_EQ(projeto.Janela()->Modelo().NumSubProjetos(), 1);
  EXPECT_EQ(projeto.Janela()->TVProj->topLevelItem(0)->child(0)->text(0), "Lexico");
}

// Reopening the open project after a change: "Sim" saves it before the file
// is read, so the window shows what was saved, unmodified, and the next save
// keeps the change.
TEST_F(Holder, ReopeningTheModifiedProjectAnsweredYesKeepsTheChange) {
  // The module added after opening exists only in memory until Yes saves it. The reload must then
  // read that saved state back.
  aModeloProjeto::Novo("P", "")->Gravar();
  aProjeto projeto(Servicos{}, nullptr);
  ASSERT_TRUE(projeto.Abrir("P.tzp"));
  projeto.Janela()->Modelo().AdicionarModulo(nullptr, "a.tzm");

  mensagens_.Responder(QMessageBox::Yes);
  ASSERT_TRUE(projeto.Abrir("P.tzp"));
  EXPECT_EQ(mensagens_.perguntas, (std::vector<std::string>{"O projeto P foi modificado.  Deseja salvá-lo?"}));
  EXPECT_EQ(projeto.Janela()->Modelo().Modulos(), std::vector<std::string>{"a.tzm"});
  EXPECT_FALSE(projeto.Janela()->Modelo().Modificado());
  EXPECT_EQ(aModeloProjeto::Carregar("P.tzp")->Modulos(), std::vector<std::string>{"a.tzm"});
}

// "Novo Projeto" asks about the open project only after the name dialog's
// OK; Cancel there keeps the open project as it was, "Sim" saves it first.
TEST_F(Holder, NewProjectAsksAboutTheOpenOneAfterTheNameDialog) {
  // The open project is modified before Novo is called. Cancel in the name dialog asks nothing,
  // and Cancel at the save question throws EAbort and keeps the old window. Yes saves the old
  // project with its module, then opens the new one.
  aModeloProjeto::Novo("Velho", "")->Gravar();
  aProjeto projeto(Servicos{}, nullptr);
  ASSERT_TRUE(projeto.Abrir("Velho.tzp"));
  TProjeto* velho = projeto.Janela();
  velho->Modelo().AdicionarModulo(nullptr, "a.tzm");
  auto nomear = [] {
    NoProximoDialogo<TDLSubProj>([](TDLSubProj& d) {
      QTest::keyClicks(d.EDNome, "Novo");
      d.BTOK->click();
    });
  };

  NoProximoDialogo<TDLSubProj>([](TDLSubProj& d) { d.BTCancelar->click(); });
  projeto.Novo();
  EXPECT_TRUE(mensagens_.perguntas.empty());

  nomear();
  mensagens_.Responder(QMessageBox::Cancel);
  EXPECT_THROW(projeto.Novo(), EAbort);
  EXPECT_EQ(projeto.Janela(), velho);
  EXPECT_TRUE(velho->Modelo().Modificado());
  EXPECT_EQ(mensagens_.perguntas, (std::vector<std::string>{"O projeto Velho foi modificado.  Deseja salvá-lo?"}));

  nomear();
  mensagens_.Responder(QMessageBox::Yes);
  projeto.Novo();
  EXPECT_EQ(projeto.Janela()->Modelo().Nome(), "Novo");
  EXPECT_EQ(aModeloProjeto::Carregar("Velho.tzp")->Modulos(), std::vector<std::string>{"a.tzm"});
}

// OK follows whether the name field has text: one typed character enables it and Backspace
// disables it again. The help button must open a non-empty page in the shared help window.
TEST(NomeProjeto, OkFollowsTheName) {
  TDLSubProj d;
  EXPECT_FALSE(d.BTOK->isEnabled());
  QTest::keyClicks(d.EDNome, "x");
  EXPECT_TRUE(d.BTOK->isEnabled());
  QTest::keyClick(d.EDNome, Qt::Key_Backspace);
  EXPECT_FALSE(d.BTOK->isEnabled());
  EXPECT_EQ(d.size(), QSize(313, 245));
  d.HelpBtn->click();
  EXPECT_TRUE(Ajuda().isVisible());
  EXPECT_FALSE(Ajuda().PaginaAtual().isEmpty());
  Ajuda().hide();
}

// These pairs fix the expected results: "tzo" gives ".tzo", ".tzo" and "..tzo" give ".tzo",
// "...tzo" gives "..tzo", and an empty string gives ".".
TEST(OpcoesProjeto, ExtensionsGetOneLeadingDot) {
  for (auto [entrada, saida] : {std::pair{"tzo", ".tzo"}, {".tzo", ".tzo"}, {"..tzo", ".tzo"}, {"...tzo", "..tzo"},
                                {"", "."}})
    EXPECT_EQ(ExtensaoNormalizada(entrada), saida) << entrada;
}

// An output folder that does not exist is shown, and read back, as the current directory. The
// start machine list has a blank entry before the two modules and starts on the blank. FiltrosQt
// turns a "label|pattern" filter into the Qt form and adds the .so pattern next to .dll.
TEST(OpcoesProjeto, FilledFromTheOptionsAndAMissingOutputFolder) {
  teste::PastaTemporaria pasta;
  aOpcoesProjeto opcoes(nullptr);
  opcoes.DiretorioSaida = "/nao/existe";
  TOpcoes d;
  PreencherDialogo(opcoes, {"a.tzm", "b.tzm"}, d);
  EXPECT_EQ(d.CBMaquinaInicial->count(), 3);
  EXPECT_EQ(d.CBMaquinaInicial->currentText(), "");
  EXPECT_EQ(d.DLDiretorioSaida->Diretorio(), QString::fromStdString(fs::current_path().string()));
  EXPECT_TRUE(d.RBCaseInsensitive->isChecked());
  EXPECT_EQ(d.PageControl1->currentIndex(), 0);
  LerDialogo(d, opcoes);
  EXPECT_EQ(opcoes.DiretorioSaida, fs::current_path().string());
  EXPECT_EQ(opcoes.MaquinaInicial, "");
  EXPECT_EQ(FiltrosQt("Bib. Semântica|*.dll"), QStringList{"Bib. Semântica (*.dll *.so)"});
}

// Enter in the folder list opens the folder under the cursor, as a double
// click does; it does not reach the dialog's OK button.
TEST(OpcoesProjeto, EnterInTheFolderListOpensTheFolderAndTheDialogStaysOpen) {
  teste::PastaTemporaria pasta;
  fs::create_directories("um/dois");
  const QString aqui = QString::fromStdString(fs::current_path().string());
  TOpcoes d;
  d.DLDiretorioSaida->DefinirDiretorio(aqui);
  d.PageControl1->setCurrentWidget(d.TSDiretorios);
  d.show();
  d.DLDiretorioSaida->setFocus();
  for (auto [tecla, modificador] : {std::pair{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}}) {
    d.DLDiretorioSaida->setCurrentRow(d.DLDiretorioSaida->count() - 1);  // the last sub-folder
    QTest::keyClick(d.DLDiretorioSaida, tecla, modificador);
    EXPECT_TRUE(d.isVisible()) << tecla;
    EXPECT_EQ(d.result(), 0) << tecla;
  }
  EXPECT_EQ(d.DLDiretorioSaida->Diretorio(), aqui + "/um/dois");
}

// The picker is expected to open in the folder of the path already typed, offering its file name.
// An empty answer, standing for Cancel, leaves the edit as it was.
TEST(OpcoesProjeto, PickerStartsInTheEditsFolder) {
  teste::DialogosRoteiro dialogos;
  TOpcoes d;
  d.EDBibliotecaSemantica->setText("/usr/lib/x.so");
  dialogos.Responder({"/opt/y.so"});
  d.SBBibliotecaSemanticaClick();
  EXPECT_EQ(d.EDBibliotecaSemantica->text(), "/opt/y.so");
  EXPECT_EQ(dialogos.pedidos[0].pasta, "/usr/lib");
  EXPECT_EQ(dialogos.pedidos[0].nome, "x.so");
  EXPECT_EQ(dialogos.pedidos[0].titulo, "Selecione a Biblioteca Semântica");
  dialogos.Responder({});
  d.SBBibliotecaSemanticaClick();
  EXPECT_EQ(d.EDBibliotecaSemantica->text(), "/opt/y.so");
}

// ---- screenshots

class CapturaProjeto : public JanelaProjeto {
 protected:
  // The skip comes before the base set-up, so no window is built where there is no windowing
  // platform.
  void SetUp() override {
    if (!teste::PlataformaComJanelas()) GTEST_SKIP();
    JanelaProjeto::SetUp();
  }
};

// The module under "scan" is added inside the sub-project Lexico. The tree is expanded before the
// capture, and a second capture at 190 pixels wide shows the cut statistics.
TEST_F(CapturaProjeto, JanelaDoProjeto) {
  AdicionarModulos({Arquivo("gram.tzm"), Arquivo("prod.tzm")});
  AdicionarSubProjeto("Lexico");
  janela_->Selecionar(No(2));
  fs::create_directory("scan");
  AdicionarModulos({Arquivo("scan/scan.tzm")});
  janela_->Expandir();
  teste::Capturar(*janela_, "projeto");
  janela_->resize(190, 260);
  teste::Capturar(*janela_, "projeto_estreita");
}

// Page 0 is captured first as "opcoes", then pages 1 to 3 each under a numbered name.
TEST_F(CapturaProjeto, DialogoDeOpcoes) {
  AdicionarModulos({Arquivo("gram.tzm")});
  TOpcoes d;
  PreencherDialogo(Modelo().Opcoes(), Modelo().Modulos(), d);
  teste::Capturar(d, "opcoes");
  for (int pagina : {1, 2, 3}) {
    d.PageControl1->setCurrentIndex(pagina);
    teste::Capturar(d, "opcoes_" + std::to_string(pagina));
  }
}

// The name dialog is captured with a title and sample texts set by hand, without running it.
TEST_F(CapturaProjeto, DialogoDeNome) {
  TDLSubProj d;
  d.setWindowTitle("Adicionar Sub-Projeto ao Projeto Exemplo");
  d.EDNome->setText("Lexico");
  d.EDDescricao->setText("Analisador léxico");
  teste::Capturar(d, "sub_projeto");
}

}  // namespace
}  // namespace tavo
