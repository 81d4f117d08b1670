// The user at the windows a command shows modally, for the window tests.
// Windows are met as they show and their state is read as they receive
// events (an application event filter), never by sampling on a timer; what
// the user does goes through the event loop, as a press would. A window the
// user waits for in vain fails the test once the deadline passes, and is
// then closed so that the command returns.
#pragma once

#include <functional>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "environment/windows/status.h"
#include "support/prazo.h"

namespace tavo::teste {

// Runs `acao` on each window of type T once it shows; the first must show
// within the deadline.
template <class T>
class AoExibir : public QObject {
 public:
  AoExibir(std::function<void(T&)> acao, std::string oQue) : acao_(std::move(acao)), oQue_(std::move(oQue)) {
    qApp->installEventFilter(this);
    prazo_.setSingleShot(true);
    connect(&prazo_, &QTimer::timeout, this, [this] {
      ADD_FAILURE() << "prazo esgotado: " << oQue_;
      if (QApplication::activeModalWidget() != nullptr) QApplication::activeModalWidget()->close();
    });
    prazo_.start(kPrazo);
  }
  ~AoExibir() override { qApp->removeEventFilter(this); }

  int Exibicoes() const { return exibicoes_; }

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override {
    auto* janela = qobject_cast<T*>(alvo);
    if (janela != nullptr && evento->type() == QEvent::Show) {
      ++exibicoes_;
      prazo_.stop();
      QPointer<T> ponteiro(janela);
      QTimer::singleShot(0, this, [this, ponteiro] {
        if (ponteiro != nullptr) acao_(*ponteiro);
      });
    }
    return false;
  }

 private:
  std::function<void(T&)> acao_;
  std::string oQue_;
  QTimer prazo_;
  int exibicoes_ = 0;
};

// The user at the progress window: presses its button each time the window
// shows it reading "OK" (the work's end), keeping the action's text of that
// moment; a window shown that offers no "OK" within the deadline fails the
// test. Asked to, the user first presses "Cancelar" as soon as the window
// shows, and then runs `aoCancelar`.
class UsuarioNoStatus : public QObject {
 public:
  explicit UsuarioNoStatus(bool cancelarAoAbrir = false, std::function<void()> aoCancelar = nullptr)
      : cancelar_(cancelarAoAbrir), aoCancelar_(std::move(aoCancelar)) {
    qApp->installEventFilter(this);
    prazo_.setSingleShot(true);
    connect(&prazo_, &QTimer::timeout, this, [this] {
      ADD_FAILURE() << "prazo esgotado: a janela de progresso não ofereceu \"OK\"";
      desistiu_ = true;
      if (janela_ != nullptr) Pressionar(janela_);
    });
    prazo_.start(kPrazo);
  }
  ~UsuarioNoStatus() override { qApp->removeEventFilter(this); }

  // The action's text when "OK" was last pressed.
  std::string TextoFinal() const { return textoFinal_; }
  int Cliques() const { return cliques_; }
  bool Cancelou() const { return cancelou_; }

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override {
    auto* widget = qobject_cast<QWidget*>(alvo);
    auto* janela = widget != nullptr ? qobject_cast<TStatus*>(widget->window()) : nullptr;
    if (janela == nullptr) return false;
    janela_ = janela;
    if (alvo == janela && evento->type() == QEvent::Show) {
      pressionado_ = false;
      prazo_.start(kPrazo);
      if (cancelar_ && !cancelou_) {
        cancelou_ = true;
        Pressionar(janela, aoCancelar_);
        return false;
      }
    }
    if (!pressionado_ && janela->isVisible() && (desistiu_ || Botao(*janela).text() == "OK")) Pressionar(janela);
    return false;
  }

 private:
  static QPushButton& Botao(TStatus& janela) { return *janela.findChild<QPushButton*>("BTOK"); }

  // The press goes through the event loop, once per display.
  void Pressionar(TStatus* janela, std::function<void()> depois = nullptr) {
    pressionado_ = true;
    QPointer<TStatus> ponteiro(janela);
    QTimer::singleShot(0, this, [this, ponteiro, depois] {
      if (ponteiro == nullptr || !ponteiro->isVisible()) return;
      if (Botao(*ponteiro).text() == "OK") {
        textoFinal_ = ponteiro->findChild<QLabel*>("LBAcao")->text().toStdString();
        prazo_.stop();
      }
      ++cliques_;
      Botao(*ponteiro).click();
      if (depois) depois();
    });
  }

  bool cancelar_;
  std::function<void()> aoCancelar_;
  QPointer<TStatus> janela_;
  QTimer prazo_;
  std::string textoFinal_;
  int cliques_ = 0;
  bool cancelou_ = false;
  bool pressionado_ = false;
  bool desistiu_ = false;
};

}  // namespace tavo::teste
