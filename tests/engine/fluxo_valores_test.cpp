// The component stream format through a test class that holds a property of
// every value kind: the bytes of each value, reading them back, references,
// Loaded order, and agreement with the independent oracle.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "engine/fluxo_componentes.h"
#include "support/fluxo_teste.h"
#include "support/oraculo_fluxo.h"

namespace tavo {
namespace {

using teste::aTesteValores;
using teste::H;
using teste::N;

// The bytes of a root "R" of class aTesteValores holding `propriedades`.
std::string Fluxo(const std::string& propriedades) {
  // The root's bytes are the TPF0 signature, the class name, the component name, the given
  // properties, then two zero bytes: the first ends the property list and the second ends the
  // root's empty list of children. With no properties, only the bare root remains.
  return "TPF0" + N("aTesteValores") + N("R") + propriedades + H("00 00");
}

// A fresh writer for each call, so every result holds exactly one root and can be compared whole.
std::string Escrever(TComponent& raiz) {
  TWriter w;
  w.WriteRootComponent(raiz);
  return w.Bytes();
}

TEST(FluxoValores, CadaValorComOsSeusBytes) {
  const std::string x255(255, 'x'), y256(256, 'y');
  struct Caso {
    const char* nome;
    std::function<void(aTesteValores&)> definir;
    std::string esperado;
  } casos[] = {
      {"int 127", [](auto& o) { o.I = 127; }, N("I") + H("02 7F")},
      {"int 128", [](auto& o) { o.I = 128; }, N("I") + H("03 80 00")},
      {"int -128", [](auto& o) { o.I = -128; }, N("I") + H("02 80")},
      {"int -129", [](auto& o) { o.I = -129; }, N("I") + H("03 7F FF")},
      {"int 32767", [](auto& o) { o.I = 32767; }, N("I") + H("03 FF 7F")},
      {"int 32768", [](auto& o) { o.I = 32768; }, N("I") + H("04 00 80 00 00")},
      {"int -32768", [](auto& o) { o.I = -32768; }, N("I") + H("03 00 80")},
      {"int -32769", [](auto& o) { o.I = -32769; }, N("I") + H("04 FF 7F FF FF")},
      {"int 40000", [](auto& o) { o.I = 40000; }, N("I") + H("04 40 9C 00 00")},
      {"int missing default", [](auto& o) { o.I = std::numeric_limits<int32_t>::min(); }, ""},
      {"Tag 0", [](auto& o) { o.Tag = 0; }, ""},
      {"Tag 5", [](auto& o) { o.Tag = 5; }, N("Tag") + H("02 05")},
      {"empty string", [](auto& o) { o.S = ""; }, ""},
      {"string 255", [&](auto& o) { o.S = x255; }, N("S") + H("06 FF") + x255},
      {"string 256", [&](auto& o) { o.S = y256; }, N("S") + H("0C 00 01 00 00") + y256},
      {"char", [](auto& o) { o.Ch = 'c'; }, N("Ch") + H("06 01") + "c"},
      {"false", [](auto& o) { o.B = false; }, N("B") + H("08")},
      {"true", [](auto& o) { o.B = true; }, N("B") + H("09")},
      {"float", [](auto& o) { o.F = 1.5; }, N("F") + H("05 00 00 00 00 00 00 00 C0 FF 3F")},
      {"float -0.1", [](auto& o) { o.F = -0.1; }, N("F") + H("05 00 D0 CC CC CC CC CC CC FB BF")},
      {"identifier", [](auto& o) { o.Cor = "clRed"; }, N("Cor") + H("07") + N("clRed")},
      {"identifier FALSE", [](auto& o) { o.Cor = "FALSE"; }, N("Cor") + H("08")},
      {"identifier true", [](auto& o) { o.Cor = "true"; }, N("Cor") + H("09")},
      {"identifier nil", [](auto& o) { o.Cor = "Nil"; }, N("Cor") + H("0D")},
      {"empty set", [](auto& o) { o.St = std::vector<std::string>{}; }, N("St") + H("0B 00")},
      {"set", [](auto& o) { o.St = std::vector<std::string>{"a", "bc"}; }, N("St") + H("0B") + N("a") + N("bc") + H("00")},
      {"string list", [](auto& o) { o.Lista = {"emptyTK", "a"}; },
       N("Lista.Strings") + H("01 06") + N("emptyTK") + H("06") + N("a") + H("00")},
      {"empty string list", [](auto& o) { o.Lista = {}; }, ""},
      {"collection", [](auto& o) { o.Itens = {1, -129}; },
       N("Itens") + H("0E 01") + N("P") + H("02 01 00 01") + N("P") + H("03 7F FF 00 00")},
      {"binary", [](auto& o) { o.Bin = std::string("\x00\xFF\x10", 3); }, N("Bin") + H("0A 03 00 00 00 00 FF 10")},
  };
  // Each case gets its own root named "R", so one case's setting cannot leak into another.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Possuido<aTesteValores> o(new aTesteValores(nullptr));
    o->SetName("R");
    c.definir(*o);
    std::string bytes = Escrever(*o);
    // Comparing hex forms makes a mismatch print readable bytes.
    EXPECT_EQ(teste::Hex(bytes), teste::Hex(Fluxo(c.esperado)));
    // And back: the reader gives the same bytes again.
    TReader r(bytes);
    // Reading must consume every byte (Position equals the size), and writing what was read must
    // give the same bytes. This checks the reader against the table through the writer.
    Possuido<TComponent> lido = r.ReadRootComponent();
    EXPECT_EQ(r.Position(), bytes.size());
    EXPECT_EQ(teste::Hex(Escrever(*lido)), teste::Hex(bytes));
  }
}

// References are written as identifiers (07) holding a path relative to the root being written.
// The root itself is "Owner", a child is its name, and a grandchild is dotted ("Filho.Neto"). A
// separate root is written as "Solto.Owner".
TEST(FluxoValores, ReferenciasPeloNomeRelativoARaiz) {
  Possuido<aTesteValores> raiz(new aTesteValores(nullptr));
  raiz->SetName("R");
  auto* filho = new aTesteValores(raiz.get());
  filho->SetName("Filho");
  auto* neto = new aTesteValores(filho);
  neto->SetName("Neto");
  Possuido<aTesteValores> solto(new aTesteValores(nullptr));
  solto->SetName("Solto");
  struct Caso {
    TComponent* alvo;
    std::string esperado;
  } casos[] = {
      {raiz.get(), H("07") + N("Owner")},
      {filho, H("07") + N("Filho")},
      {neto, H("07") + N("Filho.Neto")},
      {solto.get(), H("07") + N("Solto.Owner")},
  };
  // The same root is rewritten with only Ref changed. A search is used because the rest of the
  // stream does not matter here.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.esperado);
    raiz->Ref = c.alvo;
    std::string bytes = Escrever(*raiz);
    EXPECT_NE(bytes.find(N("Ref") + c.esperado), std::string::npos);
  }
  // The new child is owned by the root but has no name, so no path can be built and writing
  // throws.
  raiz->Ref = new aTesteValores(raiz.get());  // unnamed: no name to write
  EXPECT_THROW(Escrever(*raiz), EWriteError);
}

// Every name goes into a short string: a component name, an identifier, a
// set element or a reference longer than 255 bytes is refused with the
// name's first 32 bytes, and nothing is written; 255 bytes are kept whole.
TEST(FluxoValores, NomeMaiorQueUmaStringCurtaEhRecusado) {
  // The expected messages keep the first 32 bytes of the name and add "...". metade is 128 bytes,
  // so the reference path to b is 128 + 1 + 128 = 257 bytes: too long, although each name alone
  // fits.
  const std::string n255(255, 'n'), n256(256, 'n'), metade(128, 'm');
  const std::string erro = "E021 - O nome \"" + std::string(32, 'n') +
                           "...\" tem mais de 255 caracteres e não pode ser gravado.";
  const std::string erroReferencia = "E021 - O nome \"" + std::string(32, 'm') +
                                     "...\" tem mais de 255 caracteres e não pode ser gravado.";
  struct Caso {
    const char* nome;
    std::function<void(aTesteValores&)> definir;
    std::string erro;  // empty: written
  } casos[] = {
      {"componente 255", [&](auto& o) { o.SetName(n255); }, ""},
      {"componente 256", [&](auto& o) { o.SetName(n256); }, erro},
      {"identificador 255", [&](auto& o) { o.Cor = n255; }, ""},
      {"identificador 256", [&](auto& o) { o.Cor = n256; }, erro},
      {"conjunto 256", [&](auto& o) { o.St = std::vector<std::string>{"a", n256}; }, erro},
      {"referencia A.B de 257",
       [&](auto& o) {
         auto* a = new aTesteValores(&o);
         a->SetName(metade);
         auto* b = new aTesteValores(a);
         b->SetName(metade);
         o.Ref = b;
       },
       erroReferencia},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Possuido<aTesteValores> o(new aTesteValores(nullptr));
    o->SetName("R");
    c.definir(*o);
    TWriter w;
    std::string falha;
    // Writing failures are caught as EAbort. falha stays empty when writing succeeds, so comparing
    // it with an empty expected error checks success.
    try {
      w.WriteRootComponent(*o);
    } catch (const EAbort& e) {
      falha = e.Message();
    }
    EXPECT_EQ(falha, c.erro);
    // Only the accepted cases are read back, showing that 255-byte names survive a round trip
    // unchanged.
    if (c.erro.empty()) {
      TReader r(w.Bytes());
      Possuido<TComponent> lido = r.ReadRootComponent();
      EXPECT_EQ(teste::Hex(Escrever(*lido)), teste::Hex(w.Bytes()));
    }
  }
}

// The references form a cycle R→B→A→R, and R's reference to B is read before B exists. The reader
// must therefore resolve references only after the whole stream is read.
TEST(FluxoValores, LeituraResolveReferenciasEChamaLoadedNaOrdemDosRegistos) {
  Possuido<aTesteValores> raiz(new aTesteValores(nullptr));
  raiz->SetName("R");
  auto* a = new aTesteValores(raiz.get());
  a->SetName("A");
  auto* b = new aTesteValores(raiz.get());
  b->SetName("B");
  raiz->Ref = b;
  a->Ref = raiz.get();
  b->Ref = a;
  // Interno is a nested record rather than an owned child, so the root still reports two
  // components.
  b->Interno.reset(new aTesteValores(nullptr));
  b->Interno->SetName("Dentro");
  std::string bytes = Escrever(*raiz);

  // Carregados collects Loaded calls across reads. It is cleared so that only this read's order is
  // checked.
  teste::Carregados().clear();
  TReader r(bytes);
  Possuido<TComponent> lido = r.ReadRootComponent();
  auto& l = dynamic_cast<aTesteValores&>(*lido);
  ASSERT_EQ(l.ComponentCount(), 2);
  // Looking up "a" finds the child written as "A": the search ignores case.
  auto& la = dynamic_cast<aTesteValores&>(*l.FindComponent("a"));
  auto& lb = dynamic_cast<aTesteValores&>(*l.FindComponent("B"));
  EXPECT_EQ(l.Ref, &lb);
  EXPECT_EQ(la.Ref, &l);
  EXPECT_EQ(lb.Ref, &la);
  ASSERT_TRUE(lb.Interno);
  EXPECT_EQ(lb.Interno->Name(), "Dentro");
  // Completion order: a nested record before the child that holds it, the
  // root last.
  EXPECT_EQ(teste::Carregados(), (std::vector<std::string>{"A", "Dentro", "B", "R"}));
}

// The target lies under another root, so its reference is a dotted path whose first part is that
// root's name.
TEST(FluxoValores, NomesComPontoPassamPelaBuscaGlobal) {
  Possuido<aTesteValores> fora(new aTesteValores(nullptr));
  fora->SetName("Fora");
  auto* alvo = new aTesteValores(fora.get());
  alvo->SetName("Alvo");
  Possuido<aTesteValores> raiz(new aTesteValores(nullptr));
  raiz->SetName("R");
  raiz->Ref = alvo;
  std::string bytes = Escrever(*raiz);

  {
    // The lookup is installed only for this block and answers only "Fora". After the block, the
    // same bytes cannot be resolved.
    BuscaGlobalInstalada busca([&](std::string_view n) { return MesmoNome(n, "Fora") ? fora.get() : nullptr; });
    TReader r(bytes);
    Possuido<TComponent> lido = r.ReadRootComponent();
    EXPECT_EQ(dynamic_cast<aTesteValores&>(*lido).Ref, alvo);
  }
  // Without the lookup the reference cannot be resolved: the read fails.
  TReader r(bytes);
  EXPECT_THROW(r.ReadRootComponent(), EReadError);
}

// Reading into a supplied root. The stream's name "Janela" is already answered by the global
// lookup, and so is "Janela_1". The reader takes the first suffix that the lookup does not answer,
// here "Janela_2".
TEST(FluxoValores, RaizFornecidaRecebeNomeLivreNaBuscaGlobal) {
  Possuido<aTesteValores> origem(new aTesteValores(nullptr));
  origem->SetName("Janela");
  std::string bytes = Escrever(*origem);
  Possuido<aTesteValores> ocupado(new aTesteValores(nullptr));
  Possuido<aTesteValores> ocupado1(new aTesteValores(nullptr));
  BuscaGlobalInstalada busca([&](std::string_view n) -> TComponent* {
    if (MesmoNome(n, "Janela")) return ocupado.get();
    if (MesmoNome(n, "Janela_1")) return ocupado1.get();
    return nullptr;
  });
  aTesteValores destino(nullptr);
  TReader r(bytes);
  r.ReadRootComponent(destino);
  EXPECT_EQ(destino.Name(), "Janela_2");
}

// The oracle's text form of a root with every value kind and a child.
const char* const FixtureTexto =
    "object R: aTesteValores\n"
    "  Tag = 7\n"
    "  I = 40000\n"
    "  S = 'texto com ''aspas'''\n"
    "  Ch = 'c'\n"
    "  B = False\n"
    "  F = 1.5\n"
    "  Cor = clRed\n"
    "  St = [a, bc]\n"
    "  Ref = Filho\n"
    "  Lista.Strings = ('emptyTK' 'a' 'b')\n"
    "  Itens = <\n"
    "    item\n"
    "      P = 1\n"
    "    end\n"
    "    item\n"
    "      P = -129\n"
    "    end>\n"
    "  Bin = {00FF10}\n"
    "  object Filho: aTesteValores\n"
    "    I = -129\n"
    "    Ref = Owner\n"
    "  end\n"
    "end\n";

// The text form is turned into binary by the oracle, then read by this reader, and the values are
// checked one by one. Writing them again must give exactly the oracle's bytes.
TEST(FluxoOraculo, FixtureDoOraculoLidaEReescritaByteAByte) {
  EXIGIR_ORACULO(oraculo);
  std::optional<std::string> bytes = oraculo->Binario(FixtureTexto);
  ASSERT_TRUE(bytes);
  TReader r(*bytes);
  Possuido<TComponent> lido = r.ReadRootComponent();
  auto& o = dynamic_cast<aTesteValores&>(*lido);
  EXPECT_EQ(o.Tag, 7);
  EXPECT_EQ(o.I, 40000);
  // The doubled quotes in the text form become single quotes in the value.
  EXPECT_EQ(o.S, "texto com 'aspas'");
  EXPECT_EQ(o.Ch, 'c');
  EXPECT_EQ(o.B, false);
  EXPECT_EQ(o.F, 1.5);
  EXPECT_EQ(o.Cor, "clRed");
  EXPECT_EQ(o.St, (std::vector<std::string>{"a", "bc"}));
  EXPECT_EQ(o.Lista, (std::vector<std::string>{"emptyTK", "a", "b"}));
  EXPECT_EQ(o.Itens, (std::vector<int32_t>{1, -129}));
  EXPECT_EQ(o.Bin, std::string("\x00\xFF\x10", 3));
  auto* filho = dynamic_cast<aTesteValores*>(o.FindComponent("Filho"));
  ASSERT_NE(filho, nullptr);
  // "Ref = Filho" refers forward to a child read later, and the child's "Ref = Owner" refers back
  // to the root; both resolve after the read.
  EXPECT_EQ(o.Ref, filho);
  EXPECT_EQ(filho->Ref, &o);
  EXPECT_EQ(filho->I, -129);
  EXPECT_EQ(teste::Hex(Escrever(o)), teste::Hex(*bytes));
}

TEST(FluxoOraculo, CadaValorDoEscritorLidoPeloOraculo) {
  EXIGIR_ORACULO(oraculo);
  Possuido<aTesteValores> o(new aTesteValores(nullptr));
  o->SetName("R");
  o->Tag = -5;
  o->I = -32769;
  o->S = std::string(300, 'z');
  o->Ch = 'q';
  o->B = true;
  o->F = -0.1;
  o->Cor = "nil";
  o->St = std::vector<std::string>{};
  o->Lista = {"emptyTK", std::string("\xC3\xA1tomo")};  // bytes >= 128 kept raw
  o->Itens = {32768};
  o->Bin = std::string(5, '\x7F');
  auto* filho = new aTesteValores(o.get());
  filho->SetName("Filho");
  filho->Ref = o.get();
  o->Ref = filho;
  std::string bytes = Escrever(*o);

  // The oracle must accept the writer's stream and show each value in its text form.
  std::optional<std::string> texto = oraculo->Texto(bytes);
  ASSERT_TRUE(texto) << "the oracle refused the stream";
  for (const char* linha : {"object R: aTesteValores", "Tag = -5", "I = -32769", "Ch = 'q'", "B = True",
                            "Cor = nil", "St = []", "Ref = Filho", "P = 32768", "object Filho: aTesteValores",
                            "Ref = Owner"})
    EXPECT_NE(texto->find(linha), std::string::npos) << linha << "\n" << *texto;
  // Converting that text back must give the writer's bytes again, so the oracle and the writer
  // agree in both directions.
  std::optional<std::string> de_volta = oraculo->Binario(*texto);
  ASSERT_TRUE(de_volta);
  EXPECT_EQ(teste::Hex(*de_volta), teste::Hex(bytes));
}

}  // namespace
}  // namespace tavo
