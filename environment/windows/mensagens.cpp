/*
 * Every question and notice to the user goes through one replaceable IMensagens pointer, which
 * starts out pointing at a file-static CaixasDeMensagem. Mensagens reads that pointer.
 * DefinirMensagens swaps it and returns the previous one, so the caller can put it back.
 * PerguntarSimNao builds its Yes/No/Cancel question on whichever IMensagens is in force.
 */
#include "environment/windows/mensagens.h"

#include "engine/excecoes.h"

namespace tavo {

IMensagens::~IMensagens() = default;

QMessageBox::StandardButton CaixasDeMensagem::Perguntar(QWidget* pai, const QString& texto,
                                                        QMessageBox::StandardButtons botoes,
                                                        QMessageBox::Icon icone) {
  QMessageBox caixa(icone, QString::fromUtf8(kTituloMensagem), texto, botoes, pai);
  int resposta = caixa.exec();
  auto botao = static_cast<QMessageBox::StandardButton>(resposta);
  // Any exec result that is not one of the offered buttons becomes Cancel, so callers only ever
  // see a button they asked for, or Cancel.
  return botoes.testFlag(botao) ? botao : QMessageBox::Cancel;
}

void CaixasDeMensagem::Avisar(QWidget* pai, const QString& texto, QMessageBox::Icon icone) {
  QMessageBox caixa(icone, QString::fromUtf8(kTituloMensagem), texto, QMessageBox::Ok, pai);
  caixa.exec();
}

namespace {

CaixasDeMensagem caixas;
IMensagens* emVigor = &caixas;

}  // namespace

IMensagens& Mensagens() { return *emVigor; }

IMensagens* DefinirMensagens(IMensagens* mensagens) {
  IMensagens* anterior = emVigor;
  // Passing nullptr falls back to the static boxes, so the pointer is never left null.
  emVigor = mensagens != nullptr ? mensagens : &caixas;
  return anterior;
}

bool PerguntarSimNao(QWidget* pai, const QString& texto) {
  auto resposta = Mensagens().Perguntar(pai, texto, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                        QMessageBox::Question);
  if (resposta == QMessageBox::Yes) return true;
  if (resposta == QMessageBox::No) return false;
  // Cancel, and any answer other than Yes or No, reaches Abortar.
  Abortar();
}

}  // namespace tavo
