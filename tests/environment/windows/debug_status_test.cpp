// The execution window of a step run: its opening state, a stop with its
// values, the buttons and the commands they give the thread, Escape, closing
// while the run goes on, and the run's end.
#include "environment/windows/debug_status.h"

#include <cstring>
#include <vector>

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "support/captura.h"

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
    EXPECT_TRUE(QFontInfo(edit->font()).fixedPitch()) << nome;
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

}  // namespace
}  // namespace tavo
