/*
 * Runs a window command inside one try block and turns its exception into a critical message box,
 * or into nothing for an abort without text; the result tells the caller whether the command
 * finished.
 */
#include "environment/windows/guarda.h"

#include <exception>

#include <QString>

#include "engine/erro_sistema.h"
#include "engine/excecoes.h"
#include "environment/windows/mensagens.h"

namespace tavo {

namespace {

void MostrarFalha(QWidget* pai, const QString& texto) {
  // Showing the message must not throw either: a failure here is dropped.
  try {
    Mensagens().Avisar(pai, texto, QMessageBox::Critical);
  } catch (...) {
  }
}

}  // namespace

bool ExecutarComando(QWidget* pai, const std::function<void()>& comando) {
  try {
    comando();
    return true;
  } catch (const EAbort& abortar) {
    if (!abortar.Message().empty()) MostrarFalha(pai, QString::fromStdString(abortar.Message()));
  } catch (const std::exception& falha) {
    MostrarFalha(pai, QString::fromStdString(MensagemExcecao(falha)));
  } catch (...) {
    MostrarFalha(pai, QStringLiteral("Exceção desconhecida"));
  }
  // Reached only after one of the handlers above.
  return false;
}

}  // namespace tavo
