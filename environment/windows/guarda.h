// The one guard around every command a window runs, so that no exception
// reaches Qt's event loop: a silent abort (a Cancel, or an error already
// reported) shows nothing; the message of any other failure is shown in a
// box captioned "Mensagem do Sistema".
#pragma once

#include <functional>

class QWidget;

namespace tavo {

// Runs `comando`; true when it ended without an exception.
bool ExecutarComando(QWidget* pai, const std::function<void()>& comando);

}  // namespace tavo
