// The main-thread adapters: the faces of the progress window, the error list
// and the editor that the build and run threads call. Each call runs on the
// thread that owns the window, as a blocking queued call when it comes from
// another thread (the caller waits until it has run; the main thread serves
// it also while it shows the progress window modally) and as a plain call
// when it comes from the main thread itself. An exception raised by the
// window's operation is raised again on the caller's thread, never inside
// Qt's event loop.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <type_traits>

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include "environment/core/editor_modulos.h"
#include "environment/core/saida_construcao.h"

namespace tavo {

class TStatus;
class TTabErros;

// Runs `funcao` on the thread of `alvo` and returns its result. When `alvo`
// is gone, nothing runs and the result is the type's default.
template <typename F>
auto NaThreadDe(QObject* alvo, F funcao) -> std::invoke_result_t<F> {
  using Resultado = std::invoke_result_t<F>;
  if (alvo == nullptr) return Resultado();
  if (QThread::currentThread() == alvo->thread()) return funcao();
  std::exception_ptr falha;
  if constexpr (std::is_void_v<Resultado>) {
    QMetaObject::invokeMethod(
        alvo,
        [&] {
          try {
            funcao();
          } catch (...) {
            falha = std::current_exception();
          }
        },
        Qt::BlockingQueuedConnection);
    if (falha) std::rethrow_exception(falha);
  } else {
    Resultado resultado{};
    QMetaObject::invokeMethod(
        alvo,
        [&] {
          try {
            resultado = funcao();
          } catch (...) {
            falha = std::current_exception();
          }
        },
        Qt::BlockingQueuedConnection);
    if (falha) std::rethrow_exception(falha);
    return resultado;
  }
}

class TabErrosNaThreadPrincipal : public ITabErros {
 public:
  explicit TabErrosNaThreadPrincipal(TTabErros* janela) : janela_(janela) {}
  void Limpar() override;
  void AdicionarErro(const std::string& arquivo, int linha, int coluna, int colunaFim,
                     const std::string& descricao) override;
  void Exibir() override;

 private:
  TTabErros* janela_;
};

class StatusNaThreadPrincipal : public IStatus {
 public:
  explicit StatusNaThreadPrincipal(TStatus* janela) : janela_(janela) {}
  void Iniciar() override;
  void Contar(Contagem contagem) override;
  void DefinirModulo(const std::string& texto) override;
  void DefinirArquivoModulo(const std::string& texto) override;
  void DefinirProjeto(const std::string& nome) override;
  void DefinirCompilador(const std::string& nome) override;
  void IniciarAcao(AcaoConstrucao acao) override;
  void FinalizarModulo() override;
  void Finalizar(FimConstrucao fim) override;
  int Erros() override;
  int Avisos() override;
  std::string Modulo() override;
  void FecharStatus() override;
  ResultadoModal ExibirModal() override;

 private:
  TStatus* janela_;
};

// The editor as a worker sees it: `contexto` is an object of the main thread
// (the editor window itself, usually), `editor` the editor's interface.
class EditorNaThreadPrincipal : public IEditorModulos {
 public:
  EditorNaThreadPrincipal(QObject* contexto, IEditorModulos* editor) : contexto_(contexto), editor_(editor) {}
  std::optional<std::string> TextoDoModulo(const std::string& arquivo) override;
  void IrPara(const std::string& arquivo, int linha, int colunaInicial, int colunaFinal) override;
  void MostrarMensagem(const std::string& texto) override;

 private:
  QObject* contexto_;
  IEditorModulos* editor_;
};

}  // namespace tavo
