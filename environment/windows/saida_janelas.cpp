#include "environment/windows/saida_janelas.h"

#include "environment/windows/status.h"
#include "environment/windows/tab_erros.h"

namespace tavo {

void TabErrosNaThreadPrincipal::Limpar() {
  NaThreadDe(janela_, [this] { janela_->Limpar(); });
}

void TabErrosNaThreadPrincipal::AdicionarErro(const std::string& arquivo, int linha, int coluna, int colunaFim,
                                              const std::string& descricao) {
  NaThreadDe(janela_, [&] { janela_->AdicionarErro(arquivo, linha, coluna, colunaFim, descricao); });
}

void TabErrosNaThreadPrincipal::Exibir() {
  NaThreadDe(janela_, [this] {
    janela_->show();
    janela_->raise();
    janela_->activateWindow();
  });
}

void StatusNaThreadPrincipal::Iniciar() {
  NaThreadDe(janela_, [this] { janela_->Iniciar(); });
}

// The line counter is atomic: counted on the caller's thread, read by the
// window's one-second refresh.
void StatusNaThreadPrincipal::IncLinha() { janela_->IncLinha(); }

void StatusNaThreadPrincipal::IncAviso() {
  NaThreadDe(janela_, [this] { janela_->IncAviso(); });
}

void StatusNaThreadPrincipal::IncErro() {
  NaThreadDe(janela_, [this] { janela_->IncErro(); });
}

void StatusNaThreadPrincipal::DefinirModulo(const std::string& texto) {
  NaThreadDe(janela_, [&] { janela_->DefinirModulo(texto); });
}

void StatusNaThreadPrincipal::DefinirArquivoModulo(const std::string& texto) {
  NaThreadDe(janela_, [&] { janela_->DefinirArquivoModulo(texto); });
}

void StatusNaThreadPrincipal::DefinirAcao(const std::string& texto) {
  NaThreadDe(janela_, [&] { janela_->DefinirAcao(texto); });
}

void StatusNaThreadPrincipal::DefinirProjeto(const std::string& nome) {
  NaThreadDe(janela_, [&] { janela_->DefinirProjeto(nome); });
}

void StatusNaThreadPrincipal::DefinirCompilador(const std::string& nome) {
  NaThreadDe(janela_, [&] { janela_->DefinirCompilador(nome); });
}

void StatusNaThreadPrincipal::AcaoVerificando() {
  NaThreadDe(janela_, [this] { janela_->AcaoVerificando(); });
}

void StatusNaThreadPrincipal::AcaoCompilando() {
  NaThreadDe(janela_, [this] { janela_->AcaoCompilando(); });
}

void StatusNaThreadPrincipal::AcaoResolvendo() {
  NaThreadDe(janela_, [this] { janela_->AcaoResolvendo(); });
}

void StatusNaThreadPrincipal::AcaoMontando() {
  NaThreadDe(janela_, [this] { janela_->AcaoMontando(); });
}

void StatusNaThreadPrincipal::AcaoGerando() {
  NaThreadDe(janela_, [this] { janela_->AcaoGerando(); });
}

void StatusNaThreadPrincipal::FinalizarModulo() {
  NaThreadDe(janela_, [this] { janela_->FinalizarModulo(); });
}

void StatusNaThreadPrincipal::FinalizarCompilacao() {
  NaThreadDe(janela_, [this] { janela_->FinalizarCompilacao(); });
}

void StatusNaThreadPrincipal::FinalizarMontagem() {
  NaThreadDe(janela_, [this] { janela_->FinalizarMontagem(); });
}

void StatusNaThreadPrincipal::FinalizarGeracao() {
  NaThreadDe(janela_, [this] { janela_->FinalizarGeracao(); });
}

int StatusNaThreadPrincipal::Erros() {
  return NaThreadDe(janela_, [this] { return janela_->Erros(); });
}

int StatusNaThreadPrincipal::Avisos() {
  return NaThreadDe(janela_, [this] { return janela_->Avisos(); });
}

std::string StatusNaThreadPrincipal::Modulo() {
  return NaThreadDe(janela_, [this] { return janela_->Modulo(); });
}

// Posted, not waited for: the window acts on it when its event loop next
// runs, and not at all once it is gone.
void StatusNaThreadPrincipal::FecharStatus() {
  TStatus* janela = janela_;
  QMetaObject::invokeMethod(janela, [janela] { janela->WMFimMontagem(); }, Qt::QueuedConnection);
}

int StatusNaThreadPrincipal::ExibirModal() { return janela_->ExibirModal(); }

std::optional<std::string> EditorNaThreadPrincipal::TextoDoModulo(const std::string& arquivo) {
  return NaThreadDe(contexto_, [&] { return editor_->TextoDoModulo(arquivo); });
}

void EditorNaThreadPrincipal::IrPara(const std::string& arquivo, int linha, int colunaInicial, int colunaFinal) {
  NaThreadDe(contexto_, [&] { editor_->IrPara(arquivo, linha, colunaInicial, colunaFinal); });
}

void EditorNaThreadPrincipal::MostrarMensagem(const std::string& texto) {
  NaThreadDe(contexto_, [&] { editor_->MostrarMensagem(texto); });
}

}  // namespace tavo
