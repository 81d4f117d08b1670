// The execution window of a step run: its opening state, a stop with its
// values, the buttons and the commands they give the thread, Escape, closing
// while the run goes on, and the run's end.
#include "environment/windows/debug_status.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "environment/core/depurador.h"
#include "environment/core/opcoes_projeto.h"
#include "environment/core/saida_construcao.h"
#include "support/captura.h"
#include "support/pasta_temporaria.h"
#include "support/prazo.h"
#include "support/reconhecedor_frase_item.h"
#include "support/saida_gravada.h"

namespace tavo {
namespace {

// A step-run thread that waits whenever the test says so.
struct ThreadFalsa : IThreadPassoAPasso {
  bool suspensa = false;
  std::vector<int> comandos;
  bool Suspensa() const override { return suspensa; }
  bool Retomar(uint8_t comando) override {
    if (!suspensa) return false;
    comandos.push_back(comando);
    suspensa = false;
    return true;
  }
};

template <class T>
T* Filho(QWidget& janela, const char* nome) {
  T* w = janela.findChild<T*>(QString::fromLatin1(nome));
  EXPECT_NE(w, nullptr) << nome;
  return w;
}

std::string Texto(QWidget& janela, const char* nome) { return Filho<QLabel>(janela, nome)->text().toStdString(); }

SituacaoPasso Parada(const char* texto, int32_t posicao, const char* maquina, const char* estado,
                     const char* empilhado, uint8_t direcao) {
  SituacaoPasso s;
  s.Tamanho = static_cast<int32_t>(std::strlen(texto));
  std::memcpy(s.Buffer.data(), texto, static_cast<std::size_t>(s.Tamanho));
  s.Linha = 1;
  s.Coluna = posicao;
  s.Posicao = posicao;
  s.MaquinaCorrente = maquina;
  s.EstadoCorrente = estado;
  s.EstadoEmpilhado = empilhado;
  s.DirecaoPilha = direcao;
  return s;
}

// Which of the three buttons are enabled: "Próximo Estado", "Próxima Sub
// Máquina", the third one.
std::vector<bool> Botoes(TDebugStatus& janela) {
  return {Filho<QPushButton>(janela, "btProximoEstado")->isEnabled(),
          Filho<QPushButton>(janela, "btProximaSBMaquina")->isEnabled(),
          Filho<QPushButton>(janela, "btFinalizar")->isEnabled()};
}

TEST(TDebugStatus, AberturaComOsTextosDoDesenho) {
  TDebugStatus janela;
  EXPECT_EQ(janela.windowTitle().toStdString(), "Gerenciador de Execução");
  EXPECT_EQ(Texto(janela, "lbAtomoCorrente"), "N/D");
  EXPECT_EQ(Texto(janela, "lbUltimoAtomo"), "N/D");
  EXPECT_EQ(Texto(janela, "lbLinha"), "000.000");
  EXPECT_EQ(Texto(janela, "lbColuna"), "000.000");
  EXPECT_EQ(Texto(janela, "lbPosicaoBuffer"), "00.000");
  EXPECT_EQ(Texto(janela, "lbTotalBuffer"), "000.000");
  EXPECT_EQ(Texto(janela, "lbSubMaquinaCorrente"), "");
  EXPECT_EQ(Texto(janela, "lbEstadoCorrente"), "Não Disponível");
  EXPECT_EQ(Texto(janela, "lbUltimoEstado"), "Não Disponível");
  auto* barra = Filho<QScrollBar>(janela, "scTexto");
  EXPECT_EQ(barra->minimum(), 1);
  EXPECT_EQ(barra->maximum(), 1024);
  EXPECT_EQ(barra->value(), 1);
  EXPECT_EQ(barra->pageStep(), 42);
  for (const char* nome : {"edAscBuffer", "edHexLine1", "edHexLine2"}) {
    auto* edit = Filho<QLineEdit>(janela, nome);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->isEnabled());
    // What the eye sees of a fixed-pitch font: a narrow and a wide letter
    // take the same room.
    const QFontMetrics metricas(edit->font());
    EXPECT_EQ(metricas.horizontalAdvance(QLatin1Char('i')), metricas.horizontalAdvance(QLatin1Char('W'))) << nome;
  }
  EXPECT_EQ(Filho<QPushButton>(janela, "btFinalizar")->text().toStdString(), "Finalizar Execução");
  EXPECT_TRUE(Filho<QPushButton>(janela, "btProximoEstado")->isDefault());
  EXPECT_EQ(Botoes(janela), (std::vector<bool>{false, false, false}));
  janela.DefinirArquivoEntrada("/tmp/entrada.txt");
  janela.DefinirCompilador("Gram");
  EXPECT_EQ(Texto(janela, "lbArquivoEntrada"), "/tmp/entrada.txt");
  EXPECT_EQ(janela.ArquivoEntrada(), "/tmp/entrada.txt");
  EXPECT_EQ(janela.windowTitle().toStdString(), "Ger. de Execução - Compilador Gram");
}

TEST(TDebugStatus, ParadaMostraOsValoresEOsBotoesRetomamAThread) {
  TDebugStatus janela;
  ThreadFalsa thread;
  janela.DefinirThread(&thread);
  thread.suspensa = true;
  janela.Aguardar(Parada("ab\t1\n", 1, "Frase", "e1", "", 0));
  EXPECT_EQ(janela.Modo(), 1);
  EXPECT_EQ(Botoes(janela), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Filho<QLineEdit>(janela, "edAscBuffer")->text().toStdString(), "ab 1  ");
  EXPECT_EQ(Filho<QLineEdit>(janela, "edHexLine1")->text().toStdString(), "660300");
  EXPECT_EQ(Filho<QLineEdit>(janela, "edHexLine2")->text().toStdString(), "1291A0");
  EXPECT_EQ(Filho<QScrollBar>(janela, "scTexto")->maximum(), 6);
  EXPECT_EQ(Texto(janela, "lbTotalBuffer"), "6");
  EXPECT_EQ(Texto(janela, "lbAtomoCorrente"), "'a'");
  EXPECT_EQ(Texto(janela, "lbEstadoCorrente"), "Frase.e1");
  EXPECT_EQ(Texto(janela, "lbSubMaquinaCorrente"), "Frase");

  QTest::mouseClick(Filho<QPushButton>(janela, "btProximoEstado"), Qt::LeftButton);
  EXPECT_EQ(thread.comandos, std::vector<int>{0});
  EXPECT_EQ(janela.Comando(), 0);
  janela.Prosseguir();
  EXPECT_EQ(Botoes(janela), (std::vector<bool>{false, false, false}));

  thread.suspensa = true;
  janela.Aguardar(Parada("ab\t1\n", 3, "Item", "e1", "e2", 0));
  EXPECT_EQ(Texto(janela, "lbUltimoAtomo"), "'a'");
  EXPECT_EQ(Texto(janela, "lbAtomoCorrente"), "0x09");
  EXPECT_EQ(Texto(janela, "lbUltimoEstado"), "Frase.e1");
  auto* pilha = Filho<QListWidget>(janela, "ltSubMaquinas");
  ASSERT_EQ(pilha->count(), 2);
  EXPECT_EQ(pilha->item(0)->text().toStdString(), "Frase.e2");
  QTest::keyClick(&janela, Qt::Key_Escape);
  EXPECT_EQ(thread.comandos, (std::vector<int>{0, 2})) << "Escape presses \"Finalizar Execução\"";
  EXPECT_EQ(janela.Comando(), 2);
}

// A button acts only while the thread waits; "Próxima Sub Máquina" never.
TEST(TDebugStatus, BotoesSemThreadSuspensaNaoFazemNada) {
  TDebugStatus janela;
  ThreadFalsa thread;
  janela.DefinirThread(&thread);
  janela.Aguardar(Parada("x", 1, "M", "e1", "", 0));
  janela.btProximoEstadoClick();
  janela.btFinalizarClick();
  EXPECT_TRUE(thread.comandos.empty());
  janela.DefinirThread(nullptr);
  janela.btProximoEstadoClick();
  EXPECT_TRUE(thread.comandos.empty());
}

TEST(TDebugStatus, FimDaExecucao) {
  TDebugStatus janela;
  ThreadFalsa thread;
  janela.DefinirThread(&thread);
  thread.suspensa = true;
  janela.Aguardar(Parada("x", 1, "M", "e1", "", 0));
  thread.suspensa = false;
  janela.Finalizado();
  EXPECT_EQ(janela.windowTitle().toStdString(), "Compilacao Finalizada");
  EXPECT_EQ(janela.Modo(), 2);
  auto* terceiro = Filho<QPushButton>(janela, "btFinalizar");
  EXPECT_EQ(terceiro->text().toStdString(), "Fechar");
  EXPECT_TRUE(terceiro->isDefault());
  EXPECT_EQ(Botoes(janela), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Texto(janela, "lbUltimoEstado"), "M.e1");
  EXPECT_EQ(Texto(janela, "lbEstadoCorrente"), "Compilação Finalizada");
  EXPECT_EQ(Texto(janela, "lbSubMaquinaCorrente"), "Compilação Finalizada");
  EXPECT_EQ(Filho<QListWidget>(janela, "ltSubMaquinas")->count(), 1);
  janela.show();
  QTest::mouseClick(terceiro, Qt::LeftButton);
  EXPECT_FALSE(janela.isVisible());
  EXPECT_EQ(janela.result(), QDialog::Accepted);
  EXPECT_TRUE(thread.comandos.empty());
}

// Closing the window while the run waits resumes it with "Finalizar
// Execução"; the window stays until the run's end and then closes itself.
TEST(TDebugStatus, FecharDuranteAExecucaoFinalizaEEsperaOFim) {
  TDebugStatus janela;
  ThreadFalsa thread;
  janela.DefinirThread(&thread);
  janela.show();
  thread.suspensa = true;
  janela.Aguardar(Parada("x", 1, "M", "e1", "", 0));
  EXPECT_FALSE(janela.close());
  EXPECT_TRUE(janela.isVisible());
  EXPECT_EQ(thread.comandos, std::vector<int>{2});
  janela.Prosseguir();
  janela.Finalizado();
  EXPECT_FALSE(janela.isVisible());
}

// Closed while running between two stops: the next stop goes on at once
// with "Finalizar Execução".
TEST(TDebugStatus, FecharEntreDuasParadas) {
  TDebugStatus janela;
  ThreadFalsa thread;
  janela.DefinirThread(&thread);
  janela.show();
  EXPECT_FALSE(janela.close());
  EXPECT_TRUE(thread.comandos.empty());
  thread.suspensa = true;
  janela.Aguardar(Parada("x", 1, "M", "e1", "", 0));
  EXPECT_EQ(thread.comandos, std::vector<int>{2});
  EXPECT_TRUE(janela.isVisible());
  janela.Finalizado();
  EXPECT_FALSE(janela.isVisible());
}

// Real step runs of a recogniser shown in the window: a user that acts at
// each stop once the window waits for a command. A stop or end that does
// not come within the deadline fails the test, and the window is closed so
// that the run goes on to its end.
class Usuario : public QObject {
 public:
  // `aoParar` gets the stop's number (from 1) and acts on the window.
  Usuario(TDebugStatus& janela, std::function<void(int)> aoParar) : janela_(janela), aoParar_(std::move(aoParar)) {
    Filho<QPushButton>(janela, "btProximoEstado")->installEventFilter(this);
    Filho<QPushButton>(janela, "btFinalizar")->installEventFilter(this);
    prazo_.setSingleShot(true);
    connect(&prazo_, &QTimer::timeout, this, [this] {
      ADD_FAILURE() << "prazo esgotado: uma parada ou o fim da execução passo a passo";
      janela_.close();
    });
    prazo_.start(teste::kPrazo);
  }
  int paradas = 0;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    auto* botao = static_cast<QPushButton*>(objeto);
    if (evento->type() == QEvent::EnabledChange && botao->isEnabled()) {
      // Acts after the window's own call has returned, as a user would.
      if (botao->objectName() == QStringLiteral("btProximoEstado")) {
        prazo_.start(teste::kPrazo);
        QMetaObject::invokeMethod(this, [this] { aoParar_(++paradas); }, Qt::QueuedConnection);
      } else if (janela_.Modo() == 2) {
        prazo_.stop();
        QMetaObject::invokeMethod(botao, &QPushButton::click, Qt::QueuedConnection);
      }
    }
    return false;
  }

 private:
  TDebugStatus& janela_;
  std::function<void(int)> aoParar_;
  QTimer prazo_;
};

struct ExecucaoNaJanela : teste::TesteEmPasta {
  teste::TabErrosGravada tabErros;
  aOpcoesProjeto opcoes{nullptr};
  aDepurador depurador{nullptr, &tabErros};
  TDebugStatus janela;

  ExecucaoNaJanela() {
    teste::SalvarFraseItem("Frases.tzl");
    std::ofstream("entrada.txt", std::ios::binary) << "a1\na1";
    opcoes.ArquivoEntrada = "entrada.txt";
  }
  void Clicar(const char* botao) { Filho<QPushButton>(janela, botao)->click(); }
};

TEST_F(ExecucaoNaJanela, ProximoEstadoAteOFimEFechar) {
  std::vector<std::string> estados;
  Usuario usuario(janela, [&](int) {
    estados.push_back(Texto(janela, "lbEstadoCorrente"));
    Clicar("btProximoEstado");
  });
  depurador.ExecutarPassoAPasso("Frases.tzl", opcoes, janela);
  EXPECT_EQ(estados, (std::vector<std::string>{"Frase.e1", "Frase.e2", "Item.e1", "Item.e2", "Frase.e2", "Frase.e3",
                                                "Frase.e1", "Frase.e2", "Item.e1", "Item.e2", "Frase.e2",
                                                "Frase.e3"}));
  EXPECT_EQ(janela.Modo(), 2);
  EXPECT_FALSE(janela.isVisible());
  EXPECT_EQ(janela.result(), QDialog::Accepted);
  EXPECT_EQ(janela.windowTitle().toStdString(), "Compilacao Finalizada");
  EXPECT_EQ(Texto(janela, "lbUltimoEstado"), "Frase.e3");
  EXPECT_EQ(Texto(janela, "lbArquivoEntrada"), "entrada.txt");
  EXPECT_TRUE(tabErros.Linhas().empty());
}

// Closing the window while the run waits at its second stop: no more stops,
// and the window closes itself at the run's end.
TEST_F(ExecucaoNaJanela, FecharEnquantoAExecucaoEspera) {
  std::ofstream("entrada.txt", std::ios::binary) << "a1\nab";
  Usuario usuario(janela, [&](int parada) {
    if (parada == 2)
      janela.close();
    else
      Clicar("btProximoEstado");
  });
  depurador.ExecutarPassoAPasso("Frases.tzl", opcoes, janela);
  EXPECT_EQ(usuario.paradas, 2);
  EXPECT_EQ(janela.Modo(), 2);
  EXPECT_FALSE(janela.isVisible());
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{"entrada.txt|2|2|2|Encontrado Atomo Não Esperado - "});
}

TEST_F(ExecucaoNaJanela, EscapeFinalizaAExecucao) {
  Usuario usuario(janela, [&](int parada) {
    if (parada == 3)
      QTest::keyClick(&janela, Qt::Key_Escape);
    else
      Clicar("btProximoEstado");
  });
  depurador.ExecutarPassoAPasso("Frases.tzl", opcoes, janela);
  EXPECT_EQ(usuario.paradas, 3);
  EXPECT_EQ(janela.Comando(), kFinalizarExecucao);
  EXPECT_EQ(Texto(janela, "lbEstadoCorrente"), "Compilação Finalizada");
}

// The window in the middle of a step run, on a real display.
using CapturaExecucaoNaJanela = ExecucaoNaJanela;
TEST_F(CapturaExecucaoNaJanela, NoMeioDaExecucao) {
  if (!teste::PlataformaComJanelas()) GTEST_SKIP() << "needs a real display (xvfb-run)";
  std::ofstream("entrada.txt", std::ios::binary) << "a1\na1\n\ta1\n";
  Usuario usuario(janela, [&](int parada) {
    if (parada == 4) {
      EXPECT_EQ(Texto(janela, "lbEstadoCorrente"), "Item.e2");
      EXPECT_EQ(Filho<QListWidget>(janela, "ltSubMaquinas")->count(), 2);
      teste::Capturar(janela, "debug_status_execucao");
      Clicar("btFinalizar");
    } else {
      Clicar("btProximoEstado");
    }
  });
  depurador.ExecutarPassoAPasso("Frases.tzl", opcoes, janela);
  EXPECT_EQ(usuario.paradas, 4);
}

}  // namespace
}  // namespace tavo
