// The error list: the one window that lists the errors, warnings and
// messages of builds and runs, one row each, in the order they came. A
// double-click on a row shows its text in the editor's message panel and
// asks the editor to go to the reported position.
//
// All its operations run on the main thread; worker threads reach it through
// `Saida()`, the ITabErros whose calls are made on the main thread.
#pragma once

#include <memory>
#include <string>

#include <QWidget>

class QTreeWidget;

namespace tavo {

class IEditorModulos;
class ITabErros;

class TTabErros : public QWidget {
  Q_OBJECT

 public:
  // `editor` may be null (no jumps) and set later with `DefinirEditor`.
  explicit TTabErros(QWidget* pai = nullptr, IEditorModulos* editor = nullptr);
  ~TTabErros() override;

  void DefinirEditor(IEditorModulos* editor) { editor_ = editor; }

  // Appends one row: the file (empty for a message that concerns no file),
  // the line and the start column as text, the description; the end column
  // is kept as the row's data.
  void AdicionarErro(const std::string& arquivo, int linha, int coluna, int colunaFim,
                     const std::string& descricao);
  // Removes every row, and the message the editor shows for one.
  void Limpar();
  int Linhas() const;

  // The thread-safe face of this window for the build and run code.
  ITabErros& Saida() { return *saida_; }

  // The double-click on the list: acts on the selected row, if any.
  void LVErrosDblClick();

 private:
  void DimensionarJanela();

  QTreeWidget* lvErros_;
  IEditorModulos* editor_;
  std::unique_ptr<ITabErros> saida_;
};

}  // namespace tavo
