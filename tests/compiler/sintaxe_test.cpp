// The syntax of modules as Gram200, Prod200 and Func200 accept it: texts
// that compile, and texts that stop at an unexpected atom, reported at the
// input's line and column (the column of the character after the token the
// machines could not take).
#include <gtest/gtest.h>

#include <string>

#include "support/modulo_teste.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

// One line of module text. coluna is both the start and the end column that the single error must
// report.
struct CasoSintaxe {
  const char* nome;
  std::string texto;
  int coluna;  // 0: the text compiles; otherwise the unexpected atom at line 1
};

// Makes gtest print the case's name instead of its bytes.
void PrintTo(const CasoSintaxe& c, std::ostream* os) { *os << c.nome; }

const std::string cabecalho = "submaquina M (fim) producoes ";  // 29 columns
const std::string funcoes = cabecalho + "funcoes ";             // 37 columns

// Worked example: in "submaquina M () producoes" the rejected ")" is at column 15, so 16 is
// reported. In EntradaDepoisDeProducoes, "entrada" fills columns 30 to 36 after the 29-column
// header, so 37 is reported.
const CasoSintaxe casos[] = {
    // Module.
    {"SoCabecalho", cabecalho, 0},
    {"ListaDeRetornoVazia", "submaquina M () producoes", 16},
    {"EntradaDepoisDeProducoes", cabecalho + "entrada X", 37},
    {"SemProducoes", "submaquina M (fim) (e1, a) -> e1.", 21},
    {"ProducaoComecaPorIdentificador", cabecalho + "e1, a) -> e1.", 32},
    {"ProducaoSemPonto", cabecalho + "(e1, a) -> e1 (e1, b) -> e1.", 45},
    {"FuncoesSemFuncao", funcoes, 0},
    {"ProducaoDepoisDeFuncoes", funcoes + "( x", 39},
    {"FuncoesDuasVezes", funcoes + "funcoes x", 45},
    // Productions.
    {"DeclaracaoDeEstado", cabecalho + "(e1).", 0},
    {"PrefixoSemEfeito", cabecalho + "(^, e1, a) -> e1.", 0},
    {"DeclaracaoSeguidaDeSeta", cabecalho + "(e1) -> e2.", 37},
    {"AcaoPreDepoisDaSeta", cabecalho + "(e1, a) -> : f e2.", 42},
    {"RotinaAntesDaAcaoPos", cabecalho + "(e1, a) -> e2 <r> : f.", 49},
    {"ArgumentosVazios", cabecalho + "(e1, a) : f() -> e2.", 43},
    {"NumeroComoArgumento", cabecalho + "(e1, a) : f(1) -> e2.", 43},
    {"QualquerSemMenos", cabecalho + "(e1, qualquer x) -> e2.", 45},
    {"QualquerMenosIdentificador", cabecalho + "(e1, qualquer - x) -> e2.", 47},
    {"RetornoComRotinaSemAcaoPos", cabecalho + "(^*, e1) -> (^, *, fim) <r>.", 55},
    // Adaptive functions.
    {"FuncaoCompleta",
     funcoes + "f(estado x) = { estado y, estado *g : i(x) ?[(x, a) -> y] +[(y, a) -> g] j(g) } "
               "i(estado z) = { } j(estado z) = { }",
     0},
    {"ParametrosVazios", funcoes + "f() = { }", 41},
    {"ParametroSemTipo", funcoes + "f(x) = { }", 41},
    {"VariavelDepoisDeGerador", funcoes + "f = { estado *g, estado y : }", 63},
    {"DeclaracoesSemDoisPontos", funcoes + "f = { estado y ?[(y, a) -> y] }", 54},
    {"PadraoSemParentese", funcoes + "f = { ?[x] }", 47},
    {"AcaoFinalLogoDepoisDaInicial", funcoes + "f(estado s) = { g(s) h }", 60},
};

class Sintaxe : public teste::TesteEmPasta, public ::testing::WithParamInterface<CasoSintaxe> {};

TEST_P(Sintaxe, AceitaOuParaNoAtomoInesperado) {
  const CasoSintaxe& caso = GetParam();
  teste::Compilacao c = teste::CompilarModulo(caso.texto);
  if (caso.coluna == 0) {
    // The text after << is evaluated only when the expectation fails, so front() is read only when
    // there is an error.
    EXPECT_TRUE(c.Erros.empty()) << c.Erros.front();
  } else {
    // A syntax error stops the compilation, so exactly one error is expected.
    ASSERT_EQ(c.Erros.size(), 1u);
    const teste::ErroReportado esperado{1, caso.coluna, caso.coluna, "Encontrado Atomo Não Esperado - "};
    EXPECT_EQ(c.Erros.front(), esperado);
  }
}

// Each instance is named after its case, so a failure shows which text broke.
INSTANTIATE_TEST_SUITE_P(Modulos, Sintaxe, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<CasoSintaxe>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace tavo
