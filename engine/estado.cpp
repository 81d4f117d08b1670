#include "engine/estado.h"

#include "engine/acao_adaptativa.h"
#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/contexto.h"
#include "engine/erros.h"
#include "engine/submaquina.h"

namespace tavo {

namespace {
constexpr int CapacidadeCaracteres = 256;
constexpr int CapacidadeAtomos = 60;
}  // namespace

int aEstado::CapacidadeInicial(TComponent* owner) { return CapacidadeDaMaquina(dynamic_cast<aSubMaquina*>(owner)); }

int aEstado::CapacidadeDaMaquina(const aSubMaquina* m) {
  if (m != nullptr && m->FMaquinaEntrada != nullptr && m->FMaquinaEntrada->Nome() == std::string_view("CadeiaEntrada"))
    return CapacidadeCaracteres;
  return CapacidadeAtomos;
}

aEstado::aEstado(TComponent* AOwner) : TComponent(AOwner), tabela_(CapacidadeInicial(AOwner)) {}

aEstado::aEstado(TComponent* AOwner, aCallBackProcs* ACallBack, const std::string& nm)
    : TComponent(AOwner), CallBackProcs(ACallBack), tabela_(CapacidadeInicial(AOwner)) {
  SetName(nm);
}

aEstado::aEstado(aSubMaquina* AOwner, aCallBackProcs* ACallBack, const std::string& nm)
    : TComponent(AOwner), CallBackProcs(ACallBack), tabela_(CapacidadeDaMaquina(AOwner)) {
  SetName(nm);
}

aEstado::aEstado(aSubMaquina* AOwner, aCallBackProcs* ACallBack, NomeLivre nm)
    : TComponent(AOwner), CallBackProcs(ACallBack), tabela_(CapacidadeDaMaquina(AOwner)) {
  NomearForaDoIndice(std::move(nm.nome));
}

aEstado* aEstado::Gerar(aSubMaquina* AOwner, ReservaBlocos& reserva, aCallBackProcs* ACallBack, NomeLivre nm) {
  auto* e = new (reserva) aEstado(AOwner, ACallBack, std::move(nm));
  e->origem_ = Origem::Reserva;
  return e;
}

// The transitions that elementary actions inserted are outside the state's
// component list, so the state frees them from its table. A state leaving
// with its machine had them ended already (SairComMaquina), and lets the
// others go in one pass as well, each freed without taking itself out of the
// state's list.
aEstado::~aEstado() {
  TabelaAlterada();
  if (origem_ != Origem::SaiComMaquina) {
    if (tabela_.TemForaDaLista())
      tabela_.ParaCada([](aTransicao* t) {
        if (t->ForaDaLista()) t->Excluir();
      });
    DestroyComponents();
    EsquecerObjeto(this);
    return;
  }
  SoltarComponentes([](const TComponent*) { return true; }, [](TComponent* c) { delete c; });
}

void aEstado::operator delete(aEstado* e, std::destroying_delete_t) {
  const bool daReserva = e->DaReserva();
  e->~aEstado();
  if (daReserva)
    ReservaBlocos::Devolver(e);
  else
    ::operator delete(e);
}

std::size_t aEstado::SairComMaquina(aEstado* e, const ReservaBlocos* transicoes) {
  std::size_t soltas = 0;
  if (e->tabela_.TemForaDaLista())
    e->tabela_.ParaCada([&](aTransicao* t) {
      if (!t->ForaDaLista()) return;
      if (t->SoBlocoDe(transicoes))
        ++soltas;
      else
        t->Excluir();
    });
  // A state whose name is still its number and that holds nothing else to
  // free ends with its block: not even the list of components that all
  // left it since.
  //
  // The condition covers every member that may own something: the name
  // (kept as a number, it fits in the string itself), the list of
  // components, the debug record and the table's dense array; the
  // transitions the table holds are ended above, and the machine that
  // leaves has taken the state out of its list and asks every thread once
  // to forget its states. The other members own nothing, which the first
  // check holds. When the second fails, a member was added or changed
  // (here, in the table or in the component base): review this condition so
  // that it still says whether the state owns something, then update the
  // size (the same with g++ and clang on x86-64).
  static_assert(NadaPossuem<decltype(AtomoFinal), decltype(CallBackProcs), decltype(Definido),
                            decltype(EstadoFinal), decltype(origem_), decltype(linha_), decltype(Tag)>,
                "a member that SairComMaquina takes to own nothing owns something");
  static_assert(sizeof(aEstado) == 144, "aEstado changed: review SairComMaquina, then update the size");
  const bool soBloco = e->NomeAdiado() && e->SemComponentes() && !e->DebugInfo && !e->tabela_.Densa();
  if (!soBloco) {
    e->origem_ = Origem::SaiComMaquina;
    e->~aEstado();
  }
  return soltas;
}

std::string aEstado::ClassName() const { return "aEstado"; }

void aEstado::Loaded() {
  TComponent::Loaded();
  CallBackProcs = Contexto().CallBackProcsAtual;
  tabela_.Fixar();
}

void aEstado::DefinirTransicao(int32_t Atomo, aEstado* ProximoEstado, int32_t AtomoAEmpilhar,
                               aSubMaquina* SubMaquina, aRotinaSemantica RotinaSemantica,
                               aAcaoAdaptativa* AcaoPre, aAcaoAdaptativa* AcaoPos) {
  VerificarAtomo(Atomo);
  if (tabela_.Obter(Atomo) != nullptr) return;
  auto* t = new aTransicao(this);
  t->Definir({.ProximoEstado = ProximoEstado,
              .AtomoAEmpilhar = AtomoAEmpilhar,
              .SubMaquina = SubMaquina,
              .EnderecoRotina = RotinaSemantica,
              .AcaoPre = AcaoPre,
              .AcaoPos = AcaoPos});
  tabela_.Colocar(Atomo, t);
  TabelaAlterada();
  Definido = true;
}

void aEstado::DefinirTransicaoSemantica(int32_t Atomo, aEstado* ProximoEstado, int32_t AtomoAEmpilhar,
                                        const std::string& NomeSubMaquina, const std::string& RotinaSemantica,
                                        aAcaoAdaptativa* AcaoPre, aAcaoAdaptativa* AcaoPos) {
  Definido = true;
  aTransicao* existente = tabela_.Obter(Atomo);
  if (existente == nullptr && AtomoValido(Atomo)) {
    auto* t = new aTransicao(this);
    t->Definir({.ProximoEstado = ProximoEstado, .AtomoAEmpilhar = AtomoAEmpilhar});
    if (!NomeSubMaquina.empty()) t->Pendente = std::make_unique<aTransicaoCompilacao>(aTransicaoCompilacao{NomeSubMaquina});
    t->RotinaSemantica = RotinaSemantica;
    t->DefinirAcaoPre(AdotarAcao(t, AcaoPre));
    t->DefinirAcaoPos(AdotarAcao(t, AcaoPos));
    tabela_.Colocar(Atomo, t);
    TabelaAlterada();
    return;
  }
  // The actions were handed over; a dropped or refused definition frees
  // those nobody owns.
  if (AcaoPre != nullptr && AcaoPre->Owner() == nullptr) delete AcaoPre;
  if (AcaoPos != nullptr && AcaoPos->Owner() == nullptr && AcaoPos != AcaoPre) delete AcaoPos;
  if (existente == nullptr) {
    VerificarAtomo(Atomo);  // raises: only an atom out of range gets here without a transition
    return;
  }
  if (existente->ProximoEstado() == nullptr) return;
  ErroTransicaoDuplicada(Atomo);
}

std::string TextoAtomo(const aSubMaquina* maquina, int32_t Atomo) {
  if (maquina != nullptr && Atomo >= 0) {
    const auto& imagem = maquina->Imports().ImagemAtomos;
    if (static_cast<std::size_t>(Atomo) < imagem.size()) return imagem[static_cast<std::size_t>(Atomo)];
  }
  if (Atomo >= 32 && Atomo <= 126) return std::string(1, static_cast<char>(Atomo));
  return std::to_string(Atomo);
}

aCallBackProcs* RegistroDoEstado(const aEstado& estado) {
  if (estado.CallBackProcs != nullptr) return estado.CallBackProcs;
  return RegistroDaMaquina(dynamic_cast<const aSubMaquina*>(estado.Owner()));
}

// A state with a record of its own reports there, then ends with the silent
// abort. One without (the semantic routines create states so) raises the
// abort carrying the message: the recognition step around the routine
// reports it at the input's position and passes it on to the caller.
void aEstado::ErroTransicaoDuplicada(int32_t Atomo) {
  std::string msg = erTransicaoDuplicada(Nome(), TextoAtomo(dynamic_cast<aSubMaquina*>(Owner()), Atomo));
  if (CallBackProcs == nullptr) throw EAbort(msg);
  aCadeiaEntrada* entrada = Contexto().CadeiaEntradaAtual;
  int32_t linha = entrada != nullptr ? entrada->Linha : 0;
  int32_t coluna = entrada != nullptr ? entrada->Coluna : 0;
  ReportarErro(CallBackProcs, linha, coluna, coluna, msg);
}

// `t`, which neither the table nor the state's list holds yet, is freed when
// a copy fails.
void aEstado::CopiarAcoes(const aTransicao& Padrao, aTransicao* t) {
  Possuido<aTransicao> nova(t);
  if (Padrao.AcaoPre() != nullptr) {
    t->DefinirAcaoPre(new aAcaoAdaptativa(t));
    CopiarAcaoAdaptativa(*Padrao.AcaoPre(), t->AcaoPre());
  }
  if (Padrao.AcaoPos() != nullptr) {
    t->DefinirAcaoPos(new aAcaoAdaptativa(t));
    CopiarAcaoAdaptativa(*Padrao.AcaoPos(), t->AcaoPos());
  }
  static_cast<void>(nova.release());
}

void aEstado::TransicaoAlterada(const aTransicao& t) {
  tabela_.Atualizar(t);
  TabelaAlterada();
}

void aEstado::DescartarLinhasDaMaquina() {
  if (auto* maquina = dynamic_cast<aSubMaquina*>(Owner())) maquina->DescartarLinhas();
}

namespace {
const bool registrado = (RegistrarClasse("aEstado", [](TComponent* o) -> TComponent* { return new aEstado(o); }),
                         RegistrarClasse("aTransicao", [](TComponent* o) -> TComponent* { return new aTransicao(o); }),
                         true);
}

}  // namespace tavo
