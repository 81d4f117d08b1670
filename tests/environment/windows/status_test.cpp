// The progress window: caption, counters, end texts and button, the end
// message, and a worker driving it through its face while the window is
// shown modally.
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "environment/core/saida_construcao.h"
#include "environment/windows/status.h"
#include "support/captura.h"
#include "support/prazo_exibicao.h"

namespace tavo {
namespace {

// On a missing label the failed expectation is recorded and an empty string is returned, so the
// test goes on instead of dereferencing null.
std::string Rotulo(TStatus& janela, const char* nome) {
  auto* rotulo = janela.findChild<QLabel*>(nome);
  EXPECT_NE(rotulo, nullptr) << nome;
  return rotulo != nullptr ? rotulo->text().toStdString() : "";
}

// Looks up BTOK by name and dereferences it without a check.
QPushButton& Botao(TStatus& janela) { return *janela.findChild<QPushButton*>("BTOK"); }

// Presses the button once the modal display has started.
void PressionarDepois(TStatus& janela) {
  // With the window as context, the zero-delay timer fires only once ExibirModal's loop is
  // running, so the click lands on the shown window.
  QTimer::singleShot(0, &janela, [&janela] { Botao(janela).click(); });
}

// Shows the window modally; `oQue` must end the display within the
// deadline.
ResultadoModal Exibir(TStatus& janela, const std::string& oQue) {
  // The deadline object lives through the whole modal display, and `oQue` names what was supposed
  // to end it.
  teste::PrazoDaExibicao prazo(oQue);
  return janela.ExibirModal();
}

TEST(Status, StartsWithItsCaptionZerosAndCancel) {
  TStatus janela;
  EXPECT_EQ(janela.objectName(), "Status");
  EXPECT_EQ(janela.windowTitle(), "Compilando Projeto");
  // The window's fixed size, 426 by 288.
  EXPECT_EQ(janela.size(), QSize(426, 288));
  for (const char* nome : {"LBLinhasModulo", "LBLinhasMinuto", "LBLinhasTotal", "LBLinhasTotalMinuto",
                           "LBCaracModulo", "LBCaracMinuto", "LBCaracTotal", "LBCaracTotalMinuto", "LBAvisos",
                           "LBErros"})
    EXPECT_EQ(Rotulo(janela, nome), "0") << nome;
  EXPECT_EQ(Botao(janela).text(), "Cancelar");
  EXPECT_TRUE(Botao(janela).isDefault());
  auto* timer = janela.findChild<QTimer*>("Timer1");
  ASSERT_NE(timer, nullptr);
  // The refresh timer has a 1000 ms interval.
  EXPECT_EQ(timer->interval(), 1000);
}

TEST(Status, CaptionNamesCompilerProjectOrInputFile) {
  TStatus construcao;
  // Only a project is known, so the caption reads "Compilando Projeto" followed by its name.
  construcao.DefinirProjeto("Exemplo");
  EXPECT_EQ(construcao.windowTitle(), "Compilando Projeto Exemplo");
  construcao.DefinirCompilador("Duror200");
  EXPECT_EQ(construcao.windowTitle(), "Compilador Duror200 compilando Projeto Exemplo");

  // Latin-1 bytes from the older registry or project files show as their letters in the caption.
  construcao.DefinirProjeto("Op\xe7\xe3o");  // a project file of the system's first platform
  EXPECT_EQ(construcao.windowTitle(), QStringLiteral("Compilador Duror200 compilando Projeto Opção"));
  construcao.DefinirCompilador("Ger\xea" "ncia");  // a registry of that platform names it
  EXPECT_EQ(construcao.windowTitle(), QStringLiteral("Compilador Gerência compilando Projeto Opção"));
  construcao.DefinirModulo("/projetos/m\xf3" "dulo.tzm");
  EXPECT_EQ(Rotulo(construcao, "LBModulo"), "/projetos/módulo.tzm");
  // The label shows the letters, but Modulo() gives back the bytes exactly as they were set.
  EXPECT_EQ(construcao.Modulo(), "/projetos/m\xf3" "dulo.tzm");

  TStatus execucao;
  execucao.DefinirProjeto("");
  EXPECT_EQ(execucao.windowTitle(), "Compilando Projeto ");
  // For an input file, the caption uses only its file name, while the label keeps the full path.
  execucao.DefinirArquivoModulo("/algum/lugar/entrada.txt");
  EXPECT_EQ(Rotulo(execucao, "LBModulo"), "/algum/lugar/entrada.txt");
  execucao.DefinirCompilador("Gram");
  EXPECT_EQ(execucao.windowTitle(), "Compilador Gram compilando entrada.txt");

  TStatus semArquivo;
  // With neither a project nor a file, the caption names only the compiler.
  semArquivo.DefinirCompilador("Gram");
  EXPECT_EQ(semArquivo.windowTitle(), "Compilador Gram");
  // A project named after the compiler is named as a project, even an
  // empty name.
  execucao.DefinirProjeto("");
  EXPECT_EQ(execucao.windowTitle(), "Compilador Gram compilando Projeto ");
}

// Lines counted from a worker (no call into the main thread) reach the
// labels at the refresh; a module's end adds them to the total. The time
// from the start to the last module's end, a second and more, shows in
// seconds, and the total's lines per second over it in whole lines, each
// within what the test measured around the calls.
TEST(Status, LinesOfTwoModulesAddUpAtEachModulesEnd) {
  using Relogio = std::chrono::steady_clock;
  TStatus janela;
  const Relogio::time_point antesDoInicio = Relogio::now();
  janela.Iniciar();
  const Relogio::time_point depoisDoInicio = Relogio::now();
  // After Iniciar, the module line count stays disabled until the first module ends.
  EXPECT_FALSE(janela.findChild<QLabel*>("LBLinhasModulo")->isEnabled());
  // The counts come from another thread through Saida(), and the thread is joined before the main
  // thread reads any label.
  std::thread([&] {
    for (int i = 0; i < 30; ++i) janela.Saida().Contar(Contagem::Linha);
  }).join();
  // The first module's 30 lines move into the total.
  janela.FinalizarModulo();
  EXPECT_TRUE(janela.findChild<QLabel*>("LBLinhasModulo")->isEnabled());
  std::thread([&] {
    for (int i = 0; i < 50; ++i) janela.Saida().Contar(Contagem::Linha);
  }).join();
  // Calls the timer slot directly to refresh. The running module shows its 50 lines, and the total
  // stays at 30 until that module ends.
  janela.Timer1Timer();
  EXPECT_EQ(Rotulo(janela, "LBLinhasModulo"), "50");
  EXPECT_EQ(Rotulo(janela, "LBLinhasTotal"), "30");
  // Sleeps until 1.25 s after Iniciar, so the measured time is more than a second.
  std::this_thread::sleep_until(depoisDoInicio + std::chrono::milliseconds(1250));
  const Relogio::time_point antesDoFim = Relogio::now();
  // The second end adds 50 to the total, giving 80, and resets the module count to 0.
  janela.FinalizarModulo();
  const Relogio::time_point depoisDoFim = Relogio::now();
  janela.Finalizar(FimConstrucao::Compilacao);
  EXPECT_EQ(Rotulo(janela, "LBLinhasModulo"), "0");
  EXPECT_EQ(Rotulo(janela, "LBLinhasTotal"), "80");
  EXPECT_EQ(Rotulo(janela, "LBCaracTotal"), "0");

  // The true time lies between these: menor is from after Iniciar to before the last end, and
  // maior is from before Iniciar to after it.
  const double menor = std::chrono::duration<double>(antesDoFim - depoisDoInicio).count();
  const double maior = std::chrono::duration<double>(depoisDoFim - antesDoInicio).count();
  const std::string tempo = Rotulo(janela, "LBLinhasMinuto");
  // The text must end exactly two characters after its point, for example "1.25".
  ASSERT_EQ(tempo.size(), tempo.find('.') + 3) << tempo << ": two decimals";
  double segundos = -1;
  std::from_chars(tempo.data(), tempo.data() + tempo.size(), segundos);
  // Rounding the bounds to hundredths allows for the two-decimal display; a lower bound of 1.2531
  // becomes 1.25.
  EXPECT_GE(segundos, std::floor(menor * 100) / 100) << tempo;
  EXPECT_LE(segundos, std::ceil(maior * 100) / 100) << tempo;
  const long long porSegundo = std::stoll(Rotulo(janela, "LBLinhasTotalMinuto"));
  // Whole lines per second. With maior 1.26 and menor 1.25, the value must be between int(63.49) =
  // 63 and int(64.0) = 64.
  EXPECT_GE(porSegundo, static_cast<long long>(80 / maior));
  EXPECT_LE(porSegundo, static_cast<long long>(80 / menor));
}

// With a time of 0 there is no rate to show, so the per-second label keeps whatever text it had,
// here "77".
TEST(Status, LinesPerSecondKeepsItsTextWhileNoTimeHasPassed) {
  TStatus janela;
  janela.Iniciar();
  janela.findChild<QLabel*>("LBLinhasTotalMinuto")->setText("77");
  janela.AtualizarEstatisticas();  // no module ended yet: time 0
  EXPECT_EQ(Rotulo(janela, "LBLinhasMinuto"), "0.00");
  EXPECT_EQ(Rotulo(janela, "LBLinhasTotalMinuto"), "77");
}

// Any error or warning switches to the "com Erros ou Avisos" text. The exact capitals differ
// between ends (for example "Com Sucesso" only for compilation).
TEST(Status, EachEndShowsItsTextTurnsTheButtonIntoOKAndClosesWithOK) {
  struct Caso {
    FimConstrucao fim;
    int erros, avisos;
    const char* texto;
  };
  const Caso casos[] = {
      {FimConstrucao::Compilacao, 0, 0, "Compilação Finalizada Com Sucesso."},
      {FimConstrucao::Compilacao, 0, 3, "Compilação Finalizada com Erros ou Avisos."},
      {FimConstrucao::Montagem, 0, 0, "Montagem Finalizada com Sucesso."},
      {FimConstrucao::Montagem, 1, 0, "Montagem Finalizada com Erros ou Avisos."},
      {FimConstrucao::Geracao, 0, 0, "Geração dos Arquivos Fontes Finalizada com Sucesso."},
      {FimConstrucao::Geracao, 2, 1, "Geração dos Arquivos Fontes Finalizada com Erros ou Avisos."},
  };
  for (const Caso& caso : casos) {
    TStatus janela;
    janela.Iniciar();
    janela.DefinirModulo("m.tzm");
    // Counts are made on the window itself from the main thread, so they reach the labels at
    // Finalizar without a refresh.
    for (int i = 0; i < caso.erros; ++i) janela.Contar(Contagem::Erro);
    for (int i = 0; i < caso.avisos; ++i) janela.Contar(Contagem::Aviso);
    janela.Finalizar(caso.fim);
    EXPECT_EQ(Rotulo(janela, "LBAcao"), caso.texto);
    EXPECT_EQ(Rotulo(janela, "LBModulo"), "");
    EXPECT_EQ(Rotulo(janela, "LBErros"), std::to_string(caso.erros));
    EXPECT_EQ(Rotulo(janela, "LBAvisos"), std::to_string(caso.avisos));
    EXPECT_EQ(Botao(janela).text(), "OK");
    // Finalizar clears the module label, sets the button to OK and stops the refresh timer.
    EXPECT_FALSE(janela.findChild<QTimer*>("Timer1")->isActive());
    PressionarDepois(janela);
    // The same button now closes the window with OK instead of cancelling.
    EXPECT_EQ(Exibir(janela, "o \"OK\" fechar a janela de progresso"), ResultadoModal::OK) << caso.texto;
  }
}

TEST(Status, EachActionShowsItsLabelAndResolvingNamesNoModule) {
  struct Caso {
    AcaoConstrucao acao;
    const char* texto;
    const char* modulo;
  };
  const Caso casos[] = {
      {AcaoConstrucao::Verificando, "Verificando validade do código objeto...", "m.tzm"},
      {AcaoConstrucao::Compilando, "Compilando...", "m.tzm"},
      {AcaoConstrucao::Resolvendo, "Resolvendo referencias cruzadas...", ""},
      {AcaoConstrucao::Montando, "Montando Executável...", "m.tzm"},
      {AcaoConstrucao::Gerando, "Gerando Arquivos com Código Fonte em Object Pascal (Delphi)...", "m.tzm"},
  };
  // Only Resolvendo clears the module label; every other action keeps "m.tzm", and the button
  // stays Cancelar throughout.
  for (const Caso& caso : casos) {
    TStatus janela;
    janela.DefinirModulo("m.tzm");
    janela.IniciarAcao(caso.acao);
    EXPECT_EQ(Rotulo(janela, "LBAcao"), caso.texto);
    EXPECT_EQ(Rotulo(janela, "LBModulo"), caso.modulo) << caso.texto;
    EXPECT_EQ(Botao(janela).text(), "Cancelar");
  }
}

TEST(Status, TheButtonCancelsWhileWorkRunsAndEscapeActsAsTheButton) {
  TStatus janela;
  janela.Iniciar();
  PressionarDepois(janela);
  // While work runs, the button ends the display with Cancelar.
  EXPECT_EQ(Exibir(janela, "o \"Cancelar\" fechar a janela de progresso"), ResultadoModal::Cancelar);
  // reject() is what QDialog calls on Escape, and it also gives Cancelar.
  QTimer::singleShot(0, &janela, [&janela] { janela.reject(); });
  EXPECT_EQ(Exibir(janela, "o Esc fechar a janela de progresso"), ResultadoModal::Cancelar);
}

// A worker drives the window while it is shown modally: its blocking calls
// are served by the modal loop, and the posted end message closes the
// window with OK after the build's end text.
TEST(Status, AWorkerDrivesTheModalWindowAndItsEndMessageClosesIt) {
  TStatus janela;
  std::thread trabalhador;
  // The worker starts from inside the modal loop, so every blocking call it makes is served while
  // the window is shown.
  QTimer::singleShot(0, &janela, [&] {
    trabalhador = std::thread([&janela] {
      IStatus& status = janela.Saida();
      status.Iniciar();
      status.DefinirProjeto("Exemplo");
      status.DefinirModulo("/p/a.tzm");
      status.DefinirCompilador("Duror200");
      status.IniciarAcao(AcaoConstrucao::Compilando);
      for (int i = 0; i < 5; ++i) status.Contar(Contagem::Linha);
      status.Contar(Contagem::Aviso);
      EXPECT_EQ(status.Modulo(), "/p/a.tzm");
      status.FinalizarModulo();
      // The one warning is counted and readable from the worker after the module ends.
      EXPECT_EQ(status.Avisos(), 1);
      EXPECT_EQ(status.Erros(), 0);
      status.IniciarAcao(AcaoConstrucao::Montando);
      // The last action was Montando and one warning was counted, so the end text becomes the
      // assembly text "com Erros ou Avisos".
      status.FecharStatus();
    });
  });
  EXPECT_EQ(Exibir(janela, "a mensagem de fim do trabalhador fechar a janela de progresso"), ResultadoModal::OK);
  // The worker is joined only after the modal display has returned.
  trabalhador.join();
  EXPECT_EQ(janela.windowTitle(), "Compilador Duror200 compilando Projeto Exemplo");
  EXPECT_EQ(Rotulo(janela, "LBAcao"), "Montagem Finalizada com Erros ou Avisos.");
  EXPECT_EQ(Rotulo(janela, "LBLinhasTotal"), "5");
}

TEST(Status, TheEndMessageBeforeTheWindowIsShownStillEndsItsDisplay) {
  TStatus janela;
  janela.Iniciar();
  // The end message is posted before any display. processEvents delivers it, turning the button
  // into OK.
  std::thread([&] { janela.Saida().FecharStatus(); }).join();
  QCoreApplication::processEvents();
  EXPECT_EQ(Botao(janela).text(), "OK");
  // The message was already handled, yet the later display still ends at once with OK rather than
  // waiting.
  EXPECT_EQ(Exibir(janela, "a mensagem de fim já recebida encerrar a exibição"), ResultadoModal::OK);
}

TEST(CapturaStatus, ProgressWindowDuringABuild) {
  // Skipped where no windowing platform is available.
  if (!teste::PlataformaComJanelas()) GTEST_SKIP() << "sem plataforma de janelas";
  TStatus janela;
  janela.Iniciar();
  janela.DefinirProjeto("Exemplo");
  janela.DefinirCompilador("Duror200");
  janela.DefinirModulo("/home/usuario/projetos/exemplo/modulos/gramatica_da_linguagem_de_exemplo.tzm");
  janela.IniciarAcao(AcaoConstrucao::Compilando);
  // 120 lines make the finished module's total. The 37 lines and the warning belong to the running
  // module, shown by the manual refresh before the first capture.
  for (int i = 0; i < 120; ++i) janela.Contar(Contagem::Linha);
  janela.FinalizarModulo();
  for (int i = 0; i < 37; ++i) janela.Contar(Contagem::Linha);
  janela.Contar(Contagem::Aviso);
  janela.AtualizarEstatisticas();
  teste::Capturar(janela, "status");
  janela.Contar(Contagem::Erro);
  // One error is added and the assembly ends, so the second capture shows the end text and the OK
  // button.
  janela.Finalizar(FimConstrucao::Montagem);
  teste::Capturar(janela, "status_fim");
}

}  // namespace
}  // namespace tavo
