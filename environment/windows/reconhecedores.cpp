/*
 * A dialog that edits the associations between module extensions and the recognizer libraries that
 * parse them. FItens holds (extension, TExtensaoItem) pairs sorted by CompararExtensoes, and
 * LBAssociacoes shows one row per pair at the same index, so every insert and erase touches both
 * at that index. The caller fills the dialog with AdicionarAssociacao, runs Executar and, on OK,
 * reads the list back through Associacoes. The Adicionar, Atualizar and Remover buttons read the
 * fields, find the slot with Posicao and raise an Exception on a missing or duplicate extension;
 * these handlers run inside ExecutarComando.
 */
#include "environment/windows/reconhecedores.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/excecoes.h"
#include "environment/windows/ajuda.h"
#include "environment/windows/guarda.h"
#include "environment/windows/mensagens.h"
#include "environment/windows/texto_armazenado.h"

namespace tavo {

namespace {

// Raised by Atualizar and Remover when Posicao finds no entry equal to the typed extension.
[[noreturn]] void NaoAssociada(const std::string& extensao) {
  throw Exception("A extensão \"." + extensao +
                  "\" não foi associada anteriormente. Utilize o botão Adicionar para associar uma nova extensão");
}

// Leading and trailing blanks and control characters.
QString SemBrancosNasPontas(const QString& texto) {
  // Characters with a code up to the space are trimmed from both ends, e.g. "  pas\t" gives "pas";
  // an all-blank text gives an empty string because the two indices meet.
  qsizetype inicio = 0;
  qsizetype fim = texto.size();
  while (inicio < fim && texto[inicio].unicode() <= ' ') ++inicio;
  while (fim > inicio && texto[fim - 1].unicode() <= ' ') --fim;
  return texto.mid(inicio, fim - inicio);
}

// Names the widget and hands the same pointer back, so creating and naming fit in one expression.
template <typename T>
T* Nomeado(T* widget, const char* nome) {
  widget->setObjectName(QString::fromLatin1(nome));
  return widget;
}

}  // namespace

TReconhecedores::TReconhecedores(QWidget* pai)
    : QDialog(pai),
      ODReconhecedor{.modo = PedidoArquivo::Modo::Abrir,
                     .titulo = QStringLiteral("Selecione o Reconhecedor Síntatico"),
                     .filtro = QStringLiteral("Biblioteca Tavo|*.tzl|Biblioteca DLL|*.dll")} {
  setObjectName(QStringLiteral("Reconhecedores"));
  setWindowTitle(QStringLiteral("Registro de Reconhecedores Sintáticos"));
  // Only the title hint is set over a customized frame, so the title bar shows without the default
  // window buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  Button1 = Nomeado(new QPushButton(QStringLiteral("OK"), this), "Button1");
  Button1->setDefault(true);
  Button2 = Nomeado(new QPushButton(QStringLiteral("Cancel"), this), "Button2");
  Button3 = Nomeado(new QPushButton(QStringLiteral("&Help"), this), "Button3");
  GroupBox1 = Nomeado(new QGroupBox(QStringLiteral("Associações"), this), "GroupBox1");
  LBAssociacoes = Nomeado(new QListWidget(GroupBox1), "LBAssociacoes");
  GroupBox2 = Nomeado(new QGroupBox(this), "GroupBox2");
  EDExtensao = Nomeado(new QLineEdit(GroupBox2), "EDExtensao");
  Label1 = Nomeado(new QLabel(QStringLiteral("Extensão do Módulo"), GroupBox2), "Label1");
  Label2 = Nomeado(new QLabel(QStringLiteral("Reconhecedor Sintático"), GroupBox2), "Label2");
  EDReconhecedor = Nomeado(new QLineEdit(GroupBox2), "EDReconhecedor");
  SBReconhecedor = Nomeado(new QToolButton(GroupBox2), "SBReconhecedor");
  SBReconhecedor->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  BTAdicionar = Nomeado(new QPushButton(QStringLiteral("Adicionar"), GroupBox2), "BTAdicionar");
  Button5 = Nomeado(new QPushButton(QStringLiteral("Remover"), GroupBox2), "Button5");
  BTAtualizar = Nomeado(new QPushButton(QStringLiteral("Atualizar"), GroupBox2), "BTAtualizar");
  CBPreCarga = Nomeado(new QCheckBox(QStringLiteral("Manter em Memória"), GroupBox2), "CBPreCarga");
  CBPreCarga->setChecked(true);
  // With auto-default off on every other button, Enter in a field presses OK (Button1) instead of
  // whichever button last had focus.
  for (QPushButton* botao : {BTAdicionar, Button5, BTAtualizar, Button3, Button2}) botao->setAutoDefault(false);

  Organizar();

  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(BTAdicionar, &QPushButton::clicked, this, [this] { ExecutarComando(this, [this] { BTAdicionarClick(); }); });
  connect(BTAtualizar, &QPushButton::clicked, this, [this] { ExecutarComando(this, [this] { BTAtualizarClick(); }); });
  connect(Button5, &QPushButton::clicked, this, [this] { ExecutarComando(this, [this] { Button5Click(); }); });
  connect(SBReconhecedor, &QToolButton::clicked, this,
          [this] { ExecutarComando(this, [this] { SBReconhecedorClick(); }); });
  // A row is chosen by a click or by moving to it with the keys; the rows
  // the dialog itself adds or removes are not chosen.
  connect(LBAssociacoes, &QListWidget::itemClicked, this, [this] { LBAssociacoesClick(); });
  connect(LBAssociacoes, &QListWidget::currentRowChanged, this, [this] { LBAssociacoesClick(); });
  // setText also emits textChanged, so EDExtensaoChange runs again after its own correction and
  // then returns at once because the text is already clean.
  connect(EDExtensao, &QLineEdit::textChanged, this, [this] { EDExtensaoChange(); });
}

void TReconhecedores::Organizar() {
  auto* linhas = new QVBoxLayout(GroupBox1);
  linhas->addWidget(LBAssociacoes);

  auto* edicao = new QGridLayout(GroupBox2);
  edicao->addWidget(Label1, 0, 0);
  edicao->addWidget(EDExtensao, 1, 0);
  edicao->addWidget(CBPreCarga, 1, 1, 1, 2);
  edicao->addWidget(Label2, 2, 0);
  edicao->addWidget(EDReconhecedor, 3, 0, 1, 2);
  edicao->addWidget(SBReconhecedor, 3, 2);
  auto* botoes = new QVBoxLayout;
  botoes->addWidget(BTAtualizar);
  botoes->addWidget(BTAdicionar);
  botoes->addWidget(Button5);
  botoes->addStretch();
  // The Atualizar, Adicionar and Remover column spans rows 0 to 3 of the grid, beside all the edit
  // fields.
  edicao->addLayout(botoes, 0, 3, 4, 1);
  edicao->setColumnStretch(0, 1);
  EDReconhecedor->setMinimumWidth(260);

  auto* rodape = new QHBoxLayout;
  rodape->addStretch();
  rodape->addWidget(Button1);
  rodape->addWidget(Button2);
  rodape->addWidget(Button3);

  auto* janela = new QVBoxLayout(this);
  janela->addWidget(GroupBox1, 1);
  janela->addWidget(GroupBox2);
  janela->addLayout(rodape);

  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, LBAssociacoes);
  setTabOrder(LBAssociacoes, EDExtensao);
  setTabOrder(EDExtensao, EDReconhecedor);
  setTabOrder(EDReconhecedor, BTAdicionar);
  setTabOrder(BTAdicionar, Button5);
  setTabOrder(Button5, BTAtualizar);
  setTabOrder(BTAtualizar, CBPreCarga);

  // The size is fixed at 480 by 360 or the layout's hint, whichever is larger in each direction.
  setFixedSize(QSize(480, 360).expandedTo(sizeHint()));
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    // rect() is in local coordinates, so this puts the dialog's centre on the screen's: a 480 by
    // 360 dialog on a screen centred at (960, 540) moves to (721, 361).
    move(tela->availableGeometry().center() - rect().center());
  }
}

// A row reads "extension -> library", with " (Memória)" added when PreCarga is set.
QString TReconhecedores::TextoDaLinha(const std::string& extensao, const TExtensaoItem& item) {
  QString texto = TextoExibido(extensao) + QStringLiteral(" -> ") + TextoExibido(item.Arquivo);
  if (item.PreCarga) texto += QStringLiteral(" (Memória)");
  return texto;
}

// Binary search over FItens, which stays sorted because every insert uses this index. It returns
// where the extension is or would go: an extension between the first and second entries gives 1
// with achou false.
std::size_t TReconhecedores::Posicao(const std::string& extensao, bool& achou) const {
  auto it = std::lower_bound(FItens.begin(), FItens.end(), extensao, [](const auto& entrada, const std::string& ext) {
    return CompararExtensoes(entrada.first, ext) < 0;
  });
  achou = it != FItens.end() && CompararExtensoes(it->first, extensao) == 0;
  return static_cast<std::size_t>(it - FItens.begin());
}

void TReconhecedores::LimparAssociacoes() {
  // Blocked so that emptying the list does not emit currentRowChanged and refill the fields.
  const QSignalBlocker semEscolha(LBAssociacoes);
  FItens.clear();
  LBAssociacoes->clear();
}

void TReconhecedores::AdicionarAssociacao(const std::string& extensao, const TExtensaoItem& item) {
  bool achou = false;
  std::size_t i = Posicao(extensao, achou);
  // A duplicate raises before anything changes, so FItens and the list stay aligned.
  if (achou) {
    throw Exception("A extensão \"." + extensao +
                    "\" já foi associada. Utilize o botão Atualizar para alterar o reconhecedor atual");
  }
  FItens.insert(FItens.begin() + static_cast<std::ptrdiff_t>(i), {extensao, item});
  const QSignalBlocker semEscolha(LBAssociacoes);
  LBAssociacoes->insertItem(static_cast<int>(i), TextoDaLinha(extensao, item));
}

void TReconhecedores::AtualizarAssociacao(const std::string& extensao, const TExtensaoItem& item) {
  bool achou = false;
  std::size_t i = Posicao(extensao, achou);
  if (!achou) NaoAssociada(extensao);
  // Only the item changes; the row keeps its stored extension, which is why the text is built from
  // FItens[i].first.
  FItens[i].second = item;
  LBAssociacoes->item(static_cast<int>(i))->setText(TextoDaLinha(FItens[i].first, item));
}

// The pairs come back in their sorted order.
std::vector<Associacao> TReconhecedores::Associacoes() const {
  std::vector<Associacao> linhas;
  linhas.reserve(FItens.size());
  for (const auto& [extensao, item] : FItens) linhas.push_back({extensao, item});
  return linhas;
}

bool TReconhecedores::Executar() { return exec() == QDialog::Accepted; }

void TReconhecedores::MostrarFalha(const std::string& mensagem) {
  Mensagens().Avisar(this, TextoExibido(mensagem), QMessageBox::Critical);
}

// The row chosen in the list, whose stored bytes a field keeps while the
// user leaves it as shown; none when no row is chosen.
const std::pair<std::string, TExtensaoItem>* TReconhecedores::LinhaEscolhida() const {
  int linha = LBAssociacoes->currentRow();
  // currentRow is -1 when nothing is chosen; the upper check keeps a stray row from indexing past
  // FItens.
  if (linha < 0 || static_cast<std::size_t>(linha) >= FItens.size()) return nullptr;
  return &FItens[static_cast<std::size_t>(linha)];
}

std::string TReconhecedores::ExtensaoDigitada() const {
  const auto* escolhida = LinhaEscolhida();
  return TextoArmazenado(EDExtensao->text(), escolhida != nullptr ? escolhida->first : std::string());
}

TExtensaoItem TReconhecedores::ItemDosCampos() const {
  const auto* escolhida = LinhaEscolhida();
  // The library path follows the same rule as the extension, and the Manter em Memória box is read
  // as it stands.
  return TExtensaoItem{
      TextoArmazenado(EDReconhecedor->text(), escolhida != nullptr ? escolhida->second.Arquivo : std::string()),
      CBPreCarga->isChecked()};
}

void TReconhecedores::ValidarExtensao() const {
  // Checks the field's raw text; only Adicionar calls this, so Atualizar and Remover rely on
  // Posicao alone.
  const QString extensao = EDExtensao->text();
  // No module can be looked up under an empty extension: refused too.
  if (extensao.isEmpty()) throw Exception("Informe a extensão do módulo");
  if (extensao.startsWith(QLatin1Char('.'))) throw Exception("A extensão do módulo não pode começar com ponto(.)");
}

void TReconhecedores::BTAdicionarClick() {
  ValidarExtensao();
  AdicionarAssociacao(ExtensaoDigitada(), ItemDosCampos());
}

void TReconhecedores::BTAtualizarClick() { AtualizarAssociacao(ExtensaoDigitada(), ItemDosCampos()); }

void TReconhecedores::Button5Click() {
  const std::string extensao = ExtensaoDigitada();
  bool achou = false;
  std::size_t i = Posicao(extensao, achou);
  if (!achou) NaoAssociada(extensao);
  // The entry and its row are removed at the same index; takeItem hands the row back, and it is
  // deleted here.
  FItens.erase(FItens.begin() + static_cast<std::ptrdiff_t>(i));
  // Without the blocker, removing the current row would move the choice to a neighbour and copy
  // that row into the fields.
  const QSignalBlocker semEscolha(LBAssociacoes);
  delete LBAssociacoes->takeItem(static_cast<int>(i));
}

void TReconhecedores::LBAssociacoesClick() {
  int linha = LBAssociacoes->currentRow();
  // Ignores a row with no entry, such as -1 when the list is empty.
  if (linha < 0 || static_cast<std::size_t>(linha) >= FItens.size()) return;
  const auto& [extensao, item] = FItens[static_cast<std::size_t>(linha)];
  EDExtensao->setText(TextoExibido(extensao));
  CBPreCarga->setChecked(item.PreCarga);
  EDReconhecedor->setText(TextoExibido(item.Arquivo));
}

void TReconhecedores::EDExtensaoChange() {
  // Extensions are typed in lower case, without blanks around them.
  const QString texto = EDExtensao->text();
  // For " PAS " the field becomes "pas".
  const QString limpo = SemBrancosNasPontas(texto.toLower());
  if (limpo == texto) return;
  // The old cursor is clamped to the new length (5 becomes 3 in the example above); it is not
  // shifted for blanks removed at the front.
  int cursor = std::min(EDExtensao->cursorPosition(), static_cast<int>(limpo.size()));
  EDExtensao->setText(limpo);
  EDExtensao->setCursorPosition(cursor);
}

void TReconhecedores::SBReconhecedorClick() {
  // The library's path keeps its case: the file system tells names apart.
  PedidoArquivo pedido = ODReconhecedor;
  pedido.nome = EDReconhecedor->text();
  const QStringList escolhidos = DialogosArquivo().Escolher(this, pedido);
  // An empty list means the user cancelled, and the field keeps its text.
  if (!escolhidos.isEmpty()) EDReconhecedor->setText(escolhidos.front());
}

void TReconhecedores::Button3Click() { Ajuda().MostrarTopico(QStringLiteral("registro.html")); }

}  // namespace tavo
