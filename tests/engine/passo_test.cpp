// The step around semantic routines and adaptive actions: what a routine
// receives and gives back, how its failures are reported, and a pre or
// post action that deletes its own transition.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/acao_adaptativa.h"
#include "engine/acao_elementar.h"
#include "engine/debug_info.h"
#include "engine/funcao.h"
#include "engine/relogio.h"
#include "support/construcao_adaptativa.h"
#include "support/reconhecedor_teste.h"

namespace tavo::teste {
namespace {

const std::string FalhaDeRotina = "Ocorreu um Erro na Execução de uma Ação Semântica.Rotina";

void AbortaComMensagem(aSubMaquina*&, aCadeiaEntrada*, const std::string&) { throw EAbort("falha na rotina"); }

void AbortaComPosicao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  aDebugInfo p(nullptr);
  p.Linha = 7;
  p.ColunaInicio = 8;
  p.ColunaFim = 9;
  throw EAbortDebugInfo("fora do lugar", p);
}

void FalhaQualquer(aSubMaquina*&, aCadeiaEntrada*, const std::string&) { throw std::runtime_error("x"); }

void JaInformada(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  ReportarErro(nullptr, 3, 4, 5, "informada pela rotina");
}

// Deletes the transition that called it, then fails.
void ExcluiAPropriaTransicao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  aTransicao padrao(nullptr);
  Contexto().MaquinaAtual->EstadoCorrente->ExcluirTransicao('b', padrao);
  throw std::runtime_error("x");
}

struct CasoRotina {
  const char* nome;
  aRotinaSemantica rotina;
  std::string fim;
  std::vector<Erro> erros;
};

class FalhasDeRotina : public Reconhecedor, public ::testing::WithParamInterface<CasoRotina> {};

// e1 -a-> e2 -b, routine-> accepts, over "ab": the routine runs on 'b'.
TEST_P(FalhasDeRotina, InformadasUmaVezEPropagadas) {
  aSubMaquina* m = M("M");
  T(E(m, "e1"), 'a', E(m, "e2"));
  T(E(m, "e2"), 'b', nullptr, 0, nullptr, GetParam().rotina, "Rotina");
  EXPECT_EQ(Executar(m, "ab"), GetParam().fim);
  EXPECT_EQ(erros, GetParam().erros);
  EXPECT_FALSE(std::filesystem::exists("Estatisticas.txt"));
}

const std::vector<CasoRotina> CasosRotina = {
    {"AbortComMensagem", AbortaComMensagem, "falha na rotina", {{1, 2, 2, "falha na rotina"}}},
    {"AbortComPosicao", AbortaComPosicao, "fora do lugar", {{7, 8, 9, "fora do lugar"}}},
    {"OutraExcecao", FalhaQualquer, "exceção x", {{1, 1, 1, FalhaDeRotina}}},
    {"AbortJaInformado", JaInformada, "(abort silencioso)", {{3, 4, 5, "informada pela rotina"}}},
    {"ExcluiAPropriaTransicao", ExcluiAPropriaTransicao, "exceção x", {{1, 1, 1, FalhaDeRotina}}},
};

// The routine that reports for itself does so through the thread's record,
// which this variant takes away: it is left out here.
std::vector<CasoRotina> CasosReportadosPeloMotor() {
  std::vector<CasoRotina> casos;
  for (const auto& c : CasosRotina)
    if (c.rotina != JaInformada) casos.push_back(c);
  return casos;
}

class FalhasDeRotinaSemRegistroNoEstado : public FalhasDeRotina {};

TEST_P(FalhasDeRotinaSemRegistroNoEstado, InformadasPeloDoCompilador) {
  aSubMaquina* m = M("M");
  T(E(m, "e1"), 'a', E(m, "e2"));
  T(E(m, "e2"), 'b', nullptr, 0, nullptr, GetParam().rotina, "Rotina");
  SoORegistroDoCompilador();
  EXPECT_EQ(Executar(m, "ab"), GetParam().fim);
  EXPECT_EQ(erros, GetParam().erros);
}

const auto NomeDoCaso = [](const auto& info) { return std::string(info.param.nome); };
INSTANTIATE_TEST_SUITE_P(Rotinas, FalhasDeRotina, ::testing::ValuesIn(CasosRotina), NomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Rotinas, FalhasDeRotinaSemRegistroNoEstado, ::testing::ValuesIn(CasosReportadosPeloMotor()),
                         NomeDoCaso);

struct Observado {
  std::vector<std::string> imagens;
  std::vector<aSubMaquina*> geradas;
} observado;

// Keeps what it receives and gives back a new machine under construction.
void Observa(aSubMaquina*& gerada, aCadeiaEntrada* entrada, const std::string& imagem) {
  EXPECT_EQ(entrada, Contexto().CadeiaEntradaAtual);
  EXPECT_TRUE(gerada != nullptr && gerada->Modulo);
  observado.imagens.push_back(imagem);
  delete gerada;
  gerada = new aSubMaquina(nullptr);
  gerada->MarcarModulo();
  observado.geradas.push_back(gerada);
}

using Rotina = Reconhecedor;

TEST_F(Rotina, RecebeAImagemEDevolveAMaquinaGerada) {
  observado = {};
  aSubMaquina* m = M("M");
  m->GerarImagemAtomo = true;
  aEstado* e1 = E(m, "e1");
  T(e1, 'a', E(m, "e2"));
  T(E(m, "e2"), 'b', e1, 0, nullptr, Observa);
  T(e1, '.', nullptr);
  EXPECT_EQ(Executar(m, "abab."), "");
  EXPECT_EQ(observado.imagens, (std::vector<std::string>{"a", "a"}));
  ASSERT_EQ(observado.geradas.size(), 2u);
  EXPECT_EQ(compilador->MaquinaGerada, observado.geradas[1]);
}

// A clock whose every reading is a day later than the one before.
struct RelogioQueAnda : aRelogio {
  mutable double dias = 0;
  double Agora() const override { return ++dias; }
};

// The run of `m` over `texto` timed by a RelogioQueAnda.
std::string ExecutarComRelogioQueAnda(Reconhecedor& r, aSubMaquina* m, const std::string& texto) {
  RelogioQueAnda relogio;
  InstalarRelogio(&relogio);
  std::string relato = r.Executar(m, texto);
  InstalarRelogio(nullptr);
  return relato;
}

// Each routine call is charged the span of the clock around it: with a clock
// that advances a day at each reading, a day per call.
TEST_F(Rotina, CadaChamadaSomaSeuSpanAoTempoDasRotinas) {
  aSubMaquina* m = M("M");
  aEstado* e1 = E(m, "e1");
  T(e1, 'a', e1, 0, nullptr, Observa);
  T(e1, '.', nullptr);
  EXPECT_EQ(ExecutarComRelogioQueAnda(*this, m, "aa."), "");
  EXPECT_EQ(m->TempoRotinasSemanticas, 2.0);
}

// An action that a transition runs is one span, read once at each end, for
// its function and its machine alike: with a clock that advances a day at
// each reading, a day per call to each.
TEST_F(Rotina, AcaoDaTransicaoSomaOMesmoSpanAFuncaoEAMaquina) {
  aSubMaquina* m = M("M");
  aEstado* e1 = E(m, "e1");
  auto* vazia = new aFuncao(m, "Vazia");
  vazia->CriarNomesVariaveis();
  vazia->DefinirConfiguracaoInicial();
  e1->DefinirTransicaoSemantica('a', e1, 0, "", "", nullptr, aAcaoAdaptativa::CreateFunction(vazia));
  T(e1, '.', nullptr);
  EXPECT_EQ(ExecutarComRelogioQueAnda(*this, m, "aa."), "");
  EXPECT_EQ(vazia->Tempo, 2.0);
  EXPECT_EQ(m->TempoAcoesAdaptativas, 2.0);
}

// Empties the input's image, then keeps the image it received.
void EsvaziaEObserva(aSubMaquina*&, aCadeiaEntrada* entrada, const std::string& imagem) {
  entrada->LimparImagem();
  observado.imagens.push_back(imagem);
}

// The image a routine receives, whether it still lies in the current block or
// began in an earlier one, stays as it was while the routine empties it.
TEST_F(Rotina, RecebeAImagemInteiraMesmoQuandoAEsvazia) {
  for (std::size_t n : {std::size_t{2}, std::size_t{aCadeiaEntrada::TamanhoBloco} + 3}) {
    observado = {};
    aSubMaquina* m = M("M" + std::to_string(n));
    aEstado* e1 = E(m, "e1");
    T(e1, 'x', e1);
    T(e1, '.', E(m, "e2"), 0, nullptr, EsvaziaEObserva);
    T(E(m, "e2"), 'y', nullptr);
    const std::string xs(n, 'x');
    EXPECT_EQ(Executar(m, xs + ".y"), "");
    EXPECT_EQ(observado.imagens, (std::vector<std::string>{xs}));
  }
}

// A function of `m` that deletes the transition (de, atomo) -> para.
aFuncao* FuncaoQueExclui(aSubMaquina* m, aEstado* de, int32_t atomo, aEstado* para) {
  auto* apaga = new aFuncao(m, "Apaga");
  apaga->CriarNomesVariaveis();
  apaga->DefinirConfiguracaoInicial();
  aAcaoElementar* exclusao = aAcaoElementar::CreateExclusao(apaga);
  exclusao->DefinirPadrao(de, atomo, para, 0, "", "", nullptr, nullptr, -1, -1, -1, -1);
  apaga->AdicionarAcaoElementar(exclusao);
  return apaga;
}

TEST_F(Rotina, AcaoPreQueExcluiAPropriaTransicaoCaiNaVazia) {
  aSubMaquina* m = M("M");
  aEstado* e1 = E(m, "e1");
  aEstado* e2 = E(m, "e2");
  aFuncao* apaga = FuncaoQueExclui(m, e1, 'a', e2);
  e1->DefinirTransicaoSemantica('a', e2, 0, "", "", aAcaoAdaptativa::CreateFunction(apaga), nullptr);
  T(e1, 0, E(m, "e3"));
  T(E(m, "e3"), 'a', nullptr);
  EXPECT_EQ(Executar(m, "a"), "");
  EXPECT_EQ(erros, std::vector<Erro>{});
  EXPECT_EQ(e1->ObterTransicaoAtomo('a'), nullptr);
  EXPECT_EQ(e1->ComponentCount(), 1);  // the deleted transition was freed with the step
}

// The same for a transition that a function inserted while the automaton
// ran: the step that holds it frees it once, after the action.
TEST_F(Rotina, AcaoPreQueExcluiATransicaoInseridaCaiNaVazia) {
  aSubMaquina* m = M("M");
  aEstado* e1 = E(m, "e1");
  aEstado* e2 = E(m, "e2");
  auto* insere = new aFuncao(m, "Insere");
  insere->CriarNomesVariaveis();
  insere->DefinirConfiguracaoInicial();
  NovaAcaoElementar(insere, 'i', e1, 'a', e2, 0, -1, -1, -1, -1,
                    aAcaoAdaptativa::CreateFunction(FuncaoQueExclui(m, e1, 'a', e2)));
  E(m, "e0")->DefinirTransicaoSemantica('x', e1, 0, "", "", aAcaoAdaptativa::CreateFunction(insere), nullptr);
  m->DefinirEstadoInicial(E(m, "e0"));
  T(e1, 0, E(m, "e3"));
  T(E(m, "e3"), 'a', nullptr);
  EXPECT_EQ(Executar(m, "xa"), "");
  EXPECT_EQ(erros, std::vector<Erro>{});
  EXPECT_EQ(e1->ObterTransicaoAtomo('a'), nullptr);
}

void GuardaImagem(aSubMaquina*&, aCadeiaEntrada*, const std::string& imagem) { observado.imagens.push_back(imagem); }

// A post action that deletes its own transition: the transition's routine
// still runs, the step reaches the transition's next state, and the
// transition is freed.
TEST_F(Rotina, AcaoPosQueExcluiAPropriaTransicaoTerminaOPasso) {
  observado = {};
  aSubMaquina* m = M("M");
  aEstado* e1 = E(m, "e1");
  aEstado* e2 = E(m, "e2");
  aFuncao* apaga = FuncaoQueExclui(m, e1, 'a', e2);
  e1->DefinirTransicaoSemantica('a', e2, 0, "", "", nullptr, aAcaoAdaptativa::CreateFunction(apaga));
  e1->ObterTransicaoAtomo('a')->DefinirEnderecoRotina(GuardaImagem);
  T(e2, 'b', nullptr);
  EXPECT_EQ(Executar(m, "ab"), "");
  EXPECT_EQ(erros, std::vector<Erro>{});
  EXPECT_EQ(observado.imagens.size(), 1u);
  EXPECT_EQ(e1->ObterTransicaoAtomo('a'), nullptr);
  EXPECT_EQ(e1->ComponentCount(), 0);
}

using EntradaLigada = Reconhecedor;

// A scanner of the letter `letra`: each one is the token 300, the end of the
// text the token 301.
aSubMaquina* Scanner(Reconhecedor& r, const std::string& nome, char letra) {
  aSubMaquina* s = r.M(nome);
  r.T(r.E(s, "s1"), letra, nullptr, 300);
  r.T(r.E(s, "s1"), aCadeiaEntrada::AtomoFim, nullptr, 301);
  return s;
}

// The link resolves once how each machine reaches its atoms. A run still
// follows an entry pointed elsewhere after the link, and a character-level
// machine reads the input string of each run, not the one of the link.
TEST_F(EntradaLigada, ExecucaoSegueAEntradaDeAgora) {
  aSubMaquina* x = Scanner(*this, "X", 'x');
  aSubMaquina* y = Scanner(*this, "Y", 'y');
  aSubMaquina* p = M("P", x);
  T(E(p, "p1"), 300, E(p, "p2"));
  T(E(p, "p2"), 300, E(p, "p3"));
  T(E(p, "p3"), 301, nullptr);
  Contexto().CadeiaEntradaAtual = new aCadeiaEntrada(nullptr);
  compilador->Ligar();
  EXPECT_EQ(Executar(p, "xx"), "");
  EXPECT_EQ(Executar(p, "xx"), "");
  EXPECT_EQ(erros, std::vector<Erro>{});

  p->NomeMaquinaEntrada = "Y";
  p->FMaquinaEntrada = y;
  EXPECT_EQ(Executar(p, "yy"), "");
  EXPECT_EQ(erros, std::vector<Erro>{});
  EXPECT_EQ(Executar(p, "xx"), "(abort silencioso)");
  EXPECT_EQ(erros.size(), 1u);
}

}  // namespace
}  // namespace tavo::teste
