// A plain run shown in the progress window: the user presses "Cancelar"
// while the run goes on, the window comes back until the run's end, and the
// run's error is a row counted in the window.
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "environment/core/depurador.h"
#include "environment/core/opcoes_projeto.h"
#include "environment/core/saida_construcao.h"
#include "environment/windows/status.h"
#include "support/pasta_temporaria.h"
#include "support/reconhecedor_frase_item.h"
#include "support/saida_gravada.h"
#include "support/usuario_janelas.h"

namespace tavo {
namespace {

// The error list; the run thread's first row waits until the user has
// pressed "Cancelar", so that the press comes while the run goes on.
class TabErrosAposCancelar : public teste::TabErrosGravada {
 public:
  void AdicionarErro(const std::string& arquivo, int linha, int coluna, int colunaFim,
                     const std::string& texto) override {
    {
      std::unique_lock<std::mutex> t(m_);
      if (!cancelou_.wait_for(t, teste::kPrazo, [this] { return cancelado_; }))
        ADD_FAILURE() << "prazo esgotado: o \"Cancelar\" do usuário";
    }
    teste::TabErrosGravada::AdicionarErro(arquivo, linha, coluna, colunaFim, texto);
  }
  void Cancelado() {
    std::lock_guard<std::mutex> t(m_);
    cancelado_ = true;
    cancelou_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cancelou_;
  bool cancelado_ = false;
};

using ExecucaoNoStatus = teste::TesteEmPasta;

TEST_F(ExecucaoNoStatus, CancelarNaoInterrompeEAJanelaVoltaAteOFim) {
  teste::SalvarFraseItem("Frases.tzl");
  {
    std::ofstream entrada("entrada.txt", std::ios::binary);
    for (int i = 0; i < 200; ++i) entrada << "a1\n";
    entrada << "ab";
  }
  TabErrosAposCancelar tabErros;
  aOpcoesProjeto opcoes(nullptr);
  opcoes.ArquivoEntrada = "entrada.txt";
  TStatus status;
  aDepurador depurador(nullptr, &tabErros);

  // The user: "Cancelar" the first time the window is up, "OK" once it
  // reads so.
  teste::UsuarioNoStatus usuario(/*cancelarAoAbrir=*/true, [&tabErros] { tabErros.Cancelado(); });
  depurador.Executar("Frases.tzl", opcoes, status.Saida());

  EXPECT_TRUE(usuario.Cancelou());
  auto* botao = status.findChild<QPushButton*>("BTOK");
  EXPECT_FALSE(status.isVisible());
  EXPECT_EQ(botao->text().toStdString(), "OK") << "the window closed only after the run's end";
  EXPECT_EQ(status.findChild<QLabel*>("LBAcao")->text().toStdString(), "Compilação Finalizada com Erros ou Avisos.");
  EXPECT_EQ(status.Erros(), 1);
  EXPECT_EQ(tabErros.Linhas(), std::vector<std::string>{"entrada.txt|201|2|2|Encontrado Atomo Não Esperado - "});
  EXPECT_EQ(tabErros.Exibida(), 1);
  EXPECT_EQ(status.windowTitle().toStdString(), "Compilador Frases compilando entrada.txt");
}

}  // namespace
}  // namespace tavo
