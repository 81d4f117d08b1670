// The recogniser-library operations across a real library boundary: the
// test binds libtavodll.so by name and drives it from worker threads, as the
// environment does.
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "support/operacoes.h"

namespace tavo::teste {
namespace {

Operacoes& Ops() {
  static Operacoes ops(std::string(TAVO_BINARY_DIR) + "/library/libtavodll.so");
  return ops;
}

// Runs `f` on a thread of its own, with a context of its own.
template <class F>
void NaThread(F&& f) {
  // Joins before returning, so the caller continues only after f has finished.
  std::thread(std::forward<F>(f)).join();
}

// A text buffer filled with '#' so that the bytes written can be told apart.
struct Buffer {
  // Starts as all '#'; Texto stops at the first zero or after 80 bytes.
  char bytes[80];
  Buffer() { std::memset(bytes, '#', sizeof bytes); }
  std::string Texto() const { return std::string(bytes, strnlen(bytes, sizeof bytes)); }
  // A single terminating zero written at the start changes the first byte, so even an empty string
  // written counts as a write.
  bool Intacto() const { return bytes[0] == '#' && bytes[1] == '#'; }
};

// "<intacto>" means the call wrote nothing, not even a zero.
std::string NomeCompilador(HCompiler c) {
  Buffer b;
  Ops().GetNameCompiler(c, b.bytes, 64, nullptr);
  return b.Intacto() ? "<intacto>" : b.Texto();
}

TEST(Vinculo, AsOperacoesSemNomeDeExportacaoNaoSaoExportadas) {
  ASSERT_EQ(Ops().faltando, "");
  // Operations that have no export name must not be found by name in the library.
  EXPECT_EQ(dlsym(Ops().biblioteca, "SetLineProc"), nullptr);
  EXPECT_EQ(dlsym(Ops().biblioteca, "SetStepProc"), nullptr);
}

TEST(Identidade, HandlesDeOutraThreadNaoFazemNada) {
  NaThread([] {
    HCallBackProcs cb = Ops().CreateCallBackProcs(nullptr);
    HCompiler c = Ops().NewCompiler(cb, nullptr);
    ASSERT_NE(c, nullptr);
    Ops().SetNameCompiler(c, "Projeto", nullptr);
    // From another thread, c and cb are foreign: reads write nothing and sets, releases and
    // creation have no effect.
    NaThread([&] {
      EXPECT_EQ(NomeCompilador(c), "<intacto>");
      Ops().SetNameCompiler(c, "Outro", nullptr);
      Ops().ReleaseCompiler(c, nullptr);
      Ops().ReleaseCallBackProcs(cb, nullptr);
      EXPECT_EQ(Ops().NewCompiler(cb, nullptr), nullptr);
      Buffer b;
      Ops().GetSemanticLibrary(c, b.bytes, 10, nullptr);
      EXPECT_TRUE(b.Intacto());
    });
    // Back on the owning thread, the name set before is still there and the compiler still works.
    EXPECT_EQ(NomeCompilador(c), "Projeto");
    Ops().SetSemanticLibrary(c, "Tavo100Seman.dll", nullptr);
    Buffer b;
    Ops().GetSemanticLibrary(c, b.bytes, 64, nullptr);
    EXPECT_EQ(b.Texto(), "Tavo100Seman.dll");
  });
}

TEST(Identidade, NovoCompiladorComRegistroQueNaoEhOAtualLiberaOAnterior) {
  NaThread([] {
    HCallBackProcs primeiro = Ops().CreateCallBackProcs(nullptr);
    HCompiler c = Ops().NewCompiler(primeiro, nullptr);
    Ops().SetNameCompiler(c, "Primeiro", nullptr);
    HCallBackProcs segundo = Ops().CreateCallBackProcs(nullptr);
    EXPECT_NE(segundo, primeiro);
    // Once segundo exists, creating with primeiro returns null and frees c, which then answers
    // nothing.
    EXPECT_EQ(Ops().NewCompiler(primeiro, nullptr), nullptr);
    EXPECT_EQ(NomeCompilador(c), "<intacto>");
    Ops().ReleaseCallBackProcs(primeiro, nullptr);  // not current: nothing
    HCompiler d = Ops().CreateCompiler(segundo, nullptr);
    // A compiler made by CreateCompiler starts with the name "Duror200".
    EXPECT_EQ(NomeCompilador(d), "Duror200");
  });
}

// Each order in which a host may release a record and the objects made with
// it frees every one of them exactly once (the sanitizers check it).
TEST(Identidade, CadaObjetoLiberadoUmaVezEmQualquerOrdem) {
  enum Ordem { RegistroPrimeiro, CompiladorPrimeiro, NadaLiberado, CompiladorDuasVezes };
  for (Ordem ordem : {RegistroPrimeiro, CompiladorPrimeiro, NadaLiberado, CompiladorDuasVezes}) {
    // Every order is tried with both ways of creating a compiler, each on a fresh thread.
    for (auto criar : {Ops().NewCompiler, Ops().CreateCompiler}) {
      NaThread([&] {
        HCallBackProcs cb = Ops().CreateCallBackProcs(nullptr);
        HCompiler c = criar(cb, nullptr);
        ASSERT_NE(c, nullptr);
        switch (ordem) {
          case RegistroPrimeiro:
            Ops().ReleaseCallBackProcs(cb, nullptr);
            EXPECT_NE(NomeCompilador(c), "<intacto>") << "the compiler outlives its record's release";
            Ops().ReleaseCompiler(c, nullptr);
            break;
          case CompiladorPrimeiro:
            Ops().ReleaseCompiler(c, nullptr);
            EXPECT_NE(criar(cb, nullptr), nullptr) << "the record outlives its compiler";
            Ops().ReleaseCallBackProcs(cb, nullptr);
            break;
          case NadaLiberado:
            break;
          case CompiladorDuasVezes:
            Ops().ReleaseCompiler(c, nullptr);
            // A second release of the same compiler is harmless, and the handle answers nothing
            // afterwards.
            Ops().ReleaseCompiler(c, nullptr);
            EXPECT_EQ(NomeCompilador(c), "<intacto>");
            break;
        }
      });
    }
  }
}

TEST(Textos, CortadosEmMaxLenComOZeroFinal) {
  NaThread([] {
    HCompiler c = Ops().NewCompiler(Ops().CreateCallBackProcs(nullptr), nullptr);
    Ops().SetNameCompiler(c, "Projeto", nullptr);
    // The maximum counts characters without the zero: 7 writes all of "Projeto" plus a zero at
    // index 7, 3 writes "Pro" plus a zero, and 0 writes only the zero.
    for (auto [maxLen, esperado] : {std::pair{64, "Projeto"}, {7, "Projeto"}, {3, "Pro"}, {0, ""}}) {
      Buffer b;
      Ops().GetNameCompiler(c, b.bytes, maxLen, nullptr);
      EXPECT_EQ(b.Texto(), esperado);
      EXPECT_EQ(b.bytes[std::strlen(esperado) + 1], '#') << "nothing written past the terminating zero";
    }
    Buffer b;
    // A negative maximum writes nothing at all.
    Ops().GetNameCompiler(c, b.bytes, -1, nullptr);
    EXPECT_TRUE(b.Intacto());
    Ops().GetExtensionObjCode(b.bytes, 64);
    EXPECT_EQ(b.Texto(), ".tzo");
    Ops().GetExtensionExeCode(b.bytes, 64);
    EXPECT_EQ(b.Texto(), ".tzl");
    Ops().GetExtensionExeCode(b.bytes, 2);
    EXPECT_EQ(b.Texto(), ".t");
  });
}

// Outside a run the queries give fixed defaults and zero positions.
TEST(Consultas, ForaDeUmaExecucao) {
  NaThread([] {
    Buffer maquina, estado, empilhado, entrada;
    Ops().GetCurrentMachine(maquina.bytes, 64);
    Ops().GetCurrentState(estado.bytes, 64);
    Ops().GetStackedState(empilhado.bytes, 64);
    EXPECT_EQ(maquina.Texto(), "Topo da Pilha");
    EXPECT_EQ(estado.Texto(), "Nao disponivel");
    EXPECT_EQ(empilhado.Texto(), "");
    EXPECT_EQ(Ops().GetLineNumber(), 0);
    EXPECT_EQ(Ops().GetColummNumber(), 0);
    EXPECT_EQ(Ops().GetPositionNumber(), 0);
    // With no input, GetInputBuffer returns 0 and writes nothing, not even a zero, whatever the
    // maximum.
    EXPECT_EQ(Ops().GetInputBuffer(entrada.bytes, 10), 0);
    EXPECT_EQ(Ops().GetInputBuffer(entrada.bytes, -1), 0);
    EXPECT_TRUE(entrada.Intacto());
    EXPECT_EQ(Ops().GetStackDirection(), 0);
    Ops().GetCurrentMachine(maquina.bytes, 4);
    EXPECT_EQ(maquina.Texto(), "Topo");
  });
}

TEST(Falhas, DescritasNoRegistroDeFalha) {
  NaThread([] {
    HCompiler c = Ops().NewCompiler(Ops().CreateCallBackProcs(nullptr), nullptr);
    TavoFailure f{};
    Ops().SetNameCompiler(c, "1x", &f);
    EXPECT_EQ(f.kind, TavoOtherFailure);
    // The doubled quotes are part of the expected message.
    EXPECT_STREQ(f.message, "''1x'' is not a valid component name");
    Ops().SetNameCompiler(c, "Projeto", &f);
    EXPECT_EQ(f.kind, TavoNothingRaised);
    EXPECT_STREQ(f.message, "");
    // A missing semantic library is not reported when it is set, only when FixupReferences tries
    // to load it.
    Ops().SetSemanticLibrary(c, "/nao/existe/Nenhuma.dll", &f);
    Ops().FixupReferences(c, &f);
    EXPECT_EQ(f.kind, TavoAbortWithMessage);
    EXPECT_STREQ(f.message, "Não conseguiu carregar a biblioteca de rotinas semânticas \"/nao/existe/Nenhuma.dll\"");
    Ops().FixupReferences(c, nullptr);  // no failure record: nothing crosses either
  });
}

// Reports reach the handler that SetCallBackProcs installs; without one the
// message travels in the abort.
TEST(Falhas, RelatoPeloManipuladorOuNaFalha) {
  NaThread([] {
    std::string relato;
    auto erro = [](void* self, int32_t l, int32_t ci, int32_t cf, const char* msg) {
      *static_cast<std::string*>(self) = std::to_string(l) + "," + std::to_string(ci) + "," + std::to_string(cf) +
                                         " " + msg;
    };
    HCallBackProcs cb = Ops().CreateCallBackProcs(nullptr);
    HCompiler c = Ops().NewCompiler(cb, nullptr);
    // Installs erro as the error handler; with it in place, a failed load reports through the
    // handler and the failure itself is silent.
    Ops().SetCallBackProcs(cb, 0, TErrorProc{erro, &relato}, TErrorProc{}, nullptr);
    TavoFailure f{};
    Ops().LoadObjCode(c, "nada.tzo", 1, &f);
    EXPECT_EQ(f.kind, TavoSilentAbort);
    EXPECT_EQ(relato, "1,1,1 Não encontrado arquivo objeto - nada.tzo");
    // An empty TErrorProc removes the handler, so the same report now travels as the abort
    // message.
    Ops().SetErrorProc(cb, TErrorProc{}, nullptr);
    Ops().LoadObjCode(c, "nada.tzo", 1, &f);
    EXPECT_EQ(f.kind, TavoAbortWithMessage);
    EXPECT_STREQ(f.message, "Não encontrado arquivo objeto - nada.tzo");
  });
}

}  // namespace
}  // namespace tavo::teste
