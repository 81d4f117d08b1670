// The in-process operations around a run: the new-line and step handlers,
// which only the in-process binding can install, and the debugger queries
// answered from inside the step handler. The recogniser is built in memory
// and written as executable code, then loaded and run through the operations.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/codigo_objeto.h"
#include "engine/compilador.h"
#include "engine/estado.h"
#include "library/tavodll.h"
#include "support/fonte_texto.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

// Machine M reads "a", a carriage return and "b", then accepts.
struct ExecucaoEmProcesso : teste::TesteEmPasta {
  // The compiler is built in memory with three states. e1 goes to e2 on 'a', e2 goes to e3 on 13
  // (carriage return), and e3 has a 'b' transition with a null destination. It is written as
  // Teste.tzl in the test's folder, where the tests load it.
  ExecucaoEmProcesso() {
    Possuido<aCompilador> c(new aCompilador(nullptr, new aCallBackProcs, "Teste"));
    auto* m = new aSubMaquina(c.get(), nullptr, "M");
    m->NomeMaquinaEntrada = "CadeiaEntrada";
    aEstado* e[3];
    for (int i = 0; i < 3; ++i) {
      e[i] = new aEstado(m, nullptr, "e" + std::to_string(i + 1));
      m->AdicionarEstado(e[i]);
    }
    m->DefinirEstadoInicial(e[0]);
    e[0]->DefinirTransicao('a', e[1], 0, nullptr, nullptr, nullptr, nullptr);
    e[1]->DefinirTransicao(13, e[2], 0, nullptr, nullptr, nullptr, nullptr);
    e[2]->DefinirTransicao('b', nullptr, 0, nullptr, nullptr, nullptr, nullptr);
    c->AdicionarMaquina(m);
    c->DefinirMaquinaInicial(m);
    SalvarCodigoExecutavel(*c, "Teste.tzl");
  }
};

// The buffer has one byte more than the size given to the query.
std::string Texto(void (*consulta)(char*, int32_t)) {
  char buffer[65];
  consulta(buffer, 64);
  return buffer;
}

// What the debugger sees at one step.
std::string Situacao() {
  // The zeroed buffer takes up to 15 input bytes, and n is the count returned. When nothing was
  // read, the first two bytes stay zero and the line ends in "?".
  char entrada[16] = {};
  int32_t n = GetInputBuffer(entrada, 15);
  return Texto(GetCurrentMachine) + " " + Texto(GetCurrentState) + " [" + Texto(GetStackedState) + "] L" +
         std::to_string(GetLineNumber()) + " C" + std::to_string(GetColummNumber()) + " P" +
         std::to_string(GetPositionNumber()) + " D" + std::to_string(GetStackDirection()) + " " +
         std::to_string(n) + (std::string(entrada, 2) == "a\r" ? " a\\r" : " ?");
}

struct Registro {
  std::vector<std::string> eventos;
  static uint8_t Passo(void* self) {
    static_cast<Registro*>(self)->eventos.push_back(Situacao());
    return 0;
  }
  static void Linha(void* self) { static_cast<Registro*>(self)->eventos.push_back("nova linha"); }
  static void Erro(void* self, int32_t l, int32_t ci, int32_t cf, const char* msg) {
    static_cast<Registro*>(self)->eventos.push_back(std::to_string(l) + "," + std::to_string(ci) + "," +
                                                    std::to_string(cf) + " " + msg);
  }
};

// Two threads run at once, each with its own handles and context.
TEST_F(ExecucaoEmProcesso, PassoENovaLinhaComAsConsultasDoDepurador) {
  // Each thread creates its own callback handle and loads its own code. The queries take no
  // handle, so the events show that each one answers for its own thread's run.
  auto execucao = [] {
    Registro r;
    HCallBackProcs cb = CreateCallBackProcs(nullptr);
    TavoFailure f{};
    HExeCode exe = LoadExeCode("Teste.tzl", 1, &f);
    ASSERT_NE(exe, nullptr) << f.message;
    SetStepProc(cb, ::TStepProc{&Registro::Passo, &r}, nullptr);
    SetLineProc(cb, ::TLineProc{&Registro::Linha, &r}, nullptr);
    teste::FonteTexto fonte("a\rb");
    TavoStream fluxo = fonte.Fluxo();
    RunExeCode(exe, cb, "entrada.txt", &fluxo, &f);
    EXPECT_EQ(f.kind, TavoNothingRaised) << f.message;
    EXPECT_EQ(r.eventos, (std::vector<std::string>{
                             "M e1 [] L1 C1 P1 D0 3 a\\r",
                             "nova linha",
                             "M e2 [e2] L2 C0 P2 D2 3 a\\r",
                             "M e3 [e3] L2 C1 P3 D2 3 a\\r",
                         }));
    // Outside a run the machine query gives "Topo da Pilha", the state query gives "Nao
    // disponivel" and the counters are zero.
    EXPECT_EQ(Situacao(), "Topo da Pilha Nao disponivel [] L0 C0 P0 D2 0 ?") << "the run freed its input";
  };
  std::thread primeira(execucao), segunda(execucao);
  primeira.join();
  segunda.join();
}

TEST_F(ExecucaoEmProcesso, LiberarOCodigoLimpaOQueOsConsultasLeem) {
  // The run has its own thread, so the context that the queries read starts empty.
  std::thread([] {
    Registro r;
    HCallBackProcs cb = CreateCallBackProcs(nullptr);
    HExeCode exe = LoadExeCode("Teste.tzl", 0, nullptr);
    SetErrorProc(cb, ::TErrorProc{&Registro::Erro, &r}, nullptr);
    teste::FonteTexto fonte("ax");
    TavoStream fluxo = fonte.Fluxo();
    TavoFailure f{};
    RunExeCode(exe, cb, "entrada.txt", &fluxo, &f);
    EXPECT_EQ(f.kind, TavoSilentAbort);
    EXPECT_EQ(r.eventos, std::vector<std::string>{"1,2,2 Encontrado Atomo Não Esperado - "});
    EXPECT_EQ(Texto(GetCurrentMachine), "M") << "a failed run leaves the machine where it stopped";
    // Releasing the executable code clears the machine and state that the queries read, so they
    // return to the texts seen outside a run.
    ReleaseExeCode(exe, nullptr);
    EXPECT_EQ(Texto(GetCurrentMachine), "Topo da Pilha");
    EXPECT_EQ(Texto(GetCurrentState), "Nao disponivel");
    EXPECT_EQ(Texto(GetStackedState), "");
  }).join();
}

}  // namespace
}  // namespace tavo
