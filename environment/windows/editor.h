// The module editor: one tab page per open file, each a plain-text control,
// with a status bar for the caret's line and column, the page's modified
// mark and a message. Pages hold absolute, canonical file names (empty for
// an untitled page, captioned "Sem Título n"); a page's text is written back
// in the encoding and with the line ends its file was read with
// (core/texto_modulo.h), through a temporary file and a ".tzb" backup
// (core/arquivo_modulo.h). The build asks for a page's unsaved text and the
// error list for a jump to a position through IEditorModulos.
//
// The public commands raise: a Cancel ends them with the silent abort, a
// failure with its message; callers run them inside ExecutarComando. The
// editor's own menu and window events do so themselves.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "environment/core/editor_modulos.h"
#include "environment/core/texto_modulo.h"
#include "environment/windows/dialogos_arquivo.h"
#include "environment/windows/janela_principal.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QTabWidget;

namespace tavo {

class PainelStatus;

// One page: its text control and the form its file is written in.
class TPaginaEditor : public QWidget {
 public:
  explicit TPaginaEditor(QWidget* dono);
  QPlainTextEdit* REdit() const { return redit_; }
  FormaTexto Forma;

 private:
  QPlainTextEdit* redit_;
};

class TEditor : public QMainWindow, public IEditorModulos {
  Q_OBJECT

 public:
  explicit TEditor(QWidget* pai = nullptr);
  ~TEditor() override;

  // File commands.
  void Novo();
  void Abrir(const QString& arquivo);
  void SalvarAtivo();
  void SalvarComo();
  void SalvarTodos();
  void FecharAtivo();
  void FecharTodos();

  // The window.
  void Mostrar();
  void Esconder();
  void Organizar();

  // Edit commands on the active page.
  void Voltar();
  void Recortar();
  void Copiar();
  void Colar();
  void Limpar();
  void SelecionarTudo();

  // Status bar and the enabled state of the edit commands.
  void AtualizarStatus();
  void AtualizarMenus();
  // The message concerns the page in front when it is set; it goes when
  // another page comes to the front or that page closes.
  void DefinirMensagem(const QString& texto);
  void MostrarMensagem(const std::string& texto) override { DefinirMensagem(QString::fromStdString(texto)); }

  // The error list and the build.
  void IrPara(const std::string& arquivo, int linha, int coluna, int colunaFim) override;
  std::optional<std::string> TextoDoModulo(const std::string& arquivo) override;
  bool ArquivoAberto(const QString& arquivo) const;
  bool ArquivoModificado(const QString& arquivo) const;
  void CopiarTexto(const QString& arquivo, std::ostream* destino) const;

  // The pages.
  int NumeroPaginas() const { return static_cast<int>(FArquivos.size()); }
  TPaginaEditor* PaginaAtiva() const;
  QPlainTextEdit* EditorAtivo() const;
  // The file name of `pagina` (empty when untitled).
  QString ArquivoDaPagina(const TPaginaEditor* pagina) const;
  // The captions of the tabs, in the order they are shown.
  QStringList Titulos() const;

  virtual QString ExtensaoBackup() const;

 protected:
  virtual TPaginaEditor* CriarPagina();
  virtual void DefinirTitulo(TPaginaEditor* pagina, const QString& arquivo);
  virtual void CarregarArquivo(TPaginaEditor* pagina, const QString& arquivo);
  // Saves `pagina` under `arquivo`, or under a name the user chooses when
  // `arquivo` is empty; false when that choice was cancelled.
  virtual bool SalvarArquivo(TPaginaEditor* pagina, const QString& arquivo);

  bool event(QEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  struct Entrada {
    QString arquivo;
    TPaginaEditor* pagina;
  };

  void CriarMenu();
  void CriarStatus();
  void VoltarClick();
  void RecortarClick();
  void CopiarClick();
  void ColarClick();
  void LimparClick();
  void SelecionarTudoClick();
  void PCEditorMouseDown(int indice);
  void PaginaTrocada();

  void RegistrarPagina(TPaginaEditor* pagina, const QString& arquivo);
  void PosicionarPagina(TPaginaEditor* pagina);
  void AtivarPagina(TPaginaEditor* pagina);
  void AtivarArquivo(const QString& arquivo);
  QPlainTextEdit* EditorDoArquivo(const QString& arquivo) const;
  void GravarArquivo(TPaginaEditor* pagina, const QString& arquivo, bool mesmoSemMudancas);
  bool SalvarComNovoNome(TPaginaEditor* pagina);
  void FecharPagina(TPaginaEditor* pagina);

  int IndiceDoArquivo(const QString& arquivo) const;
  int IndiceDaPagina(const TPaginaEditor* pagina) const;
  std::string BytesDaPagina(const TPaginaEditor* pagina) const;
  void SelecionarPosicao(QPlainTextEdit* redit, Codificacao codificacao, int linha, int coluna, int colunaFim);
  void HabilitarEdicao(QAction* item, ComandoEdicao comando, bool habilitado);
  std::string TextoUtf8(const TPaginaEditor* pagina) const;

  std::vector<Entrada> FArquivos;
  QString FMensagem;
  QPointer<TPaginaEditor> paginaMensagem_;  // the page FMensagem concerns
  int FContador = 0;

  QTabWidget* PCEditor;
  QMenu* PopupMenu1;
  QAction* PMVoltar;
  QAction* PMRecortar;
  QAction* PMCopiar;
  QAction* PMColar;
  QAction* PMLimpar;
  QAction* PMSelecionarTudo;
  QAction* PMFecharArquivo;
  PainelStatus* painelCoordenadas_;
  PainelStatus* painelEstado_;
  PainelStatus* painelMensagem_;
  // The save dialog: module files by default; its title and the name it
  // proposes are given at each use.
  PedidoArquivo SDEditor;
  bool areaTemTexto_ = false;
};

}  // namespace tavo
