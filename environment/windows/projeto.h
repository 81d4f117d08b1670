// The project window. TProjeto shows a project (aModeloProjeto) as a tree and
// carries every command that changes the project or starts work on it: adding
// modules (missing module files are created from the new-module text) and
// sub-projects, removing items, the properties of the project and of
// sub-projects, opening a module in the editor, the options, expanding and
// collapsing, saving, and the build and run commands, which all pass through
// Processar. Its tool buttons, keys (Enter, Delete, Insert), double click and
// popup menu run the commands inside ExecutarComando; the main window calls the
// same public operations, which raise (a Cancel is the silent abort), and runs
// them inside ExecutarComando too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QString>
#include <QWidget>

#include "engine/componente.h"
#include "environment/core/modelo_projeto.h"
#include "environment/windows/servicos.h"

class QMenu;
class QAction;
class QFrame;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavo {

enum TAcaoProjeto : std::uint8_t;

class PainelStatus;

class TProjeto : public QWidget {
  Q_OBJECT

 public:
  // The window over `modelo`, placed and filled; not shown yet.
  TProjeto(Possuido<aModeloProjeto> modelo, const Servicos& servicos, QWidget* dono = nullptr);
  ~TProjeto() override;

  aModeloProjeto& Modelo() { return *modelo_; }

  // The commands.
  void AdicionarModulo();
  void AdicionarSubProjeto();
  void RemoverItem();
  void CompilarModulo();
  void CompilarProjeto();
  void Montar();
  void ChecarModulo();
  void ChecarProjeto();
  void EditarItem();
  void Expandir();
  void Comprimir();
  void EditarOpcoes();
  void Executar();
  void ExecutarPassoAPasso();
  void GerarCodigoFonte();
  void Salvar();
  void SalvarComo();

  // Runs a build action (TAcaoProjeto) over the selected module or every
  // module; true when it ended without errors (and, except for the
  // preparation of a run, without warnings).
  bool Processar(TAcaoProjeto acao);

  // The window at its place: left 0, top 81, 280 by 260.
  void Organizar();
  void AtualizarStatus();
  // Asks whether to save a modified project: Yes saves (through the save
  // dialog when it was never saved), No drops the changes, Cancel raises the
  // silent abort.
  void PodeFechar();

  // The selected node, or null.
  aNoProjeto* Selecionado() const;
  void Selecionar(aNoProjeto* no);
  // The tree item that shows `no`.
  QTreeWidgetItem* Item(const aNoProjeto* no) const;

  // The event handlers of the window's own controls.
  void PMProjPopup();
  void TVProjKeyDown(int tecla);

  QTreeWidget* TVProj;
  QFrame* Panel1;
  QToolButton* SBAdicSubProj;
  QToolButton* SBAdicMod;
  QToolButton* SBRemover;
  QToolButton* SBExpandir;
  QToolButton* SBComprimir;
  QToolButton* SBInformacoes;
  QToolButton* SBOpcoes;
  QStatusBar* SBStatus;
  PainelStatus* PainelEstatisticas;
  PainelStatus* PainelModificado;
  QMenu* PMProj;
  QAction* MIPropriedades;

 protected:
  bool event(QEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  QToolButton* Botao(const char* nome, int left, int width, const QString& hint, int icone,
                     void (TProjeto::*comando)());
  void Comando(void (TProjeto::*comando)());
  void Reconstruir();
  QTreeWidgetItem* CriarItem(aNoProjeto& no, QTreeWidgetItem* pai);
  void EditarProjeto(aNoProjeto& no);
  // Makes the project folder the current directory.
  void EntrarNaPasta();
  void AbrirNoEditor(const std::string& modulo);
  // The run commands after a preparation without errors.
  void ExecutarPreparado(bool passoAPasso);

  Possuido<aModeloProjeto> modelo_;
  Servicos servicos_;
  std::string executavel_;
};

}  // namespace tavo
