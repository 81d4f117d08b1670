// Elementary actions: names, table order, patterns, and what queries,
// deletions and insertions do when a function runs them.
#include <gtest/gtest.h>

#include "support/automato_teste.h"

namespace tavo {
namespace {

using teste::Automato;
using teste::NovaAcaoElementar;

// The suffix is the function's component count once the action is added: five aDebugInfo make the
// consulta the sixth, so _6, then _7 and _8. A new inclusion has type 'i', no pattern, AtomoOrigem
// -1 and Ref false.
TEST_F(Automato, NomeDaAcaoContaOsComponentesDaFuncao) {
  aFuncao* f = F("F", "");
  for (int i = 0; i < 5; ++i) new aDebugInfo(f);
  EXPECT_EQ(aAcaoElementar::CreateConsulta(f)->Name(), "AcaoConsulta_6");
  EXPECT_EQ(aAcaoElementar::CreateExclusao(f)->Name(), "AcaoExclusao_7");
  aAcaoElementar* i = aAcaoElementar::CreateInclusao(f);
  EXPECT_EQ(i->Name(), "AcaoInclusao_8");
  EXPECT_EQ(i->Tipo, 'i');
  EXPECT_EQ(i->TransicaoPadrao(), nullptr);
  EXPECT_EQ(i->AtomoOrigem, -1);
  EXPECT_FALSE(i->Ref);
}

// Adicionar returns where the action went: consultas first, then exclusions, then inclusions, each
// new one ahead of those of its type. Trace: c1 at 0; i1 after it at 1; e1 between them at 1; c2
// ahead of c1 at 0; i2 after c2, c1 and e1 at 3.
TEST_F(Automato, TabelaOrdenaPorTipoEInverteAOrdemDentroDoTipo) {
  aFuncao* f = F("F", "");
  aAcaoElementar* c1 = aAcaoElementar::CreateConsulta(f);
  aAcaoElementar* i1 = aAcaoElementar::CreateInclusao(f);
  aAcaoElementar* e1 = aAcaoElementar::CreateExclusao(f);
  aAcaoElementar* c2 = aAcaoElementar::CreateConsulta(f);
  aAcaoElementar* i2 = aAcaoElementar::CreateInclusao(f);
  aTabelaAcoesElementares tabela;
  EXPECT_EQ(tabela.Adicionar(c1), 0);
  EXPECT_EQ(tabela.Adicionar(i1), 1);
  EXPECT_EQ(tabela.Adicionar(e1), 1);
  EXPECT_EQ(tabela.Adicionar(c2), 0);
  EXPECT_EQ(tabela.Adicionar(i2), 3);
  std::vector<aAcaoElementar*> ordem;
  for (int i = 0; i < tabela.Count(); ++i) ordem.push_back(tabela.Item(i));
  EXPECT_EQ(ordem, (std::vector<aAcaoElementar*>{c2, c1, e1, i2, i1}));
}

// Ref stays false only for a constant pattern, with no variable offsets and no action. The pattern
// transition is owned by the action and keeps the next state, pushed atom, pending sub-machine
// name and semantic routine.
TEST_F(Automato, DefinirPadraoMarcaRefEGuardaOPadrao) {
  aFuncao* f = F("F", "e");
  aAcaoElementar* constante = aAcaoElementar::CreateInclusao(f);
  constante->DefinirPadrao(E("e1"), 'x', E("e2"), 4, "Outra", "Rotina", nullptr, nullptr, -1, -1, -1, -1);
  EXPECT_FALSE(constante->Ref);
  aTransicao* p = constante->TransicaoPadrao();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Owner(), constante);
  EXPECT_EQ(p->ProximoEstado(), E("e2"));
  EXPECT_EQ(p->AtomoAEmpilhar(), 4);
  ASSERT_TRUE(p->Pendente);
  EXPECT_EQ(p->Pendente->NomeSubMaquina, "Outra");
  EXPECT_EQ(p->RotinaSemantica, "Rotina");

  aAcaoElementar* variavel = aAcaoElementar::CreateExclusao(f);
  // A null origin with origin offset 0 reads the origin from slot 0, making the pattern variable.
  variavel->DefinirPadrao(nullptr, 'x', E("e2"), 0, "", "", nullptr, nullptr, 0, -1, -1, -1);
  EXPECT_TRUE(variavel->Ref);

  // A pre action with an offset parameter also sets Ref; here pre itself becomes owned by the
  // pattern transition, unlike PadraoNuncaPartilhaUmaAcao, where an action owned by a state is
  // copied.
  auto* pre = aAcaoAdaptativa::CreateFunction(f);
  pre->AdicionarParametroOffset(0);
  aAcaoElementar* comAcao = aAcaoElementar::CreateInclusao(f);
  comAcao->DefinirPadrao(E("e1"), 'x', E("e2"), 0, "", "", pre, nullptr, -1, -1, -1, -1);
  EXPECT_TRUE(comAcao->Ref);
  EXPECT_EQ(pre->Owner(), comAcao->TransicaoPadrao());
}

// With every offset -1 a query has no variable to bind, and DefinirPadrao aborts with this
// message.
TEST_F(Automato, ConsultaSemVariavelEhRecusada) {
  aFuncao* f = F("F", "");
  aAcaoElementar* c = aAcaoElementar::CreateConsulta(f);
  EXPECT_EQ(
      MensagemDoAbort([&] { c->DefinirPadrao(E("e1"), 'x', nullptr, -1, "", "", nullptr, nullptr, -1, -1, -1, -1); }),
      "Acao elementar de consulta sem variavel indefinida.");
}

// An action that a pattern would share with another owner is copied, and a
// pattern defined again frees the one before (the sanitizers check both).
TEST_F(Automato, PadraoNuncaPartilhaUmaAcao) {
  aFuncao* f = F("F", "");
  aFuncao* g = F("G", "a");
  // alheia is owned by state e1 and is given as both the pre and the post action.
  auto* alheia = aAcaoAdaptativa::CreateOwnerFunction(E("e1"), g);
  alheia->AdicionarParametroAtomo(3);
  aAcaoElementar* a = aAcaoElementar::CreateInclusao(f);
  a->DefinirPadrao(E("e1"), 'x', E("e2"), 0, "", "", alheia, alheia, -1, -1, -1, -1);
  aTransicao* primeiro = a->TransicaoPadrao();
  // The pattern holds a copy owned by itself, carrying the atom parameter 3, while alheia stays
  // with e1.
  EXPECT_NE(primeiro->AcaoPre(), alheia);
  EXPECT_EQ(primeiro->AcaoPre()->Owner(), primeiro);
  EXPECT_EQ(primeiro->AcaoPre()->Parametros.at(0)->Atomo, 3);
  EXPECT_EQ(alheia->Owner(), E("e1"));
  // Defined again with the actions the first pattern owns.
  a->DefinirPadrao(E("e1"), 'y', E("e2"), 0, "", "", primeiro->AcaoPre(), nullptr, -1, -1, -1, -1);
  // After passing the current pattern's own pre action, the new pattern still holds atom 3, so the
  // argument outlived the old pattern, and only one pattern remains a component.
  EXPECT_EQ(a->TransicaoPadrao()->AcaoPre()->Parametros.at(0)->Atomo, 3);
  EXPECT_EQ(a->ComponentCount(), 1);
}

// Queries: each case runs a function F whose slot 0 is a state parameter
// (bound to e3), slot 1 a state variable and slot 2 an atom variable, over
// e1 -x-> e2 (pushing 7) and e1 -z-> accept.
struct CasoConsulta {
  const char* nome;
  const char* origem;  // constant origin, or nullptr for the unbound variable 1
  int32_t atomo;
  const char* destino;  // constant destination; nullptr with destinoOff
  int32_t empilhar;
  // Slots the query binds, -1 for none: the destination into a state variable, the origin atom and
  // the pushed atom into atom variables.
  int32_t destinoOff, atomoOrigemOff, atomoDestinoOff;
  const char* slot1;  // expected state in slot 1 (nullptr: unbound)
  int32_t slot2;      // expected atom in slot 2
  // Empty when the call must not abort; otherwise the abort message expected.
  const char* mensagem = "";
};

class Consulta : public Automato, public ::testing::WithParamInterface<CasoConsulta> {};

TEST_P(Consulta, LigaAsVariaveisIndefinidas) {
  const CasoConsulta& c = GetParam();
  E("e1")->DefinirTransicao('x', E("e2"), 7, nullptr, nullptr, nullptr, nullptr);
  // A null destination makes e1 -z-> an accepting transition that pushes nothing.
  E("e1")->DefinirTransicao('z', nullptr, 0, nullptr, nullptr, nullptr, nullptr);
  aFuncao* f = F("F", "e", "ea");
  NovaAcaoElementar(f, 'c', c.origem ? E(c.origem) : nullptr, c.atomo, c.destino ? E(c.destino) : nullptr, c.empilhar,
                    c.origem ? -1 : 1, c.destinoOff, c.atomoOrigemOff, c.atomoDestinoOff);
  EXPECT_EQ(MensagemDoAbort([&] { Chamar(f, {E("e3")}); }), c.mensagem);
  EXPECT_EQ(f->Pilha().Obter(1), ValorPilha(c.slot1 ? E(c.slot1) : nullptr));
  EXPECT_EQ(f->Pilha().Obter(2), ValorPilha(c.slot2));
  // Slot 0 keeps the bound e3 whatever the case does.
  EXPECT_EQ(f->Pilha().Obter(0), ValorPilha(E("e3")));
}

// Worked contrasts: e1 and x with destOff 1 binds e2 into slot 1, but y finds no transition and
// slot 1 stays unbound; asking the origin atom with destination e2 binds x when the push is 7 but
// nothing when it is 0, so 0 is no wildcard here; destOff 0 names the already bound slot 0, so
// nothing changes; destOff 2 points at the atom slot and aborts.
INSTANTIATE_TEST_SUITE_P(
    Casos, Consulta,
    ::testing::Values(CasoConsulta{"Destino", "e1", 'x', nullptr, 0, 1, -1, -1, "e2", -1},
                      CasoConsulta{"DestinoSemTransicaoFicaIndefinido", "e1", 'y', nullptr, 0, 1, -1, -1, nullptr, -1},
                      CasoConsulta{"AtomoOrigemPorDestinoEEmpilhado", "e1", -1, "e2", 7, -1, 2, -1, nullptr, 'x'},
                      CasoConsulta{"AtomoOrigemDeTransicaoQueAceita", "e1", -1, nullptr, 0, -1, 2, -1, nullptr, 'z'},
                      CasoConsulta{"AtomoOrigemSemIgualdadeDoEmpilhado", "e1", -1, "e2", 0, -1, 2, -1, nullptr, -1},
                      // The pattern's undefined destination compares as nil: the accepting
                      // transition matches; the destination query looks up atom -1.
                      CasoConsulta{"OrigemEDestinoIndefinidosNaoLigamDestino", "e1", -1, nullptr, 0, 1, 2, -1, nullptr,
                                   'z'},
                      CasoConsulta{"AtomoEmpilhado", "e1", 'x', "e2", -1, -1, -1, 2, nullptr, 7},
                      CasoConsulta{"TudoLigadoNadaFaz", "e1", 'x', nullptr, 0, 0, -1, -1, nullptr, -1},
                      CasoConsulta{"OrigemIndefinida", nullptr, 'x', nullptr, 0, -1, -1, -1, nullptr, -1,
                                   "Funcionalidade de consulta a estados origem nao implementada."},
                      CasoConsulta{"DestinoLidoDeSlotDeAtomo", "e1", 'x', nullptr, 0, 2, -1, -1, nullptr, -1,
                                   "A variavel(2) definida na pilha nao é do tipo \"Estado\""}),
    [](const auto& info) { return std::string(info.param.nome); });

// Deletions over e1 -x-> e2 pushing 5: which patterns remove it.
struct CasoExclusao {
  const char* nome;
  const char* destino;
  int32_t empilhar;
  bool chamaOutra;  // the pattern calls another sub-machine
  bool origemIndefinida;
  // Whether e1 -x-> is gone after the call.
  bool remove;
};

class Exclusao : public Automato, public ::testing::WithParamInterface<CasoExclusao> {};

TEST_P(Exclusao, RemoveSoATransicaoQueCasa) {
  const CasoExclusao& c = GetParam();
  E("e1")->DefinirTransicao('x', E("e2"), 5, nullptr, nullptr, nullptr, nullptr);
  aFuncao* f = F("F", "", "e");
  // Origin offset 0 reads the origin from F's slot 0, a state variable that nothing binds when
  // Chamar passes no arguments.
  aAcaoElementar* a = NovaAcaoElementar(f, 'e', E("e1"), 'x', c.destino ? E(c.destino) : nullptr, c.empilhar,
                                        c.origemIndefinida ? 0 : -1);
  if (c.chamaOutra) a->TransicaoPadrao()->DefinirSubMaquina(m);
  Chamar(f, {});
  EXPECT_EQ(E("e1")->ObterTransicaoAtomo('x') == nullptr, c.remove);
}

// A push of 0 matches any pushed atom, 5 only 5; the destination must be e2 and not null; a
// pattern calling a sub-machine misses this transition, which calls none; an unbound origin
// removes nothing.
INSTANTIATE_TEST_SUITE_P(Casos, Exclusao,
                         ::testing::Values(CasoExclusao{"EmpilhadoZeroCasaQualquer", "e2", 0, false, false, true},
                                           CasoExclusao{"EmpilhadoIgual", "e2", 5, false, false, true},
                                           CasoExclusao{"EmpilhadoDiferente", "e2", 6, false, false, false},
                                           CasoExclusao{"DestinoDiferente", "e3", 0, false, false, false},
                                           CasoExclusao{"DestinoNulo", nullptr, 0, false, false, false},
                                           CasoExclusao{"OutraSubMaquina", "e2", 0, true, false, false},
                                           CasoExclusao{"OrigemNaoLigada", "e2", 0, false, true, false}),
                         [](const auto& info) { return std::string(info.param.nome); });

// An insertion whose pattern has a pre action with an offset argument gives
// the new transition its own copy, with the bound state as a constant.
TEST_F(Automato, InclusaoCopiaOPadraoComAcaoResolvida) {
  aFuncao* g = F("G", "e");
  aFuncao* f = F("F", "e");
  auto* pre = aAcaoAdaptativa::CreateFunction(g);
  pre->AdicionarParametroOffset(0);
  // The call binds F's slot 0 to e7, and the pre action's offset 0 refers to that slot.
  NovaAcaoElementar(f, 'i', E("e1"), 'x', E("e2"), 9, -1, -1, -1, -1, pre);
  Chamar(f, {E("e7")});
  aTransicao* t = E("e1")->ObterTransicaoAtomo('x');
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(E("e1")->Definido);
  EXPECT_EQ(t->ProximoEstado(), E("e2"));
  EXPECT_EQ(t->AtomoAEmpilhar(), 9);
  ASSERT_NE(t->AcaoPre(), nullptr);
  // A copy, owned by the new transition, still calling G, with Ref set and its single argument
  // fixed to the state e7.
  EXPECT_NE(t->AcaoPre(), pre);
  EXPECT_EQ(t->AcaoPre()->Owner(), t);
  EXPECT_EQ(t->AcaoPre()->Funcao, g);
  EXPECT_TRUE(t->AcaoPre()->Ref);
  ASSERT_EQ(t->AcaoPre()->NumeroArgumentos(), 1);
  EXPECT_EQ(t->AcaoPre()->Parametros[0]->Estado, E("e7"));
  EXPECT_EQ(t->AcaoPos(), nullptr);
}

// Both insert on e1 with x; after the call, the one transition left leads to b.
TEST_F(Automato, DuasInclusoesNoMesmoAtomoFicaADaUltimaAdicionada) {
  aFuncao* f = F("F", "");
  NovaAcaoElementar(f, 'i', E("e1"), 'x', E("a"), 0);
  NovaAcaoElementar(f, 'i', E("e1"), 'x', E("b"), 0);
  Chamar(f, {});
  EXPECT_EQ(E("e1")->ObterTransicaoAtomo('x')->ProximoEstado(), E("b"));
}

TEST_F(Automato, InclusaoComVariavelIndefinidaNadaFaz) {
  aFuncao* f = F("F", "", "a");
  // The atom comes from F's slot 0, an atom variable left unbound, so the call inserts nothing and
  // e1 is not marked Definido.
  NovaAcaoElementar(f, 'i', E("e1"), -1, E("e2"), 0, -1, -1, 0);
  Chamar(f, {});
  EXPECT_EQ(E("e1")->Transicoes().Count(), 0);
  EXPECT_FALSE(E("e1")->Definido);
}

}  // namespace
}  // namespace tavo
