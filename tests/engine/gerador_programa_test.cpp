// The source writer: the text of each construct, the separators that the
// context stack decides, the literals it builds, and the two stack messages.
#include "engine/gerador_programa.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/callback.h"
#include "support/arquivo_teste.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

using G_ = aGeradorPrograma;

using ::tavo::teste::Ler;

// One error report as the callback hands it over: line, first and last column, and message; the
// defaulted comparison lets a whole report be checked with a single EXPECT_EQ.
struct Erro {
  int32_t linha, inicio, fim;
  std::string msg;
  bool operator==(const Erro&) const = default;
};

// Runs in a temporary folder, and every error the writer reports through its callback is recorded,
// so each test can check both the written text and the messages.
class Gerador : public teste::TesteEmPasta {
 protected:
  Gerador() {
    // The writer reports through cb_.AdicionarErro; each report is appended to erros_ in the order
    // it arrives.
    cb_.AdicionarErro = [this](int32_t l, int32_t i, int32_t f, const std::string& m) {
      erros_.push_back({l, i, f, m});
    };
  }
  // Runs `escrever` on a writer of the file U.pas and gives the file's text.
  std::string Texto(const std::function<void(aGeradorPrograma&)>& escrever) {
    {
      aGeradorPrograma g("U", &cb_);
      escrever(g);
      g.Fechar();
    }
    return Ler("U.pas");
  }
  aCallBackProcs cb_;
  std::vector<Erro> erros_;
};

// One table row: the case name, which also becomes the gtest name, the writer steps, and the exact
// file text expected, with its CRLF line ends and three-space indentation.
struct CasoConstrucao {
  const char* nome;
  std::function<void(aGeradorPrograma&)> escrever;
  std::string esperado;
};

class Construcao : public Gerador, public ::testing::WithParamInterface<CasoConstrucao> {};

// Every construct must give its text without any error report.
TEST_P(Construcao, TextoGravado) {
  EXPECT_EQ(Texto(GetParam().escrever), GetParam().esperado);
  EXPECT_TRUE(erros_.empty());
}

// Pieces at indentation 3 on a fresh line.
void NoBloco(aGeradorPrograma& g) {
  g.Arquivo().EscreverLinha("x");
  g.Arquivo().Indentar();
}

const CasoConstrucao casosConstrucao[] = {
    {"ChamadaComArgumentosSemNenhum",
     [](G_& g) {
       // With true and no argument added, the call still gets its parentheses, giving "x()".
       g.ChamarProcedimento("x", true);
       g.TerminarChamada();
     },
     "x()"},
    {"InheritedComTresArgumentos",
     [](G_& g) {
       NoBloco(g);
       // Arguments are joined by ", ", and TerminarComando adds ";" and the line end.
       g.ChamarInherited("CreateName", true);
       for (const char* a : {"AOwner", "ACallBack", "nm"}) g.AdicionarArgumento(a);
       g.TerminarChamada();
       g.TerminarComando();
     },
     "x\r\n   inherited CreateName(AOwner, ACallBack, nm);\r\n"},
    {"IfComLiteralEThenAbreBloco",
     [](G_& g) {
       NoBloco(g);
       g.IniciarIf();
       g.ChamarProcedimento("LocalizarMaquinaString", true);
       // LiteralString pads the quoted text with a space on each side, which shows up as "( 'M' ,"
       // in the expected line.
       g.AdicionarArgumento(G_::LiteralString("M"));
       g.AdicionarArgumento("MaquinaInicial");
       g.TerminarChamada();
       // IniciarThen and IniciarElse each open a begin block one level deeper, at six spaces. The
       // else branch closes the then block as "end else begin". TerminarIf writes "end;" and then
       // a blank line.
       g.IniciarThen();
       g.ChamarProcedimento("y", false);
       g.TerminarComando();
       g.IniciarElse();
       g.Atribuir("z", "1");
       g.TerminarComando();
       g.TerminarIf();
     },
     "x\r\n   if LocalizarMaquinaString( 'M' , MaquinaInicial) then begin\r\n      y;\r\n"
     "   end else begin\r\n      z := 1;\r\n   end;\r\n\r\n"},
    {"ArgumentoVazioDaChamadaAninhadaSemSeparador",
     [](G_& g) {
       g.ChamarProcedimento("f", true);
       // f's first argument gets no separator, so "f(" is followed directly by "ORD(a)". Each
       // later argument, even an empty one, is preceded by ", ": the second "" gives ", g(b)", and
       // " " gives ",  " before the set.
       g.AdicionarArgumento("");
       g.ChamarProcedimento("ORD", true);
       g.AdicionarArgumento("a");
       g.TerminarChamada();
       g.AdicionarArgumento("");
       g.ChamarProcedimento("g", true);
       g.AdicionarArgumento("b");
       g.TerminarChamada();
       g.AdicionarArgumento(" ");
       g.IniciarConjunto("c");
       g.AdicionarElemento("d");
       g.TerminarConjunto();
       g.TerminarChamada();
     },
     "f(ORD(a), g(b),  [c, d])"},
    {"TiposDuasVezesNaoEmpilhaDeNovo",
     [](G_& g) {
       // TYPE is written on each call, the declaration is indented under it, and begin/end come
       // back to column 0.
       g.IniciarTipos();
       g.IniciarTipos();
       g.DeclararVariavel("a", "b");
       g.IniciarBloco();
       g.TerminarBloco();
     },
     "\r\nTYPE\r\n\r\nTYPE\r\n   a : b;\r\nbegin\r\nend;\r\n\r\n"},
    {"BlocoComOutroTopoNaoFechaNada",
     [](G_& g) {
       // With uses on top, IniciarBloco writes "begin" right after "uses u". TerminarUses then
       // writes its ";" on an indented line, and no "end" is written.
       g.IniciarUses("u");
       g.IniciarBloco();
       g.TerminarUses();
     },
     "uses ubegin\r\n   ;\r\n\r\n\r\n"},
    {"ConstrutorComTresParametros",
     [](G_& g) {
       // A var parameter gets the "var " prefix, parameters are joined by "; ", and the list
       // closes with " );".
       g.DeclararConstructor("CreateName", true);
       g.DeclararParametro("AOwner", "TComponent", false);
       g.DeclararParametro("E", "aEstado", true);
       g.DeclararParametro("nm", "string", false);
       g.TerminarParametros();
       g.DeclararProcedure("P", false);
     },
     "CONSTRUCTOR CreateName(AOwner:TComponent; var E:aEstado; nm:string );\r\nPROCEDURE P;\r\n"},
    {"UnidadeComClasse",
     [](G_& g) {
       // Uses names are joined by "," and closed with ";". A class with a parent is written "aU=
       // class ( aPai )" and one without as "aV= class ". Line comments go in braces, and
       // TerminarUnit writes "end.".
       g.IniciarUnit("U");
       g.IniciarInterface();
       g.IniciarUses("A");
       g.AdicionarUses("B");
       g.TerminarUses();
       g.IniciarTipos();
       g.IniciarClasse("aU", "aPai");
       g.IniciarPublic();
       g.DeclararProcedure("P", false);
       g.DeclararOverride();
       g.TerminarClasse();
       g.IniciarClasse("aV", "");
       g.TerminarClasse();
       g.ComentarioLinha("c");
       g.TerminarUnit();
     },
     "Unit U;\r\n\r\n\r\nInterface\r\nuses A,B;\r\n\r\n\r\n\r\nTYPE\r\n\r\n   aU= class ( aPai )\r\n\r\n   public\r\n"
     "      PROCEDURE P;\r\n      override;\r\n   end;\r\n\r\n\r\n   aV= class \r\n   end;\r\n\r\n   {c}\r\n"
     "\r\nend.\r\n"},
    {"LevantarENegar",
     [](G_& g) {
       // Each piece is appended in call order: Negar writes NOT, Levantar writes raise,
       // NomeQualificado joins its parts with a dot, and Conversao writes a parenthesised "as"
       // cast.
       g.IniciarIf();
       g.Negar();
       g.IniciarAtribuicao("a");
       g.Levantar();
       g.Atribuir(G_::NomeQualificado("a", "b"), G_::Conversao("Self.Owner", "aCompilador"));
     },
     "if NOT a :=  raise a.b := (Self.Owner as aCompilador)"},
};

INSTANTIATE_TEST_SUITE_P(Gerador, Construcao, ::testing::ValuesIn(casosConstrucao),
                         [](const auto& info) { return std::string(info.param.nome); });

// Each quote inside the text is doubled, so the text ends only at the closing quote. CR and LF
// become #13 and #10 between a closed and a reopened quote. Non-ASCII bytes pass through
// unchanged.
TEST(LiteralString, DobraAspasEEscreveControlesComoCodigos) {
  EXPECT_EQ(G_::LiteralString("M"), " 'M' ");
  EXPECT_EQ(G_::LiteralString(""), " '' ");
  EXPECT_EQ(G_::LiteralString("a'b"), " 'a''b' ");
  EXPECT_EQ(G_::LiteralString("'); Halt; //"), " '''); Halt; //' ");
  EXPECT_EQ(G_::LiteralString("a\r\nb"), " 'a'#13''#10'b' ");
  EXPECT_EQ(G_::LiteralString("ação"), " 'ação' ");
}

// The stack holds 21 codes, 0 to 20. A 22nd push is dropped with an overflow report at 1,1,1,
// leaving 20 on top. Popping an empty stack returns -1 and reports once.
TEST_F(Gerador, PilhaDe21CodigosReportaEstouroEPilhaVazia) {
  Texto([&](G_& g) {
    for (int i = 0; i < 21; ++i) g.Empilhar(i);
    EXPECT_TRUE(erros_.empty());
    g.Empilhar(99);
    ASSERT_EQ(erros_.size(), 1u);
    EXPECT_EQ(erros_[0], (Erro{1, 1, 1, "Estouro da Capacidade da Pilha Interna"}));
    EXPECT_EQ(g.TopoPilha(), 20);
    for (int i = 20; i >= 0; --i) EXPECT_EQ(g.Desempilhar(), i);
    EXPECT_EQ(erros_.size(), 1u);
    EXPECT_EQ(g.Desempilhar(), -1);
    ASSERT_EQ(erros_.size(), 2u);
    EXPECT_EQ(erros_[1], (Erro{1, 1, 1, "Tentativa de Desempilhar Elemento de uma Pilha Vazia"}));
    EXPECT_EQ(g.TopoPilha(), -1);
  });
}

// Starting a block, the interface or the implementation, or ending the unit, empties the stack
// whatever is on it (a section, a uses or a call) without reporting anything.
TEST_F(Gerador, SecoesEUnidadeEsvaziamAPilhaSemMensagem) {
  Texto([&](G_& g) {
    g.IniciarVariaveis();
    g.IniciarBloco();  // closes the VAR section
    EXPECT_EQ(g.TopoPilha(), -1);
    g.IniciarUnit("U");
    g.IniciarUses("A");
    g.ChamarProcedimento("f", true);
    g.IniciarInterface();
    EXPECT_EQ(g.TopoPilha(), -1);
    g.IniciarUses("A");
    g.IniciarImplementation();
    EXPECT_EQ(g.TopoPilha(), -1);
    g.IniciarUses("A");
    g.TerminarUnit();
    EXPECT_EQ(g.TopoPilha(), -1);
  });
  EXPECT_TRUE(erros_.empty());
}

// With no callback object, a stack error still returns -1 instead of failing.
TEST_F(Gerador, MensagemDaPilhaSemRegistroNaoFalha) {
  aGeradorPrograma g("U", nullptr);
  EXPECT_EQ(g.Desempilhar(), -1);
}

TEST_F(Gerador, NovoGeradorCriaOArquivoEGuardaOAnterior) {
  std::ofstream("M.pas", std::ios::binary) << "antigo";
  {
    aGeradorPrograma g("U", &cb_);
    auto m = g.NovoGerador("M");
    EXPECT_EQ(m->CallBackProcs(), &cb_);
    m->IniciarUnit("M");
    m->Fechar();
  }
  EXPECT_EQ(Ler("M.pas"), "Unit M;\r\n\r\n");
  EXPECT_EQ(Ler("M.BAK"), "antigo");
  EXPECT_EQ(Ler("U.pas"), "");
}

}  // namespace
}  // namespace tavo
