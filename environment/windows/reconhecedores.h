// The registration dialog "Registro de Reconhecedores Sintáticos": a list of
// associations, each a module extension with the recogniser library that
// compiles it (empty: the built-in compiler) and whether that library is
// kept in memory, kept in ascending order of extension (compared without
// regard to case). The registry fills it, shows it and reads its rows back;
// the dialog only edits its own rows. Refusals are raised from the command
// and shown by the command guard; they leave the rows as they were.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "environment/core/tab_compiladores.h"
#include "environment/windows/dialogos_arquivo.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tavo {

class TReconhecedores : public QDialog, public IDialogoReconhecedores {
  Q_OBJECT

 public:
  explicit TReconhecedores(QWidget* pai = nullptr);

  // IDialogoReconhecedores
  void LimparAssociacoes() override;
  void AdicionarAssociacao(const std::string& extensao, const TExtensaoItem& item) override;
  std::vector<Associacao> Associacoes() const override;
  bool Executar() override;
  void MostrarFalha(const std::string& mensagem) override;

  // Replaces the item of a listed extension; raises when it is not listed.
  void AtualizarAssociacao(const std::string& extensao, const TExtensaoItem& item);
  // Raises when the extension typed begins with a dot.
  void ValidarExtensao() const;

  // The text of a row: extension, " -> ", library, and " (Memória)".
  static QString TextoDaLinha(const std::string& extensao, const TExtensaoItem& item);

 private:
  void BTAdicionarClick();
  void BTAtualizarClick();
  void Button5Click();
  void LBAssociacoesClick();
  void EDExtensaoChange();
  void SBReconhecedorClick();
  void Button3Click();

  TExtensaoItem ItemDosCampos() const;
  const std::pair<std::string, TExtensaoItem>* LinhaEscolhida() const;
  std::string ExtensaoDigitada() const;
  // Position of `extensao` in FItens (found) or where it goes.
  std::size_t Posicao(const std::string& extensao, bool& achou) const;
  void Organizar();

  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QGroupBox* GroupBox1;
  QListWidget* LBAssociacoes;
  QGroupBox* GroupBox2;
  QLineEdit* EDExtensao;
  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* EDReconhecedor;
  QToolButton* SBReconhecedor;
  QPushButton* BTAdicionar;
  QPushButton* Button5;
  // The browse dialog: one existing library; it proposes the typed name.
  PedidoArquivo ODReconhecedor;
  QPushButton* BTAtualizar;
  QCheckBox* CBPreCarga;

  // Parallel to the rows of LBAssociacoes.
  std::vector<std::pair<std::string, TExtensaoItem>> FItens;
};

}  // namespace tavo
