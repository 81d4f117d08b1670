/*
 * Builds the help window over HTML pages compiled in as resources. The contents tree comes from
 * conteudo.txt, each listed page's keywords meta tag feeds an index sorted without regard to case
 * or accents, and a text browser shows pages from qrc:/ajuda/. Typing filters the index and
 * selects the first entry that starts with the text; Enter or activating an entry opens its page.
 * A page name the contents file does not list falls back to the first page. Ajuda() gives one
 * window for the program, made on first use and deleted when the event loop is about to end.
 */
#include "environment/windows/ajuda.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "environment/windows/icone_programa.h"

// The document is compiled into the window library; a static library needs
// its resources registered by name before the first use.
static void RegistrarDocumentoAjuda() { Q_INIT_RESOURCE(ajuda); }

namespace tavo {

namespace {

constexpr const char* kRaiz = "qrc:/ajuda/";
constexpr const char* kPrimeiraPagina = "inicio.html";
constexpr const char* kComoUsar = "como_usar.html";

// A missing resource gives an empty string, so an absent contents file or page simply yields no
// items or keywords.
QString LerRecurso(const QString& nome) {
  QFile arquivo(QStringLiteral(":/ajuda/") + nome);
  if (!arquivo.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(arquivo.readAll());
}

// Lower case without accents, so that "funcao" finds "função".
QString Normalizar(const QString& texto) {
  // Form D splits 'ç' into 'c' plus a combining mark. The marks (non-spacing) are dropped and the
  // rest is lowered.
  QString decomposto = texto.normalized(QString::NormalizationForm_D);
  QString resultado;
  resultado.reserve(decomposto.size());
  for (QChar c : decomposto) {
    if (c.category() != QChar::Mark_NonSpacing) resultado.append(c.toLower());
  }
  return resultado;
}

QStringList PalavrasChaveDe(const QString& html) {
  // Only a tag with name before content, in double quotes, is matched. Its content splits on ';'
  // with blank pieces dropped, so "a; ;b" gives a and b.
  static const QRegularExpression meta(QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
                                       QRegularExpression::CaseInsensitiveOption);
  QRegularExpressionMatch achado = meta.match(html);
  QStringList chaves;
  if (!achado.hasMatch()) return chaves;
  for (const QString& chave : achado.captured(1).split(QLatin1Char(';'))) {
    QString limpa = chave.trimmed();
    if (!limpa.isEmpty()) chaves.append(limpa);
  }
  return chaves;
}

// QPointer becomes null when the window is deleted, so Ajuda() then makes a new one.
QPointer<TAjuda> janelaDoPrograma;

}  // namespace

TAjuda::TAjuda(QWidget* pai) : QWidget(pai, Qt::Window) {
  // Registered before conteudo.txt or any page is read from the resources below.
  RegistrarDocumentoAjuda();
  setObjectName(QStringLiteral("Ajuda"));
  setWindowTitle(QStringLiteral("Ajuda - Ambiente Integrado de Desenvolvimento Tavo"));
  setWindowIcon(IconePrograma());
  resize(900, 620);

  Guias = new QTabWidget(this);
  Guias->setObjectName(QStringLiteral("Guias"));
  TVConteudo = new QTreeWidget(Guias);
  TVConteudo->setObjectName(QStringLiteral("TVConteudo"));
  TVConteudo->setHeaderHidden(true);
  Guias->addTab(TVConteudo, QStringLiteral("Conteúdo"));

  auto* indice = new QWidget(Guias);
  EDPesquisa = new QLineEdit(indice);
  EDPesquisa->setObjectName(QStringLiteral("EDPesquisa"));
  EDPesquisa->setPlaceholderText(QStringLiteral("Digite a palavra-chave"));
  LBIndice = new QListWidget(indice);
  LBIndice->setObjectName(QStringLiteral("LBIndice"));
  auto* colunaIndice = new QVBoxLayout(indice);
  colunaIndice->setContentsMargins(4, 4, 4, 4);
  colunaIndice->addWidget(EDPesquisa);
  colunaIndice->addWidget(LBIndice, 1);
  Guias->addTab(indice, QStringLiteral("Índice"));

  Pagina = new QTextBrowser(this);
  Pagina->setObjectName(QStringLiteral("Pagina"));
  Pagina->setSearchPaths({QStringLiteral(":/ajuda")});
  // Clicked links are followed inside this browser, not handed to the desktop.
  Pagina->setOpenExternalLinks(false);

  auto* voltar = new QToolButton(this);
  voltar->setText(QStringLiteral("Voltar"));
  voltar->setShortcut(QKeySequence::Back);
  auto* avancar = new QToolButton(this);
  avancar->setText(QStringLiteral("Avançar"));
  avancar->setShortcut(QKeySequence::Forward);
  auto* inicio = new QToolButton(this);
  inicio->setText(QStringLiteral("Início"));
  connect(voltar, &QToolButton::clicked, Pagina, &QTextBrowser::backward);
  connect(avancar, &QToolButton::clicked, Pagina, &QTextBrowser::forward);
  connect(inicio, &QToolButton::clicked, this, [this] { MostrarTopico(QString::fromLatin1(kPrimeiraPagina)); });
  // Back and forward follow the browser's history; both start disabled until a second page is
  // visited.
  connect(Pagina, &QTextBrowser::backwardAvailable, voltar, &QToolButton::setEnabled);
  connect(Pagina, &QTextBrowser::forwardAvailable, avancar, &QToolButton::setEnabled);
  voltar->setEnabled(false);
  avancar->setEnabled(false);

  auto* barra = new QHBoxLayout;
  barra->addWidget(voltar);
  barra->addWidget(avancar);
  barra->addWidget(inicio);
  barra->addStretch();

  auto* divisor = new QSplitter(this);
  divisor->addWidget(Guias);
  divisor->addWidget(Pagina);
  divisor->setStretchFactor(1, 1);
  divisor->setSizes({310, 550});

  auto* janela = new QVBoxLayout(this);
  janela->addLayout(barra);
  janela->addWidget(divisor, 1);

  MontarConteudo();
  MontarIndice();
  connect(TVConteudo, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { MostrarTopico(item->data(0, Qt::UserRole).toString()); });
  connect(EDPesquisa, &QLineEdit::textChanged, this, &TAjuda::FiltrarIndice);
  connect(EDPesquisa, &QLineEdit::returnPressed, this, &TAjuda::AbrirEntradaSelecionada);
  connect(LBIndice, &QListWidget::itemActivated, this, [this] { AbrirEntradaSelecionada(); });
  // Fills the list with every entry: an empty search text is contained in every key.
  FiltrarIndice(QString());
  // The first page is set directly rather than through MostrarTopico, so building the window does
  // not show it.
  Pagina->setSource(QUrl(QString::fromLatin1(kRaiz) + QString::fromLatin1(kPrimeiraPagina)));
}

void TAjuda::MontarConteudo() {
  QList<QTreeWidgetItem*> pais;
  // Each line reads level|page|title. Empty lines, lines starting with '#', and lines without
  // exactly three fields are skipped.
  for (const QString& linha : LerRecurso(QStringLiteral("conteudo.txt")).split(QLatin1Char('\n'))) {
    if (linha.isEmpty() || linha.startsWith(QLatin1Char('#'))) continue;
    QStringList campos = linha.split(QLatin1Char('|'));
    if (campos.size() != 3) continue;
    // pais holds the chain of the last item at each level, and the level is clamped to that
    // chain's length. A line jumping from 0 to 3 lands at level 1, and a non-numeric level reads
    // 0, which is the top.
    int nivel = std::clamp(campos[0].toInt(), 0, static_cast<int>(pais.size()));
    pais.resize(nivel);
    auto* item = nivel == 0 ? new QTreeWidgetItem(TVConteudo) : new QTreeWidgetItem(pais.back());
    item->setText(0, campos[2]);
    item->setData(0, Qt::UserRole, campos[1]);
    pais.append(item);
    // Maps the page file to its title; a page listed twice keeps the later title.
    titulos_.insert(campos[1], campos[2]);
  }
  TVConteudo->expandAll();
}

void TAjuda::MontarIndice() {
  for (auto pagina = titulos_.cbegin(); pagina != titulos_.cend(); ++pagina) {
    for (const QString& chave : PalavrasChaveDe(LerRecurso(pagina.key()))) {
      entradas_.append({chave, pagina.key(), pagina.value()});
    }
  }
  // Stable sort on the normalized key, so equal keys end up next to each other, which the
  // neighbour check in FiltrarIndice needs.
  std::stable_sort(entradas_.begin(), entradas_.end(), [](const Entrada& a, const Entrada& b) {
    return QString::localeAwareCompare(Normalizar(a.chave), Normalizar(b.chave)) < 0;
  });
}

void TAjuda::FiltrarIndice(const QString& texto) {
  const QString procurado = Normalizar(texto.trimmed());
  LBIndice->clear();
  QListWidgetItem* primeiroPrefixo = nullptr;
  for (qsizetype i = 0; i < entradas_.size(); ++i) {
    const Entrada& entrada = entradas_[i];
    const QString chave = Normalizar(entrada.chave);
    // Matches anywhere in the key, without regard to case or accents.
    if (!chave.contains(procurado)) continue;
    // Neighbours are compared in the whole sorted list, not only in the shown entries. A key found
    // on two pages shows as the key followed by its page title in parentheses, so the lines can be
    // told apart.
    bool repetida = (i > 0 && Normalizar(entradas_[i - 1].chave) == chave) ||
                    (i + 1 < entradas_.size() && Normalizar(entradas_[i + 1].chave) == chave);
    auto* item = new QListWidgetItem(repetida ? entrada.chave + QStringLiteral(" (") + entrada.titulo + ')'
                                              : entrada.chave,
                                     LBIndice);
    item->setData(Qt::UserRole, entrada.pagina);
    if (primeiroPrefixo == nullptr && chave.startsWith(procurado)) primeiroPrefixo = item;
  }
  // Prefers the first entry whose key starts with the text; failing that, the first entry shown.
  // With nothing shown, the current item is cleared.
  if (primeiroPrefixo == nullptr && LBIndice->count() > 0) primeiroPrefixo = LBIndice->item(0);
  LBIndice->setCurrentItem(primeiroPrefixo);
}

void TAjuda::AbrirEntradaSelecionada() {
  // Nothing happens when no entry is current, as after a search that matches none.
  if (QListWidgetItem* item = LBIndice->currentItem()) MostrarTopico(item->data(Qt::UserRole).toString());
}

void TAjuda::Exibir() {
  // showNormal also restores a minimized window; raise and activateWindow bring it to the front.
  showNormal();
  raise();
  activateWindow();
}

void TAjuda::MostrarConteudo() {
  Guias->setCurrentIndex(0);
  MostrarTopico(QString::fromLatin1(kPrimeiraPagina));
}

void TAjuda::MostrarPesquisa(const QString& chave) {
  // The index tab comes first; then the key fills the field and filters the list, so the best
  // match is selected before focus moves to the field.
  Guias->setCurrentIndex(1);
  EDPesquisa->setText(chave);
  FiltrarIndice(chave);
  Exibir();
  EDPesquisa->setFocus();
}

void TAjuda::MostrarComoUsar() { MostrarTopico(QString::fromLatin1(kComoUsar)); }

void TAjuda::MostrarTopico(const QString& pagina) {
  // Only pages listed in the contents file open. Any other name, the empty one included, opens the
  // first page.
  const QString alvo = titulos_.contains(pagina) ? pagina : QString::fromLatin1(kPrimeiraPagina);
  Pagina->setSource(QUrl(QString::fromLatin1(kRaiz) + alvo));
  Exibir();
}

// Only the file name of the current source, for example inicio.html from qrc:/ajuda/inicio.html.
QString TAjuda::PaginaAtual() const { return Pagina->source().fileName(); }

QStringList TAjuda::LinhasDoIndice() const {
  QStringList linhas;
  for (int i = 0; i < LBIndice->count(); ++i) linhas.append(LBIndice->item(i)->text());
  return linhas;
}

QStringList TAjuda::TitulosDoConteudo() const {
  QStringList titulos;
  // The iterator walks the tree depth first, so each parent comes before its children.
  for (QTreeWidgetItemIterator it(TVConteudo); *it != nullptr; ++it) titulos.append((*it)->text(0));
  return titulos;
}

TAjuda& Ajuda() {
  // Made on the first call, and again on any call after the window has been deleted.
  if (janelaDoPrograma.isNull()) {
    janelaDoPrograma = new TAjuda;
    // A window without parent: it goes when the program's event loop ends.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, janelaDoPrograma,
                     [] { delete janelaDoPrograma.data(); });
  }
  return *janelaDoPrograma;
}

}  // namespace tavo
