/*
 * Adapters that let worker threads drive the error list, the progress window and the editor, each
 * forwarding its call through NaThreadDe to the thread that owns its target. The caller waits for
 * the result, and any exception reaches it, except for two calls: a line count, and the end
 * message, which is posted.
 */
#include "environment/windows/saida_janelas.h"

#include "environment/windows/status.h"
#include "environment/windows/tab_erros.h"

namespace tavo {

void TabErrosNaThreadPrincipal::Limpar() {
  NaThreadDe(janela_, [this] { janela_->Limpar(); });
}

void TabErrosNaThreadPrincipal::AdicionarErro(const std::string& arquivo, int linha, int coluna, int colunaFim,
                                              const std::string& descricao) {
  // Capturing the arguments by reference holds because NaThreadDe either runs the lambda inline or
  // blocks until it has run.
  NaThreadDe(janela_, [&] { janela_->AdicionarErro(arquivo, linha, coluna, colunaFim, descricao); });
}

void TabErrosNaThreadPrincipal::Exibir() {
  // Showing, raising and activating share one hop to the main thread, so the window comes forward
  // in a single step.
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
void StatusNaThreadPrincipal::Contar(Contagem contagem) {
  // Other counts are made on the window's thread, and the caller waits for them like the other
  // calls.
  if (contagem == Contagem::Linha) {
    janela_->Contar(contagem);
    return;
  }
  NaThreadDe(janela_, [this, contagem] { janela_->Contar(contagem); });
}

void StatusNaThreadPrincipal::DefinirModulo(const std::string& texto) {
  NaThreadDe(janela_, [&] { janela_->DefinirModulo(texto); });
}

void StatusNaThreadPrincipal::DefinirArquivoModulo(const std::string& texto) {
  NaThreadDe(janela_, [&] { janela_->DefinirArquivoModulo(texto); });
}

void StatusNaThreadPrincipal::DefinirProjeto(const std::string& nome) {
  NaThreadDe(janela_, [&] { janela_->DefinirProjeto(nome); });
}

void StatusNaThreadPrincipal::DefinirCompilador(const std::string& nome) {
  NaThreadDe(janela_, [&] { janela_->DefinirCompilador(nome); });
}

void StatusNaThreadPrincipal::IniciarAcao(AcaoConstrucao acao) {
  NaThreadDe(janela_, [this, acao] { janela_->IniciarAcao(acao); });
}

void StatusNaThreadPrincipal::FinalizarModulo() {
  NaThreadDe(janela_, [this] { janela_->FinalizarModulo(); });
}

void StatusNaThreadPrincipal::Finalizar(FimConstrucao fim) {
  NaThreadDe(janela_, [this, fim] { janela_->Finalizar(fim); });
}

// The count is read on the window's thread; a null window yields 0 through NaThreadDe's default
// result.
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
  // The lambda captures the window pointer rather than this, so the posted call does not need the
  // adapter to still exist.
  TStatus* janela = janela_;
  QMetaObject::invokeMethod(janela, [janela] { janela->WMFimMontagem(); }, Qt::QueuedConnection);
}

// This call makes no thread hop, unlike the other operations here.
ResultadoModal StatusNaThreadPrincipal::ExibirModal() { return janela_->ExibirModal(); }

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
