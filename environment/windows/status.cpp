// The progress window: three groups (the module, the action, the
// statistics) and one button. The counters change only through the
// operations; the labels show them at the next refresh, which the
// one-second timer and every end operation make.
#include "environment/windows/status.h"

#include <cmath>
#include <filesystem>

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

// Names and paths may come from files of the first platform, in Latin-1.
QString Texto(const std::string& s) { return TextoExibido(s); }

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
  connect(btOK_, &QPushButton::clicked, this, [this] { done(resultadoBotao_); });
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
  linhasModulo_.store(0, std::memory_order_relaxed);
  linhasTotal_ = 0;
  avisos_ = 0;
  erros_ = 0;
  lbLinhasModulo_->setEnabled(false);
  lbLinhasTotal_->setEnabled(false);
  if (isVisible()) repaint();
  inicio_ = std::chrono::steady_clock::now();
  timer1_->start();
}

void TStatus::DefinirModulo(const std::string& texto) {
  modulo_ = texto;
  lbModulo_->setText(Texto(texto));
}

void TStatus::DefinirArquivoModulo(const std::string& texto) {
  arquivoModulo_ = Texto(texto);
  lbModulo_->setText(arquivoModulo_);
}

void TStatus::DefinirAcao(const std::string& texto) {
  acao_ = Texto(texto);
  lbAcao_->setText(acao_);
}

// Naming the project always names it in the caption, after the compiler
// when one is known already.
void TStatus::DefinirProjeto(const std::string& nome) {
  nomeProjeto_ = Texto(nome);
  if (compilador_.isEmpty())
    setWindowTitle("Compilando Projeto " + nomeProjeto_);
  else
    setWindowTitle("Compilador " + compilador_ + " compilando Projeto " + nomeProjeto_);
}

// Naming the compiler says what it compiles: the project when there is one,
// else the input file of a run (without its folder), if any.
void TStatus::DefinirCompilador(const std::string& nome) {
  compilador_ = Texto(nome);
  if (!nomeProjeto_.isEmpty()) {
    setWindowTitle("Compilador " + compilador_ + " compilando Projeto " + nomeProjeto_);
  } else if (arquivoModulo_.isEmpty()) {
    setWindowTitle("Compilador " + compilador_);
  } else {
    QString arquivo = Texto(std::filesystem::path(arquivoModulo_.toStdString()).filename().string());
    setWindowTitle("Compilador " + compilador_ + " compilando " + arquivo);
  }
}

void TStatus::AcaoVerificando() { DefinirAcao("Verificando validade do código objeto..."); }
void TStatus::AcaoCompilando() { DefinirAcao("Compilando..."); }
void TStatus::AcaoMontando() { DefinirAcao("Montando Executável..."); }
void TStatus::AcaoGerando() { DefinirAcao("Gerando Arquivos com Código Fonte em Object Pascal (Delphi)..."); }

void TStatus::AcaoResolvendo() {
  lbModulo_->clear();
  DefinirAcao("Resolvendo referencias cruzadas...");
}

void TStatus::FinalizarModulo() {
  linhasTotal_ += linhasModulo_.exchange(0, std::memory_order_relaxed);
  lbLinhasModulo_->setEnabled(true);
  lbLinhasTotal_->setEnabled(true);
  tempo_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio_).count();
}

void TStatus::FinalizarCompilacao() {
  MostrarFim("Compilação Finalizada Com Sucesso.", "Compilação Finalizada com Erros ou Avisos.", false);
}

void TStatus::FinalizarMontagem() {
  MostrarFim("Montagem Finalizada com Sucesso.", "Montagem Finalizada com Erros ou Avisos.", false);
}

void TStatus::FinalizarGeracao() {
  MostrarFim("Geração dos Arquivos Fontes Finalizada com Sucesso.",
            "Geração dos Arquivos Fontes Finalizada com Erros ou Avisos.", true);
}

void TStatus::Contar(Contagem contagem) {
  switch (contagem) {
    case Contagem::Linha:
      IncLinha();
      break;
    case Contagem::Aviso:
      IncAviso();
      break;
    case Contagem::Erro:
      IncErro();
      break;
  }
}

void TStatus::IniciarAcao(AcaoConstrucao acao) {
  switch (acao) {
    case AcaoConstrucao::Verificando:
      AcaoVerificando();
      break;
    case AcaoConstrucao::Compilando:
      AcaoCompilando();
      break;
    case AcaoConstrucao::Resolvendo:
      AcaoResolvendo();
      break;
    case AcaoConstrucao::Montando:
      AcaoMontando();
      break;
    case AcaoConstrucao::Gerando:
      AcaoGerando();
      break;
  }
}

void TStatus::Finalizar(FimConstrucao fim) {
  switch (fim) {
    case FimConstrucao::Compilacao:
      FinalizarCompilacao();
      break;
    case FimConstrucao::Montagem:
      FinalizarMontagem();
      break;
    case FimConstrucao::Geracao:
      FinalizarGeracao();
      break;
  }
}

void TStatus::MostrarFim(const char* sucesso, const char* comFalhas, bool moduloAntes) {
  if (moduloAntes) lbModulo_->clear();
  DefinirAcao(erros_ == 0 && avisos_ == 0 ? sucesso : comFalhas);
  lbModulo_->clear();
  timer1_->stop();
  AtualizarEstatisticas();
  btOK_->setText("OK");
  resultadoBotao_ = kOK;
}

void TStatus::AtualizarEstatisticas() {
  lbLinhasModulo_->setText(QString::number(linhasModulo_.load(std::memory_order_relaxed)));
  lbLinhasTotal_->setText(QString::number(linhasTotal_));
  lbAvisos_->setText(QString::number(avisos_));
  lbErros_->setText(QString::number(erros_));
  lbLinhasMinuto_->setText(QString::asprintf("%.2f", tempo_));
  if (tempo_ != 0.0) lbLinhasTotalMinuto_->setText(QString::number(std::trunc(linhasTotal_ / tempo_), 'f', 0));
}

void TStatus::WMFimMontagem() {
  FinalizarMontagem();
  if (isVisible()) repaint();
  if (isVisible()) {
    done(kOK);
  } else {
    fimRecebido_ = true;
  }
}

int TStatus::ExibirModal() {
  if (fimRecebido_) {
    fimRecebido_ = false;
    return kOK;
  }
  return exec();
}

// Escape, or a close asked by the window manager, acts as the button.
void TStatus::reject() { done(resultadoBotao_); }

int ExibirConstrucao(TStatus& status, aMaker& maker) {
  // The build thread's last act wakes the wait below.
  maker.DefinirAoTerminar([&status] { QMetaObject::invokeMethod(&status, [] {}, Qt::QueuedConnection); });
  maker.Iniciar();
  int resultado = status.ExibirModal();
  while (resultado != TStatus::kOK && !maker.Terminou()) {
    maker.Parar();
    resultado = status.ExibirModal();
  }
  while (!maker.Terminou())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
  maker.Juntar();
  return resultado;
}

}  // namespace tavo
