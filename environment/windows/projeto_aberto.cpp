#include "environment/windows/projeto_aberto.h"

#include <filesystem>

#include <QMessageBox>

#include "environment/windows/dl_sub_proj.h"
#include "environment/windows/mensagens.h"
#include "environment/windows/projeto.h"

namespace tavo {

namespace {

std::string S(const QString& s) { return s.toStdString(); }

}  // namespace

aProjeto::aProjeto(const Servicos& servicos, QWidget* dono) : servicos_(servicos), dono_(dono) {}
aProjeto::~aProjeto() = default;

// The open project is asked about before the new one is made, so a save the
// user asks for is on disk before a project file is read (reopening the same
// file then shows what was just saved). The window is replaced only once the
// new project is made: one that fails to load leaves the open one in place.
void aProjeto::Substituir(const std::function<Possuido<aModeloProjeto>()>& fazer) {
  if (janela_) janela_->PodeFechar();
  Possuido<aModeloProjeto> modelo = fazer();
  janela_.reset();
  janela_ = std::make_unique<TProjeto>(std::move(modelo), servicos_, dono_);
}

void aProjeto::Novo() {
  TDLSubProj dialogo(dono_);
  dialogo.setWindowTitle(QStringLiteral("Novo Projeto"));
  if (dialogo.Executar() != QDialog::Accepted) return;
  const std::string nome = S(dialogo.Nome()), descricao = S(dialogo.Descricao());
  Substituir([&] { return aModeloProjeto::Novo(nome, descricao); });
  janela_->Organizar();
  janela_->show();
}

bool aProjeto::Abrir(const std::string& arquivo) {
  std::error_code ec;
  if (arquivo.empty() || !std::filesystem::is_regular_file(arquivo, ec)) return false;
  // A description of a bad node index is reported, OK or Cancel alike, and
  // the project still loads.
  Substituir([&] {
    return aModeloProjeto::Carregar(arquivo, [this](const std::string& mensagem) {
      Mensagens().Perguntar(dono_, QString::fromStdString(mensagem), QMessageBox::Ok | QMessageBox::Cancel,
                            QMessageBox::Warning);
    });
  });
  janela_->Expandir();
  janela_->Organizar();
  janela_->show();
  return true;
}

void aProjeto::Salvar() {
  if (janela_) janela_->Salvar();
}
void aProjeto::SalvarComo() {
  if (janela_) janela_->SalvarComo();
}
void aProjeto::Mostrar() {
  if (!janela_) return;
  janela_->show();
  janela_->raise();
  janela_->activateWindow();
}
void aProjeto::Fechar() {
  if (janela_) janela_->hide();
}
void aProjeto::Organizar() {
  if (janela_) janela_->Organizar();
}
void aProjeto::Liberar() {
  if (!janela_) return;
  janela_->PodeFechar();
  janela_.reset();
}

}  // namespace tavo
