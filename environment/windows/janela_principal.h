// What the document windows need of the main window, without knowing it:
// the project window and the editor say when the user starts working in
// them (the main window's file commands act on the one activated last), and
// the editor sets the enabled state of the main window's six edit commands.
// The one main window is installed here while it lives; where there is none
// (window tests), JanelaPrincipal() is null and callers skip the call.
#pragma once

class QWidget;

namespace tavo {

// The main window's edit commands whose enabled state follows the editor.
enum class ComandoEdicao { Voltar, Recortar, Copiar, Colar, Limpar, SelecionarTudo };

class IJanelaPrincipal {
 public:
  virtual ~IJanelaPrincipal();
  // `janela` (the project window or the editor) is now the active document
  // window; nullptr when the editor window closes.
  virtual void DefinirJanelaAtiva(QWidget* janela) = 0;
  // Enables or disables one of the six edit commands of the main window.
  virtual void HabilitarComandoEdicao(ComandoEdicao comando, bool habilitado) = 0;
};

// The main window in force, or nullptr. Main thread only.
IJanelaPrincipal* JanelaPrincipal();
// Installs `janela` (nullptr removes it) and returns the previous one.
IJanelaPrincipal* DefinirJanelaPrincipal(IJanelaPrincipal* janela);

}  // namespace tavo
