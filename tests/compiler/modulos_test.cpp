// Module texts compiled by the specification language compiler: those that
// compile, with the whole machine their routines build, and those that fail,
// with the one error reported (message, line, columns). A routine runs while
// the scanner is already past its atom, so most reports stand at the column
// of the character after it; a routine on "." or at the end of a line runs
// when the next line has begun.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/acao_adaptativa.h"
#include "engine/estado.h"
#include "engine/funcao.h"
#include "support/descricao_modulo.h"
#include "support/modulo_teste.h"
#include "support/pasta_temporaria.h"

namespace tavo::teste {
namespace {

// texto is a module's source, and maquina is the exact text DescreverMaquina must produce for the
// machine it compiles.
struct CasoCompila {
  const char* nome;
  const char* texto;
  const char* maquina;
};

// Each case runs in the TesteEmPasta fixture and is parameterized by one CasoCompila.
class ModuloCompila : public TesteEmPasta, public ::testing::WithParamInterface<CasoCompila> {};

TEST_P(ModuloCompila, ConstroiAMaquina) {
  Compilacao c = CompilarModulo(GetParam().texto);
  // The streamed front() is only evaluated when the expectation fails, that is when Erros is not
  // empty.
  EXPECT_TRUE(c.Erros.empty()) << c.Erros.front();
  ASSERT_TRUE(c.Maquina);
  EXPECT_EQ(DescreverMaquina(*c.Maquina), GetParam().maquina);
}

// In the expected text, a blank input machine leaves two spaces after "entrada", and "-" marks no
// initial state. Exports are emptyTK plus the declared return atoms, and imports are emptyTK plus
// the token names read. A state's line is where it is first an origin. In functions, slots are
// numbered @0 upward as parameters, then variables, then generators. For F (estado s, atomo c)
// with d, k and *g, this gives s @0, c @1, d @2, k @3, g @4. Its "tipos 0 2 0 2 0" shows estado as
// 0 and atomo as 2, and FuncaoDeAtomos shows submaquina as 1.
const CasoCompila kCompila[] = {
    {"SoCabecalho", "submaquina Vazio (a)\nproducoes\n",
     "submaquina Vazio entrada  inicial -\n"
     "exports emptyTK a\n"
     "imports emptyTK\n"},

    // Every transition form of a machine that reads tokens.
    {"FormasDeTransicao",
     "submaquina Expr (fim, outro) entrada Lexico\n"
     "producoes\n"
     "(e1, idTK) -> e2 <Anotar>.\n"
     "(^, e2, numTK) : F(e1, e2) -> (e3, fim) : G(e3) <Contar>.\n"
     "(e3, idTK) -> (e3).\n"
     "(e3, numTK) -> (^ e3, Outra).\n"
     "(e3, plusTK) -> (^ e3, Outra, plusTK).\n"
     "(e2, idTK) -> (e4, idTK).\n"
     "(e4).\n"
     "(^*, e5, fim) -> (^,*, outro) : G(e5) <Fim>.\n"
     "funcoes\n"
     "F (estado a, estado b) = { }\n"
     "G (estado a) = { }\n",
     "submaquina Expr entrada Lexico inicial e1\n"
     "exports emptyTK fim outro\n"
     "imports emptyTK idTK numTK plusTK\n"
     "estado e1 linha 3\n"
     "  idTK -> e2 rotina Anotar\n"
     "estado e2 linha 4\n"
     "  idTK -> e4\n"
     "  numTK -> e3 empilha fim pre F(e1, e2) pos G(e3) rotina Contar\n"
     "estado e3 linha 5\n"
     "  idTK -> e3\n"
     "  numTK -> e3 chama Outra\n"
     "  plusTK -> e3 chama Outra\n"
     "estado e4 linha 9\n"
     "estado e5 linha 10\n"
     "  emptyTK -> ^ empilha outro pos G(e5) rotina Fim\n"
     "funcao F definida p2 v0 g0 tipos 0 0 nomes a b\n"
     "funcao G definida p1 v0 g0 tipos 0 nomes a\n"},

    // Characters: literals, numbers, the empty atom, pushed characters,
    // atom arguments; the return form keeps the empty atom as its origin.
    {"FormasDeCaracteres",
     "submaquina Lex (idTK, numTK) entrada CadeiaEntrada\n"
     "producoes\n"
     "(e1, emptyTK) -> e2.\n"
     "(e2, 'a') : F('q', e3) -> (e3, 'z').\n"
     "(e2, 10) -> (e2, idTK) : F('r', e2).\n"
     "(^, e3, \"x\") -> e3.\n"
     "(^*, e3, 'y') -> (^,*, '.').\n"
     "funcoes\n"
     "F (atomo c, estado s) = { }\n",
     "submaquina Lex entrada CadeiaEntrada imagem inicial e1\n"
     "exports emptyTK idTK numTK\n"
     "imports emptyTK\n"
     "estado e1 linha 3\n"
     "  0 -> e2\n"
     "estado e2 linha 4\n"
     "  10 -> e2 empilha idTK pos F('r', e2)\n"
     "  'a' -> e3 empilha -'z' pre F('q', e3)\n"
     "estado e3 linha 6\n"
     "  0 -> ^ empilha -'.'\n"
     "  'x' -> e3\n"
     "funcao F definida p2 v0 g0 tipos 2 0 nomes c s\n"},

    // Every function form: parameters, variables and generators of each kind,
    // plain and composite initial and final actions with arguments, the three
    // elementary actions, patterns with symbols, calls, actions, routines and
    // the return form; a function named by an action before its definition.
    {"FormasDeFuncao",
     "submaquina Adapt (fim, outro) entrada CadeiaEntrada\n"
     "producoes\n"
     "(e1, 'a') : F(e1, 'b') -> e2.\n"
     "(e2, 'b') -> e1 : G.\n"
     "funcoes\n"
     "F (estado s, atomo c) = { estado d, atomo k, estado *g :\n"
     "  Inic(s, d)\n"
     "  ?[(s, c) -> d]\n"
     "  -[(s, c) -> d]\n"
     "  +[(g, c) -> (d, fim) : Inic(g, e2) <Anotar>]\n"
     "  +[(^*, g) -> (^,*, k)]\n"
     "  Fin(d, 'x')\n"
     "}\n"
     "G = { Outra.Func(e1, e2)\n"
     "  +[(e1, 'z') -> (^ e1, Outra)]\n"
     "  Outra.Fim\n"
     "}\n"
     "Inic (estado x, estado y) = { }\n"
     "Fin (estado x, atomo y) = { }\n",
     "submaquina Adapt entrada CadeiaEntrada imagem inicial e1\n"
     "exports emptyTK fim outro\n"
     "imports emptyTK\n"
     "estado e1 linha 3\n"
     "  'a' -> e2 pre F(e1, 'b')\n"
     "estado e2 linha 4\n"
     "  'b' -> e1 pos G()\n"
     "funcao F definida p2 v2 g1 tipos 0 2 0 2 0 nomes s c d k g\n"
     "  inicial Inic(@0, @2)\n"
     "  consulta @0 @1 -> @2\n"
     "  exclusao @0 @1 -> @2\n"
     "  inclusao @4 0 -> ^ empilha @3\n"
     "  inclusao @4 @1 -> @2 empilha fim pos Inic(@4, e2) rotina Anotar\n"
     "  final Fin(@2, 'x')\n"
     "funcao G definida p0 v0 g0\n"
     "  inicial Outra.Func(e1, e2)\n"
     "  inclusao e1 'z' -> e1 chama Outra\n"
     "  final Outra.Fim()\n"
     "funcao Inic definida p2 v0 g0 tipos 0 0 nomes x y\n"
     "funcao Fin definida p2 v0 g0 tipos 0 2 nomes x y\n"},

    // A token-level function: atom symbols, a sub-machine variable, a pattern
    // whose pre action takes a generator; the machine's own atom names.
    {"FuncaoDeAtomos",
     "submaquina Par (ok) entrada Lexico\n"
     "producoes\n"
     "(e1, num) -> e1 : F(e1).\n"
     "funcoes\n"
     "F (estado s) = { atomo a, estado d, submaquina m, estado *g :\n"
     "  ?[(s, a) -> d]\n"
     "  -[(s, a) -> (d, a)]\n"
     "  +[(g, a) -> (^ g, Outra)]\n"
     "  +[(s, num) : F(g) -> g]\n"
     "}\n",
     "submaquina Par entrada Lexico inicial e1\n"
     "exports emptyTK ok\n"
     "imports emptyTK num\n"
     "estado e1 linha 3\n"
     "  num -> e1 pos F(e1)\n"
     "funcao F definida p1 v3 g1 tipos 0 2 0 1 0 nomes s a d m g\n"
     "  consulta @0 @1 -> @2\n"
     "  exclusao @0 @1 -> @2 empilha @1\n"
     "  inclusao @0 num -> @4 pre F(@4)\n"
     "  inclusao @4 @1 -> @4 chama Outra\n"},

    // The argument count is checked on atoms 0 to 59 only: 'a' is 97.
    {"ContagemSoAteOAtomo59",
     "submaquina C (a) entrada CadeiaEntrada\n"
     "producoes\n"
     "(e1, 'a') : F -> e1.\n"
     "funcoes\n"
     "F (estado x) = { }\n",
     "submaquina C entrada CadeiaEntrada imagem inicial e1\n"
     "exports emptyTK a\n"
     "imports emptyTK\n"
     "estado e1 linha 3\n"
     "  'a' -> e1 pre F()\n"
     "funcao F definida p1 v0 g0 tipos 0 nomes x\n"},
};

// Each case's nome becomes its test name, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Modulos, ModuloCompila, ::testing::ValuesIn(kCompila),
                         [](const auto& info) { return std::string(info.param.nome); });

// erro holds line, first column, last column and message, as reported.
struct CasoFalha {
  const char* nome;
  const char* texto;
  ErroReportado erro;
};

class ModuloFalha : public TesteEmPasta, public ::testing::WithParamInterface<CasoFalha> {};

// The whole error list is compared with a one-element vector, so a second report fails the case as
// surely as a wrong one.
TEST_P(ModuloFalha, ReportaUmErro) {
  Compilacao c = CompilarModulo(GetParam().texto);
  EXPECT_EQ(c.Erros, std::vector<ErroReportado>{GetParam().erro});
}

#define CARACTERES "submaquina L (a) entrada CadeiaEntrada\nproducoes\n"
#define ATOMOS "submaquina M (a)\nproducoes\n"
// Macros are joined by string-literal concatenation, so any argument to NAO_IMPLEMENTADO must
// itself be a literal.
#define INTERNO " - Erro interno do sistema.  Favor entrar em contato com suporte."
#define NAO_PERMITIDO "A sub maquina de entrada para M não permite a manipulação de cadeias de caracteres"
#define NAO_IMPLEMENTADO(recurso) "O seguinte recurso não foi implementado. (" recurso ")"
#define CADEIA_LONGA NAO_IMPLEMENTADO("Cadeia de caracteres com mais de um caracter como átomo origem")
// The two long-literal messages differ only in the case of "Caracteres". The cases fix which
// spelling each position reports.
#define CADEIA_LONGA_MAIUSCULA NAO_IMPLEMENTADO("Cadeia de Caracteres com mais de um caracter como átomo origem")

const CasoFalha kFalha[] = {
    {"E002Zero", CARACTERES "(e1, 0) -> e1.\n", {3, 7, 7, "E002 - Átomo númerico inválido \"0\""}},
    {"E002QualquerMenos256", CARACTERES "(e1, qualquer - 256) -> e1.\n",
     {3, 20, 20, "E002 - Átomo númerico inválido \"256\""}},
    {"E002ForaDoInteiro", CARACTERES "(e1, 99999999999) -> e1.\n",
     {3, 17, 17, "E002 - Átomo númerico inválido \"99999999999\""}},
    {"E003NomeDeAtomoEmCaracteres", CARACTERES "(e1, emptyTK) -> e2.\n(e2, letra) -> e1.\n",
     {4, 11, 11, "E003 - O átomo \"letra\" não pode ser usado numa sub maquina que lê caracteres."}},
    {"E004SemDistinguirCaixa", "submaquina M (a, b, A)\nproducoes\n",
     {1, 22, 22, "E004 - O átomo de retorno \"A\" já foi definido anteriormente"}},
    {"E004EmptyTK", "submaquina M (emptyTK)\nproducoes\n",
     {1, 22, 22, "E004 - O átomo de retorno \"emptyTK\" já foi definido anteriormente"}},
    {"E005CaractereDeCodigo1", CARACTERES "(^*, e1) -> (^,*, '\x01').\n", {3, 23, 23, "E005 - Átomo de retorno indefinido."}},
    {"E006", ATOMOS "(e1, x) -> (e2, y).\n", {3, 18, 18, "E006 - Átomo de retorno \"y\" invalido."}},
    {"E006OrigemForaDosImports", CARACTERES "(e1, 'q') -> (e2, q).\n",
     {3, 20, 20, "E006 - Átomo de retorno \"q\" invalido."}},
    {"E009", ATOMOS "(e1, x) -> (^ e2, Outra).\n",
     {4, 0, 0, "E009 - A chamada de uma sub-máquina não pode conter estados de origem e destino diferentes."}},
    {"E011", ATOMOS "(e1, x) -> e2.\n(e1, y) -> e3 : F.\n(e3).\nfuncoes\nF = { }\n",
     {8, 0, 0, "E011 - O estado \"e2\" foi referenciado por uma transicao mas não foi definido posteriormente"}},
    {"E011DepoisDeE015", ATOMOS "(e1, x) -> e1 : F.\n(e1, y) -> e2.\n",
     {5, 0, 0, "E015 - A função \"F\" foi utilizada numa ação adaptativa, porém não foi definida."}},
    {"E012", CARACTERES "(e1, 'a') -> e1.\nfuncoes\nF = { +[(nada, 'a') -> e1] }\n",
     {5, 14, 14, "E012 - Estado de origem \"nada\" indefinido."}},
    {"E013", CARACTERES "(e1, 'a') -> e1.\nfuncoes\nF = { +[(e1, 'a') -> nada] }\n",
     {5, 26, 26, "E013 - Estado de destino \"nada\" indefinido."}},
    {"E014", ATOMOS "funcoes\nF = { }\nf = { }\n", {5, 2, 2, "E014 - A função \"f\" já foi definida anteriormente."}},
    {"E016", CARACTERES "(e1, 'a') -> e1.\nfuncoes\nF = { G(nada) }\nG (estado x) = { }\n",
     {5, 13, 13, "E016 - Parametro \"nada\" indefinido."}},
    {"E017NaPosicaoDaAcao", ATOMOS "(e1, x) : F(e1, e1) -> e1.\nfuncoes\nF (estado a, estado b, estado c) = { }\n",
     {3, 10, 11, "E017 - Número de parametros incorretos.  A funcao possui 3 parametros."}},
    {"E018", ATOMOS "funcoes\nF (estado x, atomo X) = { }\n", {4, 21, 21, "E018 - A variavel \"X\" já foi definida anteriomente."}},
    {"E018VariavelComoParametro", ATOMOS "funcoes\nF (estado x) = { estado x : }\n",
     {4, 26, 26, "E018 - A variavel \"x\" já foi definida anteriomente."}},
    {"E020", CARACTERES "(e1, 'a') -> e1.\nfuncoes\nF = { ?[(e1)] }\n",
     {5, 13, 13, "E020 - A producao \"(e1).\" nao pode ser utilizada em funcoes adaptativas."}},
    {"E020ComSimbolo", CARACTERES "(e1, 'a') -> e1.\nfuncoes\nF (estado s) = { ?[(s)] }\n",
     {5, 23, 23, "E020 - A producao \"(s).\" nao pode ser utilizada em funcoes adaptativas."}},
    {"E902ChamadaSemEstado", ATOMOS "(e1, x) -> (^, Outra).\n", {4, 0, 0, "E902" INTERNO}},
    {"E904ChamadaSemEstado", CARACTERES "(e1, 'a') -> e1.\nfuncoes\nF = { +[(e1, 'a') -> (^, Outra)] }\n",
     {5, 33, 33, "E904" INTERNO}},
    {"E009NumPadrao", CARACTERES "(e1, 'a') -> e1.\nfuncoes\nF (estado s) = { +[(s, 'a') -> (^ e1, Outra)] }\n",
     {5, 46, 46,
      "E009 - A chamada de uma sub-máquina não pode conter estados de origem e destino diferentes."}},
    {"ConsultaSemVariavel", CARACTERES "(e1, 'a') -> e1.\nfuncoes\nF = { ?[(e1, 'a') -> e1] }\n",
     {5, 25, 25, "Acao elementar de consulta sem variavel indefinida."}},
    {"LiteralNumaMaquinaDeAtomos", ATOMOS "(e1, 'a') -> e1.\n",
     {3, 9, 9, NAO_PERMITIDO}},
    {"NumeroNumaMaquinaDeAtomos", ATOMOS "(e1, 7) -> e1.\n",
     {3, 7, 7, NAO_PERMITIDO}},
    {"LiteralEmpilhadoNumaMaquinaDeAtomos", ATOMOS "(e1, x) -> (e1, 'a').\n",
     {3, 20, 20, NAO_PERMITIDO}},
    {"ArgumentoLiteralNumaMaquinaDeAtomos", ATOMOS "(e1, x) : F('a') -> e1.\nfuncoes\nF (atomo a) = { }\n",
     {3, 16, 16, NAO_PERMITIDO}},
    {"LiteralLongoNaOrigem", CARACTERES "(e1, 'ab') -> e1.\n",
     {3, 10, 10, CADEIA_LONGA_MAIUSCULA}},
    {"LiteralLongoEmpilhado", CARACTERES "(e1, 'a') -> (e1, \"ab\").\n",
     {3, 23, 23, CADEIA_LONGA_MAIUSCULA}},
    {"LiteralLongoNoQualquer", CARACTERES "(e1, qualquer - \"ab\") -> e1.\n",
     {3, 21, 21, CADEIA_LONGA}},
    {"ArgumentoLiteralLongo", CARACTERES "(e1, 'a') : F('ab') -> e1.\nfuncoes\nF (atomo a) = { }\n",
     {3, 19, 19, CADEIA_LONGA}},
    {"QualquerCaractereNumPadrao", CARACTERES "(e1, 'a') -> e1.\nfuncoes\nF = { ?[(e1, qualquer - 'a') -> e1] }\n",
     {5, 28, 28, NAO_IMPLEMENTADO("Operacao <qualquer-string> numa acao elementar.")}},
    {"QualquerNumeroNumPadrao", CARACTERES "(e1, 'a') -> e1.\nfuncoes\nF = { ?[(e1, qualquer - 7) -> e1] }\n",
     {5, 26, 26, NAO_IMPLEMENTADO("Operacao <qualquer-numero> numa acao elementar.")}},
    {"TransicaoDuplicada", CARACTERES "(e1, 'a') -> e2.\n(e2).\n(e1, 'a') -> e1.\n",
     {6, 0, 0, "O estado de origem e1 já possui uma transição definida para o átomo \"a\""}},
    // A state named like a function is refused by the component rules: not
    // an abort, so the report stands at 1, 1, 1 and names the routine.
    {"EstadoComONomeDeUmaFuncao", ATOMOS "(e1, x) -> e1 : f.\n(e1, y) -> f.\n",
     {1, 1, 1, "Ocorreu um Erro na Execução de uma Ação Semântica.LocalizarCriarEstadoDestino"}},
};

#undef CARACTERES
#undef ATOMOS
#undef INTERNO
#undef NAO_PERMITIDO
#undef NAO_IMPLEMENTADO
#undef CADEIA_LONGA
#undef CADEIA_LONGA_MAIUSCULA

// Test names come from each failing case's nome.
INSTANTIATE_TEST_SUITE_P(Modulos, ModuloFalha, ::testing::ValuesIn(kFalha),
                         [](const auto& info) { return std::string(info.param.nome); });

// Module tests not driven by a table, each run in a TesteEmPasta folder.
struct Modulo : TesteEmPasta {};

// Names are stored as short strings. A machine, state or function name of
// more than 255 bytes compiles, and its object code is refused when written,
// no file left; one of 255 is kept whole.
TEST_F(Modulo, NomesLongosDemaisNaoSaoGravados) {
  // The message shows only the first 32 characters of the name, then "...". The 256-byte name
  // appears as 32 n's followed by "...".
  const std::string longo(256, 'n');
  const std::string erro = "E021 - O nome \"" + longo.substr(0, 32) + "...\" tem mais de 255 caracteres e não pode ser gravado.";
  const struct {
    const char* nome;
    std::string texto;
  } casos[] = {
      {"Maquina", "submaquina " + longo + " (a)\nproducoes\n(e1, x) -> e1.\n"},
      {"EstadoDeOrigem", "submaquina M (a)\nproducoes\n(" + longo + ", x) -> " + longo + ".\n"},
      {"EstadoDeDestino", "submaquina M (a)\nproducoes\n(e1, x) -> " + longo + ".\n(" + longo + ", x) -> e1.\n"},
      {"Funcao", "submaquina M (a)\nproducoes\n(e1, x) -> e1.\nfuncoes\n" + longo + " = { }\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Without an output file the long name compiles with no errors, so the limit only bites when
    // the object code is written.
    EXPECT_EQ(CompilarModulo(c.texto).Erros, std::vector<ErroReportado>{});
    std::string falha;
    try {
      // The same text is compiled again, this time with an output file. The abort's message is
      // captured, and falha stays empty if no abort happens, which fails the comparison below.
      CompilarModulo(c.texto, "m.tzo");
    } catch (const EAbort& e) {
      falha = e.Message();
    }
    EXPECT_EQ(falha, erro);
    // The refused write must not leave a partial file.
    EXPECT_FALSE(std::filesystem::exists("m.tzo"));
  }

  // 255 bytes is the largest length accepted, for a machine, a state and a function name alike.
  const std::string maquina(255, 'm'), estado(255, 'e'), funcao(255, 'f');
  Compilacao c = CompilarModulo("submaquina " + maquina + " (a)\nproducoes\n(" + estado + ", x) -> " + estado +
                                    ".\nfuncoes\n" + funcao + " = { }\n",
                                "m.tzo");
  EXPECT_EQ(c.Erros, std::vector<ErroReportado>{});
  EXPECT_EQ(c.Maquina->Nome(), maquina);
  EXPECT_NE(c.Maquina->ObterEstadoNome(estado), nullptr);
  aFuncao* f = nullptr;
  EXPECT_TRUE(c.Maquina->LocalizarFuncaoString(funcao, f));
  EXPECT_TRUE(std::filesystem::exists("m.tzo"));
}

// "qualquer -" defines one transition per character but the excluded one,
// each with actions of its own; a duplicate stops it, keeping those before.
TEST_F(Modulo, QualquerMenosUmCaractere) {
  Compilacao c = CompilarModulo(
      "submaquina Q (a) entrada CadeiaEntrada\nproducoes\n"
      "(e1, qualquer - 10) : F(e1, 'x') -> e1 : F(e1, 'y').\n"
      "(e2, 'd') -> e2.\n(e2, qualquer - 'a') -> e2.\n"
      "funcoes\nF (estado s, atomo c) = { }\n");
  ASSERT_EQ(c.Erros, (std::vector<ErroReportado>{
                         {6, 0, 0, "O estado de origem e2 já possui uma transição definida para o átomo \"d\""}}));
  aEstado* e1 = c.Maquina->ObterEstadoNome("e1");
  std::set<const aAcaoAdaptativa*> acoes;
  int transicoes = 0;
  for (int32_t atomo = 0; atomo < e1->Transicoes().Count(); ++atomo) {
    const aTransicao* t = e1->ObterTransicaoAtomo(atomo);
    // A transition must exist exactly when the atom is in 1..255 and is not 10.
    EXPECT_EQ(t != nullptr, atomo >= 1 && atomo <= 255 && atomo != 10) << atomo;
    if (t == nullptr) continue;
    ++transicoes;
    ASSERT_NE(t->AcaoPre(), nullptr);
    EXPECT_EQ(t->AcaoPre()->Owner(), t);
    EXPECT_EQ(t->AcaoPos()->Owner(), t);
    // The second argument of the post action F(e1, 'y') is the atom 'y', so each copy keeps its
    // arguments.
    EXPECT_EQ(t->AcaoPos()->Parametros.at(1)->Atomo, 'y');
    acoes.insert(t->AcaoPre());
    acoes.insert(t->AcaoPos());
  }
  EXPECT_EQ(transicoes, 254);
  // 254 transitions with two actions each give 508 distinct objects, so no action is shared
  // between the transitions.
  EXPECT_EQ(acoes.size(), 2u * 254) << "every transition owns its actions";
  aEstado* e2 = c.Maquina->ObterEstadoNome("e2");
  // Codes 1 to 99, except 'a' (97), were added before the stop, and 'd' comes from its own line.
  // 'e' (101) was never reached.
  for (int32_t atomo = 1; atomo <= 'd'; ++atomo) EXPECT_EQ(e2->ObterTransicaoAtomo(atomo) != nullptr, atomo != 'a');
  EXPECT_EQ(e2->ObterTransicaoAtomo('e'), nullptr);
}

// The first state created as an origin becomes the initial state; states met
// first as destinations or arguments get no line until used as an origin.
TEST_F(Modulo, EstadoInicialELinhas) {
  Compilacao c = CompilarModulo(
      "submaquina S (a)\nproducoes\n"
      "(e1, x) : F(e9) -> e2.\n"
      "(e2, x) -> e1.\n"
      "(e9).\n"
      "funcoes\nF (estado s) = { }\n");
  ASSERT_TRUE(c.Erros.empty()) << c.Erros.front();
  EXPECT_EQ(c.Maquina->ObterEstadoInicial()->Nome(), "e1");
  EXPECT_EQ(DescreverMaquina(*c.Maquina),
            "submaquina S entrada  inicial e1\n"
            "exports emptyTK a\n"
            "imports emptyTK x\n"
            "estado e1 linha 3\n"
            "  x -> e2 pre F(e9)\n"
            "estado e9 linha 5\n"
            "estado e2 linha 4\n"
            "  x -> e1\n"
            "funcao F definida p1 v0 g0 tipos 0 nomes s\n");
}

// A compilation that stops inside a function leaves nothing behind for the
// next module: it starts in production mode with nothing pending.
TEST_F(Modulo, CompilacaoSeguinteComecaDoZero) {
  // The module stops inside a function, on an undefined destination within an inclusion pattern.
  Compilacao falha = CompilarModulo(
      "submaquina A (a)\nproducoes\n(e1, x) -> e1.\nfuncoes\n"
      "F (estado s) = { +[(s, x) : F(s) -> nada] }\n");
  ASSERT_EQ(falha.Erros.size(), 1u);
  EXPECT_EQ(falha.Erros[0].Mensagem, "E013 - Estado de destino \"nada\" indefinido.");
  // The failed machine is released before the next compilation starts.
  falha.Maquina.reset();
  Compilacao c = CompilarModulo("submaquina B (b)\nproducoes\n(e1, y) -> e1.\n");
  EXPECT_TRUE(c.Erros.empty()) << c.Erros.front();
  // B's description has only its own state and atoms, with no trace of A's function or pending
  // pattern.
  EXPECT_EQ(DescreverMaquina(*c.Maquina),
            "submaquina B entrada  inicial e1\n"
            "exports emptyTK b\n"
            "imports emptyTK y\n"
            "estado e1 linha 3\n"
            "  y -> e1\n");
}

}  // namespace
}  // namespace tavo::teste
