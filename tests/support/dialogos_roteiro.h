// Scripted file dialogs and modal dialogs for the window tests.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "environment/windows/dialogos_arquivo.h"

namespace tavo::teste {

// File dialogs answered from a list (an empty answer is a Cancel); every
// request is recorded. Installed for the lifetime of the object.
class DialogosRoteiro : public IDialogosArquivo {
 public:
  DialogosRoteiro() : anterior_(DefinirDialogosArquivo(this)) {}
  ~DialogosRoteiro() override { DefinirDialogosArquivo(anterior_); }

  void Responder(QStringList arquivos) { respostas_.push_back(std::move(arquivos)); }
  QStringList Escolher(QWidget*, const PedidoArquivo& pedido) override {
    pedidos.push_back(pedido);
    if (respostas_.empty()) {
      ADD_FAILURE() << "diálogo de arquivo sem resposta: " << pedido.titulo.toStdString();
      return {};
    }
    QStringList r = respostas_.front();
    respostas_.pop_front();
    return r;
  }

  std::vector<PedidoArquivo> pedidos;

 private:
  IDialogosArquivo* anterior_;
  std::deque<QStringList> respostas_;
};

// Runs `acao` on the next modal dialog once it is shown (it must close it).
template <class T>
void NoProximoDialogo(std::function<void(T&)> acao) {
  QTimer::singleShot(0, [acao] {
    auto* dialogo = qobject_cast<T*>(QApplication::activeModalWidget());
    if (dialogo == nullptr) {
      ADD_FAILURE() << "nenhum diálogo modal aberto";
      if (QApplication::activeModalWidget() != nullptr) QApplication::activeModalWidget()->close();
      return;
    }
    acao(*dialogo);
  });
}

}  // namespace tavo::teste
