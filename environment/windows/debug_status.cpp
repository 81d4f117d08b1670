/*
 * Builds and drives the step-run window: MontarJanela lays out labels, buffer lines, scroll bar
 * and buttons, all filled from visao_, which computes every text shown. The IJanelaExecucao calls
 * do their work through NaThreadDe. Aguardar stores a stop's values in visao_, enters mode 1 and
 * refreshes. Button clicks reach the thread only through Comandar. Finalizado drops the thread and
 * enters mode 2. closeEvent, reject and ExibirModal together keep the window open until the run
 * has ended.
 */
#include "environment/windows/debug_status.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "environment/windows/saida_janelas.h"

namespace tavo {

namespace {

// Reads the bytes as UTF-8, the encoding QString::fromStdString assumes.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Vertical centring is always added to the horizontal alignment asked for.
QLabel* Rotulo(const char* nome, const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft) {
  auto* rotulo = new QLabel(texto);
  rotulo->setObjectName(QString::fromLatin1(nome));
  rotulo->setAlignment(alinhamento | Qt::AlignVCenter);
  return rotulo;
}

// One line of the buffer view: read-only, disabled (never focused), fixed
// pitch, wide enough for the 42 columns, its text as legible as an enabled
// one's.
QLineEdit* LinhaBuffer(const char* nome) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromLatin1(nome));
  edit->setReadOnly(true);
  edit->setEnabled(false);
  QPalette paleta = edit->palette();
  // A disabled edit draws grey text by default, so the active text colour is copied into the
  // disabled group.
  paleta.setColor(QPalette::Disabled, QPalette::Text, paleta.color(QPalette::Active, QPalette::Text));
  edit->setPalette(paleta);
  edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QFontMetrics metricas(edit->font());
  // Two spare character widths plus 12 pixels of frame beyond the view's columns; with 42 columns
  // that is the advance of 44 zeros plus 12.
  edit->setMinimumWidth(metricas.horizontalAdvance(QString(kLarguraVisaoBuffer + 2, QLatin1Char('0'))) + 12);
  return edit;
}

QPushButton* Botao(const char* nome, const QString& texto) {
  auto* botao = new QPushButton(texto);
  botao->setObjectName(QString::fromLatin1(nome));
  // Without this, a QDialog makes a focused button the default, and Enter would press it instead
  // of the one set with setDefault.
  botao->setAutoDefault(false);
  return botao;
}

QGroupBox* Grupo(const char* nome, const QString& titulo, QLayout* conteudo) {
  auto* grupo = new QGroupBox(titulo);
  grupo->setObjectName(QString::fromLatin1(nome));
  grupo->setLayout(conteudo);
  return grupo;
}

// Wraps a single widget with the same margins as the other group contents.
QLayout* Sozinho(QWidget* w) {
  auto* layout = new QVBoxLayout;
  layout->setContentsMargins(6, 2, 6, 4);
  layout->addWidget(w);
  return layout;
}

}  // namespace

TDebugStatus::TDebugStatus(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDebugStatus"));
  setWindowTitle(QStringLiteral("Gerenciador de Execução"));
  MontarJanela();
  resize(436, 410);
  // Must follow MontarJanela because it touches the buttons; mode 0 keeps every button disabled
  // until the first stop.
  DefinirModo(0);
}

TDebugStatus::~TDebugStatus() = default;

void TDebugStatus::MontarJanela() {
  lbArquivoEntrada_ = Rotulo("lbArquivoEntrada", QString());
  lbArquivoEntrada_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // Texts from a view with no stop yet, so the window has its layout before any stop arrives.
  lbAtomoCorrente_ = Rotulo("lbAtomoCorrente", Q(visao_.AtomoCorrente()));
  lbUltimoAtomo_ = Rotulo("lbUltimoAtomo", Q(visao_.UltimoAtomo()));
  auto* atomos = new QGridLayout;
  atomos->addWidget(new QLabel(QStringLiteral("Átomo Corrente : ")), 0, 0);
  atomos->addWidget(lbAtomoCorrente_, 0, 1);
  atomos->addWidget(new QLabel(QStringLiteral("Último Átomo :")), 1, 0);
  atomos->addWidget(lbUltimoAtomo_, 1, 1);
  atomos->setColumnStretch(1, 1);

  lbLinha_ = Rotulo("lbLinha", Q(visao_.TextoLinha()), Qt::AlignRight);
  lbColuna_ = Rotulo("lbColuna", Q(visao_.TextoColuna()), Qt::AlignRight);
  auto* posicao = new QGridLayout;
  posicao->setContentsMargins(6, 2, 6, 4);
  posicao->addWidget(new QLabel(QStringLiteral("Linha :")), 0, 0);
  posicao->addWidget(lbLinha_, 0, 1);
  posicao->addWidget(new QLabel(QStringLiteral("Coluna :")), 1, 0);
  posicao->addWidget(lbColuna_, 1, 1);
  posicao->setColumnStretch(1, 1);

  auto* cima = new QHBoxLayout;
  cima->addLayout(atomos, 1);
  cima->addWidget(Grupo("gbPosicaoCadeia", QStringLiteral("Posição na Cadeia de Entrada"), posicao), 1);

  edAscBuffer_ = LinhaBuffer("edAscBuffer");
  edHexLine1_ = LinhaBuffer("edHexLine1");
  edHexLine2_ = LinhaBuffer("edHexLine2");
  scTexto_ = new QScrollBar(Qt::Horizontal);
  scTexto_->setObjectName(QStringLiteral("scTexto"));
  scTexto_->setRange(1, visao_.MaximoBarra());
  scTexto_->setValue(1);
  // A page click on the bar moves by one whole view width.
  scTexto_->setPageStep(kLarguraVisaoBuffer);
  scTexto_->setSingleStep(1);
  // Only user moves reach scTextoChange; DefinirBuffer blocks the bar's signals while it resets
  // range and value.
  connect(scTexto_, &QScrollBar::valueChanged, this, &TDebugStatus::scTextoChange);
  lbPosicaoBuffer_ = Rotulo("lbPosicaoBuffer", Q(visao_.TextoPosicao()), Qt::AlignRight);
  lbTotalBuffer_ = Rotulo("lbTotalBuffer", Q(visao_.TextoTotal()));

  auto* linhas = new QGridLayout;
  linhas->setContentsMargins(6, 2, 6, 4);
  linhas->setVerticalSpacing(0);
  linhas->addWidget(new QLabel(QStringLiteral("Asc:")), 0, 0);
  linhas->addWidget(edAscBuffer_, 0, 1);
  linhas->addWidget(new QLabel(QStringLiteral("Hex:")), 1, 0);
  linhas->addWidget(edHexLine1_, 1, 1);
  linhas->addWidget(edHexLine2_, 2, 1);
  linhas->addWidget(scTexto_, 3, 1);
  // Keeps room for the bar when the rows have no vertical spacing.
  linhas->setRowMinimumHeight(3, scTexto_->sizeHint().height() + 4);
  auto* posicaoBuffer = new QHBoxLayout;
  posicaoBuffer->setSpacing(4);
  posicaoBuffer->addWidget(new QLabel(QStringLiteral("Posição Corrente dentro do Buffer :")));
  posicaoBuffer->addWidget(lbPosicaoBuffer_);
  posicaoBuffer->addWidget(new QLabel(QStringLiteral("/")));
  posicaoBuffer->addWidget(lbTotalBuffer_);
  posicaoBuffer->addStretch(1);
  linhas->addLayout(posicaoBuffer, 4, 0, 1, 2);

  auto* cadeia = new QVBoxLayout;
  cadeia->setContentsMargins(6, 2, 6, 4);
  cadeia->addLayout(cima);
  cadeia->addWidget(Grupo("gbBufferEntrada", QStringLiteral("Buffer de Entrada"), linhas));

  lbSubMaquinaCorrente_ = Rotulo("lbSubMaquinaCorrente", Q(visao_.SubMaquinaCorrente()));
  lbEstadoCorrente_ = Rotulo("lbEstadoCorrente", Q(visao_.EstadoCorrente()));
  lbUltimoEstado_ = Rotulo("lbUltimoEstado", Q(visao_.UltimoEstado()));
  auto* estados = new QVBoxLayout;
  estados->setContentsMargins(0, 0, 0, 0);
  estados->addWidget(Grupo("gbSubMaquinaCorrente", QStringLiteral("Sub Máquina Corrente"), Sozinho(lbSubMaquinaCorrente_)));
  estados->addWidget(Grupo("gbEstadoCorrente", QStringLiteral("Estado Corrente"), Sozinho(lbEstadoCorrente_)));
  estados->addWidget(Grupo("gbUltimoEstado", QStringLiteral("Último Estado"), Sozinho(lbUltimoEstado_)));
  ltSubMaquinas_ = new QListWidget;
  ltSubMaquinas_->setObjectName(QStringLiteral("ltSubMaquinas"));
  auto* maquinas = new QHBoxLayout;
  maquinas->addLayout(estados, 1);
  maquinas->addWidget(Grupo("gbPilhaSubMaquinas", QStringLiteral("Pilha de Sub Máquinas Acionadas"),
                            Sozinho(ltSubMaquinas_)),
                      1);

  btProximoEstado_ = Botao("btProximoEstado", QStringLiteral("Próximo Estado"));
  btProximaSBMaquina_ = Botao("btProximaSBMaquina", QStringLiteral("Próxima Sub Máquina"));
  btFinalizar_ = Botao("btFinalizar", QStringLiteral("Finalizar Execução"));
  // Enter presses "Próximo Estado" while it is enabled.
  btProximoEstado_->setDefault(true);
  connect(btProximoEstado_, &QPushButton::clicked, this, &TDebugStatus::btProximoEstadoClick);
  connect(btProximaSBMaquina_, &QPushButton::clicked, this, &TDebugStatus::btProximaSBMaquinaClick);
  connect(btFinalizar_, &QPushButton::clicked, this, &TDebugStatus::btFinalizarClick);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btProximoEstado_);
  botoes->addWidget(btProximaSBMaquina_);
  botoes->addWidget(btFinalizar_);

  auto* janela = new QVBoxLayout(this);
  janela->setContentsMargins(6, 6, 6, 6);
  janela->setSpacing(4);
  janela->addWidget(Grupo("gbArquivoEntrada", QStringLiteral("Arquivo de Entrada"), Sozinho(lbArquivoEntrada_)));
  janela->addWidget(Grupo("gbCadeiaEntrada", QStringLiteral("Cadeia de Entrada"), cadeia));
  janela->addLayout(maquinas, 1);
  janela->addLayout(botoes);
}

void TDebugStatus::DefinirArquivoEntrada(const std::string& arquivo) {
  NaThreadDe(this, [&] {
    arquivoEntrada_ = arquivo;
    lbArquivoEntrada_->setText(Q(arquivo));
  });
}

std::string TDebugStatus::ArquivoEntrada() {
  return NaThreadDe(this, [&] { return arquivoEntrada_; });
}

void TDebugStatus::DefinirThread(IThreadPassoAPasso* thread) {
  NaThreadDe(this, [&] { thread_ = thread; });
}

void TDebugStatus::DefinirCompilador(const std::string& nome) {
  NaThreadDe(this, [&] {
    compilador_ = nome;
    setWindowTitle(QStringLiteral("Ger. de Execução - Compilador ") + Q(nome));
  });
}

// Copies each field of the stop into visao_ and then refreshes through the parameterless Aguardar;
// the buffer's vector size is passed as capacity and Tamanho as the count delivered.
void TDebugStatus::Aguardar(const SituacaoPasso& situacao) {
  NaThreadDe(this, [&] {
    DefinirLinha(situacao.Linha);
    DefinirColuna(situacao.Coluna);
    DefinirPosicao(situacao.Posicao);
    DefinirBuffer(situacao.Buffer.data(), static_cast<int32_t>(situacao.Buffer.size()), situacao.Tamanho);
    DefinirEstadoEmpilhado(situacao.EstadoEmpilhado);
    DefinirEstadoCorrente(situacao.EstadoCorrente);
    DefinirMaquinaCorrente(situacao.MaquinaCorrente);
    DefinirDirecaoPilha(situacao.DirecaoPilha);
    Aguardar();
  });
}

// The mode changes before the refresh, so the buttons are already enabled when the new values
// appear.
void TDebugStatus::Aguardar() {
  DefinirModo(1);
  Atualizar();
  // The window was closed while the run went on: no more stops.
  if (fecharAoFinalizar_) Comandar(kFinalizarExecucao);
}

void TDebugStatus::Prosseguir() {
  NaThreadDe(this, [&] { DefinirModo(0); });
}

// Clearing thread_ turns Comandar into a no-op and lets closeEvent close the window.
void TDebugStatus::Finalizado() {
  NaThreadDe(this, [&] {
    thread_ = nullptr;
    finalizado_ = true;
    setWindowTitle(QStringLiteral("Compilacao Finalizada"));
    DefinirModo(2);
    // visao_.Finalizar changes the state texts, so the three state labels are set again here.
    visao_.Finalizar();
    lbUltimoEstado_->setText(Q(visao_.UltimoEstado()));
    lbEstadoCorrente_->setText(Q(visao_.EstadoCorrente()));
    lbSubMaquinaCorrente_->setText(Q(visao_.SubMaquinaCorrente()));
    // A close asked for during the run takes effect now, ending exec.
    if (fecharAoFinalizar_) accept();
  });
}

// The modal display ends only after the run's end: until then a close is
// turned into "Finalizar Execução" and the window stays.
void TDebugStatus::ExibirModal() {
  // exec is entered again whenever it returns while the run is unfinished and a thread is still
  // set.
  do {
    exec();
  } while (!finalizado_ && thread_ != nullptr);
}

void TDebugStatus::DefinirBuffer(const uint8_t* buffer, int32_t tamanho, int32_t contagem) {
  // Only the smaller of count and capacity is used; capacity 4096 with 100 bytes delivered gives
  // 100 bytes.
  visao_.DefinirBuffer(buffer, std::min(contagem, tamanho));
  // The bar's signals are blocked so setting the range and value does not call scTextoChange;
  // visao_ already holds the position, and the buffer lines are redrawn by Atualizar.
  QSignalBlocker bloqueio(scTexto_);
  scTexto_->setRange(1, visao_.MaximoBarra());
  scTexto_->setValue(visao_.PosicaoBarra());
}

void TDebugStatus::DefinirModo(int modo) {
  modo_ = modo;
  btProximoEstado_->setEnabled(modo == 1);
  // "Próxima Sub Máquina" is disabled in every mode.
  btProximaSBMaquina_->setEnabled(false);
  // "Finalizar Execução" works while waiting and, in mode 2, as "Fechar".
  btFinalizar_->setEnabled(modo != 0);
  // Once in mode 2, the button keeps the "Fechar" text and the default role, because no other mode
  // sets them back.
  if (modo == 2) {
    btFinalizar_->setText(QStringLiteral("Fechar"));
    btProximoEstado_->setDefault(false);
    btFinalizar_->setDefault(true);
  }
  // repaint paints at once instead of at the next pass of the event loop.
  btProximoEstado_->repaint();
  btProximaSBMaquina_->repaint();
  btFinalizar_->repaint();
}

void TDebugStatus::Atualizar() {
  // The view computes its texts first; every label below then reads the same stop.
  visao_.Atualizar();
  MostrarBuffer();
  lbLinha_->setText(Q(visao_.TextoLinha()));
  lbColuna_->setText(Q(visao_.TextoColuna()));
  lbPosicaoBuffer_->setText(Q(visao_.TextoPosicao()));
  lbTotalBuffer_->setText(Q(visao_.TextoTotal()));
  lbUltimoAtomo_->setText(Q(visao_.UltimoAtomo()));
  lbAtomoCorrente_->setText(Q(visao_.AtomoCorrente()));
  lbUltimoEstado_->setText(Q(visao_.UltimoEstado()));
  lbEstadoCorrente_->setText(Q(visao_.EstadoCorrente()));
  // The stack list is rebuilt from scratch, in the order visao_.Pilha gives it.
  ltSubMaquinas_->clear();
  for (const std::string& entrada : visao_.Pilha()) ltSubMaquinas_->addItem(Q(entrada));
  lbSubMaquinaCorrente_->setText(Q(visao_.SubMaquinaCorrente()));
}

void TDebugStatus::MostrarBuffer() {
  LinhasBuffer linhas = visao_.Linhas();
  // Latin-1 maps each byte to one character, so bytes above 127 take one column each and stay
  // aligned with the hex lines.
  edAscBuffer_->setText(QString::fromLatin1(linhas.Asc.data(), static_cast<qsizetype>(linhas.Asc.size())));
  edHexLine1_->setText(QString::fromLatin1(linhas.Hex1.data(), static_cast<qsizetype>(linhas.Hex1.size())));
  edHexLine2_->setText(QString::fromLatin1(linhas.Hex2.data(), static_cast<qsizetype>(linhas.Hex2.size())));
}

void TDebugStatus::scTextoChange(int posicao) {
  // Scrolling changes only the buffer lines; the position labels still show the stop's own
  // position.
  visao_.DefinirPosicaoBarra(posicao);
  MostrarBuffer();
}

void TDebugStatus::Comandar(uint8_t comando) {
  // Clicks made while the thread runs, or after it has gone, are dropped; the command stored here
  // can be read back with Comando().
  if (thread_ == nullptr || !thread_->Suspensa()) return;
  comando_ = comando;
  thread_->Retomar(comando);
}

void TDebugStatus::btProximoEstadoClick() { Comandar(kProximoEstado); }

void TDebugStatus::btProximaSBMaquinaClick() { Comandar(kProximaSubMaquina); }

void TDebugStatus::btFinalizarClick() {
  // In mode 2 the button reads "Fechar": accept ends exec, and ExibirModal's loop stops because
  // finalizado_ is set.
  if (modo_ == 2) {
    accept();
    return;
  }
  Comandar(kFinalizarExecucao);
}

// Escape presses the third button while it is enabled.
void TDebugStatus::reject() {
  // In mode 0 Escape does nothing, so QDialog's own reject never closes the window during a run.
  if (modo_ != 0) btFinalizarClick();
}

void TDebugStatus::closeEvent(QCloseEvent* evento) {
  // After the run, or when no thread was ever set, the close goes ahead; the result is Accepted
  // only for a finished run.
  if (finalizado_ || thread_ == nullptr) {
    evento->accept();
    QDialog::done(finalizado_ ? QDialog::Accepted : QDialog::Rejected);
    return;
  }
  // Otherwise the close is remembered: in mode 1 the waiting thread is told to finish now, and in
  // mode 0 Aguardar sends the same command at the next stop; Finalizado then closes the window.
  fecharAoFinalizar_ = true;
  if (modo_ == 1) Comandar(kFinalizarExecucao);
  evento->ignore();
}

}  // namespace tavo
