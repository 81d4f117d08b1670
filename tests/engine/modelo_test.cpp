// The recogniser model: components, name tables, states and transitions,
// sub-machines, the compiler object and its atom names.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/acao_adaptativa.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/contexto.h"
#include "engine/estado.h"
#include "engine/indice_nomes.h"
#include "engine/submaquina.h"
#include "engine/tabela_atomos.h"

namespace tavo {
namespace {

// Fixture for one machine `M` under a compiler `C`. The compiler takes ownership of `cb`: the
// record test below frees its record itself only when no compiler was handed it. `m` is created
// with the compiler as its owner, so releasing `compilador` at teardown releases the machine and
// its states too.
struct Maquina : ::testing::Test {
  aCallBackProcs* cb = new aCallBackProcs;
  Possuido<aCompilador> compilador{new aCompilador(nullptr, cb, "C")};
  aSubMaquina* m = new aSubMaquina(compilador.get(), cb, "M");
  // Creates a state owned by `m` and also adds it to `m`'s state table. Both steps are needed
  // because ownership and the table are separate: a state can sit in the table of a machine that
  // does not own it.
  aEstado* Estado(const std::string& nome) {
    auto* e = new aEstado(m, cb, nome);
    m->AdicionarEstado(e);
    return e;
  }
};

// Sibling names must be unique without regard to case and must not start with a digit. Deleting a
// child takes it out of its owner's list and frees its name for reuse.
TEST(Componente, NomesUnicosSemDistinguirCaixaELiberadosComODono) {
  Possuido<TComponent> dono(new TComponent(nullptr));
  auto* a = new aDebugInfo(dono.get());
  a->SetName("Alfa");
  auto* b = new aDebugInfo(dono.get());
  // "ALFA" clashes with "Alfa" because the comparison ignores case, so `b` stays unnamed after the
  // throw.
  EXPECT_THROW(b->SetName("ALFA"), EComponentError);
  EXPECT_THROW(b->SetName("1x"), EComponentError);
  b->SetName("Beta");
  EXPECT_EQ(dono->FindComponent("alfa"), a);
  // With two children under `dono`, deleting `a` leaves a count of 1, and the name lookup now
  // fails.
  delete a;
  EXPECT_EQ(dono->FindComponent("alfa"), nullptr);
  EXPECT_EQ(dono->ComponentCount(), 1);
  b->SetName("Alfa");  // the name is free again
}

// The owned list passes from empty to one component to a growing block and
// back, keeping the order of insertion through removals in the middle.
TEST(Componente, ListaDeFilhosMantemAOrdemAoCrescerEEncolher) {
  // `outro` is a second owner, used to show that inserting a child under another owner takes it
  // out of the first owner's list.
  Possuido<TComponent> dono(new TComponent(nullptr));
  Possuido<TComponent> outro(new TComponent(nullptr));
  // Reads the `Tag` of each of `dono`'s children in list order, so order and contents are checked
  // together.
  auto filhos = [&] {
    std::vector<int32_t> tags;
    for (int i = 0; i < dono->ComponentCount(); ++i) tags.push_back(dono->Component(i)->Tag);
    return tags;
  };
  std::vector<TComponent*> c;
  for (int i = 0; i < 5; ++i) {
    c.push_back(new TComponent(dono.get()));
    c.back()->Tag = i;
  }
  EXPECT_EQ(filhos(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  // Deleting the middle child and moving the first one away leave 1, 3, 4 in their original
  // relative order.
  delete c[2];
  outro->InsertComponent(c[0]);
  EXPECT_EQ(filhos(), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(outro->ComponentCount(), 1);
  EXPECT_EQ(outro->Component(0), c[0]);
  // Removes the last child and then the first of the remaining ones, leaving only tag 3.
  delete c[4];
  delete c[1];
  EXPECT_EQ(filhos(), (std::vector<int32_t>{3}));
  delete c[3];
  EXPECT_EQ(dono->ComponentCount(), 0);
  // Moving `c[0]` back empties `outro` and restarts `dono`'s list from empty.
  dono->InsertComponent(c[0]);
  EXPECT_EQ(outro->ComponentCount(), 0);
  EXPECT_EQ(filhos(), (std::vector<int32_t>{0}));
}

// The class registry looks names up without regard to case and returns null for unknown names.
// Each entry is a factory taking an owner.
TEST(Componente, RegistroDeClassesPorNome) {
  ASSERT_NE(ObterClasse("aEstado"), nullptr);
  ASSERT_NE(ObterClasse("AESTADO"), nullptr);
  EXPECT_EQ(ObterClasse("aNadaDisso"), nullptr);
  Possuido<TComponent> c(ObterClasse("aSubMaquina")(nullptr));
  // The created component reports the registered spelling, not the spelling used in the lookup.
  EXPECT_EQ(c->ClassName(), "aSubMaquina");
}

// Each add keeps only the last text of its kind. A new record starts with code generation on and
// new-line and debug-step flags off.
TEST(CallBack, RegistroNovoGuardaUltimoErroEAviso) {
  aCallBackProcs cb;
  cb.AdicionarErro(1, 2, 3, "erro");
  cb.AdicionarAviso(4, 5, 6, "aviso");
  EXPECT_EQ(cb.UltimoErro, "erro");
  EXPECT_EQ(cb.UltimoAviso, "aviso");
  EXPECT_TRUE(cb.GerarCodigo);
  EXPECT_FALSE(cb.NovaLinha);
  EXPECT_FALSE(cb.PassoDepuracao);
}

// Deleting a record clears the thread context's pointer to it, so the context is not left holding
// a freed record.
TEST(CallBack, LiberarLimpaOContextoDaThread) {
  auto* cb = new aCallBackProcs;
  Contexto().CallBackProcsAtual = cb;
  delete cb;
  EXPECT_EQ(Contexto().CallBackProcsAtual, nullptr);
}

// `CreateCopy` yields a separate object: setting the copy's `Linha` to 9 leaves `origem` at 3.
// Copying the exception keeps both its message and its position.
TEST(DebugInfo, CopiaIndependente) {
  aDebugInfo origem(nullptr);
  origem.Linha = 3;
  origem.ColunaInicio = 4;
  origem.ColunaFim = 5;
  Possuido<aDebugInfo> copia(aDebugInfo::CreateCopy(nullptr, origem));
  copia->Linha = 9;
  EXPECT_EQ(origem.Linha, 3);
  EXPECT_EQ(copia->ColunaFim, 5);
  EAbortDebugInfo e("m", origem);
  EAbortDebugInfo outra(e);
  EXPECT_EQ(outra.DebugInfo().ColunaInicio, 4);
  EXPECT_EQ(outra.Message(), "m");
}

// A second definition on atom 65, with another next state and pushed atom 7, leaves the first
// transition and its target `e2` in place. Lookups outside the table return null instead of
// throwing.
TEST_F(Maquina, SegundaDefinicaoDeTransicaoMantemAPrimeira) {
  aEstado* e1 = Estado("e1");
  aEstado* e2 = Estado("e2");
  // Arguments in order: atom 65, next state `e2`, pushed atom 0, then the called machine, the
  // routine, and the pre and post actions, all null.
  e1->DefinirTransicao(65, e2, 0, nullptr, nullptr, nullptr, nullptr);
  aTransicao* primeira = e1->ObterTransicaoAtomo(65);
  e1->DefinirTransicao(65, e1, 7, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(e1->ObterTransicaoAtomo(65), primeira);
  EXPECT_EQ(primeira->ProximoEstado(), e2);
  EXPECT_EQ(e1->ObterTransicaoAtomo(66), nullptr);
  EXPECT_EQ(e1->ObterTransicaoAtomo(-1), nullptr);
  EXPECT_EQ(e1->ObterTransicaoAtomo(100000), nullptr);
}

// Atoms below 0 or above `AtomoMaximo` throw `EListError`, and so does a semantic definition with
// a bad atom. A valid atom 300 grows the table and marks the state as defined.
TEST_F(Maquina, AtomosForaDosLimitesSaoRecusados) {
  aEstado* e1 = Estado("e1");
  EXPECT_THROW(e1->DefinirTransicao(-1, e1, 0, nullptr, nullptr, nullptr, nullptr), EListError);
  EXPECT_THROW(e1->DefinirTransicao(AtomoMaximo + 1, e1, 0, nullptr, nullptr, nullptr, nullptr), EListError);
  // The actions handed over with a refused atom are freed (the leak checker
  // sees them otherwise).
  EXPECT_THROW(e1->DefinirTransicaoSemantica(-1, e1, 0, "", "", aAcaoAdaptativa::CreateFunction(nullptr), nullptr),
               EListError);
  e1->DefinirTransicao(300, e1, 0, nullptr, nullptr, nullptr, nullptr);
  // The count is the highest atom plus one: atom 300 gives 301.
  EXPECT_EQ(e1->Transicoes().Count(), 301);
  EXPECT_TRUE(e1->Definido);
}

// The index by name: many names sharing few home slots, removals from the
// middle of a run of slots, lookups without regard to case, before and after
// growing.
TEST(IndiceNomes, RemocoesNoMeioDeUmaSequenciaNaoEscondemOsSeguintes) {
  // Names "Nome_0" to "Nome_199" stored under positions 1 to 200, so position `p` holds `nomes[p -
  // 1]` and 0 can serve as "not found".
  std::vector<std::string> nomes;
  for (int i = 0; i < 200; ++i) nomes.push_back("Nome_" + std::to_string(i));
  // The index stores positions only and compares names through this callback.
  auto nomeDe = [&](uint32_t p) -> std::string_view { return nomes[p - 1]; };
  // Hashes folded onto four homes: long runs of neighbouring slots.
  auto hash = [&](uint32_t p) { return HashDoNome(nomes[p - 1]) & 3u; };
  IndiceNomes<uint32_t> indice;
  for (uint32_t p = 1; p <= nomes.size(); ++p) indice.Inserir(p, hash(p));
  // Removes positions 1, 4, 7 and so on, every `p` with `p % 3 == 1`, scattered through the runs
  // of shared slots.
  for (uint32_t p = 1; p <= nomes.size(); p += 3) indice.Remover(p, hash(p));
  for (uint32_t p = 1; p <= nomes.size(); ++p) {
    std::string maiusculas = nomes[p - 1];
    for (char& c : maiusculas) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Upper-case lookups must still find the survivors. For example, "NOME_1" finds 2, while
    // "NOME_3" (position 4) gives 0. A removed slot inside a run must not end the probe early.
    EXPECT_EQ(indice.Procurar(maiusculas, hash(p), nomeDe), p % 3 == 1 ? 0u : p) << nomes[p - 1];
  }
  // An absent name gives 0, the not-found position.
  EXPECT_EQ(indice.Procurar("Outro", 1, nomeDe), 0u);
  // After `Limpar`, even position 2 is no longer found.
  indice.Limpar();
  EXPECT_EQ(indice.Procurar(nomes[1], hash(2), nomeDe), 0u);
}

// The next state of a plain transition, as runs of plain steps and the step
// read it, follows every change of the table and of the transitions it
// holds, in pairs and dense alike.
TEST(TabelaTransicao, ProximoSimplesSegueCadaMudanca) {
  // Runs the same checks with 2 and with 8 plain transitions, so both the pair form and the dense
  // form of the table are covered.
  Possuido<aSubMaquina> m(new aSubMaquina(nullptr));
  // A routine that does nothing; merely having one makes a transition not plain.
  aRotinaSemantica rotina = [](aSubMaquina*&, aCadeiaEntrada*, const std::string&) {};
  for (int transicoes : {2, 8}) {
    SCOPED_TRACE(transicoes);
    auto* e = new aEstado(m.get(), nullptr, "e" + std::to_string(transicoes));
    auto* f = new aEstado(m.get(), nullptr, "f" + std::to_string(transicoes));
    EXPECT_FALSE(e->Transicoes().TemSimples());
    // 'z' carries a routine, so it is not plain: `TemSimples` stays false and
    // `ProximoSimples('z')` is null even though a transition exists.
    e->DefinirTransicao('z', f, 0, nullptr, rotina, nullptr, nullptr);
    EXPECT_FALSE(e->Transicoes().TemSimples());
    // Plain transitions on 'a' to 'a'+n-1, all leading to `f`. With n = 2 these are 'a' and 'b'.
    for (int c = 'a'; c < 'a' + transicoes; ++c) e->DefinirTransicao(c, f, 0, nullptr, nullptr, nullptr, nullptr);
    const aTabelaTransicao& tabela = e->Transicoes();
    EXPECT_TRUE(tabela.TemSimples());
    EXPECT_EQ(tabela.ProximoSimples('b'), f);
    EXPECT_EQ(tabela.ProximoSimples('z'), nullptr);
    EXPECT_EQ(tabela.ProximoSimples('y'), nullptr);
    aTransicao* t = e->ObterTransicaoAtomo('a');
    // Each pair makes 'a' non-plain and then restores it: a pushed atom, a called machine, a
    // routine address, a post action, or a missing next state. The table has to follow every
    // setter, in both directions.
    const std::vector<std::pair<std::function<void()>, std::function<void()>>> mudancas = {
        {[&] { t->DefinirAtomoAEmpilhar(5); }, [&] { t->DefinirAtomoAEmpilhar(0); }},
        {[&] { t->DefinirSubMaquina(m.get()); }, [&] { t->DefinirSubMaquina(nullptr); }},
        {[&] { t->DefinirEnderecoRotina(rotina); }, [&] { t->DefinirEnderecoRotina(nullptr); }},
        {[&] { t->DefinirAcaoPos(new aAcaoAdaptativa(t)); }, [&] {
           // The test frees the post action itself before clearing the transition's pointer to it.
           delete t->AcaoPos();
           t->DefinirAcaoPos(nullptr);
         }},
        {[&] { t->DefinirProximoEstado(nullptr); }, [&] { t->DefinirProximoEstado(f); }},
    };
    // The step reads the transition and its next state together.
    auto consultaDeA = [&](aEstado* proximo) {
      // `Consultar` returns the transition and its plain next state in one read; both must agree
      // with `ProximoSimples`.
      aTabelaTransicao::Casa casa = tabela.Consultar('a');
      EXPECT_EQ(casa.transicao, e->ObterTransicaoAtomo('a'));
      EXPECT_EQ(casa.proximoSimples, proximo);
      EXPECT_EQ(tabela.ProximoSimples('a'), proximo);
    };
    // After each change, 'b' still reads plain, so only the changed transition is affected.
    for (const auto& [mudar, voltar] : mudancas) {
      mudar();
      consultaDeA(nullptr);
      EXPECT_EQ(tabela.ProximoSimples('b'), f);
      voltar();
      consultaDeA(f);
    }
    // Retargeting 'a' to `e` keeps it plain, and the step now sees `e`.
    t->DefinirProximoEstado(e);
    consultaDeA(e);
    // Removing 'a' with the transition itself as the pattern leaves no entry. `t` is not touched
    // after this.
    e->ExcluirTransicao('a', *t);
    consultaDeA(nullptr);
    EXPECT_EQ(tabela.Consultar('a').transicao, nullptr);
    // -1 is outside the table and `AtomoMaximo` has no entry; both read as empty.
    EXPECT_EQ(tabela.Consultar(-1).transicao, nullptr);
    EXPECT_EQ(tabela.Consultar(AtomoMaximo).proximoSimples, nullptr);
  }
}

// A table holds its first transitions as pairs and turns dense past a few;
// reads, overwrites, removals and the count agree across the change.
TEST(TabelaTransicao, PoucasEDensaLeemOMesmo) {
  // `dono` owns the eight transitions, so the table only holds pointers to them.
  Possuido<TComponent> dono(new TComponent(nullptr));
  std::vector<aTransicao*> t;
  for (int i = 0; i < 8; ++i) t.push_back(new aTransicao(dono.get()));
  aTabelaTransicao tabela(60);
  EXPECT_EQ(tabela.Obter(0), nullptr);
  EXPECT_EQ(tabela.Count(), 0);
  // Seven atoms in mixed order, including 0 and 65535 (the highest accepted; 65536 throws below).
  // After each insert, every earlier entry is re-read across the switch from pairs to dense.
  const int32_t atomos[] = {300, 7, 0, 65535, 40, 8, 1};
  for (int passo = 0; passo < 7; ++passo) {
    tabela.Colocar(atomos[passo], t[passo]);
    for (int k = 0; k <= passo; ++k) EXPECT_EQ(tabela.Obter(atomos[k]), t[k]) << passo << " " << k;
    EXPECT_EQ(tabela.Obter(2), nullptr);
    EXPECT_EQ(tabela.Obter(-1), nullptr);
    EXPECT_EQ(tabela.Obter(65536), nullptr);
  }
  // 65535 + 1 = 65536.
  EXPECT_EQ(tabela.Count(), 65536);

  aTabelaTransicao poucas(60);
  poucas.Colocar(5, t[0]);
  poucas.Colocar(9, t[1]);
  poucas.Colocar(3, t[2]);
  poucas.Colocar(5, nullptr);  // removed: the others stay
  EXPECT_EQ(poucas.Obter(5), nullptr);
  EXPECT_EQ(poucas.Obter(9), t[1]);
  EXPECT_EQ(poucas.Obter(3), t[2]);
  poucas.Colocar(9, t[3]);  // overwritten
  EXPECT_EQ(poucas.Obter(9), t[3]);
  poucas.Colocar(20, nullptr);  // a nil write raises the count only
  EXPECT_EQ(poucas.Obter(20), nullptr);
  // The nil write at 20 raised the count to 21, while the earlier removal of 5 did not lower it.
  EXPECT_EQ(poucas.Count(), 21);
  for (int a : {11, 12, 13}) poucas.Colocar(a, t[4]);
  poucas.Colocar(3, nullptr);
  EXPECT_EQ(poucas.Obter(3), nullptr);
  EXPECT_EQ(poucas.Obter(13), t[4]);
  // Removing 3 after more entries leaves the count at 21: removals never shrink it.
  EXPECT_EQ(poucas.Count(), 21);
  // 65536 is past the accepted range and throws `EListError`.
  EXPECT_THROW(poucas.Colocar(65536, t[5]), EListError);

  aTabelaTransicao ultima(60);  // the last pair removed leaves nothing behind
  ultima.Colocar(4, t[0]);
  ultima.Colocar(6, t[1]);
  ultima.Colocar(6, nullptr);
  EXPECT_EQ(ultima.Obter(6), nullptr);
  EXPECT_EQ(ultima.Obter(4), t[0]);
  EXPECT_EQ(ultima.Obter(0), nullptr);

  // Fixed once read whole: the pairs become an index and later writes go on,
  // beyond its slots too; atoms spread too far keep their pairs.
  for (int32_t longe : {30, aTabelaTransicao::LimiteFixado + 5}) {
    aTabelaTransicao fixada(60);
    fixada.Colocar(9, t[0]);
    fixada.Colocar(2, t[1]);
    // A nil write that only raises the count, to `longe + 1`.
    fixada.Colocar(longe, nullptr);
    // Both the near (30) and the far (`LimiteFixado + 5`) spread must read the same after fixing.
    fixada.Fixar();
    EXPECT_EQ(fixada.Obter(9), t[0]);
    EXPECT_EQ(fixada.Obter(2), t[1]);
    EXPECT_EQ(fixada.Obter(longe), nullptr);
    EXPECT_EQ(fixada.Count(), longe + 1);
    // 2000 lies beyond the fixed slots; the count becomes 2001, and the removal of 9 does not
    // disturb 2.
    fixada.Colocar(2000, t[2]);
    fixada.Colocar(9, nullptr);
    EXPECT_EQ(fixada.Obter(2000), t[2]);
    EXPECT_EQ(fixada.Obter(9), nullptr);
    EXPECT_EQ(fixada.Obter(2), t[1]);
    EXPECT_EQ(fixada.Count(), 2001);
  }
}

// The first definition on atom 65 has no next state (it accepts). A second one with `e2` is
// dropped without an error and does not mark `e2` as defined. Only a definition made on `e2`
// itself does that.
TEST_F(Maquina, DefinicaoSemanticaSobreTransicaoQueAceitaNadaMuda) {
  aEstado* e1 = Estado("e1");
  e1->DefinirTransicaoSemantica(65, nullptr, 0, "", "", nullptr, nullptr);
  aEstado* e2 = Estado("e2");
  e1->DefinirTransicaoSemantica(65, e2, 0, "", "", nullptr, nullptr);
  EXPECT_EQ(e1->ObterTransicaoAtomo(65)->ProximoEstado(), nullptr);
  EXPECT_FALSE(e2->Definido);
  e2->DefinirTransicaoSemantica(1, nullptr, 0, "", "", nullptr, nullptr);
  EXPECT_TRUE(e2->Definido);
}

// One duplicate case: the atom and the text the message must show for it.
struct CasoDuplicado {
  int atomo;
  const char* texto;
};

class Duplicado : public Maquina, public ::testing::WithParamInterface<CasoDuplicado> {};

// A repeated semantic definition with a target throws `EAbort`, and the record's last error names
// the atom.
TEST_P(Duplicado, MensagemNomeiaOAtomo) {
  aEstado* e1 = Estado("e1");
  aEstado* e2 = Estado("e2");
  e1->DefinirTransicaoSemantica(GetParam().atomo, e2, 0, "", "", nullptr, nullptr);
  EXPECT_THROW(e1->DefinirTransicaoSemantica(GetParam().atomo, e2, 0, "", "", nullptr, nullptr), EAbort);
  EXPECT_EQ(cb->UltimoErro, std::string("O estado de origem e1 já possui uma transição definida para o átomo \"") +
                                GetParam().texto + "\"");
}

// Printable atoms 65, 32 and 126 appear as their characters; 10 and 127 appear in decimal; 0
// appears as "emptyTK". Test names read "atomo65" and so on.
INSTANTIATE_TEST_SUITE_P(Atomos, Duplicado,
                         ::testing::Values(CasoDuplicado{65, "A"}, CasoDuplicado{10, "10"},
                                           CasoDuplicado{127, "127"}, CasoDuplicado{32, " "},
                                           CasoDuplicado{126, "~"}, CasoDuplicado{0, "emptyTK"}),
                         [](const auto& info) { return "atomo" + std::to_string(info.param.atomo); });

// With this image list in the imports, atom 2 is named "numTK" instead of "2".
TEST_F(Maquina, DuplicadoUsaImagemDosImportsQuandoLonga) {
  m->Imports().ImagemAtomos = {"emptyTK", "idTK", "numTK"};
  aEstado* e1 = Estado("e1");
  e1->DefinirTransicaoSemantica(2, e1, 0, "", "", nullptr, nullptr);
  EXPECT_THROW(e1->DefinirTransicaoSemantica(2, e1, 0, "", "", nullptr, nullptr), EAbort);
  EXPECT_EQ(cb->UltimoErro, "O estado de origem e1 já possui uma transição definida para o átomo \"numTK\"");
}

// Where the only record sits. A state reports a duplicate through its own
// record, then aborts silently; a state without one raises the abort with the
// message, whatever record its machine, its compiler or the thread holds.
enum class Registro { Estado, Maquina, Compilador, Thread, Nenhum };
// Kept in the enum's order, because the name generator indexes this array by the enum value.
const char* const NomesDosRegistros[] = {"Estado", "Maquina", "Compilador", "Thread", "Nenhum"};

class DuplicadoSemRegistroProprio : public ::testing::TestWithParam<Registro> {};

// `r` is handed to exactly one holder, or to none. Only when the state holds it does `r` get the
// message, and the abort then carries an empty one. In every other case `r` stays empty and the
// message travels in the abort.
TEST_P(DuplicadoSemRegistroProprio, InformadoSoPeloRegistroDoEstado) {
  const Registro onde = GetParam();
  auto* r = new aCallBackProcs;
  // When the compiler is handed `r` it owns it; otherwise `solto` frees `r` when the test ends.
  Possuido<aCompilador> c(onde == Registro::Compilador ? new aCompilador(nullptr, r, "C") : new aCompilador(nullptr));
  std::unique_ptr<aCallBackProcs> solto(onde == Registro::Compilador ? nullptr : r);
  auto* m = new aSubMaquina(c.get(), onde == Registro::Maquina ? r : nullptr, "M");
  auto* e = new aEstado(m, onde == Registro::Estado ? r : nullptr, "e1");
  // Points the thread context at `r` only in the `Thread` case, and otherwise clears any earlier
  // value.
  Contexto().CallBackProcsAtual = onde == Registro::Thread ? r : nullptr;
  e->DefinirTransicaoSemantica(66, e, 0, "", "", nullptr, nullptr);
  // Stays "(nenhum)" if no `EAbort` is thrown.
  std::string abort = "(nenhum)";
  try {
    e->DefinirTransicaoSemantica(66, e, 0, "", "", nullptr, nullptr);
  } catch (const EAbort& a) {
    abort = a.Message();
  }
  const std::string msg = "O estado de origem e1 já possui uma transição definida para o átomo \"B\"";
  EXPECT_EQ(r->UltimoErro, onde == Registro::Estado ? msg : "");
  EXPECT_EQ(abort, onde == Registro::Estado ? "" : msg);
  // Cleared before `r` is freed by `solto` or by the compiler at scope exit, so later tests do not
  // see a stale pointer.
  Contexto().CallBackProcsAtual = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Registros, DuplicadoSemRegistroProprio,
                         ::testing::Values(Registro::Estado, Registro::Maquina, Registro::Compilador, Registro::Thread,
                                           Registro::Nenhum),
                         [](const auto& info) { return std::string(NomesDosRegistros[static_cast<int>(info.param)]); });

// Pushed atom 9 and next state `e2` under test. A different called machine, a different pushed
// atom (8), or a null next state each leave the transition. Only a pattern with the same next
// state, no machine and pushed atom 0 removes it.
TEST_F(Maquina, ExclusaoComparaDestinoEmpilhadoESubMaquina) {
  aEstado* e1 = Estado("e1");
  aEstado* e2 = Estado("e2");
  auto* outra = new aSubMaquina(compilador.get(), cb, "Outra");
  e1->DefinirTransicao(5, e2, 9, nullptr, nullptr, nullptr, nullptr);
  aTransicao padrao(nullptr);
  padrao.DefinirProximoEstado(e2);
  padrao.DefinirSubMaquina(outra);
  e1->ExcluirTransicao(5, padrao);
  EXPECT_NE(e1->ObterTransicaoAtomo(5), nullptr) << "another called machine removes nothing";
  padrao.DefinirSubMaquina(nullptr);
  padrao.DefinirAtomoAEmpilhar(8);
  e1->ExcluirTransicao(5, padrao);
  EXPECT_NE(e1->ObterTransicaoAtomo(5), nullptr) << "another pushed atom removes nothing";
  padrao.DefinirProximoEstado(nullptr);
  padrao.DefinirAtomoAEmpilhar(0);
  e1->ExcluirTransicao(5, padrao);
  EXPECT_NE(e1->ObterTransicaoAtomo(5), nullptr) << "another next state removes nothing";
  padrao.DefinirProximoEstado(e2);
  e1->ExcluirTransicao(5, padrao);
  EXPECT_EQ(e1->ObterTransicaoAtomo(5), nullptr) << "pushed atom 0 matches any";
}

// Including from a pattern copies the next state and the pushed atom but not `RotinaSemantica`.
// The pre action is rebuilt as a new action owned by the new transition, with the same parameters.
// An atom that already has an entry is left unchanged.
TEST_F(Maquina, InclusaoCopiaPadraoEAcoes) {
  aEstado* e1 = Estado("e1");
  aEstado* e2 = Estado("e2");
  aTransicao padrao(nullptr);
  padrao.DefinirProximoEstado(e2);
  padrao.DefinirAtomoAEmpilhar(4);
  padrao.RotinaSemantica = "Rotina";
  padrao.DefinirAcaoPre(new aAcaoAdaptativa(&padrao));
  padrao.AcaoPre()->AdicionarParametroAtomo(7);
  e1->IncluirTransicao(3, padrao);
  aTransicao* t = e1->ObterTransicaoAtomo(3);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ProximoEstado(), e2);
  EXPECT_EQ(t->AtomoAEmpilhar(), 4);
  EXPECT_TRUE(t->RotinaSemantica.empty());
  ASSERT_NE(t->AcaoPre(), nullptr);
  EXPECT_NE(t->AcaoPre(), padrao.AcaoPre());
  EXPECT_EQ(t->AcaoPre()->Owner(), t);
  EXPECT_EQ(t->AcaoPre()->Parametros.at(0)->Atomo, 7);
  EXPECT_EQ(t->AcaoPos(), nullptr);
  padrao.DefinirProximoEstado(e1);
  e1->IncluirTransicao(3, padrao);
  EXPECT_EQ(e1->ObterTransicaoAtomo(3)->ProximoEstado(), e2) << "an existing entry stays";
}

// The semantic definition takes the pre action (its owner becomes `t`), keeps the called machine's
// name in `Pendente` and the routine's name as text, and leaves the routine's address null.
TEST_F(Maquina, TransicaoSemanticaPossuiSuasAcoes) {
  aEstado* e1 = Estado("e1");
  auto* pre = aAcaoAdaptativa::CreateFunction(nullptr);
  e1->DefinirTransicaoSemantica(7, e1, 2, "Outra", "Rotina", pre, nullptr);
  aTransicao* t = e1->ObterTransicaoAtomo(7);
  EXPECT_EQ(t->AcaoPre(), pre);
  EXPECT_EQ(pre->Owner(), t);
  ASSERT_TRUE(t->Pendente);
  EXPECT_EQ(t->Pendente->NomeSubMaquina, "Outra");
  EXPECT_EQ(t->RotinaSemantica, "Rotina");
  EXPECT_EQ(t->EnderecoRotina(), nullptr);
  // A dropped definition frees the actions handed to it.
  e1->DefinirTransicaoSemantica(8, nullptr, 0, "", "", nullptr, nullptr);
  e1->DefinirTransicaoSemantica(8, e1, 0, "", "", aAcaoAdaptativa::CreateFunction(nullptr), nullptr);
}

// "E1" is skipped because `FindComponent` already finds "e1", so 4 states remain. The table is
// counted from 1 and is ordered e1, e1_2, e10, e2. `Item(0)` and `Item(5)` throw on the state
// table, while the function table gives null for 0.
TEST_F(Maquina, TabelaDeEstadosOrdenadaSemCaixa) {
  for (const char* n : {"e2", "e10", "e1", "E1", "e1_2"}) {
    if (!m->FindComponent(n)) Estado(n);
  }
  EXPECT_EQ(m->Estados().Count(), 4);
  EXPECT_EQ(m->ObterEstadoNome("E1")->Nome(), "e1");
  EXPECT_EQ(m->ObterEstadoNome("e3"), nullptr);
  std::vector<std::string> ordem;
  for (int i = 1; i <= m->Estados().Count(); ++i) ordem.push_back(m->Estados().Item(i)->Nome());
  EXPECT_EQ(ordem, (std::vector<std::string>{"e1", "e1_2", "e10", "e2"}));
  EXPECT_THROW(m->Estados().Item(0), EListError);
  EXPECT_THROW(m->Estados().Item(5), EListError);
  EXPECT_EQ(m->Funcoes().Item(0), nullptr);
}

// A new machine's exports name it as owner and count one atom, and its imports list only
// "emptyTK". Renaming updates the exports' owner name.
TEST_F(Maquina, CapacidadeDaTabelaSegueAEntrada) {
  EXPECT_EQ(m->Exports().MaquinaOwner, "M");
  EXPECT_EQ(m->Exports().NumeroAtomos(), 1);
  EXPECT_EQ(m->Imports().ImagemAtomos, std::vector<std::string>{"emptyTK"});
  m->DefinirNome("N");
  EXPECT_EQ(m->Nome(), "N");
  EXPECT_EQ(m->Exports().MaquinaOwner, "N");
}

// A machine frees the states it owns, not those of another machine that were
// added to its table (the sanitizers catch a second free).
TEST_F(Maquina, MaquinaLiberaSoOsEstadosQuePossui) {
  // `alheio` is owned by `m` but added to `outra`'s table. Deleting `outra` frees its three own
  // states and leaves `alheio` alive, still owned by `m`.
  aEstado* alheio = Estado("e1");
  auto* outra = new aSubMaquina(nullptr, cb, "N");
  outra->AdicionarEstado(alheio);
  for (int i = 0; i < 3; ++i) outra->AdicionarEstado(new aEstado(outra, cb, "f" + std::to_string(i)));
  delete outra;
  EXPECT_EQ(m->ObterEstadoNome("e1"), alheio);
  EXPECT_EQ(alheio->Owner(), m);
}

// Machine lookup ignores case, and the first machine of a name wins. The table reads as sorted and
// counted from 1: "Gram200" is `Item(1)`, `Item(0)` gives null, and `Item(3)` throws because the
// duplicate was not counted.
TEST(Compilador, MaquinasPorNomeSemCaixa) {
  Possuido<aCompilador> c(new aCompilador(nullptr, new aCallBackProcs, "Duror"));
  EXPECT_EQ(c->Versao, "1.00");
  auto* p = new aSubMaquina(c.get(), c->CallBackProcs.get(), "Prod200");
  c->AdicionarMaquina(p);
  auto* g = new aSubMaquina(c.get(), c->CallBackProcs.get(), "Gram200");
  c->AdicionarMaquina(g);
  EXPECT_EQ(c->ObterMaquinaNome("PROD200"), p);
  // Created without an owner, so its own `Possuido` frees it.
  Possuido<aSubMaquina> homonima(new aSubMaquina(nullptr, nullptr, "PROD200"));
  c->AdicionarMaquina(homonima.get());
  EXPECT_EQ(c->ObterMaquinaNome("Prod200"), p) << "the first machine of a name stays";
  aSubMaquina* achada = nullptr;
  EXPECT_TRUE(c->LocalizarMaquinaString("prod200", achada));
  EXPECT_EQ(achada, p);
  EXPECT_FALSE(c->LocalizarMaquinaString("Nada", achada));
  EXPECT_EQ(c->Maquinas().Item(1), g);
  EXPECT_EQ(c->Maquinas().Item(0), nullptr);
  EXPECT_THROW(c->Maquinas().Item(3), EListError);
  // A compiler built without a record and a name has an empty `Versao`.
  EXPECT_EQ(Possuido<aCompilador>(new aCompilador(nullptr))->Versao, "");
}

// Before any load, `NumeroAtomo` gives -1 and `NomeAtomo` leaves its output unchanged. Built-in
// atoms keep their codes (idTK 23, SBFunctionTK 55, eofTK 59) and match without regard to case.
// "Numero" and "letra" become 60 and 61; the second load adds only "digito", as 62. The codes -1
// and 63 set the name to "".
TEST(Compilador, NumeracaoDeAtomos) {
  aCompilador c(nullptr, new aCallBackProcs, "C");
  EXPECT_EQ(c.NumeroAtomo("idTK"), -1) << "no atom list before the first load";
  std::string nome = "intacto";
  c.NomeAtomo(3, nome);
  EXPECT_EQ(nome, "intacto");
  c.IncorporarAtomos({"emptyTK", "IDTK", "Numero", "letra"});
  c.IncorporarAtomos({"emptyTK", "LETRA", "digito"});
  EXPECT_EQ(c.NumeroAtomo("idtk"), 23);
  EXPECT_EQ(c.NumeroAtomo("SBFunctionTK"), 55);
  EXPECT_EQ(c.NumeroAtomo("numero"), 60);
  EXPECT_EQ(c.NumeroAtomo("Letra"), 61);
  EXPECT_EQ(c.NumeroAtomo("digito"), 62);
  EXPECT_EQ(c.NumeroAtomo("nada"), -1);
  c.NomeAtomo(0, nome);
  EXPECT_EQ(nome, "emptyTK");
  c.NomeAtomo(59, nome);
  EXPECT_EQ(nome, "eofTK");
  c.NomeAtomo(-1, nome);
  EXPECT_EQ(nome, "");
  c.NomeAtomo(63, nome);
  EXPECT_EQ(nome, "");
}

// The entries of every thread that point at what a compiler frees are
// cleared: the calling thread's and another's.
TEST(Compilador, LiberarOCompiladorLiberaTudoELimpaOContextoDeCadaThread) {
  // The compiler owns the record, the machine owns the state, and the state holds a transition
  // with an action owned by the state.
  auto* cb = new aCallBackProcs;
  auto* c = new aCompilador(nullptr, cb, "C");
  auto* m = new aSubMaquina(c, cb, "M");
  c->AdicionarMaquina(m);
  auto* e = new aEstado(m, cb, "e1");
  m->AdicionarEstado(e);
  e->DefinirTransicao(1, e, 0, nullptr, nullptr, aAcaoAdaptativa::CreateOwnerFunction(e, nullptr), nullptr);
  auto apontar = [&](ContextoThread& ctx) {
    ctx.CompiladorAtual = c;
    ctx.CompiladorExecutavel = c;
    ctx.CallBackProcsAtual = cb;
    ctx.MaquinaAtual = m;
    ctx.EstadoEmpilhado = e;
  };
  auto limpo = [](const ContextoThread& ctx) {
    return ctx.CompiladorAtual == nullptr && ctx.CompiladorExecutavel == nullptr &&
           ctx.CallBackProcsAtual == nullptr && ctx.MaquinaAtual == nullptr && ctx.EstadoEmpilhado == nullptr;
  };
  // `apontado` ensures the other thread has set its context before the delete. `liberado` holds
  // that thread's check until after the delete.
  std::promise<void> apontado, liberado;
  bool outraLimpa = false;
  std::thread outra([&] {
    apontar(Contexto());
    apontado.set_value();
    liberado.get_future().wait();
    // `outraLimpa` is written before `join`, so reading it after `join` is ordered.
    outraLimpa = limpo(Contexto());
  });
  apontado.get_future().wait();
  apontar(Contexto());
  // The single delete has to clear both threads' entries pointing at the compiler, its record,
  // machine and state.
  delete c;
  liberado.set_value();
  outra.join();
  EXPECT_TRUE(limpo(Contexto()));
  EXPECT_TRUE(outraLimpa);
}

// The fixed atom table gives names and images by code; `barTK`'s image is a single space and
// `fromTK`'s is "uses".
TEST(TabelaAtomos, CodigosDoAlfabeto) {
  EXPECT_STREQ(TabelaAtomos[emptyTK].Nome, "emptyTK");
  EXPECT_STREQ(TabelaAtomos[eofTK].Nome, "eofTK");
  EXPECT_EQ(idTK, 23);
  EXPECT_EQ(SBFunctionTK, 55);
  EXPECT_STREQ(TabelaAtomos[barTK].Imagem, " ");
  EXPECT_STREQ(TabelaAtomos[fromTK].Imagem, "uses");
}

}  // namespace
}  // namespace tavo
