// A worker thread beside the main thread's event loop, for the window tests:
// the loop serves the calls the worker makes into the main thread and ends
// on the worker's own signal that it is done, or at the deadline.
#pragma once

#include <string>
#include <thread>

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include "support/prazo.h"

namespace tavo::teste {

// Runs `trabalho` on a worker thread while this thread's event loop serves
// the calls it makes into the main thread; returns once the worker has ended.
template <typename F>
void NumTrabalhador(F trabalho, const std::string& oQue = "o fim do trabalhador") {
  QEventLoop laco;
  std::thread trabalhador([&] {
    trabalho();
    QMetaObject::invokeMethod(&laco, &QEventLoop::quit, Qt::QueuedConnection);
  });
  bool esgotado = false;
  QTimer::singleShot(kPrazo, &laco, [&] {
    esgotado = true;
    laco.quit();
  });
  laco.exec();
  if (esgotado) EncerrarPorPrazo(oQue);
  trabalhador.join();
}

}  // namespace tavo::teste
