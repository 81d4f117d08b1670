// A build with its windows: the build thread reports through the adapters
// while the progress window is shown modally, and ExibirConstrucao returns
// once the build thread has ended.
#include <filesystem>
#include <fstream>

#include <QPushButton>
#include <QTreeWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "environment/core/maker.h"
#include "environment/core/opcoes_projeto.h"
#include "environment/core/tab_compiladores.h"
#include "environment/windows/saida_janelas.h"
#include "environment/windows/status.h"
#include "environment/windows/tab_erros.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

const char* const Lex =
    "submaquina Lex (letra, fim) entrada CadeiaEntrada\n"
    "producoes\n"
    "(e1, 'a') -> e2.\n"
    "(e1, 255) -> e3.\n"
    "(^*, e2) -> (^, *, letra).\n"
    "(^*, e3) -> (^, *, fim).\n";

// The unsaved text of open pages.
struct EditorDePaginas : IEditorModulos {
  std::map<std::string, std::string> paginas;
  std::optional<std::string> TextoDoModulo(const std::string& arquivo) override {
    auto p = paginas.find(arquivo);
    if (p == paginas.end()) return std::nullopt;
    return p->second;
  }
  void IrPara(const std::string&, int, int, int) override {}
  void MostrarMensagem(const std::string&) override {}
};

struct ConstrucaoComJanelas : teste::TesteEmPasta {
  TStatus status;
  TTabErros tabErros;
  EditorDePaginas paginas;
  EditorNaThreadPrincipal editor{&tabErros, &paginas};
  Possuido<aTabCompiladores> tabela{new aTabCompiladores(nullptr)};
  Possuido<aOpcoesProjeto> opcoes{new aOpcoesProjeto(nullptr)};

  int Construir(std::uint8_t acao, const std::vector<std::string>& modulos, std::string* executavel = nullptr) {
    aMaker maker(&status.Saida(), &tabErros.Saida(), modulos, "Exemplo", "exemplo.tzp", acao != acPrepararExecucao,
                 acao, tabela.get(), &editor, opcoes.get());
    int resultado = ExibirConstrucao(status, maker);
    EXPECT_TRUE(maker.Terminou());
    if (executavel != nullptr) *executavel = maker.Executavel();
    return resultado;
  }
};

// Without errors the window closes itself, never offering an "OK" first;
// the executable code is named.
TEST_F(ConstrucaoComJanelas, PreparingARunClosesTheWindowByItself) {
  std::ofstream("Lex.tzm") << "texto velho com erro (";
  paginas.paginas[(fs::current_path() / "Lex.tzm").string()] = Lex;
  bool ofereceuOK = false;
  QTimer usuario;
  QObject::connect(&usuario, &QTimer::timeout, [&] {
    if (status.isVisible() && status.findChild<QPushButton*>("BTOK")->text() == "OK") ofereceuOK = true;
  });
  usuario.start(1);
  std::string executavel;
  EXPECT_EQ(Construir(acPrepararExecucao, {"Lex.tzm"}, &executavel), TStatus::kOK);
  EXPECT_FALSE(ofereceuOK);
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
  std::ofstream(longo) << Lex;
  paginas.paginas[longo] = std::string(Lex) + std::string(32 << 20, '\n');
  std::ofstream("Ruim.tzm") << "submaquina Ruim (\n";
  int cliques = 0;
  QTimer usuario;
  QObject::connect(&usuario, &QTimer::timeout, [&] {
    if (!status.isVisible()) return;
    ++cliques;
    status.findChild<QPushButton*>("BTOK")->click();
  });
  usuario.start(5);
  EXPECT_EQ(Construir(acMontar, {"Longo.tzm", "Ruim.tzm"}), TStatus::kOK);
  EXPECT_GE(cliques, 2);
  EXPECT_EQ(tabErros.Linhas(), 1);
  EXPECT_EQ(tabErros.findChild<QTreeWidget*>()->topLevelItem(0)->text(3), "Compilação Interrompida pelo Usuário.");
  EXPECT_EQ(status.Erros(), 1);
  EXPECT_FALSE(fs::exists("Exemplo.tzl"));
  EXPECT_FALSE(fs::exists("Longo.tzo"));
}

}  // namespace
}  // namespace tavo
