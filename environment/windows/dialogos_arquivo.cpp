#include "environment/windows/dialogos_arquivo.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "environment/windows/mensagens.h"

namespace tavo {

IDialogosArquivo::~IDialogosArquivo() = default;

namespace {

// Qt's own file dialog. When it offers several existing files, a single
// name of a file that does not exist yet is taken too, once the user agrees
// to create it: Qt disables its Open button for such a name, so the button is
// enabled again whenever the name field holds one new name in an existing
// folder. The other modes keep Qt's own rules (a save asks before replacing a
// file).
class DialogoAbrirOuCriar : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  // Lets the Open button take a new name; call after the file mode is set.
  void AceitarNomeNovo() {
    nome_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* botoes = findChild<QDialogButtonBox*>();
    if (nome_ == nullptr || botoes == nullptr) return;
    for (QAbstractButton* b : botoes->buttons())
      if (botoes->buttonRole(b) == QDialogButtonBox::AcceptRole) abrir_ = b;
    if (abrir_ == nullptr) return;
    abrir_->installEventFilter(this);
    // After Qt's own update of the button, which is connected first.
    connect(nome_, &QLineEdit::textChanged, this, [this] { Reabilitar(); });
  }

  void accept() override {
    QStringList escolhidos = selectedFiles();
    if (fileMode() == QFileDialog::ExistingFiles && escolhidos.size() == 1 && NomeNovo(escolhidos.front())) {
      auto resposta = Mensagens().Perguntar(
          this, QStringLiteral("O arquivo %1 não existe.  Deseja criá-lo?").arg(escolhidos.front()),
          QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
      if (resposta == QMessageBox::Yes) QDialog::accept();
      return;
    }
    QFileDialog::accept();
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto == abrir_ && evento->type() == QEvent::EnabledChange) Reabilitar();
    return QFileDialog::eventFilter(objeto, evento);
  }

 private:
  void Reabilitar() {
    if (abrir_->isEnabled() || fileMode() != QFileDialog::ExistingFiles) return;
    QString texto = nome_->text().trimmed();
    if (!texto.isEmpty() && !texto.contains('"') && NomeNovo(QDir(directory()).absoluteFilePath(texto)))
      abrir_->setEnabled(true);
  }

  static bool NomeNovo(const QString& arquivo) {
    return !QFileInfo::exists(arquivo) && QFileInfo(arquivo).absoluteDir().exists();
  }

  QLineEdit* nome_ = nullptr;
  QAbstractButton* abrir_ = nullptr;
};

QString ComExtensao(const QString& arquivo, const QString& extensao) {
  if (extensao.isEmpty() || QFileInfo(arquivo).fileName().contains('.') || QFileInfo(arquivo).isDir()) return arquivo;
  return arquivo + '.' + extensao;
}

IDialogosArquivo* emVigor = nullptr;

}  // namespace

QStringList FiltrosQt(const QString& filtro) {
  QStringList partes = filtro.split('|');
  QStringList filtros;
  for (int i = 0; i + 1 < partes.size(); i += 2) {
    QStringList padroes = partes[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& padrao : padroes)
      if (padrao == QLatin1String("*.*")) padrao = QStringLiteral("*");
    for (int j = 0; j < padroes.size(); ++j)
      if (padroes[j].endsWith(QLatin1String(".dll"), Qt::CaseInsensitive) && !padroes.contains(QStringLiteral("*.so")))
        padroes.insert(j + 1, QStringLiteral("*.so"));
    filtros << QStringLiteral("%1 (%2)").arg(partes[i], padroes.join(' '));
  }
  return filtros;
}

QStringList DialogosQt::Escolher(QWidget* pai, const PedidoArquivo& pedido) {
  DialogoAbrirOuCriar dialogo(pai, pedido.titulo, pedido.pasta);
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  switch (pedido.modo) {
    case PedidoArquivo::Modo::Abrir:
      dialogo.setFileMode(QFileDialog::ExistingFile);
      break;
    case PedidoArquivo::Modo::AbrirVarios:
      dialogo.setFileMode(QFileDialog::ExistingFiles);
      dialogo.AceitarNomeNovo();
      break;
    case PedidoArquivo::Modo::Salvar:
      dialogo.setFileMode(QFileDialog::AnyFile);
      dialogo.setAcceptMode(QFileDialog::AcceptSave);
      break;
    case PedidoArquivo::Modo::Pasta:
      dialogo.setFileMode(QFileDialog::Directory);
      dialogo.setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  if (!pedido.filtro.isEmpty()) {
    QStringList filtros = FiltrosQt(pedido.filtro);
    dialogo.setNameFilters(filtros);
    if (pedido.filtroInicial >= 1 && pedido.filtroInicial <= filtros.size())
      dialogo.selectNameFilter(filtros[pedido.filtroInicial - 1]);
  }
  dialogo.setDefaultSuffix(pedido.extensaoPadrao);
  if (!pedido.nome.isEmpty()) dialogo.selectFile(pedido.nome);
  if (dialogo.exec() != QDialog::Accepted) return {};
  QStringList escolhidos;
  for (const QString& f : dialogo.selectedFiles())
    escolhidos << QFileInfo(ComExtensao(f, pedido.extensaoPadrao)).absoluteFilePath();
  return escolhidos;
}

IDialogosArquivo& DialogosArquivo() {
  static DialogosQt qt;
  return emVigor != nullptr ? *emVigor : qt;
}

IDialogosArquivo* DefinirDialogosArquivo(IDialogosArquivo* dialogos) {
  IDialogosArquivo* anterior = emVigor;
  emVigor = dialogos;
  return anterior;
}

}  // namespace tavo
