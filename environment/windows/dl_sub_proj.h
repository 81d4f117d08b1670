// The small modal dialog that asks for a name and a description: a new
// project, a sub-project added, and the properties of the project or of a
// sub-project. OK is enabled only while the name is not empty. After OK the
// caller reads EDNome and EDDescricao.
#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tavo {

class TDLSubProj : public QDialog {
  Q_OBJECT

 public:
  explicit TDLSubProj(QWidget* pai = nullptr);

  // Shows the dialog modally with the caption the caller set.
  int Executar();
  // Caption "Adicionar Sub-Projeto ao Projeto " + the project name; both
  // edits empty.
  int ExecutarAdicionar(const QString& projeto);
  // Both edits filled; the designed caption.
  int ExecutarEditar(const QString& nome, const QString& descricao);

  QString Nome() const;
  QString Descricao() const;

  void EDNomeChange();
  void HelpBtnClick();

  QGroupBox* GroupBox1;
  QLineEdit* EDNome;
  QLineEdit* EDDescricao;
  QFrame* Bevel1;
  QPushButton* BTOK;
  QPushButton* BTCancelar;
  QPushButton* HelpBtn;

 protected:
  void showEvent(QShowEvent* evento) override;
};

}  // namespace tavo
