// Adaptive automata run over an input from start to end: each case builds a
// recogniser through the construction operations, runs it over one input,
// and checks that it accepts, or which single error it reports where.
#include <gtest/gtest.h>

#include <functional>

#include "engine/aninhamento.h"
#include "support/reconhecedor_anbncn.h"
#include "support/reconhecedor_teste.h"

namespace tavo {
namespace {

using teste::AtomoInesperado;
using teste::Erro;

constexpr int32_t Fim = 255;

// Builds a recogniser in the fixture's compiler; returns its initial machine.
using Montagem = std::function<aSubMaquina*(teste::Reconhecedor&)>;

struct CasoExecucao {
  const char* nome;
  Montagem montar;
  std::string entrada;
  std::vector<Erro> erros;                        // none: the input is accepted
  std::function<void(aSubMaquina&)> depois = {};  // checks after the run
};

class ExecucaoAdaptativa : public teste::Reconhecedor, public ::testing::WithParamInterface<CasoExecucao> {};

TEST_P(ExecucaoAdaptativa, AceitaOuRelataUmErroNaPosicao) {
  const CasoExecucao& c = GetParam();
  aSubMaquina* m = c.montar(*this);
  std::string fim = Executar(m, c.entrada);
  EXPECT_EQ(erros, c.erros);
  EXPECT_EQ(fim.empty(), c.erros.empty()) << fim;
  if (c.depois) c.depois(*m);
}

Erro Inesperado(int32_t linha, int32_t coluna) { return {linha, coluna, coluna, AtomoInesperado}; }

// A machine M of states made on demand, e1 initial, whose transitions may
// carry pre and post actions.
struct Maquina {
  teste::Reconhecedor& r;
  aSubMaquina* m = r.M("M");
  aEstado* E(const std::string& nome) { return r.E(m, nome); }
  aFuncao* F(const std::string& nome, const std::string& parametros, const std::string& variaveis = "",
             const std::string& geradores = "") {
    return teste::NovaFuncao(m, nome, parametros, variaveis, geradores);
  }
  void T(const std::string& de, int32_t atomo, const char* para, aFuncao* pre = nullptr, aFuncao* pos = nullptr) {
    aEstado* origem = E(de);
    auto acao = [origem](aFuncao* f) { return f ? teste::ChamadaComEstados(origem, f) : nullptr; };
    origem->DefinirTransicao(atomo, para ? E(para) : nullptr, 0, nullptr, nullptr, acao(pre), acao(pos));
  }
};

using teste::NovaAcaoElementar;

// e1 -a-> e1 whose post action I() inserts e1 -b-> e2.
aSubMaquina* Insercao(teste::Reconhecedor& r) {
  Maquina x{r};
  x.E("e1");
  aFuncao* i = x.F("I", "");
  NovaAcaoElementar(i, 'i', x.E("e1"), 'b', x.E("e2"), 0);
  x.T("e1", 'a', "e1", nullptr, i);
  x.T("e2", Fim, nullptr);
  return x.m;
}

// e1 -a-> e1 whose post action G() gets a new state g and inserts g -z-> g.
aSubMaquina* Gerador(teste::Reconhecedor& r) {
  Maquina x{r};
  aFuncao* g = x.F("G", "", "", "e");
  NovaAcaoElementar(g, 'i', nullptr, 'z', nullptr, 0, 0, 0);
  x.T("e1", 'a', "e1", nullptr, g);
  x.T("e1", Fim, nullptr);
  return x.m;
}

void GeradosNumerados(aSubMaquina& m) {
  for (const char* nome : {"_M_1", "_M_2"}) {
    aEstado* e = m.ObterEstadoNome(nome);
    ASSERT_NE(e, nullptr) << nome;
    ASSERT_NE(e->ObterTransicaoAtomo('z'), nullptr);
    EXPECT_EQ(e->ObterTransicaoAtomo('z')->ProximoEstado(), e);
  }
  EXPECT_EQ(m.ObterEstadoNome("_M_3"), nullptr);
}

// e1 -a-> e2 -b-> e3, and e1 -q-> e1 whose post action Q() queries e1's
// destination on a (d := e2) and the atom leading e2 to e3 (x := b), then
// inserts e1 -x-> d: "qbb" then goes e1, e2, e3.
aSubMaquina* Consulta(teste::Reconhecedor& r) {
  Maquina x{r};
  aFuncao* q = x.F("Q", "", "ea");
  NovaAcaoElementar(q, 'c', x.E("e1"), 'a', nullptr, 0, -1, 0);
  NovaAcaoElementar(q, 'c', x.E("e2"), -1, x.E("e3"), 0, -1, -1, 1);
  NovaAcaoElementar(q, 'i', x.E("e1"), -1, nullptr, 0, -1, 0, 1);
  x.T("e1", 'a', "e2");
  x.T("e2", 'b', "e3");
  x.T("e1", 'q', "e1", nullptr, q);
  x.T("e3", Fim, nullptr);
  return x.m;
}

// e1 -a-> e2, and e1 -d-> e1 whose post action D() deletes e1 -a-> `destino`.
Montagem Exclusao(const char* destino) {
  return [destino](teste::Reconhecedor& r) {
    Maquina x{r};
    x.E("e1");
    aFuncao* d = x.F("D", "");
    NovaAcaoElementar(d, 'e', x.E("e1"), 'a', x.E(destino), 0);
    x.T("e1", 'a', "e2");
    x.T("e1", 'd', "e1", nullptr, d);
    x.T("e2", Fim, nullptr);
    return x.m;
  };
}

// e1 -a-> e2 whose pre action calls F(p) without an argument.
aSubMaquina* ArgumentoDeMenos(teste::Reconhecedor& r) {
  Maquina x{r};
  x.T("e1", 'a', "e2", x.F("F", "e"));
  x.T("e2", Fim, nullptr);
  return x.m;
}

// e1 -a-> e2 whose pre action X() deletes that transition; the step then
// takes the empty transition e1 -> e3, and e3 -a-> e4 reads the a.
aSubMaquina* ExclusaoDaPropria(teste::Reconhecedor& r) {
  Maquina x{r};
  x.E("e1");
  aFuncao* f = x.F("X", "");
  NovaAcaoElementar(f, 'e', x.E("e1"), 'a', x.E("e2"), 0);
  x.T("e1", 'a', "e2", f);
  x.T("e1", 0, "e3");
  x.T("e3", 'a', "e4");
  x.T("e4", Fim, nullptr);
  return x.m;
}

void SemTransicaoEmA(aSubMaquina& m) { EXPECT_EQ(m.ObterEstadoNome("e1")->ObterTransicaoAtomo('a'), nullptr); }

// e1 -a-> e2 whose pre action calls R(), whose final action calls R() again.
aSubMaquina* RecursaoSemFim(teste::Reconhecedor& r) {
  Maquina x{r};
  x.E("e1");
  aFuncao* f = x.F("R", "");
  f->AcaoFinal = aAcaoAdaptativa::CreateFunction(f);
  x.T("e1", 'a', "e2", f);
  return x.m;
}

// e1 -empty-> e1 whose post action G() gets a new state g and inserts
// g -z-> g: without the guard on adaptive work the automaton grows for ever
// without consuming a character.
aSubMaquina* VaziaQueCresce(teste::Reconhecedor& r) {
  Maquina x{r};
  aFuncao* g = x.F("G", "", "", "e");
  NovaAcaoElementar(g, 'i', nullptr, 'z', nullptr, 0, 0, 0);
  x.T("e1", 0, "e1", nullptr, g);
  return x.m;
}

// The guard ends the run while the automaton is still small.
void PoucosEstadosGerados(aSubMaquina& m) { EXPECT_LT(m.Estados().Count(), 20000); }

// The same growth from the pre action of an empty transition that leaves the
// state and comes back.
aSubMaquina* VaziaComAcaoPreQueCresce(teste::Reconhecedor& r) {
  Maquina x{r};
  aFuncao* g = x.F("G", "", "", "e");
  NovaAcaoElementar(g, 'i', nullptr, 'z', nullptr, 0, 0, 0);
  x.T("e1", 0, "e2", g);
  x.T("e2", 0, "e1");
  return x.m;
}

// e1 holds enough transitions to be indexed by atom, among them the plain
// e1 -a-> e2 (a dead end); e1 -d-> e1's post action D() deletes it and
// `inserir` puts on a, through D, a transition of another kind, which "da"
// must then take: a step that still saw the plain transition would stop at e2.
Montagem TrocaDoTipoDeA(std::function<void(Maquina&, aFuncao*)> inserir) {
  return [inserir](teste::Reconhecedor& r) {
    Maquina x{r};
    x.E("e1");
    aFuncao* d = x.F("D", "");
    NovaAcaoElementar(d, 'e', x.E("e1"), 'a', x.E("e2"), 0);
    inserir(x, d);
    x.T("e1", 'a', "e2");
    for (int32_t c = 'e'; c <= 'j'; ++c) x.T("e1", c, "e9");
    x.T("e1", 'd', "e1", nullptr, d);
    return x.m;
  };
}

// e1 -a-> e3 pushing x; e3 -x-> e4 accepts at the end.
void InserirQueEmpilha(Maquina& x, aFuncao* d) {
  NovaAcaoElementar(d, 'i', x.E("e1"), 'a', x.E("e3"), 'x');
  x.T("e3", 'x', "e4");
  x.T("e4", Fim, nullptr);
}

// e1 -a-> e3 whose post action K() inserts e3 -Fim-> (the end).
void InserirQueRodaCodigo(Maquina& x, aFuncao* d) {
  aFuncao* k = x.F("K", "");
  NovaAcaoElementar(k, 'i', x.E("e3"), Fim, nullptr, 0);
  NovaAcaoElementar(d, 'i', x.E("e1"), 'a', x.E("e3"), 0, -1, -1, -1, -1, nullptr, teste::ChamadaComOffsets(k, {}));
}

// e1 -a-> (the end): the machine accepts at e1.
void InserirQueSai(Maquina& x, aFuncao* d) { NovaAcaoElementar(d, 'i', x.E("e1"), 'a', nullptr, 0); }

// e1 -a-> e3, plain as the one deleted, but to another state.
void InserirOutroDestino(Maquina& x, aFuncao* d) {
  NovaAcaoElementar(d, 'i', x.E("e1"), 'a', x.E("e3"), 0);
  x.T("e3", Fim, nullptr);
}

Montagem AnBnCn(bool linhas) {
  return [linhas](teste::Reconhecedor& r) { return teste::MontarAnBnCn(*r.compilador, linhas); };
}

const std::string kMuitasChamadas = "Excedido o limite de " + std::to_string(LimiteAninhamento) +
                                    " chamadas aninhadas de sub máquinas e ações adaptativas";

INSTANTIATE_TEST_SUITE_P(
    Casos, ExecucaoAdaptativa,
    ::testing::Values(
        CasoExecucao{"InsercaoTornaAceitavel", Insercao, "aab", {}},
        CasoExecucao{"SemInsercaoRecusa", Insercao, "b", {Inesperado(1, 1)}},
        CasoExecucao{"GeradorCriaEstadosNumerados", Gerador, "aa", {}, GeradosNumerados},
        CasoExecucao{"ConsultaLigaDestinoEAtomoOrigem", Consulta, "qbb", {}},
        CasoExecucao{"SemConsultaRecusa", Consulta, "bb", {Inesperado(1, 1)}},
        CasoExecucao{"ExclusaoQueCasa", Exclusao("e2"), "da", {Inesperado(1, 2)}},
        CasoExecucao{"ExclusaoDeOutroDestino", Exclusao("e3"), "da", {}},
        CasoExecucao{
            "NumeroDeArgumentosDiferente",
            ArgumentoDeMenos,
            "a",
            {{1, 1, 1, "O numero de parametros(1) e argumentos(0) na chamada da funcao adaptativa F é diferente."}}},
        CasoExecucao{"AcaoExcluiAPropriaTransicao", ExclusaoDaPropria, "a", {}, SemTransicaoEmA},
        CasoExecucao{"RecursaoSemFim", RecursaoSemFim, "a", {{1, 1, 1, kMuitasChamadas}}},
        CasoExecucao{"VaziaQueCresceParaPequena", VaziaQueCresce, "ab", {Inesperado(1, 1)}, PoucosEstadosGerados},
        CasoExecucao{"VaziaComAcaoPreQueCresceParaPequena", VaziaComAcaoPreQueCresce, "ab", {Inesperado(1, 1)},
                     PoucosEstadosGerados},
        CasoExecucao{"PlanaTrocadaPorUmaQueEmpilha", TrocaDoTipoDeA(InserirQueEmpilha), "da", {}},
        CasoExecucao{"PlanaTrocadaPorUmaQueRodaCodigo", TrocaDoTipoDeA(InserirQueRodaCodigo), "da", {}},
        CasoExecucao{"PlanaTrocadaPorUmaQueSai", TrocaDoTipoDeA(InserirQueSai), "da", {}},
        CasoExecucao{"PlanaTrocadaPorOutraPlana", TrocaDoTipoDeA(InserirOutroDestino), "da", {}},
        CasoExecucao{"PlanaSemTroca", TrocaDoTipoDeA(InserirOutroDestino), "a", {Inesperado(1, 1)}},
        CasoExecucao{"AnBnCn_abc", AnBnCn(false), "abc", {}},
        CasoExecucao{"AnBnCn_aabbcc", AnBnCn(false), "aabbcc", {}},
        CasoExecucao{"AnBnCn_aaabbbccc", AnBnCn(false), "aaabbbccc", {}},
        CasoExecucao{"AnBnCn_ab", AnBnCn(false), "ab", {Inesperado(1, 2)}},
        CasoExecucao{"AnBnCn_aabbc", AnBnCn(false), "aabbc", {Inesperado(1, 5)}},
        CasoExecucao{"AnBnCn_aabbbcc", AnBnCn(false), "aabbbcc", {Inesperado(1, 5)}},
        CasoExecucao{"AnBnCn_aabbccc", AnBnCn(false), "aabbccc", {Inesperado(1, 7)}},
        CasoExecucao{"AnBnCn_bc", AnBnCn(false), "bc", {Inesperado(1, 1)}},
        CasoExecucao{"AnBnCnLinhasMaisCurtasDepois", AnBnCn(true), "aaabbbccc\nabc\naabbcc\n", {}},
        CasoExecucao{"AnBnCnLinhasMaisLongasDepois", AnBnCn(true), "abc\naabbcc\naaabbbccc", {}},
        CasoExecucao{"AnBnCnLinhaErrada", AnBnCn(true), "aaabbbccc\naabbbcc\n", {Inesperado(2, 5)}}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace tavo
