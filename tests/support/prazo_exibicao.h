// The deadline of a modal display in the window tests: a display that
// nothing ends in time (an end message lost, a press that closed nothing)
// fails the test with a message naming what was awaited and ends the
// program, since the display would never return. Armed for the lifetime of
// the object, on the thread whose event loop shows the window.
#pragma once

#include <string>

#include <QObject>
#include <QTimer>

#include "support/prazo.h"

namespace tavo::teste {

class PrazoDaExibicao {
 public:
  explicit PrazoDaExibicao(std::string oQue) {
    prazo_.setSingleShot(true);
    QObject::connect(&prazo_, &QTimer::timeout, [oQue = std::move(oQue)] { EncerrarPorPrazo(oQue); });
    prazo_.start(kPrazo);
  }

 private:
  QTimer prazo_;
};

}  // namespace tavo::teste
