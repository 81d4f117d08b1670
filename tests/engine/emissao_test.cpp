// Source emission of a recogniser: the units written for a small compiler
// with one character-level and one token-level machine, compared byte for
// byte with expected files written from the layout rules, and compiled by
// Free Pascal against stand-in units of the engine; the reported faults; the
// backup copies; and the forms of atoms, states and machines.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/acao_adaptativa.h"
#include "engine/acao_elementar.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/contexto.h"
#include "engine/estado.h"
#include "engine/funcao.h"
#include "engine/gerador_programa.h"
#include "engine/submaquina.h"
#include "support/arquivo_teste.h"
#include "support/pascal.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// The expected files sit in the source tree under this absolute root; the tests read and write
// their units through relative names, so those land in the current directory.
const fs::path Dados = fs::path(TAVO_SOURCE_DIR) / "tests" / "engine" / "dados";

using ::tavo::teste::Ler;

// The expected files keep LF line ends in the tree; the units end lines with
// CR LF.
std::string Esperado(const std::string& unidade) {
  // Each LF gets a CR inserted before it, so "a\nb" becomes "a\r\nb"; a file already holding CR LF
  // would come out as CR CR LF, which is why the tree copies must keep bare LF.
  std::string texto = Ler(Dados / "emissao" / (unidade + ".pas")), r;
  for (char c : texto) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

// linha, inicio and fim take the first three AdicionarErro arguments in the order they are passed.
struct Erro {
  int32_t linha, inicio, fim;
  std::string msg;
};

class Emissao : public teste::TesteEmPasta {
 protected:
  Emissao() {
    // Every error reported through cb_ is kept in erros_. cb_ is the record given to each
    // aGeradorPrograma the fixture builds, and it is separate from the record C was built with.
    cb_.AdicionarErro = [this](int32_t l, int32_t i, int32_t f, const std::string& m) {
      erros_.push_back({l, i, f, m});
    };
    // Names the tokens so emission can write atoms as ORD(name); the FormaDosAtomos cases expect
    // emptyTK for 0, digitoTK for 60 and somaTK for 61.
    C->IncorporarAtomos({"emptyTK", "digitoTK", "somaTK"});
    // Emission finds atom names through the current compiler;
    // SemCompiladorCorrenteOsAtomosSaoDecimais clears this to get bare numbers.
    Contexto().CompiladorAtual = C.get();
  }

  // `entrada` names the machine this one reads from, with CadeiaEntrada meaning raw characters;
  // the machine is registered with C, so C's emission sees it.
  aSubMaquina* Maquina(const std::string& nome, const std::string& entrada) {
    auto* m = new aSubMaquina(C.get(), C->CallBackProcs.get(), nome);
    m->NomeMaquinaEntrada = entrada;
    C->AdicionarMaquina(m);
    return m;
  }
  // Unlike the other fixtures' helpers, this sets no initial configuration and never makes the
  // state initial; MaquinaSemEstadoInicialCriaCadaEstadoNaChamada depends on that.
  static aEstado* Estado(aSubMaquina* m, const std::string& nome) {
    auto* e = new aEstado(m, m->CallBackProcs, nome);
    m->AdicionarEstado(e);
    return e;
  }

  // The small compiler of the expected files: Lex reads characters, Expr
  // (the initial machine) reads Lex's tokens. Between them: a call, pushed
  // atoms, a semantic routine, pre and post actions, plain and composite
  // actions, a function with parameters, a variable and a generator, and the
  // three kinds of elementary action.
  void Modelo() {
    aSubMaquina* lex = Maquina("Lex", "CadeiaEntrada");
    aSubMaquina* expr = Maquina("Expr", "Lex");
    C->DefinirMaquinaInicial(expr);

    lex->GerarImagemAtomo = true;
    aEstado* l1 = Estado(lex, "e1");
    aEstado* l2 = Estado(lex, "e2");
    lex->DefinirEstadoInicial(l1);
    auto* contar = new aFuncao(lex, "Contar");
    contar->NumeroParametros = 1;
    contar->AdicionarTipoVariavel(TipoAtomo);
    auto* inclusao = aAcaoElementar::CreateInclusao(contar);
    inclusao->DefinirPadrao(l2, -1, l1, -1, "", "", nullptr, nullptr, -1, -1, 0, -1);
    contar->AdicionarAcaoElementar(inclusao);
    l1->DefinirTransicaoSemantica(48, l2, 60, "", "GuardarDigito", nullptr, nullptr);
    l1->DefinirTransicao(255, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
    l2->EstadoFinal = true;
    l2->AtomoFinal = 60;
    aAcaoAdaptativa* pre = aAcaoAdaptativa::CreateOwnerFunction(l2, contar);
    pre->AdicionarParametroAtomo(5);
    pre->AdicionarParametroSubMaquina(expr);  // has no source form
    l2->DefinirTransicao(49, l1, 0, nullptr, nullptr, pre, nullptr);

    aEstado* x1 = Estado(expr, "e1");
    aEstado* x3 = Estado(expr, "e3");  // added before e2: units follow name order
    aEstado* x2 = Estado(expr, "e2");
    expr->DefinirEstadoInicial(x1);
    auto* marcar = new aFuncao(expr, "Marcar");
    auto* limpar = new aFuncao(expr, "Limpar");
    marcar->NumeroParametros = 2;
    marcar->NumeroVariaveis = 1;
    marcar->NumeroGeradores = 1;
    // Four types, one for each of Marcar's 2 parameters, 1 variable and 1 generator.
    for (int32_t tipo : {TipoAtomo, TipoEstado, TipoEstado, TipoEstado}) marcar->AdicionarTipoVariavel(tipo);
    aAcaoAdaptativa* inicial = aAcaoAdaptativa::CreateOwnerFunction(marcar, nullptr);
    // A composite initial action refers to Lex's Contar by machine and function name rather than
    // by object, and passes offset 0 as its argument.
    inicial->Composta = true;
    inicial->FuncaoCompostaSubMaquina = "Lex";
    inicial->FuncaoCompostaNome = "Contar";
    inicial->AdicionarParametroOffset(0);
    marcar->AcaoInicial = inicial;
    marcar->AcaoFinal = aAcaoAdaptativa::CreateOwnerFunction(marcar, limpar);
    auto* consulta = aAcaoElementar::CreateConsulta(marcar);
    consulta->DefinirPadrao(nullptr, 60, nullptr, -1, "", "", nullptr, nullptr, 1, 2, -1, -1);
    auto* exclusao = aAcaoElementar::CreateExclusao(marcar);
    exclusao->DefinirPadrao(x1, 60, x2, 0, "", "", nullptr, nullptr, -1, -1, -1, -1);
    aAcaoAdaptativa* prePadrao = aAcaoAdaptativa::CreateFunction(limpar);
    prePadrao->AdicionarParametroEstado(x3);
    inclusao = aAcaoElementar::CreateInclusao(marcar);
    inclusao->DefinirPadrao(nullptr, -1, nullptr, 61, "Lex", "GuardarDigito", prePadrao, nullptr, 1, 3, 0, -1);
    // Added in a different order from the one they were created in; the expected Expr unit fixes
    // the order emission writes them in.
    for (aAcaoElementar* a : {inclusao, exclusao, consulta}) marcar->AdicionarAcaoElementar(a);
    aAcaoAdaptativa* pos = aAcaoAdaptativa::CreateOwnerFunction(x1, marcar);
    pos->AdicionarParametroAtomo(61);
    pos->AdicionarParametroEstado(x3);
    x1->DefinirTransicao(60, x2, 0, nullptr, nullptr, nullptr, pos);
    // Expr itself is the machine argument here, so its unit has to refer to its own machine.
    x2->DefinirTransicao(61, x1, 61, expr, nullptr, nullptr, nullptr);
    x3->EstadoFinal = true;
    x3->AtomoFinal = 59;
    x3->DefinirTransicao(70, nullptr, 0, nullptr, nullptr, nullptr, nullptr);  // 70 has no name
  }

  // Writes the compiler's units as the library operation does, into
  // `pasta` (the current directory when empty).
  void Gerar(const fs::path& pasta = {}) {
    // With an empty `pasta` the units go to the current directory; the generator's file names come
    // from the compiler's name.
    aGeradorPrograma g(C->Nome(), &cb_, pasta);
    C->GerarPrograma(g);
    // Tests read the units only after Fechar; the tests that expect emission to fail let the
    // generator leave scope without calling it.
    g.Fechar();
  }

  aCallBackProcs cb_;
  std::vector<Erro> erros_;
  // C keeps a callback record of its own, distinct from cb_.
  Possuido<aCompilador> C{new aCompilador(nullptr, new aCallBackProcs, "C")};
};

TEST_F(Emissao, UnidadesDoCompiladorEDasMaquinasComoEsperado) {
  Modelo();
  Gerar();
  EXPECT_TRUE(erros_.empty());
  for (const char* unidade : {"C", "Expr", "Lex"}) EXPECT_EQ(Ler(std::string(unidade) + ".pas"), Esperado(unidade)) << unidade;
  // The first generation finds no earlier unit, so no backup is made.
  EXPECT_FALSE(fs::exists("C.BAK"));
}

TEST_F(Emissao, UnidadesCompilamComFreePascal) {
  if (!teste::FpcPresente()) GTEST_SKIP() << "Free Pascal (fpc) não está instalado: a compilação das unidades não foi verificada";
  Modelo();
  Gerar();
  // The engine units are written next to the generated ones so fpc can compile C together with
  // Expr and Lex; each .ppu file shows that unit compiled.
  teste::EscreverUnidadesDoMotor();
  std::string saida;
  EXPECT_TRUE(teste::CompilarPascal("C", saida)) << saida;
  EXPECT_TRUE(fs::exists("C.ppu") && fs::exists("Expr.ppu") && fs::exists("Lex.ppu")) << saida;
}

TEST_F(Emissao, GerarDuasVezesGuardaAsUnidadesAnteriores) {
  Modelo();
  Gerar();
  // The second run keeps the first output as .BAK; both runs write the same text, so .BAK and .pas
  // must both equal the expected file.
  Gerar();
  for (const char* unidade : {"C", "Expr", "Lex"}) {
    EXPECT_EQ(Ler(std::string(unidade) + ".BAK"), Esperado(unidade)) << unidade;
    EXPECT_EQ(Ler(std::string(unidade) + ".pas"), Esperado(unidade)) << unidade;
  }
}

// Into a folder given, relative or absolute, go the same units and backups
// that the current directory gets, the machines' units included; the
// current directory gets none.
TEST_F(Emissao, UnidadesNaPastaDadaSaoAsDaPastaAtual) {
  Modelo();
  // One relative and one absolute folder; each is generated into twice so the backups are also
  // made there.
  for (const fs::path& pasta : {fs::path("saida"), fs::current_path() / "outra"}) {
    SCOPED_TRACE(pasta.string());
    fs::create_directory(pasta);
    Gerar(pasta);
    Gerar(pasta);
    for (const char* unidade : {"C", "Expr", "Lex"}) {
      EXPECT_EQ(Ler(pasta / (std::string(unidade) + ".pas")), Esperado(unidade)) << unidade;
      EXPECT_EQ(Ler(pasta / (std::string(unidade) + ".BAK")), Esperado(unidade)) << unidade;
      // Checking the current directory after each folder run shows that no unit was written
      // outside the given folder.
      EXPECT_FALSE(fs::exists(std::string(unidade) + ".pas")) << unidade;
    }
  }
  EXPECT_TRUE(erros_.empty());
}

TEST_F(Emissao, MaquinaComONomeDoCompiladorReportaENaoGravaSobreAUnidade) {
  Modelo();
  // The name "c" differs from the compiler's "C" only in case, and the test still expects it to
  // count as a clash.
  Estado(Maquina("c", "CadeiaEntrada"), "e1");
  // A known earlier c.pas lets the test check that the aborted emission left it unchanged.
  std::ofstream("c.pas", std::ios::binary) << "antigo";
  {
    aGeradorPrograma g(C->Nome(), &cb_);
    // The inner braces end the generator before any file is read.
    EXPECT_THROW(C->GerarPrograma(g), EAbort);
  }
  ASSERT_EQ(erros_.size(), 1u);
  EXPECT_EQ(erros_[0].msg,
            "A sub maquina \"c\" tem o nome do compilador; sua unidade sobrescreveria a unidade do compilador.");
  // C.pas gets no text and Expr.pas is never created: the clash is reported before any unit is
  // emitted.
  EXPECT_EQ(Ler("C.pas"), "");
  EXPECT_EQ(Ler("c.pas"), "antigo");
  EXPECT_FALSE(fs::exists("Expr.pas"));
}

TEST_F(Emissao, RotinaQueNaoEIdentificadorReportaSemEscreverONome) {
  aSubMaquina* m = Maquina("M", "CadeiaEntrada");
  // The routine name carries source text; the test checks that it is reported and that none of it
  // reaches M.pas.
  Estado(m, "e1")->DefinirTransicaoSemantica(65, nullptr, 0, "", "R); Halt; {", nullptr, nullptr);
  {
    aGeradorPrograma g("M", &cb_);
    EXPECT_THROW(m->GerarUnidade(g), EAbort);
  }
  ASSERT_EQ(erros_.size(), 1u);
  EXPECT_EQ(erros_[0].msg, "O nome da rotina semântica \"R); Halt; {\" não é um identificador válido.");
  EXPECT_EQ(Ler("M.pas").find("Halt"), std::string::npos);
}

// The text of one machine's unit.
std::string Unidade(const aSubMaquina& m) {
  {
    // With no callback record there is nowhere to report to, so these helpers are used only where
    // emission is expected to succeed.
    aGeradorPrograma g(m.Nome(), nullptr);
    m.GerarUnidade(g);
    g.Fechar();
  }
  return Ler(m.Nome() + ".pas");
}

std::string Compilador(aCompilador& c) {
  {
    aGeradorPrograma g(c.Nome(), nullptr);
    c.GerarPrograma(g);
    g.Fechar();
  }
  return Ler(c.Nome() + ".pas");
}

std::size_t Ocorrencias(const std::string& texto, const std::string& parte) {
  std::size_t n = 0;
  // The search restarts one character past each match, so overlapping matches count: "aa" occurs
  // twice in "aaa".
  for (auto p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

TEST_F(Emissao, CompiladorDeUmaMaquinaAdicionaSoAInicial) {
  aSubMaquina* m = Maquina("M", "CadeiaEntrada");
  C->DefinirMaquinaInicial(m);
  std::string texto = Compilador(*C);
  // The single machine is added exactly once and is also created in the MaquinaInicial assignment.
  EXPECT_EQ(Ocorrencias(texto, "AdicionarMaquina("), 1u);
  EXPECT_NE(texto.find("   MaquinaInicial := aM.CreateName(Self, CallBackProcs,  'M' );\r\n"), std::string::npos);
}

TEST_F(Emissao, CompiladorSemMaquinaInicialAdicionaTodasSemDefinirInicial) {
  Maquina("M", "CadeiaEntrada");
  Maquina("N", "M");
  std::string texto = Compilador(*C);
  // With no initial machine set, both machines are added plainly and nothing names either of them
  // as initial.
  EXPECT_EQ(texto.find("MaquinaInicial :="), std::string::npos);
  EXPECT_EQ(texto.find("DefinirMaquinaInicial"), std::string::npos);
  EXPECT_NE(texto.find("   AdicionarMaquina(aM.CreateName(Self, CallBackProcs,  'M' ));\r\n"
                       "   AdicionarMaquina(aN.CreateName(Self, CallBackProcs,  'N' ));\r\n"),
            std::string::npos);
}

TEST_F(Emissao, MaquinaSemEstadoInicialCriaCadaEstadoNaChamada) {
  aSubMaquina* m = Maquina("M", "CadeiaEntrada");
  Estado(m, "e1");
  std::string texto = Unidade(*m);
  EXPECT_NE(texto.find("      AdicionarEstado(ae1.CreateName(Self, CallBackProcs,  'e1' ));\r\n"), std::string::npos);
  EXPECT_EQ(texto.find("DefinirEstadoInicial"), std::string::npos);
  EXPECT_EQ(texto.find("FuncaoAdaptativa"), std::string::npos);
}

// The arguments of one transition, as its DefinirTransicao line writes them.
struct CasoTransicao {
  const char* nome;
  const char* entrada;  // entry machine of the machine that holds the state
  int32_t atomo, aEmpilhar;
  const char* esperado;
};

class FormaDosAtomos : public Emissao, public ::testing::WithParamInterface<CasoTransicao> {};

TEST_P(FormaDosAtomos, LinhaDaTransicao) {
  const CasoTransicao& caso = GetParam();
  // This second call leaves 60 and 61 with the names the constructor gave them, as TokenPeloNome
  // expects.
  C->IncorporarAtomos({"emptyTK", "x-y"});  // 62: a name that cannot stand in source
  aSubMaquina* m = Maquina("M", caso.entrada);
  Estado(m, "e1")->DefinirTransicao(caso.atomo, nullptr, caso.aEmpilhar, nullptr, nullptr, nullptr, nullptr);
  // Only the atom and push arguments vary between cases; the other four are written as nil because
  // each case passes nullptr.
  std::string linha = std::string("   DefinirTransicao(") + caso.esperado + ", nil, nil, nil, nil);\r\n";
  EXPECT_NE(Unidade(*m).find(linha), std::string::npos) << linha;
}

// The case's entry machine decides the form: under CadeiaEntrada a character such as 65 stays
// decimal, while under Lex a named token is written as ORD(name). A push of 0 becomes ORD(emptyTK)
// in both.
const CasoTransicao casosTransicao[] = {
    {"CaractereEmDecimalEEmpilharZeroPeloNome", "CadeiaEntrada", 65, 0, "65, nil, ORD(emptyTK)"},
    {"CaractereEmpilhaDecimal", "CadeiaEntrada", 10, 65, "10, nil, 65"},
    {"TokenPeloNome", "Lex", 61, 60, "ORD(somaTK), nil, ORD(digitoTK)"},
    {"TokenSemNomeEmDecimal", "Lex", 70, 0, "70, nil, ORD(emptyTK)"},
    {"TokenComNomeQueNaoEIdentificadorEmDecimal", "Lex", 62, 62, "62, nil, 62"},
};

INSTANTIATE_TEST_SUITE_P(Emissao, FormaDosAtomos, ::testing::ValuesIn(casosTransicao),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Emissao, SemCompiladorCorrenteOsAtomosSaoDecimais) {
  Contexto().CompiladorAtual = nullptr;
  aSubMaquina* m = Maquina("M", "Lex");
  aEstado* e = Estado(m, "e1");
  e->EstadoFinal = true;
  // With no current compiler, both AtomoFinal and the transition atom are written as plain 23.
  e->AtomoFinal = 23;
  e->DefinirTransicao(23, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
  std::string texto = Unidade(*m);
  EXPECT_NE(texto.find("   AtomoFinal := 23;\r\n   DefinirTransicao(23, nil, 0, nil, nil, nil, nil);\r\n"),
            std::string::npos);
}

TEST_F(Emissao, TipoDeVariavelSemNomeEmDecimal) {
  aSubMaquina* m = Maquina("M", "CadeiaEntrada");
  (new aFuncao(m, "F"))->AdicionarTipoVariavel(7);
  EXPECT_NE(Unidade(*m).find("   Self.AdicionarTipoVariavel(7);\r\n"), std::string::npos);
}

TEST_F(Emissao, NomeDaMaquinaDeEntradaELiteralComAspasDobradas) {
  aSubMaquina* m = Maquina("M", "L'); Halt; ('");
  // Each quote in the name is doubled inside the Pascal string: L'); Halt; (' becomes 'L''); Halt;
  // (''' and stays a single literal.
  EXPECT_NE(Unidade(*m).find("   FNomeMaquinaEntrada :=  'L''); Halt; (''' ;\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tavo
