// A build with its windows: the build thread reports through the adapters
// while the progress window is shown modally, and ExibirConstrucao returns
// once the build thread has ended.
#include <filesystem>
#include <fstream>

#include <QEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "environment/core/maker.h"
#include "environment/core/opcoes_projeto.h"
#include "environment/core/tab_compiladores.h"
#include "environment/windows/saida_janelas.h"
#include "environment/windows/status.h"
#include "environment/windows/tab_erros.h"
#include "support/modulos_lex_frase.h"
#include "support/pasta_temporaria.h"
#include "support/prazo_exibicao.h"
#include "support/saida_gravada.h"
#include "support/usuario_janelas.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Reads, at every call the build makes into the progress window, whether the
// window was left offering "OK"; one so offered is pressed, so that the build
// returns.
class ChamadasAoStatus : public QObject {
 public:
  explicit ChamadasAoStatus(TStatus& status) : status_(status) { status_.installEventFilter(this); }
  ~ChamadasAoStatus() override { status_.removeEventFilter(this); }
  bool OfereceuOK() const { return ofereceuOK_; }

 protected:
  bool eventFilter(QObject*, QEvent* evento) override {
    auto* botao = status_.findChild<QPushButton*>("BTOK");
    if (evento->type() == QEvent::MetaCall && status_.isVisible() && botao->text() == "OK" && !ofereceuOK_) {
      ofereceuOK_ = true;
      QMetaObject::invokeMethod(botao, &QPushButton::click, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  TStatus& status_;
  bool ofereceuOK_ = false;
};

struct ConstrucaoComJanelas : teste::TesteEmPasta {
  TStatus status;
  TTabErros tabErros;
  teste::EditorGravado paginas;
  EditorNaThreadPrincipal editor{&tabErros, &paginas};
  Possuido<aTabCompiladores> tabela{new aTabCompiladores(nullptr)};
  Possuido<aOpcoesProjeto> opcoes{new aOpcoesProjeto(nullptr)};

  ResultadoModal Construir(TAcaoProjeto acao, const std::vector<std::string>& modulos, std::string* executavel = nullptr) {
    aMaker maker({.acao = acao,
                  .modulos = modulos,
                  .nomeProjeto = "Exemplo",
                  .arquivoProjeto = "exemplo.tzp",
                  .opcoes = opcoes.get(),
                  .status = &status.Saida(),
                  .tabErros = &tabErros.Saida(),
                  .editor = &editor,
                  .tabCompiladores = tabela.get()});
    teste::PrazoDaExibicao prazo("o fim da construção fechar a janela de progresso");
    ResultadoModal resultado = ExibirConstrucao(status, maker);
    if (executavel != nullptr) *executavel = maker.Executavel();
    return resultado;
  }
};

// Without errors the window closes itself, never offering an "OK" first;
// the executable code is named.
TEST_F(ConstrucaoComJanelas, PreparingARunClosesTheWindowByItself) {
  std::ofstream("Lex.tzm") << "texto velho com erro (";
  paginas.paginas[(fs::current_path() / "Lex.tzm").string()] = teste::ModuloLexSimples;
  // Each call of the build into the window comes back to the event loop; a
  // window that reads "OK" when the next one arrives has offered it.
  ChamadasAoStatus chamadas(status);
  std::string executavel;
  EXPECT_EQ(Construir(acPrepararExecucao, {"Lex.tzm"}, &executavel), ResultadoModal::OK);
  EXPECT_FALSE(chamadas.OfereceuOK());
  EXPECT_EQ(executavel, (fs::current_path() / "Exemplo.tzl").string());
  EXPECT_EQ(tabErros.Linhas(), 0);
  EXPECT_EQ(status.windowTitle(), "Compilador Duror200 compilando Projeto Exemplo");
  EXPECT_EQ(status.Erros(), 0);
}

// The user presses the button whenever the window shows: a Cancel while a
// long module compiles ends the build (no further module, no link, one row
// saying so), and the window then closes with OK.
TEST_F(ConstrucaoComJanelas, CancelEndsTheBuildAndTheWindowClosesWithOK) {
  const std::string longo = (fs::current_path() / "Longo.tzm").string();
  std::ofstream(longo) << teste::ModuloLexSimples;
  paginas.paginas[longo] = std::string(teste::ModuloLexSimples) + std::string(32 << 20, '\n');
  std::ofstream("Ruim.tzm") << "submaquina Ruim (\n";
  teste::UsuarioNoStatus usuario(/*cancelarAoAbrir=*/true);
  EXPECT_EQ(Construir(acMontar, {"Longo.tzm", "Ruim.tzm"}), ResultadoModal::OK);
  EXPECT_TRUE(usuario.Cancelou());
  EXPECT_EQ(usuario.Cliques(), 2);
  EXPECT_EQ(tabErros.Linhas(), 1);
  EXPECT_EQ(tabErros.findChild<QTreeWidget*>()->topLevelItem(0)->text(3), "Compilação Interrompida pelo Usuário.");
  EXPECT_EQ(status.Erros(), 1);
  EXPECT_FALSE(fs::exists("Exemplo.tzl"));
  EXPECT_FALSE(fs::exists("Longo.tzo"));
}

}  // namespace
}  // namespace tavo
