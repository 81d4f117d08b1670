// The project options dialog: four pages (the module that holds the initial
// machine, the run's input file and semantic library, the two file
// extensions, the output directory) over OK and Cancel. EditarOpcoes fills
// it from a project's options and module list, shows it modally, and stores
// what it holds only when it ends with OK. The case choice of the input
// string is shown but not stored.
#pragma once

#include <string>
#include <vector>

#include <QDialog>
#include <QListWidget>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace tavo {

class aOpcoesProjeto;

// A directory list: the folders from the root down to the current one, then
// the current one's sub-folders; activating a row (Enter included) makes its
// folder current.
class ListaDiretorios : public QListWidget {
 public:
  explicit ListaDiretorios(QWidget* pai = nullptr);
  QString Diretorio() const { return diretorio_; }
  void DefinirDiretorio(const QString& diretorio);

 protected:
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void Preencher();
  QString diretorio_;
};

class TOpcoes : public QDialog {
  Q_OBJECT

 public:
  explicit TOpcoes(QWidget* pai = nullptr);

  void SBArquivoEntradaClick();
  void SBBibliotecaSemanticaClick();
  // The extension typed in `edicao`, normalised to one leading dot.
  void VerificarExtensaoArquivo(QLineEdit* edicao);
  // The folder chooser below the directory list.
  void DriveComboBox1Change();

  QTabWidget* PageControl1;
  QWidget* TSConfiguracao;
  QComboBox* CBMaquinaInicial;
  QGroupBox* RGCadeiaEntrada;
  QRadioButton* RBCaseSensitive;
  QRadioButton* RBCaseInsensitive;
  QWidget* TSExecucao;
  QLineEdit* EDArquivoEntrada;
  QToolButton* SBArquivoEntrada;
  QLineEdit* EDBibliotecaSemantica;
  QToolButton* SBBibliotecaSemantica;
  QWidget* TSExtensoes;
  QLineEdit* EDCodObjeto;
  QLineEdit* EDCodExecutavel;
  QWidget* TSDiretorios;
  ListaDiretorios* DLDiretorioSaida;
  QPushButton* DriveComboBox1;
  QPushButton* BTOK;
  QPushButton* BTCancelar;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  // The help icon of the title bar opens the help on the options.
  bool event(QEvent* evento) override;

 private:
  void Escolher(QLineEdit* edicao, const QString& titulo, const QString& filtro);
};

// The normal form of an extension: "." for nothing, one leading dot.
QString ExtensaoNormalizada(QString texto);

// Fills `dialogo` from `opcoes` and the project's module texts (depth first).
void PreencherDialogo(const aOpcoesProjeto& opcoes, const std::vector<std::string>& modulos, TOpcoes& dialogo);
// Stores what `dialogo` holds into `opcoes`.
void LerDialogo(const TOpcoes& dialogo, aOpcoesProjeto& opcoes);
// The options dialog over `opcoes`: true when it ended with OK and the
// options were replaced.
bool EditarOpcoes(aOpcoesProjeto& opcoes, const std::vector<std::string>& modulos, QWidget* pai);

}  // namespace tavo
