// A scripted IMensagens for window tests: questions are answered from a list
// given in advance, and every question and notice is recorded. Installed for
// the lifetime of the object.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "environment/windows/mensagens.h"

namespace tavo::teste {

class MensagensRoteiro : public IMensagens {
 public:
  MensagensRoteiro() : anterior_(DefinirMensagens(this)) {}
  ~MensagensRoteiro() override { DefinirMensagens(anterior_); }

  void Responder(QMessageBox::StandardButton resposta) { respostas_.push_back(resposta); }

  QMessageBox::StandardButton Perguntar(QWidget*, const QString& texto, QMessageBox::StandardButtons,
                                        QMessageBox::Icon) override {
    perguntas.push_back(texto.toStdString());
    if (respostas_.empty()) {
      ADD_FAILURE() << "pergunta sem resposta no roteiro: " << texto.toStdString();
      return QMessageBox::Cancel;
    }
    auto resposta = respostas_.front();
    respostas_.pop_front();
    return resposta;
  }
  void Avisar(QWidget*, const QString& texto, QMessageBox::Icon) override { avisos.push_back(texto.toStdString()); }

  std::vector<std::string> perguntas;
  std::vector<std::string> avisos;

 private:
  IMensagens* anterior_;
  std::deque<QMessageBox::StandardButton> respostas_;
};

}  // namespace tavo::teste
