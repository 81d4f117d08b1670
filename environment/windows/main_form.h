// The main window: a strip across the top of the screen with the whole menu
// bar and the tool bar of the environment. It creates and owns the shared
// services (the editor, the error list, the run controller and the registry
// of recognisers), remembers which document window the user worked in last
// (the project window or the editor) so that the file commands act on it,
// and closes everything in order, asking first, when it is closed.
//
// Every command runs inside the command guard. The window never keeps a
// dangling pointer: the active document window is a guarded pointer, so a
// window that is gone reads as none.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <QMainWindow>
#include <QPointer>

#include "engine/componente.h"
#include "environment/core/tab_compiladores.h"
#include "environment/windows/janela_principal.h"
#include "environment/windows/servicos.h"

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace tavo {

class TAboutBox;
class TEditor;
class TProjeto;
class TTabErros;
class aDepurador;
class aProjeto;

inline constexpr const char* kTituloAplicacao = "Ambiente Integrado de Desenvolvimento Tavo 1.0.0";
inline constexpr const char* kTituloPrincipal = "Ambiente Integrado de Desenvolvimento Tavo 1.2.2";

class TMainForm : public QMainWindow, public IJanelaPrincipal {
  Q_OBJECT

 public:
  // Creates the services and reads the registry from `arquivoTabela` (the
  // program's regcomp.tzr unless a test names another). The window installs
  // itself as the program's main window while it lives.
  explicit TMainForm(LocalTabela arquivoTabela = LocalTabelaCompiladores());
  ~TMainForm() override;

  // IJanelaPrincipal
  void DefinirJanelaAtiva(QWidget* janela) override;
  void HabilitarComandoEdicao(ComandoEdicao comando, bool habilitado) override;

  // The about window that "Sobre..." shows (the program makes it).
  void DefinirAboutBox(TAboutBox* sobre);

  // Puts the window at the top of the screen, full width, 80 pixels high.
  void Organizar();

  // The services, for the windows that use them and for tests.
  Servicos ServicosAmbiente() const;
  TEditor* Editor() const { return FEditor.get(); }
  TTabErros* TabErros() const { return FTabErros.get(); }
  aDepurador* Depurador() const { return FDepurador.get(); }
  aProjeto* Projeto() const { return FProjeto.get(); }
  aTabCompiladores* TabCompiladores() const { return FTabCompiladores.get(); }
  QWidget* JanelaAtiva() const { return FJanelaAtiva; }
  const LocalTabela& ArquivoTabela() const { return arquivoTabela_; }

  // No context menu over the menu bar or the tool bar: the window offers
  // no command to hide its tool bar.
  QMenu* createPopupMenu() override;

 signals:
  // The shut-down ran to its end and the window closed.
  void Fechada();

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void CriarMenus();
  void CriarSpeedBar();
  QAction* Item(QMenu* menu, const char* nome, const QString& texto, const QKeySequence& atalho,
                void (TMainForm::*comando)());
  QToolButton* Botao(const char* nome, QAction* item, int largura);
  void Executar(void (TMainForm::*comando)());

  // Start-up and shut-down.
  void FormCreate();
  void PosicionarTabErros();
  void GarantirProjeto();
  void CarregarTabelaCompiladores();
  void FormClose();
  void SalvarTabelaCompiladores();

  // Focus back to the active document window when it is visible.
  void DevolverFoco();
  // The project window, when a project holder with a window exists.
  TProjeto* JanelaProjeto() const;
  // Runs a command of the project window, when there is one.
  void NoProjeto(void (TProjeto::*comando)());
  // Runs an edit command of the editor, then gives it the focus.
  void NoEditor(void (TEditor::*comando)());

  // Arquivo
  void NovoModClick();
  void OnNovoProjeto();
  void AbrirClick();
  void AbrirArquivo();
  void SalvarClick();
  void SalvarTudoClick();
  void SalvarModComoClick();
  void SalvarProjComoClick();
  void FecharClick();
  void CompiladorClick();
  void ImprimirClick();
  void OnSair();
  // Editar
  void MMVoltarClick();
  void MMRecortarClick();
  void MMCopiarClick();
  void MMColarClick();
  void MMLimparClick();
  void MMSelecionarTudoClick();
  // Projeto and Execução
  void MIAdicModuloClick();
  void MIAdicSubProjetoClick();
  void MIRemoverClick();
  void MICompilarModuloClick();
  void MICompilarProjetoClick();
  void MIChecarModuloClick();
  void MiChecarProjetoClick();
  void MIMontarClick();
  void MICodigoFonteClick();
  void MIInformacaoClick();
  void MIExpandirClick();
  void MIComprimirClick();
  void MIOpcoesClick();
  void MIExecutarClick();
  void MIExecutarPPClick();
  // Janelas
  void MIJProjetoClick();
  void MIJEditorClick();
  void MIJMensagensClick();
  void MIJOrganizarClick();
  void FecharTodas1Click();
  // Ajuda
  void HelpContents();
  void HelpSearch();
  void HelpHowToUse();
  void HelpAbout();

  LocalTabela arquivoTabela_;
  std::unique_ptr<aProjeto> FProjeto;
  std::unique_ptr<TEditor> FEditor;
  std::unique_ptr<TTabErros> FTabErros;
  Possuido<aDepurador> FDepurador;
  Possuido<aTabCompiladores> FTabCompiladores;
  QPointer<QWidget> FJanelaAtiva;
  QPointer<TAboutBox> FAboutBox;

  QToolBar* SpeedBar = nullptr;
  std::map<ComandoEdicao, QAction*> itensEdicao_;
  bool organizando_ = false;
};

}  // namespace tavo
