// Adaptive functions and the adaptive actions that call them: binding,
// generated states, the order of a call, its failures and its bound.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/aninhamento.h"
#include "engine/fluxo_componentes.h"
#include "engine/relogio.h"
#include "support/automato_teste.h"

namespace tavo {
namespace {

using teste::Automato;
using teste::NovaAcaoElementar;
using teste::NovoEstado;

TEST_F(Automato, ChamadaLigaParametrosVariaveisEGeradores) {
  aFuncao* f = F("F", "ea", "a", "e");
  Chamar(f, {E("e3"), 7});
  const aPilha& pilha = f->Pilha();
  ASSERT_EQ(pilha.Tamanho(), 4);
  EXPECT_EQ(pilha.Obter(0), ValorPilha(E("e3")));
  EXPECT_EQ(pilha.Obter(1), ValorPilha(7));
  EXPECT_EQ(pilha.Obter(2), ValorPilha(-1));
  aEstado* gerado = pilha.ObterEstado(3);
  ASSERT_NE(gerado, nullptr);
  EXPECT_EQ(gerado->Nome(), "_M_1");
  EXPECT_EQ(gerado->Owner(), m);
  EXPECT_EQ(m->ObterEstadoNome("_M_1"), gerado);
  EXPECT_EQ(gerado->CallBackProcs, cb);

  Chamar(f, {E("e3"), 7});
  EXPECT_EQ(f->Pilha().ObterEstado(3)->Nome(), "_M_2");
  E("_M_4");  // a name already taken is passed over
  aFuncao* g = F("G", "", "", "ee");
  Chamar(g, {});
  EXPECT_EQ(g->Pilha().ObterEstado(0)->Nome(), "_M_3");
  EXPECT_EQ(g->Pilha().ObterEstado(1)->Nome(), "_M_5");
  EXPECT_EQ(m->NumeroGerados, 5);
}

TEST_F(Automato, NomesDasVariaveisSaoOsOffsets) {
  aFuncao* f = new aFuncao(m, "F");
  f->CriarNomesVariaveis();
  f->AdicionarParametro("origem");
  f->AdicionarVariavel("destino");
  f->AdicionarGerador("novo");
  int offset = 0;
  EXPECT_TRUE(f->LocalizarVariavelString("DESTINO", offset));
  EXPECT_EQ(offset, 1);
  EXPECT_FALSE(f->LocalizarVariavelString("outro", offset));
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(f->AdicionarTipoVariavel(TipoEstado), 0);
  EXPECT_EQ(f->AdicionarTipoVariavel(TipoAtomo), 1);
  EXPECT_EQ(m->ObterFuncaoNome("f"), f);
}

TEST(Funcao, DonoQueNaoEhSubMaquinaEhErroInterno) {
  Possuido<TComponent> dono(new TComponent(nullptr));
  try {
    new aFuncao(dono.get(), "F");
    ADD_FAILURE();
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), "E010 - Erro interno do compilador.  O container da função \"F\" é inválido.");
  }
  EXPECT_EQ(dono->ComponentCount(), 0);
}

// Failing calls: each fails before any variable or generator slot is
// filled, so no state is generated.
struct CasoFalha {
  const char* nome;
  const char* parametros;
  const char* variaveis;
  std::function<void(aAcaoAdaptativa*, aEstado*)> argumentos;
  const char* mensagem;
};

class ChamadaQueFalha : public Automato, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(ChamadaQueFalha, AbortaComAMensagem) {
  const CasoFalha& c = GetParam();
  aFuncao* f = F("F", c.parametros, c.variaveis, "e");
  Possuido<aAcaoAdaptativa> acao(aAcaoAdaptativa::CreateFunction(f));
  c.argumentos(acao.get(), E("e3"));
  EXPECT_EQ(MensagemDoAbort([&] { acao->ExecutarAcaoAdaptativa(); }), c.mensagem);
  EXPECT_EQ(m->NumeroGerados, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ChamadaQueFalha,
    ::testing::Values(
        CasoFalha{"ArgumentoDeMenos", "ea", "", [](aAcaoAdaptativa* a, aEstado* e) { a->AdicionarParametroEstado(e); },
                  "O numero de parametros(2) e argumentos(1) na chamada da funcao adaptativa F é diferente."},
        CasoFalha{"ArgumentoDeMais", "", "", [](aAcaoAdaptativa* a, aEstado*) { a->AdicionarParametroAtomo(1); },
                  "O numero de parametros(0) e argumentos(1) na chamada da funcao adaptativa F é diferente."},
        CasoFalha{"TipoDeVariavelDesconhecido", "a", "ax",
                  [](aAcaoAdaptativa* a, aEstado*) { a->AdicionarParametroAtomo(1); },
                  "Tipo desconhecido da variavel(2)."},
        CasoFalha{"ArgumentoSubMaquina", "m", "",
                  [](aAcaoAdaptativa* a, aEstado* e) {
                    a->AdicionarParametroSubMaquina(static_cast<aSubMaquina*>(e->Owner()));
                  },
                  "Tipo indefinido do parametro passado para a funcao F."},
        CasoFalha{"OffsetNaoResolvido", "e", "", [](aAcaoAdaptativa* a, aEstado*) { a->AdicionarParametroOffset(0); },
                  "Tipo indefinido do parametro passado para a funcao F."}),
    [](const auto& info) { return std::string(info.param.nome); });

// F's initial action calls G, which inserts e1 -x-> e2; F's query binds its
// variable to e2; F's final action passes that variable to H, which inserts
// from it. H's insertion therefore shows the order of the three parts.
TEST_F(Automato, ChamadaRodaInicialElementaresEFinalNessaOrdem) {
  aFuncao* g = F("G", "");
  NovaAcaoElementar(g, 'i', E("e1"), 'x', E("e2"), 0);
  aFuncao* h = F("H", "e");
  NovaAcaoElementar(h, 'i', nullptr, 'y', E("e1"), 0, 0);
  aFuncao* f = F("F", "", "e");
  NovaAcaoElementar(f, 'c', E("e1"), 'x', nullptr, 0, -1, 0);
  f->AcaoInicial = Acao(g, {});
  auto* final = aAcaoAdaptativa::CreateFunction(h);
  final->AdicionarParametroOffset(0);
  f->AcaoFinal = final;
  Chamar(f, {});
  ASSERT_NE(E("e2")->ObterTransicaoAtomo('y'), nullptr);
  EXPECT_EQ(E("e2")->ObterTransicaoAtomo('y')->ProximoEstado(), E("e1"));
  EXPECT_EQ(f->AcaoInicial->Owner(), f);
  EXPECT_EQ(final->Owner(), f);
}

TEST_F(Automato, AcaoComArgumentoIndefinidoNaoEhExecutada) {
  aFuncao* h = F("H", "a");
  NovaAcaoElementar(h, 'i', E("e1"), 'q', E("e1"), 0);
  aFuncao* f = F("F", "", "a");
  auto* final = aAcaoAdaptativa::CreateFunction(h);
  final->AdicionarParametroOffset(0);
  f->AcaoFinal = final;
  Chamar(f, {});
  EXPECT_EQ(E("e1")->ObterTransicaoAtomo('q'), nullptr);
  EXPECT_FALSE(final->ResolverParametros());
}

// A clock that advances one day at every reading.
struct RelogioQueAnda : aRelogio {
  mutable double dias = 0;
  double Agora() const override { return ++dias; }
};

TEST_F(Automato, ChamadaSemAcoesLigaGeraEContaOTempo) {
  RelogioQueAnda relogio;
  InstalarRelogio(&relogio);
  aFuncao* f = F("F", "a", "", "e");
  Chamar(f, {1});
  double primeira = f->Tempo;
  EXPECT_GT(primeira, 0);
  Chamar(f, {2});
  EXPECT_GT(f->Tempo, primeira);
  EXPECT_EQ(f->Pilha().ObterEstado(1)->Nome(), "_M_2");
  InstalarRelogio(nullptr);
}

// Generated states leave with their machine in one pass: every thread's
// context forgets them as it forgets any freed object.
TEST_F(Automato, EstadoGeradoSaiComAMaquinaEEhEsquecido) {
  aFuncao* f = F("F", "", "", "e");
  Chamar(f, {});
  aEstado* gerado = f->Pilha().ObterEstado(0);
  gerado->DefinirTransicao('a', gerado, 0, nullptr, nullptr, nullptr, nullptr);
  Contexto().EstadoEmpilhado = gerado;
  compilador.reset();
  EXPECT_EQ(Contexto().EstadoEmpilhado, nullptr);
}

// A generated state that held transitions of its own list, all deleted
// since, still frees that list when it leaves with its machine (sanitizers).
TEST_F(Automato, EstadoGeradoCujaListaSeEsvaziouSaiComAMaquina) {
  aFuncao* f = F("F", "", "", "e");
  Chamar(f, {});
  aEstado* gerado = f->Pilha().ObterEstado(0);
  aTransicao padrao(nullptr);
  padrao.DefinirProximoEstado(gerado);
  for (int32_t atomo : {'a', 'b'}) gerado->DefinirTransicao(atomo, gerado, 0, nullptr, nullptr, nullptr, nullptr);
  for (int32_t atomo : {'a', 'b'}) gerado->ExcluirTransicao(atomo, padrao);
  EXPECT_EQ(gerado->ComponentCount(), 0);
  compilador.reset();
}

// A generated state freed alone gives its storage back and leaves the
// machine's components; the machine then frees only the rest (sanitizers).
TEST_F(Automato, EstadoGeradoLiberadoSozinho) {
  aFuncao* f = F("F", "", "", "ee");
  Chamar(f, {});
  const int componentes = m->ComponentCount();
  delete f->Pilha().ObterEstado(0);
  EXPECT_EQ(m->ComponentCount(), componentes - 1);
  EXPECT_EQ(m->FindComponent("_M_1"), nullptr);
  EXPECT_EQ(m->FindComponent("_M_2"), f->Pilha().ObterEstado(1));
}

// A generated state's name is the machine's like any component's: no other
// component takes it while the state is there; one that another owner takes
// is that owner's to find.
TEST_F(Automato, NomeDoEstadoGeradoEhDaMaquinaEnquantoEleEstaLa) {
  aFuncao* f = F("F", "", "", "e");
  Chamar(f, {});
  aEstado* gerado = f->Pilha().ObterEstado(0);
  EXPECT_EQ(m->FindComponent("_m_1"), gerado);
  EXPECT_THROW(new aEstado(m, cb, "_M_1"), EComponentError);
  Possuido<aSubMaquina> outra(new aSubMaquina(nullptr, cb, "Outra"));
  outra->InsertComponent(gerado);
  EXPECT_EQ(m->FindComponent("_M_1"), nullptr);
  EXPECT_EQ(m->ObterEstadoNome("_M_1"), nullptr);
  EXPECT_EQ(outra->FindComponent("_M_1"), gerado);
  EXPECT_NO_THROW(NovoEstado(m, "_M_1"));
}

// A generated state's name is made when it is first read: every reader sees
// the name it was generated under, in name order among the machine's states,
// in the machine's stream, and after the machine was renamed.
TEST_F(Automato, NomeDoEstadoGeradoLidoPorCadaLeitor) {
  aFuncao* f = F("F", "", "", "eee");
  Chamar(f, {});
  std::vector<std::string> ordem;
  for (int i = 1; i <= m->Estados().Count(); ++i) ordem.push_back(m->Estados().Item(i)->Nome());
  EXPECT_EQ(ordem, (std::vector<std::string>{"_M_1", "_M_2", "_M_3"}));
  EXPECT_EQ(m->ObterEstadoNome("_m_2"), f->Pilha().ObterEstado(1));

  Chamar(f, {});
  TWriter w;
  w.WriteRootComponent(*m);
  EXPECT_NE(w.Bytes().find("_M_6"), std::string::npos);

  Chamar(f, {});
  aEstado* antes = f->Pilha().ObterEstado(2);
  m->DefinirNome("N");
  EXPECT_EQ(antes->Nome(), "_M_9");
  EXPECT_EQ(m->ObterEstadoNome("_M_9"), antes);
  EXPECT_EQ(m->FindComponent("_M_9"), antes);
  Chamar(f, {});
  EXPECT_EQ(f->Pilha().ObterEstado(0)->Nome(), "_N_10");
  EXPECT_EQ(m->ObterEstadoNome("_N_10"), f->Pilha().ObterEstado(0));
}

// A number that does not follow on, or a name in the way, still gives each
// state a name of its own.
TEST_F(Automato, EstadoGeradoDepoisDeOContadorVoltarTemNomeProprio) {
  aFuncao* f = F("F", "", "", "ee");
  Chamar(f, {});
  m->NumeroGerados = 1;
  Chamar(f, {});
  EXPECT_EQ(f->Pilha().ObterEstado(0)->Nome(), "_M_3");
  EXPECT_EQ(f->Pilha().ObterEstado(1)->Nome(), "_M_4");
  EXPECT_THROW(new aEstado(m, cb, "_M_2"), EComponentError);
  EXPECT_EQ(m->Estados().Count(), 4);
}

// A function inserts a transition into a state of another machine: the
// transition outlives the machine whose function made it, and leaves with
// the state that owns it (sanitizers).
TEST_F(Automato, TransicaoInseridaEmOutraMaquinaSobreviveAQuemAInseriu) {
  Possuido<aSubMaquina> outra(new aSubMaquina(nullptr, cb, "Outra"));
  auto* f = teste::NovaFuncao(outra.get(), "F", "");
  aEstado* x = E("x");
  NovaAcaoElementar(f, 'i', x, 'a', x, 0);
  Chamar(f, {});
  outra.reset();
  aTransicao* t = x->ObterTransicaoAtomo('a');
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ProximoEstado(), x);
}

// A transition that a function inserts is the state's through its table:
// the state's stream holds it as it holds a transition defined by generated
// code, and it leaves, with the copy of its action, when an exclusion takes
// it, when its state is freed alone and when the machine goes (sanitizers).
TEST_F(Automato, TransicaoInseridaVistaComoQualquerOutra) {
  aFuncao* g = F("G", "");
  aFuncao* f = F("F", "", "", "e");
  NovaAcaoElementar(f, 'i', E("e1"), 'b', nullptr, 0, -1, 0);
  NovaAcaoElementar(f, 'i', nullptr, 'a', E("e1"), 0, 0, -1, -1, -1, teste::ChamadaComOffsets(g, {}));
  NovaAcaoElementar(f, 'i', E("solto"), 'c', E("e1"), 0);
  Chamar(f, {});
  aEstado* gerado = f->Pilha().ObterEstado(0);
  aTransicao* t = gerado->ObterTransicaoAtomo('a');
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Owner(), gerado);
  ASSERT_NE(t->AcaoPre(), nullptr);
  EXPECT_EQ(t->AcaoPre()->Owner(), t);

  aCompilador outro(nullptr, new aCallBackProcs, "C");
  auto* n = new aSubMaquina(&outro, nullptr, "M");
  outro.AdicionarMaquina(n);
  aEstado* e1 = NovoEstado(n, "e1");
  e1->DefinirTransicao('b', NovoEstado(n, "_M_1"), 0, nullptr, nullptr, nullptr, nullptr);
  TWriter inserida, definida;
  inserida.WriteRootComponent(*E("e1"));
  definida.WriteRootComponent(*e1);
  EXPECT_EQ(inserida.Bytes(), definida.Bytes());

  aFuncao* apaga = F("Apaga", "");
  NovaAcaoElementar(apaga, 'e', E("e1"), 'b', gerado, 0);
  Chamar(apaga, {});
  EXPECT_EQ(E("e1")->ObterTransicaoAtomo('b'), nullptr);
  delete E("solto");
  compilador.reset();
}

TEST_F(Automato, AcaoSemFuncaoNadaFaz) {
  aAcaoAdaptativa acao(nullptr);
  acao.AdicionarParametroAtomo(1);
  acao.ExecutarAcaoAdaptativa();
  EXPECT_EQ(m->NumeroGerados, 0);
}

// The function's own actions are never shared: assigning one that a state
// owns gives the function a copy; replacing one frees it (sanitizers).
TEST_F(Automato, AcoesDaFuncaoSaoSempreSuas) {
  aFuncao* g = F("G", "a");
  aFuncao* f = F("F", "");
  auto* daTransicao = aAcaoAdaptativa::CreateOwnerFunction(E("e1"), g);
  daTransicao->AdicionarParametroAtomo(4);
  f->AcaoInicial = daTransicao;
  EXPECT_NE(f->AcaoInicial.get(), daTransicao);
  EXPECT_EQ(f->AcaoInicial->Owner(), f);
  EXPECT_EQ(f->AcaoInicial->Parametros.at(0)->Atomo, 4);
  f->AcaoInicial = Acao(g, {5});
  f->AcaoInicial = f->AcaoInicial.get();
  EXPECT_EQ(f->AcaoInicial->Parametros.at(0)->Atomo, 5);
  f->AcaoInicial = nullptr;
  EXPECT_EQ(f->ComponentCount(), 0);
}

TEST_F(Automato, CopiaDeArgumentoSemTipoNomeiaAFuncao) {
  aFuncao* g = F("G", "a");
  aFuncao* f = F("F", "");
  auto* pre = aAcaoAdaptativa::CreateFunction(g);
  pre->Parametros.push_back(new aAcaoParametro(pre));
  NovaAcaoElementar(f, 'i', E("e1"), 'x', E("e2"), 0, -1, -1, -1, -1, pre);
  EXPECT_EQ(MensagemDoAbort([&] { Chamar(f, {}); }), "Tipo indefinido do parametro passado para a funcao F.");
}

// Generated code's elementary action takes the sub-machine and the routine
// directly.
void Rotina(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {}

TEST_F(Automato, AcaoElementarDoCodigoGerado) {
  aFuncao* f = F("F", "a");
  f->DefinirAcaoElementar("i", E("e1"), -1, E("e2"), 3, m, &Rotina, nullptr, nullptr, -1, -1, 0, -1);
  EXPECT_TRUE(f->AcoesElementares.Item(0)->Ref);
  Chamar(f, {'x'});
  aTransicao* t = E("e1")->ObterTransicaoAtomo('x');
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->SubMaquina(), m);
  EXPECT_EQ(t->EnderecoRotina(), &Rotina);
  EXPECT_EQ(t->AtomoAEmpilhar(), 3);
  EXPECT_THROW(f->DefinirAcaoElementar("x", E("e1"), 1, nullptr, 0, nullptr, nullptr, nullptr, nullptr, -1, -1, -1, -1),
               Exception);
}

// R(s) queries s -x-> v and calls R(v) as its final action: over a chain of
// n states it nests n calls, reusing its one stack.
struct Recursiva : Automato {
  static constexpr int Elos = LimiteAninhamento + 10;
  aFuncao* r = F("R", "e", "e");
  Recursiva() {
    NovaAcaoElementar(r, 'c', nullptr, 'x', nullptr, 0, 0, 1);
    auto* final = aAcaoAdaptativa::CreateFunction(r);
    final->AdicionarParametroOffset(1);
    r->AcaoFinal = final;
    for (int i = 1; i < Elos; ++i) Elo(i)->DefinirTransicao('x', Elo(i + 1), 0, nullptr, nullptr, nullptr, nullptr);
  }
  aEstado* Elo(int i) { return E("c" + std::to_string(i)); }
};

TEST_F(Recursiva, AninhamentoAteOLimiteESoAte) {
  EXPECT_EQ(MensagemDoAbort([&] { Chamar(r, {Elo(Elos - LimiteAninhamento)}); }), "(abort silencioso)");
  EXPECT_EQ(cb->UltimoErro, "Excedido o limite de " + std::to_string(LimiteAninhamento) +
                                " chamadas aninhadas de sub máquinas e ações adaptativas");
  cb->UltimoErro.clear();
  EXPECT_EQ(MensagemDoAbort([&] { Chamar(r, {Elo(Elos - LimiteAninhamento + 1)}); }), "");
  EXPECT_EQ(cb->UltimoErro, "");
  EXPECT_EQ(r->Pilha().Obter(1), ValorPilha(static_cast<aEstado*>(nullptr)));
  EXPECT_EQ(r->Pilha().Obter(0), ValorPilha(Elo(Elos)));
}

}  // namespace
}  // namespace tavo
