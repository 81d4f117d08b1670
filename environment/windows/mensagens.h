// Questions and notices to the user. Every window puts them through the one
// IMensagens in force: the program's shows message boxes captioned
// "Mensagem do Sistema"; a test installs a scripted one that answers from a
// list and records what was asked.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tavo {

inline constexpr const char* kTituloMensagem = "Mensagem do Sistema";

class IMensagens {
 public:
  virtual ~IMensagens();
  // A question with the given buttons; the answer is the button pressed
  // (QMessageBox::Cancel when the box was closed without an answer).
  virtual QMessageBox::StandardButton Perguntar(QWidget* pai, const QString& texto,
                                                QMessageBox::StandardButtons botoes,
                                                QMessageBox::Icon icone) = 0;
  // A notice with only an OK button.
  virtual void Avisar(QWidget* pai, const QString& texto, QMessageBox::Icon icone) = 0;
};

// Message boxes captioned "Mensagem do Sistema".
class CaixasDeMensagem : public IMensagens {
 public:
  QMessageBox::StandardButton Perguntar(QWidget* pai, const QString& texto, QMessageBox::StandardButtons botoes,
                                        QMessageBox::Icon icone) override;
  void Avisar(QWidget* pai, const QString& texto, QMessageBox::Icon icone) override;
};

// The IMensagens in force (message boxes unless replaced).
IMensagens& Mensagens();
// Replaces it for as long as the returned previous one is not put back;
// nullptr restores the message boxes. Main thread only.
IMensagens* DefinirMensagens(IMensagens* mensagens);

// Yes, No or Cancel: true for Yes, false for No; Cancel (or closing the box)
// ends the running command with the silent abort.
bool PerguntarSimNao(QWidget* pai, const QString& texto);

}  // namespace tavo
