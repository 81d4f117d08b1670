// The progress window: three groups (the module, the action, the
// statistics) and one button. The counters change only through the
// operations; the labels show them at the next refresh, which the
// one-second timer and every end operation make.
#include "environment/windows/status.h"

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <iterator>

#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "environment/core/maker.h"
#include "environment/windows/saida_janelas.h"
#include "environment/windows/texto_armazenado.h"

namespace tavo {

namespace {

// A label that shows a long text shortened in the middle instead of cut off
// at the right, so a module's folder and file name both stay readable.
class RotuloAbreviado : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter pintor(this);
    QRect area = contentsRect();
    pintor.drawText(area, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
  }
};

// The action label of each action; resolving the cross references names no
// module.
struct TextoAcao {
  const char* rotulo;
  bool esvaziaModulo;
};
constexpr TextoAcao kTextosAcao[] = {
    {"Verificando validade do código objeto...", false},                         // Verificando
    {"Compilando...", false},                                                    // Compilando
    {"Resolvendo referencias cruzadas...", true},                                // Resolvendo
    {"Montando Executável...", false},                                           // Montando
    {"Gerando Arquivos com Código Fonte em Object Pascal (Delphi)...", false},  // Gerando
};
static_assert(std::size(kTextosAcao) == static_cast<std::size_t>(AcaoConstrucao::Gerando) + 1);

// The end texts of each work: without errors and warnings, and with some.
struct TextosFim {
  const char* sucesso;
  const char* comFalhas;
};
constexpr TextosFim kTextosFim[] = {
    {"Compilação Finalizada Com Sucesso.", "Compilação Finalizada com Erros ou Avisos."},  // Compilacao
    {"Montagem Finalizada com Sucesso.", "Montagem Finalizada com Erros ou Avisos."},      // Montagem
    {"Geração dos Arquivos Fontes Finalizada com Sucesso.",
     "Geração dos Arquivos Fontes Finalizada com Erros ou Avisos."},  // Geracao
};
static_assert(std::size(kTextosFim) == static_cast<std::size_t>(FimConstrucao::Geracao) + 1);

// Narrow margins inside the groups: the window's size is fixed.
template <typename L>
L* Compacto(L* layout) {
  layout->setContentsMargins(8, 4, 8, 4);
  return layout;
}

}  // namespace

TStatus::TStatus(QWidget* pai) : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("Status");
  setWindowTitle("Compilando Projeto");
  setFixedSize(426, 288);

  auto* gbModulo = new QGroupBox("Módulo", this);
  gbModulo->setObjectName("GBModulo");
  lbModulo_ = new RotuloAbreviado(gbModulo);
  lbModulo_->setObjectName("LBModulo");
  lbModulo_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Compacto(new QVBoxLayout(gbModulo))->addWidget(lbModulo_);

  auto* gbAcao = new QGroupBox("Ação", this);
  gbAcao->setObjectName("GBAcao");
  lbAcao_ = new RotuloAbreviado(gbAcao);
  lbAcao_->setObjectName("LBAcao");
  lbAcao_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Compacto(new QVBoxLayout(gbAcao))->addWidget(lbAcao_);

  auto* gbEstatisticas = new QGroupBox("Estatísticas", this);
  gbEstatisticas->setObjectName("GBEstatisticas");
  auto* grade = Compacto(new QGridLayout(gbEstatisticas));
  grade->setVerticalSpacing(2);
  grade->setHorizontalSpacing(8);
  // The column headings may take two lines, so the row headings keep
  // their whole width.
  const char* colunas[] = {"Módulo Corrente", "Tempo(Seg.)", "Total", "Total/Seg"};
  for (int c = 0; c < 4; ++c) {
    auto* cabeca = new QLabel(colunas[c], gbEstatisticas);
    cabeca->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    cabeca->setWordWrap(true);
    cabeca->setMinimumHeight(2 * cabeca->fontMetrics().lineSpacing());
    grade->addWidget(cabeca, 0, c + 1);
    grade->setColumnStretch(c + 1, 1);
  }
  grade->addWidget(new QLabel("Número de Linhas:", gbEstatisticas), 1, 0);
  grade->addWidget(new QLabel("Número de Caracteres:", gbEstatisticas), 2, 0);
  lbLinhasModulo_ = NovoValor("LBLinhasModulo");
  lbLinhasMinuto_ = NovoValor("LBLinhasMinuto");
  lbLinhasTotal_ = NovoValor("LBLinhasTotal");
  lbLinhasTotalMinuto_ = NovoValor("LBLinhasTotalMinuto");
  QLabel* linhas[] = {lbLinhasModulo_, lbLinhasMinuto_, lbLinhasTotal_, lbLinhasTotalMinuto_};
  const char* caracteres[] = {"LBCaracModulo", "LBCaracMinuto", "LBCaracTotal", "LBCaracTotalMinuto"};
  for (int c = 0; c < 4; ++c) {
    grade->addWidget(linhas[c], 1, c + 1);
    grade->addWidget(NovoValor(caracteres[c]), 2, c + 1);
  }
  grade->addWidget(new QLabel("Total de Avisos:", gbEstatisticas), 3, 0);
  lbAvisos_ = NovoValor("LBAvisos");
  grade->addWidget(lbAvisos_, 3, 1);
  grade->addWidget(new QLabel("Total de Erros:", gbEstatisticas), 4, 0);
  lbErros_ = NovoValor("LBErros");
  grade->addWidget(lbErros_, 4, 1);

  btOK_ = new QPushButton("Cancelar", this);
  btOK_->setObjectName("BTOK");
  btOK_->setDefault(true);
  connect(btOK_, &QPushButton::clicked, this, [this] { done(static_cast<int>(resultadoBotao_)); });
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btOK_);
  botoes->addStretch();

  auto* janela = new QVBoxLayout(this);
  janela->setContentsMargins(8, 6, 8, 8);
  janela->setSpacing(4);
  janela->addWidget(gbModulo);
  janela->addWidget(gbAcao);
  janela->addWidget(gbEstatisticas);
  janela->addLayout(botoes);

  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  timer1_->start();

  saida_ = std::make_unique<StatusNaThreadPrincipal>(this);
}

TStatus::~TStatus() = default;

QLabel* TStatus::NovoValor(const char* nome) {
  auto* valor = new QLabel("0", this);
  valor->setObjectName(nome);
  valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return valor;
}

void TStatus::Iniciar() {
  contagem_.linhas.store(0, std::memory_order_relaxed);
  linhasTotal_ = 0;
  contagem_.avisos = 0;
  contagem_.erros = 0;
  lbLinhasModulo_->setEnabled(false);
  lbLinhasTotal_->setEnabled(false);
  if (isVisible()) repaint();
  inicio_ = std::chrono::steady_clock::now();
  timer1_->start();
}

void TStatus::DefinirModulo(const std::string& texto) {
  modulo_ = texto;
  lbModulo_->setText(TextoExibido(texto));
}

void TStatus::DefinirArquivoModulo(const std::string& texto) {
  arquivoModulo_ = TextoExibido(texto);
  lbModulo_->setText(arquivoModulo_);
}

void TStatus::DefinirAcao(const std::string& texto) {
  acao_ = TextoExibido(texto);
  lbAcao_->setText(acao_);
}

// Naming the project always names it in the caption, after the compiler
// when one is known already.
void TStatus::DefinirProjeto(const std::string& nome) {
  nomeProjeto_ = TextoExibido(nome);
  if (compilador_.isEmpty())
    setWindowTitle("Compilando Projeto " + nomeProjeto_);
  else
    setWindowTitle("Compilador " + compilador_ + " compilando Projeto " + nomeProjeto_);
}

// Naming the compiler says what it compiles: the project when there is one,
// else the input file of a run (without its folder), if any.
void TStatus::DefinirCompilador(const std::string& nome) {
  compilador_ = TextoExibido(nome);
  if (!nomeProjeto_.isEmpty()) {
    setWindowTitle("Compilador " + compilador_ + " compilando Projeto " + nomeProjeto_);
  } else if (arquivoModulo_.isEmpty()) {
    setWindowTitle("Compilador " + compilador_);
  } else {
    QString arquivo = TextoExibido(std::filesystem::path(arquivoModulo_.toStdString()).filename().string());
    setWindowTitle("Compilador " + compilador_ + " compilando " + arquivo);
  }
}

void TStatus::FinalizarModulo() {
  linhasTotal_ += contagem_.linhas.exchange(0, std::memory_order_relaxed);
  lbLinhasModulo_->setEnabled(true);
  lbLinhasTotal_->setEnabled(true);
  tempo_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio_).count();
}

void TStatus::Contar(Contagem contagem) { contagem_.Contar(contagem); }

void TStatus::IniciarAcao(AcaoConstrucao acao) {
  const TextoAcao& texto = kTextosAcao[static_cast<std::size_t>(acao)];
  if (texto.esvaziaModulo) lbModulo_->clear();
  DefinirAcao(texto.rotulo);
}

// The end text says whether any error or warning was counted; the module
// label empties and the button turns into OK.
void TStatus::Finalizar(FimConstrucao fim) {
  const TextosFim& textos = kTextosFim[static_cast<std::size_t>(fim)];
  DefinirAcao(contagem_.erros == 0 && contagem_.avisos == 0 ? textos.sucesso : textos.comFalhas);
  lbModulo_->clear();
  timer1_->stop();
  AtualizarEstatisticas();
  btOK_->setText("OK");
  resultadoBotao_ = ResultadoModal::OK;
}

void TStatus::AtualizarEstatisticas() {
  lbLinhasModulo_->setText(QString::number(contagem_.linhas.load(std::memory_order_relaxed)));
  lbLinhasTotal_->setText(QString::number(linhasTotal_));
  lbAvisos_->setText(QString::number(contagem_.avisos.load()));
  lbErros_->setText(QString::number(contagem_.erros.load()));
  lbLinhasMinuto_->setText(QString::asprintf("%.2f", tempo_));
  if (tempo_ != 0.0) lbLinhasTotalMinuto_->setText(QString::number(std::trunc(linhasTotal_ / tempo_), 'f', 0));
}

void TStatus::WMFimMontagem() {
  Finalizar(FimConstrucao::Montagem);
  if (isVisible()) repaint();
  if (isVisible()) {
    done(static_cast<int>(ResultadoModal::OK));
  } else {
    fimRecebido_ = true;
  }
}

ResultadoModal TStatus::ExibirModal() {
  if (fimRecebido_) {
    fimRecebido_ = false;
    return ResultadoModal::OK;
  }
  return exec() == static_cast<int>(ResultadoModal::OK) ? ResultadoModal::OK : ResultadoModal::Cancelar;
}

// Escape, or a close asked by the window manager, acts as the button.
void TStatus::reject() { done(static_cast<int>(resultadoBotao_)); }

ResultadoModal ExibirConstrucao(TStatus& status, aMaker& maker) {
  // The build thread's last act wakes the wait below.
  maker.DefinirAoTerminar([&status] { QMetaObject::invokeMethod(&status, [] {}, Qt::QueuedConnection); });
  maker.Iniciar();
  ResultadoModal resultado = status.ExibirModal();
  while (resultado != ResultadoModal::OK && !maker.Terminou()) {
    maker.Parar();
    resultado = status.ExibirModal();
  }
  while (!maker.Terminou())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
  maker.Juntar();
  return resultado;
}

}  // namespace tavo
