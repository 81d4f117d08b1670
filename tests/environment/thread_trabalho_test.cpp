#include "environment/core/thread_trabalho.h"

#include <future>

#include <gtest/gtest.h>

namespace tavo {
namespace {

// While the work is held, a limited wait ends without the end and Terminou
// says so; once released, the end is seen by Esperar, Terminou and the end
// call, which runs after the end is marked.
TEST(ThreadTrabalho, OFimEhVistoPorTodosOsVerbosEAChamadaFinalVemDepois) {
  std::promise<void> liberar;
  std::shared_future<void> liberado = liberar.get_future().share();
  std::promise<bool> vistoNoFim;
  aThreadTrabalho thread;
  thread.Iniciar([liberado] { liberado.wait(); }, [&] { vistoNoFim.set_value(thread.Terminou()); });
  EXPECT_FALSE(thread.Esperar(std::chrono::milliseconds(1)));
  EXPECT_FALSE(thread.Terminou());
  liberar.set_value();
  ASSERT_TRUE(thread.Esperar(std::chrono::minutes(1))) << "the work did not end";
  EXPECT_TRUE(thread.Terminou());
  EXPECT_TRUE(vistoNoFim.get_future().get());
  thread.Juntar();
}

}  // namespace
}  // namespace tavo
