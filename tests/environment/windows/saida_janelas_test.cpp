// The main-thread faces: a worker's call runs on the main thread, returns
// its result, and an exception of the call is raised again on the worker,
// never inside Qt's event loop. From the main thread the call is direct.
#include <stdexcept>

#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include "environment/windows/saida_janelas.h"
#include "support/trabalhador.h"

namespace tavo {
namespace {

struct EditorDeUmaPagina : IEditorModulos {
  QThread* threadDaChamada = nullptr;
  std::optional<std::string> TextoDoModulo(const std::string& arquivo) override {
    threadDaChamada = QThread::currentThread();
    if (arquivo == "/p/a.tzm") return std::string("texto não salvo");
    return std::nullopt;
  }
  void IrPara(const std::string&, int, int, int) override { throw std::runtime_error("sem página"); }
  void MostrarMensagem(const std::string&) override {}
};

TEST(SaidaJanelas, AWorkersCallRunsOnTheMainThreadAndItsFailureReturnsToTheWorker) {
  QObject contexto;
  EditorDeUmaPagina paginas;
  EditorNaThreadPrincipal editor(&contexto, &paginas);
  std::optional<std::string> texto, nenhum;
  std::string falha;
  teste::NumTrabalhador([&] {
    texto = editor.TextoDoModulo("/p/a.tzm");
    nenhum = editor.TextoDoModulo("/p/b.tzm");
    try {
      editor.IrPara("/p/a.tzm", 1, 1, 1);
    } catch (const std::runtime_error& e) {
      falha = e.what();
    }
  });
  EXPECT_EQ(texto, "texto não salvo");
  EXPECT_EQ(nenhum, std::nullopt);
  EXPECT_EQ(falha, "sem página");
  EXPECT_EQ(paginas.threadDaChamada, QThread::currentThread());

  // On the main thread itself the call is made at once.
  EXPECT_EQ(editor.TextoDoModulo("/p/a.tzm"), "texto não salvo");
}

}  // namespace
}  // namespace tavo
