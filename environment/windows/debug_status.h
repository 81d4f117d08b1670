// The execution window of a step run. Each time the step-run thread stops
// before a step, the window shows where the recogniser stands (the input
// file, the current and previous atom, line and column, a 42-column view of
// the input block with each byte's hexadecimal digits under it, the position
// in the block, the current sub-machine and state, the previous state and
// the stack of called sub-machines); its buttons resume the thread with a
// command. What it shows is computed by aVisaoDepuracao; this class draws it.
//
// Modes: 0 running (every button disabled), 1 waiting for a command
// ("Próximo Estado" and "Finalizar Execução" enabled; Escape presses the
// latter), 2 finished (the third button reads "Fechar" and closes the
// window). Closing the window while the run goes on acts as "Finalizar
// Execução" and closes it at the run's end, so the window always outlives
// the thread's use of it.
//
// The window's own operations run on the main thread; the IJanelaExecucao
// calls may come from the run thread and are made on the main thread, the
// caller waiting for them.
#pragma once

#include <cstdint>
#include <string>

#include <QDialog>

#include "environment/core/janela_execucao.h"
#include "environment/core/visao_depuracao.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace tavo {

class TDebugStatus : public QDialog, public IJanelaExecucao {
  Q_OBJECT

 public:
  explicit TDebugStatus(QWidget* parent = nullptr);
  ~TDebugStatus() override;

  // IJanelaExecucao, from any thread.
  void DefinirArquivoEntrada(const std::string& arquivo) override;
  std::string ArquivoEntrada() override;
  void DefinirThread(IThreadPassoAPasso* thread) override;
  void DefinirCompilador(const std::string& nome) override;
  void Aguardar(const SituacaoPasso& situacao) override;
  void Prosseguir() override;
  void Finalizado() override;
  void ExibirModal() override;

  // The values of a stop, stored for the next refresh (main thread).
  void DefinirLinha(int32_t linha) { visao_.DefinirLinha(linha); }
  void DefinirColuna(int32_t coluna) { visao_.DefinirColuna(coluna); }
  void DefinirPosicao(int32_t posicao) { visao_.DefinirPosicao(posicao); }
  // `tamanho` is the capacity of `buffer`, `contagem` the bytes delivered.
  void DefinirBuffer(const uint8_t* buffer, int32_t tamanho, int32_t contagem);
  void DefinirEstadoEmpilhado(const std::string& nome) { visao_.DefinirEstadoEmpilhado(nome); }
  void DefinirEstadoCorrente(const std::string& nome) { visao_.DefinirEstadoCorrente(nome); }
  void DefinirMaquinaCorrente(const std::string& nome) { visao_.DefinirMaquinaCorrente(nome); }
  void DefinirDirecaoPilha(uint8_t direcao) { visao_.DefinirDirecaoPilha(direcao); }
  // The waiting mode and a refresh (main thread).
  void Aguardar();

  uint8_t Comando() const { return comando_; }
  int Modo() const { return modo_; }
  const aVisaoDepuracao& Visao() const { return visao_; }

 public slots:
  void btProximoEstadoClick();
  void btProximaSBMaquinaClick();
  void btFinalizarClick();
  void scTextoChange(int posicao);
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  void MontarJanela();
  void DefinirModo(int modo);
  void Atualizar();
  void MostrarBuffer();
  // Stores the command and resumes the thread when it waits.
  void Comandar(uint8_t comando);

  aVisaoDepuracao visao_;
  std::string compilador_;
  std::string arquivoEntrada_;
  IThreadPassoAPasso* thread_ = nullptr;
  uint8_t comando_ = kProximoEstado;
  int modo_ = 0;
  bool finalizado_ = false;
  bool fecharAoFinalizar_ = false;

  QLabel* lbArquivoEntrada_;
  QLabel* lbAtomoCorrente_;
  QLabel* lbUltimoAtomo_;
  QLabel* lbLinha_;
  QLabel* lbColuna_;
  QLineEdit* edAscBuffer_;
  QLineEdit* edHexLine1_;
  QLineEdit* edHexLine2_;
  QScrollBar* scTexto_;
  QLabel* lbPosicaoBuffer_;
  QLabel* lbTotalBuffer_;
  QLabel* lbSubMaquinaCorrente_;
  QLabel* lbEstadoCorrente_;
  QLabel* lbUltimoEstado_;
  QListWidget* ltSubMaquinas_;
  QPushButton* btProximoEstado_;
  QPushButton* btProximaSBMaquina_;
  QPushButton* btFinalizar_;
};

}  // namespace tavo
