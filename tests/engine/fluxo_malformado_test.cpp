// Hostile streams: each fails the read with EReadError, frees what it
// created (the sanitizers check) and never crashes; and the odd values that
// the format reads without failing.
#include <gtest/gtest.h>

#include "engine/compilador.h"
#include "engine/estado.h"
#include "engine/fluxo_componentes.h"
#include "engine/funcao.h"
#include "engine/transicao.h"
#include "support/fluxo_teste.h"

namespace tavo {
namespace {

using teste::H;
using teste::N;

// Reads `bytes` as an executable code, into a fresh compiler.
void LerCompilador(const std::string& bytes) {
  aCompilador c(nullptr, new aCallBackProcs, "");
  // For the duration of the read, names in references such as M.e2 are resolved through this
  // compiler's components.
  BuscaGlobalInstalada busca([&c](std::string_view n) { return c.FindComponent(n); });
  TReader r(bytes);
  // Reads the whole stream into c. Any defect makes the read throw EReadError out of this helper.
  r.ReadRootComponent(c);
}

// The records of a stream.
std::string Compilador(const std::string& maquinas) {
  // "TPF0" signature, then the root's class and name, then the Maquinas list (tag 01) holding
  // `maquinas`. The zero bytes close the list and the open records.
  return "TPF0" + N("aCompilador") + N("C") + N("Maquinas") + H("01") + maquinas + H("00 00 00");
}
std::string Maquina(const std::string& nome, const std::string& propriedades, const std::string& estados) {
  // Machine record: class, name, the given properties, the Estados list holding `estados`, and an
  // empty Funcoes list.
  return N("aSubMaquina") + N(nome) + propriedades + N("Estados") + H("01") + estados + H("00") + N("Funcoes") +
         H("01 00 00 00");
}
std::string MaquinaComFuncao(const std::string& funcao) {
  // Machine M with an empty state list and a single function F whose properties are `funcao`. The
  // trailing zeros close every open record and list.
  return N("aSubMaquina") + N("M") + N("Estados") + H("01 00") + N("Funcoes") + H("01") + N("aFuncao") + N("F") +
         funcao + H("00 00 00 00 00");
}
std::string Estado(const std::string& nome, const std::string& transicoes) {
  // DebugInfo carries tag 08, which reads as absent, as the Boolean test below shows.
  return N("aEstado") + N(nome) + N("DebugInfo") + H("08") + N("Transicoes") + H("01") + transicoes + H("00 00 00");
}
std::string Transicao(const std::string& atomo, const std::string& propriedades) {
  // The atom's value comes first, then the class with an empty name and the properties.
  // EmCompilacao and AcaoAdaptativa use tag 08 so that no action is read.
  return atomo + N("aTransicao") + N("") + propriedades + N("EmCompilacao") + H("08") + N("AcaoAdaptativa") +
         H("08 08 00 00");
}

// A valid stream: machine M with e1 --a--> e2.
std::string Valido() {
  // Tag 07 introduces a reference, written as machine.state. Tag 02 introduces a one-byte integer,
  // so "02 61" is the atom 'a' and "02 00" pushes 0.
  return Compilador(Maquina("M", N("EstadoInicial") + H("07") + N("M.e1"),
                            Estado("e1", Transicao(H("02 61"), N("ProximoEstado") + H("07") + N("M.e2") +
                                                                   N("AtomoAEmpilhar") + H("02 00"))) +
                                Estado("e2", "")));
}

TEST(FluxoMalformado, StreamValidoDeReferencia) {
  // First confirms the reference stream reads without throwing, then reads it again to inspect the
  // result.
  LerCompilador(Valido());
  aCompilador c(nullptr, new aCallBackProcs, "");
  BuscaGlobalInstalada busca([&c](std::string_view n) { return c.FindComponent(n); });
  std::string bytes = Valido();
  TReader r(bytes);
  r.ReadRootComponent(c);
  aSubMaquina* m = c.ObterMaquinaNome("M");
  ASSERT_NE(m, nullptr);
  // M.e2 names a state that appears after the transition in the stream, so references are resolved
  // after the whole stream has been read.
  EXPECT_EQ(m->ObterEstadoNome("e1")->ObterTransicaoAtomo('a')->ProximoEstado(), m->ObterEstadoNome("e2"));
}

TEST(FluxoMalformado, TruncadoEmCadaPosicao) {
  std::string bytes = Valido();
  // Every proper prefix, from the empty one up to one byte short, must fail with EReadError and
  // must not crash.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_THROW(LerCompilador(bytes.substr(0, n)), EReadError);
  }
}

TEST(FluxoMalformado, CadaDefeitoFalhaComErroClaro) {
  const std::string estado2 = Estado("e2", "");
  auto comTransicao = [&](const std::string& atomo, const std::string& propriedades) {
    return Compilador(Maquina("M", "", Estado("e1", Transicao(atomo, propriedades)) + estado2));
  };
  // Records nested far beyond what any model holds.
  std::string profundo;
  // Each record closes its properties and opens the next record as its child, giving 200 levels of
  // nesting.
  for (int i = 0; i < 200; ++i) profundo += N("aDebugInfo") + N("") + H("00");
  std::string muitosEstados;
  for (int i = 0; i < 40; ++i)
    muitosEstados += Estado("s" + std::to_string(i), Transicao(H("04 FF FF 00 00"), ""));
  struct Caso {
    const char* nome;
    std::string bytes;
    const char* mensagem;
  } casos[] = {
      {"signature", "TPF1" + Valido().substr(4), "Invalid stream format"},
      {"empty", "", "Stream read error"},
      {"unknown class", "TPF0" + N("aCompilador") + N("C") + H("00") + N("aNadaDisso") + N("X") + H("00 00 00"),
       "Class aNadaDisso not found"},
      {"unknown property", Compilador(Maquina("M", N("Cor") + H("02 01"), "")), "Property does not exist"},
      {"tag 15", Compilador(Maquina("M", N("ArquivoFonte") + H("0F"), "")), "Unknown value tag 15"},
      {"tag 255", Compilador(Maquina("M", N("ArquivoFonte") + H("FF"), "")), "Unknown value tag 255"},
      {"wrong tag for a string", Compilador(Maquina("M", N("ArquivoFonte") + H("02 01"), "")),
       "Invalid property value"},
      {"boolean as integer", Compilador(Maquina("M", N("GerarImagemAtomo") + H("02 01"), "")),
       "Invalid property value"},
      {"huge long string", Compilador(Maquina("M", N("ArquivoFonte") + H("0C FF FF FF 7F") + "abc", "")),
       "Stream read error"},
      {"negative long string", Compilador(Maquina("M", N("ArquivoFonte") + H("0C FF FF FF FF"), "")),
       "Invalid property value"},
      {"short string past the end", "TPF0" + N("aCompilador") + H("40") + "C", "Stream read error"},
      {"unresolved reference", Compilador(Maquina("M", N("EstadoInicial") + H("07") + N("M.e9"), "")),
       "Unresolved reference to M.e9"},
      {"reference to another class", Compilador(Maquina("M", N("EstadoInicial") + H("07") + N("M"), "")),
       "Invalid property value"},
      {"nil next state from a lost name", comTransicao(H("02 61"), N("ProximoEstado") + H("07") + N("e2")),
       "Unresolved reference to e2"},
      {"atom above the table", comTransicao(H("04 70 11 01 00"), ""), "fora dos limites"},
      {"negative atom", comTransicao(H("02 FF"), ""), "fora dos limites"},
      {"pushed atom out of range", comTransicao(H("02 61"), N("AtomoAEmpilhar") + H("04 00 00 00 80")),
       "Invalid property value"},
      {"two transitions on one atom",
       Compilador(Maquina("M", "", Estado("e1", Transicao(H("02 61"), "") + Transicao(H("02 61"), "")))),
       "duas transições"},
      {"property given twice", Compilador(Maquina("M", N("ArquivoFonte") + H("06 00") + N("ArquivoFonte") + H("06 00"), "")),
       "given twice"},
      {"duplicate state", Compilador(Maquina("M", "", estado2 + estado2)), "already exists"},
      {"unnamed state", Compilador(Maquina("M", "", Estado("", ""))), "sem nome"},
      {"invalid name", Compilador(Maquina("1M", "", "")), "not a valid component name"},
      {"nesting", "TPF0" + N("aDebugInfo") + N("") + H("00") + profundo, "nested too deep"},
      {"tables larger than the stream", Compilador(Maquina("M", "", muitosEstados)), "more memory"},
      {"prefix then nothing", "TPF0" + H("F2"), "Stream read error"},
      {"negative slot count", Compilador(MaquinaComFuncao(N("NumeroVariaveis") + H("02 FF"))),
       "Invalid property value"},
      {"kind of elementary action",
       Compilador(MaquinaComFuncao(N("AcoesElementares") + H("01") + N("aAcaoElementar") + N("A") + N("Tipo") +
                                   H("06 01") + "x" + H("00 00 00"))),
       "Invalid property value"},
      {"elementary action without kind",
       Compilador(MaquinaComFuncao(N("AcoesElementares") + H("01") + N("aAcaoElementar") + N("A") + H("00 00 00"))),
       "sem Tipo"},
  };
  // Each case must throw EReadError with the expected fragment in its message. A read that
  // succeeds is reported, and any other exception type escapes and fails the test.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    try {
      LerCompilador(c.bytes);
      ADD_FAILURE() << "read without error";
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find(c.mensagem), std::string::npos) << e.Message();
    }
  }
}

// The Boolean that opens a defined property is TRUE only for tag 9: any
// other tag reads as FALSE, and only the tag is taken.
TEST(FluxoMalformado, BooleanoDeUmaPropriedadeDefinidaSoVerdadeiroComTag9) {
  // Each tag other than 9 is used for every Boolean that opens a property. AcaoAdaptativa and
  // AcaoInicialFinal each take two such Booleans, which is why t appears twice for them.
  for (const char* tag : {"00", "02", "06", "07", "08", "0D", "0E"}) {
    SCOPED_TRACE(tag);
    const std::string t = H(tag);
    std::string transicao = H("02 61") + N("aTransicao") + N("") + N("EmCompilacao") + t + N("AcaoAdaptativa") + t +
                            t + H("00 00");
    std::string estado =
        N("aEstado") + N("e1") + N("DebugInfo") + t + N("Transicoes") + H("01") + transicao + H("00 00 00");
    std::string funcao = N("aFuncao") + N("F") + N("AcaoInicialFinal") + t + t + H("00 00");
    std::string bytes = "TPF0" + N("aCompilador") + N("C") + N("Maquinas") + H("01") + N("aSubMaquina") + N("M") +
                        N("Estados") + H("01") + estado + H("00") + N("Funcoes") + H("01") + funcao +
                        H("00 00 00 00 00 00");
    aCompilador c(nullptr, new aCallBackProcs, "");
    TReader r(bytes);
    ASSERT_NO_THROW(r.ReadRootComponent(c));
    // Reading ends exactly at the end of the bytes, so each Boolean consumed only its tag byte and
    // nothing after it was read as a value.
    EXPECT_EQ(r.Position(), bytes.size());
    aSubMaquina* m = c.ObterMaquinaNome("M");
    ASSERT_NE(m, nullptr);
    aEstado* e1 = m->ObterEstadoNome("e1");
    ASSERT_NE(e1, nullptr);
    // Because every Boolean read as FALSE, no debug info, pending record, pre or post action, or
    // initial or final action was created.
    EXPECT_EQ(e1->DebugInfo, nullptr);
    aTransicao* a = e1->ObterTransicaoAtomo('a');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Pendente, nullptr);
    EXPECT_EQ(a->AcaoPre(), nullptr);
    EXPECT_EQ(a->AcaoPos(), nullptr);
    aFuncao* f = m->ObterFuncaoNome("F");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->AcaoInicial.get(), nullptr);
    EXPECT_EQ(f->AcaoFinal.get(), nullptr);
  }
}

TEST(FluxoMalformado, RaizDeClasseDesconhecida) {
  std::string bytes = "TPF0" + N("aNadaDisso") + N("X") + H("00 00");
  TReader r(bytes);
  // With no target given, the root's class must be found by name, and an unknown class throws.
  EXPECT_THROW(r.ReadRootComponent(), EReadError);
}

TEST(FluxoMalformado, PrefixoComPosicaoAceite) {
  // A root preceded by the F2 prefix and its two bytes is still read. The "prefix then nothing"
  // case above shows that F2 with nothing after it fails.
  std::string bytes = "TPF0" + H("F2 02 03") + N("aDebugInfo") + N("D") + N("Linha") + H("02 07 00 00");
  TReader r(bytes);
  Possuido<TComponent> lido = r.ReadRootComponent();
  // The root's class is taken from the stream, and tag 02 07 gives Linha the value 7.
  EXPECT_EQ(dynamic_cast<aDebugInfo&>(*lido).Linha, 7);
}

}  // namespace
}  // namespace tavo
