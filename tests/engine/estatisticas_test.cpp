// The run driver: the statistics file byte for byte (under a clock the test
// moves), its backup, and the runs that cannot start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/erros.h"
#include "engine/funcao.h"
#include "engine/relogio.h"
#include "support/arquivo_teste.h"
#include "support/limite_arquivo.h"
#include "support/reconhecedor_teste.h"

namespace tavo::teste {
namespace {

namespace fs = std::filesystem;

// One second as a fraction of a day, the unit the clock and the timers count in. So 1.5 * Segundo
// is 1.5 s, and 3723.004 * Segundo prints as 01:02:03 and 3723004 msec.
constexpr double Segundo = 1.0 / 86400;

// Clock that moves only when the routines below add to agora, so every timing in the file is
// fixed.
struct RelogioManual : aRelogio {
  double agora = 10.0;
  double Agora() const override { return agora; }
};

// The routines are plain function pointers with no context, so they reach the fixture's clock
// through this global, which each Estatisticas constructor sets.
RelogioManual* relogio = nullptr;

// Semantic routines that advance the clock by 1.5 s and 0.25 s. The time is charged to the machine
// whose transition runs them.
void UmSegundoEMeio(aSubMaquina*&, aCadeiaEntrada*, const std::string&) { relogio->agora += 1.5 * Segundo; }
void UmQuarto(aSubMaquina*&, aCadeiaEntrada*, const std::string&) { relogio->agora += 0.25 * Segundo; }

using ::tavo::teste::Ler;

struct Estatisticas : Reconhecedor {
  RelogioManual manual;
  Estatisticas() {
    // Installed before any run. The destructor uninstalls it with nullptr, so later code never
    // reads a clock whose fixture is gone.
    relogio = &manual;
    InstalarRelogio(&manual);
  }
  ~Estatisticas() override { InstalarRelogio(nullptr); }
};

// Beta reads 'a' (1.5 s in a routine), then calls alfa on 'b'; alfa reads
// 'b' (0.25 s in a routine) and pushes 201, which Beta takes to accept.
TEST_F(Estatisticas, ArquivoGravadoByteAByte) {
  aSubMaquina* beta = M("Beta");
  aSubMaquina* alfa = M("alfa");
  T(E(beta, "b1"), 'a', E(beta, "b2"), 0, nullptr, UmSegundoEMeio);
  T(E(beta, "b2"), 'b', nullptr, 0, alfa);
  T(E(beta, "b2"), 201, nullptr);
  T(E(alfa, "a1"), 'b', nullptr, 201, nullptr, UmQuarto);
  (new aFuncao(alfa, "g"))->Tempo = 0.5 * Segundo;
  (new aFuncao(alfa, "F"))->Tempo = 3723.004 * Segundo;
  // A previous statistics file, which the run must move to Estatisticas.BAK before it writes the
  // new one.
  std::ofstream("Estatisticas.txt") << "anterior";

  ASSERT_EQ(Executar(beta, "ab"), "");
  EXPECT_EQ(erros, std::vector<Erro>{});
  EXPECT_EQ(Ler("Estatisticas.BAK"), "anterior");
  // Expected output, lines ending in CRLF. The total of 1.75 s prints as 00:00:01, so partial
  // seconds are dropped. Beta shows 1500 msec, not 1750, so time spent in the called alfa is not
  // added to Beta. alfa is listed before Beta even though Beta was made first and 'B' precedes 'a'
  // in byte order.
  EXPECT_EQ(Ler("Estatisticas.txt"),
            "Estatisticas de Execucao do Compilador C\r\n"
            "\r\n"
            "  Tempo Total de Execucao =00:00:01\r\n"
            "\r\n"
            "Sub Maquina alfa\r\n"
            "  Tempo Total                        =00:00:00 - 250msec\r\n"
            "  Tempo Total nas Acoes Adaptativas  =00:00:00 - 0msec\r\n"
            "  Tempo Total nas Rotinas Semanticas =00:00:00 - 250msec\r\n"
            "\r\n"
            "  Funcoes Adaptativas:\r\n"
            "    F =01:02:03 - 3723004msec\r\n"
            "    g =00:00:00 - 500msec\r\n"
            "\r\n"
            "Sub Maquina Beta\r\n"
            "  Tempo Total                        =00:00:01 - 1500msec\r\n"
            "  Tempo Total nas Acoes Adaptativas  =00:00:00 - 0msec\r\n"
            "  Tempo Total nas Rotinas Semanticas =00:00:01 - 1500msec\r\n"
            "\r\n"
            "  Funcoes Adaptativas:\r\n"
            "\r\n");
}

TEST_F(Estatisticas, TabelaVaziaSoOCabecalho) {
  // A machine that is not in the machine table adds no section, so only the header and the total
  // remain.
  auto* fora = new aSubMaquina(compilador.get(), cb, "Fora");  // not in the machine table
  fora->NomeMaquinaEntrada = "CadeiaEntrada";
  T(E(fora, "e1"), 'a', nullptr);
  ASSERT_EQ(Executar(fora, "a"), "");
  EXPECT_EQ(Ler("Estatisticas.txt"),
            "Estatisticas de Execucao do Compilador C\r\n\r\n  Tempo Total de Execucao =00:00:00\r\n\r\n");
}

TEST_F(Estatisticas, ExecucaoAbortadaMantemOArquivoAnterior) {
  aSubMaquina* m = M("M");
  T(E(m, "e1"), 'a', nullptr);
  std::ofstream("Estatisticas.txt") << "anterior";
  // Input "b" has no transition, so the run aborts. The earlier file stays untouched and no backup
  // is made.
  EXPECT_EQ(Executar(m, "b"), "(abort silencioso)");
  EXPECT_EQ(Ler("Estatisticas.txt"), "anterior");
  EXPECT_FALSE(fs::exists("Estatisticas.BAK"));
}

// A statistics file that cannot be written is a warning: the run it
// describes is still accepted, and the previous file and copy stay whole.
TEST_F(Estatisticas, ArquivoQueNaoSePodeGravarEAviso) {
  aSubMaquina* m = M("M");
  T(E(m, "e1"), 'a', nullptr);
  std::vector<std::string> avisos;
  // Each warning is recorded as "line,start,end message", so the check below can test both the
  // position and the text.
  cb->AdicionarAviso = [&](int32_t l, int32_t ci, int32_t cf, const std::string& msg) {
    avisos.push_back(std::to_string(l) + "," + std::to_string(ci) + "," + std::to_string(cf) + " " + msg);
  };
  std::ofstream("Estatisticas.txt") << "anterior";
  std::ofstream("Estatisticas.BAK") << "copia";
  {
    // Limits how much the run may write, so writing the statistics fails. The inner scope ends the
    // limit before the files are read back.
    LimiteArquivo disco(16);
    EXPECT_EQ(Executar(m, "a"), "");
  }
  EXPECT_EQ(erros, std::vector<Erro>{});
  ASSERT_EQ(avisos.size(), 1u);
  // Position 0,0,0 means the warning has no place in the source.
  EXPECT_TRUE(avisos[0].starts_with("0,0,0 As estatísticas da execução não foram gravadas. Não foi possível gravar o arquivo ")) << avisos[0];
  EXPECT_EQ(Ler("Estatisticas.txt"), "anterior");
  EXPECT_EQ(Ler("Estatisticas.BAK"), "copia");
}

using Execucao = Reconhecedor;

TEST_F(Execucao, SemCadeiaDeEntradaAbortaComCodigoInterno) {
  aSubMaquina* m = M("M");
  T(E(m, "e1"), 'a', nullptr);
  // The initial machine is set but no input machine is named. The run aborts with
  // erEntradaInexistente as the message, reports no error and writes no statistics.
  compilador->DefinirMaquinaInicial(m);
  std::istringstream fonte("a");
  try {
    compilador->ExecutarCompilador("f", fonte);
    ADD_FAILURE() << "sem abort";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), erEntradaInexistente);
  }
  EXPECT_EQ(erros, std::vector<Erro>{});
  EXPECT_FALSE(fs::exists("Estatisticas.txt"));
}

TEST_F(Execucao, SemMaquinaInicialInformaELiberaAEntrada) {
  // With no initial machine, one error is reported at 1,1,1 and the run aborts silently. The input
  // string is released, and a generated machine still exists with Modulo set.
  EXPECT_EQ(Executar(nullptr, "a"), "(abort silencioso)");
  EXPECT_EQ(erros, (std::vector<Erro>{{1, 1, 1, "A Máquina Inicial Não Foi Definida no Compilador C"}}));
  EXPECT_EQ(Contexto().CadeiaEntradaAtual, nullptr);
  EXPECT_TRUE(compilador->MaquinaGerada != nullptr && compilador->MaquinaGerada->Modulo);
}

TEST_F(Execucao, CadaExecucaoTemNovaMaquinaGeradaETimersAcumulam) {
  aSubMaquina* m = M("M");
  T(E(m, "e1"), 'a', nullptr);
  ASSERT_EQ(Executar(m, "a"), "");
  // Marks the first machine under construction; the allocator may hand the
  // next one the same address, so the mark, not the address, tells them apart.
  aSubMaquina* primeira = compilador->MaquinaGerada;
  ASSERT_NE(primeira, nullptr);
  // Marks the first generated machine with a state named "marca", so a reused machine would show
  // one state.
  primeira->AdicionarEstado(new aEstado(primeira, nullptr, "marca"));
  double tempo = m->TempoTotal;
  ASSERT_EQ(Executar(m, "a"), "");
  ASSERT_NE(compilador->MaquinaGerada, nullptr);
  // Zero states proves the second run built a fresh generated machine.
  EXPECT_EQ(compilador->MaquinaGerada->Estados().Count(), 0);
  EXPECT_TRUE(compilador->MaquinaGerada->Modulo);
  // Greater-or-equal: the real clock is in use here, and the timers keep adding up across runs
  // instead of being reset.
  EXPECT_GE(m->TempoTotal, tempo);
}

}  // namespace
}  // namespace tavo::teste
