// The run controller and its run threads, driven through recording doubles
// of the progress window, the error list and the execution window instead of
// windows: the test thread plays the main thread (the modal display, the
// user's buttons). A step run stopped at each step with the eight values of
// the moment, then finished with no more stops; plain runs with and without
// errors; the missing input file; executable codes that fail to load.
#include "environment/core/depurador.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/excecoes.h"
#include "environment/core/janela_execucao.h"
#include "environment/core/opcoes_projeto.h"
#include "environment/core/saida_construcao.h"
#include "support/arquivo_teste.h"
#include "support/pasta_temporaria.h"
#include "support/prazo.h"
#include "support/reconhecedor_frase_item.h"
#include "support/saida_gravada.h"

namespace tavo {
namespace {

using ::tavo::teste::Escrever;

// The execution window: each stop is handed to `usuario`, which answers
// with the command the button pressed gives; its modal display serves the
// stops until the run's end.
class JanelaGravada : public IJanelaExecucao {
 public:
  std::function<uint8_t(const SituacaoPasso&)> usuario = [](const SituacaoPasso&) { return kProximoEstado; };

  void DefinirArquivoEntrada(const std::string& arquivo) override {
    std::lock_guard<std::mutex> t(m_);
    arquivo_ = arquivo;
  }
  std::string ArquivoEntrada() override {
    std::lock_guard<std::mutex> t(m_);
    return arquivo_;
  }
  void DefinirThread(IThreadPassoAPasso* thread) override {
    std::lock_guard<std::mutex> t(m_);
    thread_ = thread;
  }
  void DefinirCompilador(const std::string& nome) override {
    std::lock_guard<std::mutex> t(m_);
    compilador_ = nome;
  }
  void Aguardar(const SituacaoPasso& s) override {
    std::lock_guard<std::mutex> t(m_);
    paradas_.push_back(s);
    mudou_.notify_all();
  }
  void Prosseguir() override {
    std::lock_guard<std::mutex> t(m_);
    ++prosseguir_;
  }
  void Finalizado() override {
    std::lock_guard<std::mutex> t(m_);
    thread_ = nullptr;
    finalizado_ = true;
    mudou_.notify_all();
  }
  void ExibirModal() override {
    std::unique_lock<std::mutex> t(m_);
    ++exibida_;
    for (;;) {
      if (!mudou_.wait_for(t, teste::kPrazo, [this] { return !paradas_.empty() || finalizado_; })) {
        ADD_FAILURE() << "prazo esgotado: uma parada ou o fim da execução passo a passo";
        return;
      }
      if (paradas_.empty()) return;
      SituacaoPasso s = paradas_.front();
      paradas_.pop_front();
      vistas_.push_back(s);
      IThreadPassoAPasso* thread = thread_;
      t.unlock();
      uint8_t comando = usuario(s);
      EXPECT_TRUE(thread->Suspensa());
      EXPECT_TRUE(thread->Retomar(comando));
      t.lock();
    }
  }

  std::vector<SituacaoPasso> vistas_;
  std::string compilador_;
  int prosseguir_ = 0;
  int exibida_ = 0;
  bool finalizado_ = false;

 private:
  std::mutex m_;
  std::condition_variable mudou_;
  std::deque<SituacaoPasso> paradas_;
  std::string arquivo_;
  IThreadPassoAPasso* thread_ = nullptr;
};

// The eight values in one line: machine.state [stacked] line,column
// position/count direction, and the block's text.
std::string Descrever(const SituacaoPasso& s) {
  return s.MaquinaCorrente + "." + s.EstadoCorrente + " [" + s.EstadoEmpilhado + "] " + std::to_string(s.Linha) +
         "," + std::to_string(s.Coluna) + " " + std::to_string(s.Posicao) + "/" + std::to_string(s.Tamanho) +
         " d" + std::to_string(s.DirecaoPilha) + " " +
         std::string(reinterpret_cast<const char*>(s.Buffer.data()), static_cast<std::size_t>(s.Tamanho));
}

struct Depurador : teste::TesteEmPasta {
  teste::TabErrosGravada tabErros;
  aOpcoesProjeto opcoes{nullptr};
  aDepurador depurador{nullptr, &tabErros};

  Depurador() {
    teste::SalvarFraseItem("Frases.tzl");
    opcoes.ArquivoEntrada = "entrada.txt";
  }
};

TEST_F(Depurador, PassoAPassoParaEmCadaPassoComOsOitoValores) {
  Escrever("entrada.txt", "a1\na1");
  JanelaGravada janela;
  depurador.ExecutarPassoAPasso("Frases.tzl", opcoes, janela);

  std::vector<std::string> vistas;
  for (const SituacaoPasso& s : janela.vistas_) vistas.push_back(Descrever(s));
  EXPECT_EQ(vistas, (std::vector<std::string>{
                        "Frase.e1 [] 1,1 1/5 d0 a1\na1",
                        "Frase.e2 [e2] 1,2 2/5 d2 a1\na1",
                        "Item.e1 [e2] 1,2 2/5 d0 a1\na1",
                        "Item.e2 [e2] 2,0 3/5 d2 a1\na1",
                        "Frase.e2 [] 2,0 3/5 d2 a1\na1",
                        "Frase.e3 [e3] 2,0 3/5 d2 a1\na1",
                        "Frase.e1 [e1] 2,1 4/5 d2 a1\na1",
                        "Frase.e2 [e2] 2,2 5/5 d2 a1\na1",
                        "Item.e1 [e2] 2,2 5/5 d0 a1\na1",
                        "Item.e2 [e2] 2,2 6/5 d2 a1\na1",
                        "Frase.e2 [] 2,2 6/5 d2 a1\na1",
                        "Frase.e3 [e3] 2,2 6/5 d2 a1\na1",
                    }));
  EXPECT_EQ(janela.prosseguir_, 12);
  EXPECT_TRUE(janela.finalizado_);
  EXPECT_EQ(janela.compilador_, "Frases");
  EXPECT_EQ(janela.ArquivoEntrada(), "entrada.txt");
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{});
  EXPECT_EQ(tabErros.Exibida(), 1) << "the error list is shown after every step run";
}

// "Finalizar Execução" at the third stop: the run goes on to its end with no
// further stop; the recogniser's error is a row naming the input file.
TEST_F(Depurador, FinalizarExecucaoNaoParaMais) {
  Escrever("entrada.txt", "a1\na1\nx");
  JanelaGravada janela;
  int paradas = 0;
  janela.usuario = [&](const SituacaoPasso&) { return ++paradas == 3 ? kFinalizarExecucao : kProximoEstado; };
  depurador.ExecutarPassoAPasso("Frases.tzl", opcoes, janela);
  EXPECT_EQ(janela.vistas_.size(), 3u);
  EXPECT_TRUE(janela.finalizado_);
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{"entrada.txt|3|1|1|Encontrado Atomo Não Esperado - "});
}

// Command 1 ("Próxima Sub Máquina", never offered by the window) acts as 0.
TEST_F(Depurador, ComandoUmComoZero) {
  Escrever("entrada.txt", "a1");
  JanelaGravada janela;
  janela.usuario = [](const SituacaoPasso&) { return kProximaSubMaquina; };
  depurador.ExecutarPassoAPasso("Frases.tzl", opcoes, janela);
  EXPECT_EQ(janela.vistas_.size(), 6u);
}

// An input file that is not there: no window, one row naming it, the list
// shown.
const char* const kEntradaAusente =
    "|0|0|0|O arquivo de entrada \"entrada.txt\" para execução do compilador em \"Frases.tzl\" não foi encontrado";

TEST_F(Depurador, ArquivoDeEntradaAusenteNoPassoAPasso) {
  JanelaGravada janela;
  depurador.ExecutarPassoAPasso("Frases.tzl", opcoes, janela);
  EXPECT_EQ(janela.exibida_, 0) << "no execution window";
  EXPECT_EQ(janela.ArquivoEntrada(), "entrada.txt");
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{kEntradaAusente});
  EXPECT_EQ(tabErros.Exibida(), 1);
}

TEST_F(Depurador, ArquivoDeEntradaAusenteNaExecucao) {
  teste::StatusGravado status;
  status.SemTrabalho();
  depurador.Executar("Frases.tzl", opcoes, status);
  EXPECT_EQ(status.Chamadas(), std::vector<std::string>{"DefinirModulo entrada.txt"});
  EXPECT_EQ(status.Exibicoes(), 1);
  EXPECT_EQ(status.Erros(), 1);
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{kEntradaAusente});
  EXPECT_EQ(tabErros.Exibida(), 1);
}

TEST_F(Depurador, PastaNaoEhArquivoDeEntrada) {
  std::filesystem::create_directory("pasta");
  opcoes.ArquivoEntrada = "pasta";
  JanelaGravada janela;
  depurador.ExecutarPassoAPasso("Frases.tzl", opcoes, janela);
  EXPECT_EQ(janela.exibida_, 0) << "a folder is no input file";
}

// An input that is no regular file is refused by its name before anything
// runs or any window shows: a FIFO without a writer would hold the main
// thread in its open, a device would never end.
TEST_F(Depurador, EntradaQueNaoEhArquivoComumEhRecusadaSemEsperar) {
  ASSERT_EQ(::mkfifo("fila.txt", 0600), 0);
  for (const std::string entrada : {"fila.txt", "/dev/zero"}) {
    opcoes.ArquivoEntrada = entrada;
    auto recusada = [&](const std::function<void()>& executar) {
      try {
        executar();
        ADD_FAILURE() << entrada << " was opened";
      } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "Não foi possível ler o arquivo " + entrada + ": não é um arquivo comum");
      }
    };
    teste::StatusGravado status;
    recusada([&] { depurador.Executar("Frases.tzl", opcoes, status); });
    EXPECT_EQ(status.Exibicoes(), 0) << entrada;
    JanelaGravada janela;
    recusada([&] { depurador.ExecutarPassoAPasso("Frases.tzl", opcoes, janela); });
    EXPECT_EQ(janela.exibida_, 0) << entrada;
  }
  EXPECT_TRUE(tabErros.Linhas().empty());
}

TEST_F(Depurador, ExecucaoSemErros) {
  Escrever("entrada.txt", "a1\na1\na1");
  teste::StatusGravado status;
  status.Cancelar(2);  // "Cancelar" twice while the run goes on
  depurador.Executar("Frases.tzl", opcoes, status);
  EXPECT_EQ(status.Chamadas(),
            (std::vector<std::string>{"DefinirModulo entrada.txt", "DefinirProjeto ",
                                      "DefinirArquivoModulo entrada.txt", "Iniciar", "DefinirCompilador Frases",
                                      "AcaoCompilando", "FinalizarModulo 2",
                                      "Fim Compilação Finalizada Com Sucesso."}));
  EXPECT_GE(status.Exibicoes(), 1);
  EXPECT_LE(status.Exibicoes(), 3);
  EXPECT_EQ(status.LinhasTotal(), 2);
  EXPECT_EQ(status.Erros(), 0);
  EXPECT_EQ(tabErros.Exibida(), 0) << "nothing counted: the error list stays hidden";
  EXPECT_TRUE(std::filesystem::exists("Estatisticas.txt"));
}

TEST_F(Depurador, ExecucaoComErroContadoENomeandoAEntrada) {
  Escrever("entrada.txt", "a1\nab");
  teste::StatusGravado status;
  depurador.Executar("Frases.tzl", opcoes, status);
  EXPECT_EQ(status.Erros(), 1);
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{"entrada.txt|2|2|2|Encontrado Atomo Não Esperado - "});
  EXPECT_EQ(tabErros.Exibida(), 1);
  EXPECT_EQ(status.Chamadas().back(), "Fim Compilação Finalizada com Erros ou Avisos.");
}

// A failure while the executable code is loaded is a counted row: the run
// never ends as a success.
TEST_F(Depurador, FalhaAoCarregarEhUmaLinha) {
  Escrever("entrada.txt", "a1");
  teste::SalvarFraseItem("SemBiblioteca.tzl", "NaoExiste.so");
  Escrever("Corrompido.tzl", "TPF0 isto nao e um codigo executavel");
  const struct {
    const char* executavel;
    std::string linha;
  } casos[] = {
      {"SemBiblioteca.tzl", "|0|0|0|Não conseguiu carregar a biblioteca de rotinas semânticas \"NaoExiste.so\""},
      {"Corrompido.tzl", "entrada.txt|1|1|1|" + std::string(kErroInterno)},
      {"Ausente.tzl", "entrada.txt|1|1|1|" + std::string(kErroInterno)},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.executavel);
    tabErros.Limpar();
    teste::StatusGravado status;
    depurador.Executar(caso.executavel, opcoes, status);
    EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{caso.linha});
    EXPECT_EQ(status.Erros(), 1);
    EXPECT_EQ(status.Chamadas().back(), "Fim Compilação Finalizada com Erros ou Avisos.");

    tabErros.Limpar();
    JanelaGravada janela;
    depurador.ExecutarPassoAPasso(caso.executavel, opcoes, janela);
    EXPECT_TRUE(janela.vistas_.empty());
    EXPECT_TRUE(janela.finalizado_);
    EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{caso.linha});
  }
}

// Two step runs of two controllers at once, each on its own thread with its
// own handles.
TEST_F(Depurador, DuasExecucoesAoMesmoTempo) {
  Escrever("entrada.txt", "a1\na1");
  auto rodar = [&](std::vector<SituacaoPasso>& vistas) {
    teste::TabErrosGravada erros;
    aDepurador outro(nullptr, &erros);
    JanelaGravada janela;
    outro.ExecutarPassoAPasso("Frases.tzl", opcoes, janela);
    vistas = janela.vistas_;
  };
  std::vector<SituacaoPasso> primeira, segunda;
  std::thread a([&] { rodar(primeira); }), b([&] { rodar(segunda); });
  a.join();
  b.join();
  ASSERT_EQ(primeira.size(), 12u);
  ASSERT_EQ(segunda.size(), 12u);
  for (std::size_t i = 0; i < primeira.size(); ++i) EXPECT_EQ(Descrever(primeira[i]), Descrever(segunda[i]));
}

}  // namespace
}  // namespace tavo
