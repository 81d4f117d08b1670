// One adaptive call, end to end.
//
// An adaptive action (acao_adaptativa.cpp) calls its function: IniciarChamada
// empties the function's stack and sizes it for the parameters, variables and
// generators; the action then pushes each of its arguments (a state or an
// atom, its offset arguments read beforehand by ResolverParametros from the
// stack of the function that holds the action), and ExecutarFuncao runs:
//   1. VincularArgumentos: the pushed arguments must be exactly as many as
//      the parameters; each variable gets the undefined value of its
//      declared slot type (nil state, nil sub-machine, atom -1), and each
//      generator a new state of the owning sub-machine (GerarEstado).
//   2. The initial action, unless one of its offset arguments is unbound.
//   3. The elementary actions in the order their table keeps (queries, then
//      deletions, then insertions; acao_elementar.cpp): queries bind slots
//      from the transitions they find, deletions and insertions change the
//      automaton through the slots' values.
//   4. The final action, under the same rule as the initial one.
//   5. The call's time is added to Tempo.
// The slots are typed (pilha.h): a read of the wrong kind fails with a
// message naming the slot. The stack keeps its values after the call; the
// next call empties it again. A call nested inside another call of the same
// function (through its own actions) starts the stack anew.
#include "engine/funcao.h"


#include "engine/erros.h"
#include "engine/estado.h"
#include "engine/relogio.h"
#include "engine/submaquina.h"

namespace tavo {

aFuncao::aFuncao(TComponent* AOwner) : TComponent(AOwner), maquina_(dynamic_cast<aSubMaquina*>(AOwner)) {}

aFuncao::aFuncao(TComponent* AOwner, const std::string& nm) : aFuncao(AOwner) {
  SetName(nm);
  if (maquina_ == nullptr)
    throw EAbort(erContainerFuncao(nm));
  maquina_->AdicionarFuncao(this);
}

void aFuncao::DonoMudou() { maquina_ = dynamic_cast<aSubMaquina*>(Owner()); }

aFuncao::~aFuncao() { DestroyComponents(); }

std::string aFuncao::ClassName() const { return "aFuncao"; }

void aFuncao::CriarNomesVariaveis() { NomesVariaveis = std::make_unique<std::vector<std::string>>(); }

void aFuncao::AdicionarNome(const std::string& nm) {
  if (!NomesVariaveis) CriarNomesVariaveis();
  NomesVariaveis->push_back(nm);
}

void aFuncao::AdicionarParametro(const std::string& nm) {
  ++NumeroParametros;
  AdicionarNome(nm);
}
void aFuncao::AdicionarVariavel(const std::string& nm) {
  ++NumeroVariaveis;
  AdicionarNome(nm);
}
void aFuncao::AdicionarGerador(const std::string& nm) {
  ++NumeroGeradores;
  AdicionarNome(nm);
}

bool aFuncao::LocalizarVariavelString(std::string_view nm, int& Offset) const {
  Offset = -1;
  if (!NomesVariaveis) return false;
  for (std::size_t i = 0; i < NomesVariaveis->size(); ++i) {
    if (MesmoNome((*NomesVariaveis)[i], nm)) {
      Offset = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

int aFuncao::AdicionarTipoVariavel(uint8_t Tipo) {
  TiposVariaveis.push_back(Tipo);
  return static_cast<int>(TiposVariaveis.size()) - 1;
}

int32_t aFuncao::TipoVariavel(int Offset) const {
  if (Offset < 0 || static_cast<std::size_t>(Offset) >= TiposVariaveis.size()) return -1;
  return TiposVariaveis[static_cast<std::size_t>(Offset)];
}

void aFuncao::AdicionarAcaoElementar(aAcaoElementar* A) {
  if (A->Owner() == nullptr) InsertComponent(A);
  AcoesElementares.Adicionar(A);
}

void aFuncao::DefinirAcaoElementar(std::string_view Tipo, aEstado* EstadoOrigem, int32_t AtomoOrigem,
                                   aEstado* ProximoEstado, int32_t AtomoAEmpilhar, aSubMaquina* SubMaquina,
                                   aRotinaSemantica Rotina, aAcaoAdaptativa* AcaoPre, aAcaoAdaptativa* AcaoPos,
                                   int32_t OrigemOffset, int32_t DestinoOffset, int32_t AtomoOrigemOffset,
                                   int32_t AtomoDestinoOffset) {
  aAcaoElementar* a = nullptr;
  if (Tipo == "c" || Tipo == "C")
    a = aAcaoElementar::CreateConsulta(this);
  else if (Tipo == "e" || Tipo == "E")
    a = aAcaoElementar::CreateExclusao(this);
  else if (Tipo == "i" || Tipo == "I")
    a = aAcaoElementar::CreateInclusao(this);
  else
    throw Exception(erTipoAcaoElementar(Nome(), Tipo));
  a->DefinirPadraoDireto(EstadoOrigem, AtomoOrigem, ProximoEstado, AtomoAEmpilhar, SubMaquina, Rotina, AcaoPre, AcaoPos,
                         OrigemOffset, DestinoOffset, AtomoOrigemOffset, AtomoDestinoOffset);
  AdicionarAcaoElementar(a);
}

void aFuncao::DefinirConfiguracaoInicial() { ReiniciarPilha(); }

void aFuncao::EmpilharArgumento(const aAcaoParametro& A) {
  if (A.Estado != nullptr)
    pilha_.Empilhar(A.Estado);
  else if (A.Atomo != -1)
    pilha_.Empilhar(A.Atomo);
  else
    throw EAbort(erTipoParametroIndefinido(Nome()));
}

void aFuncao::ExecutarFuncao() { ExecutarFuncao(Cronometro(Contexto())); }

double aFuncao::ExecutarFuncao(const Cronometro& cronometro) {
  VincularArgumentos();
  ExecutarAcaoPropria(AcaoInicial);
  AcoesElementares.Executar();
  ExecutarAcaoPropria(AcaoFinal);
  const double decorrido = cronometro.Decorrido();
  Tempo += decorrido;
  return decorrido;
}

void aFuncao::ExecutarAcaoPropria(aAcaoAdaptativa* acao) {
  if (acao == nullptr) return;
  if (acao->Ref && !acao->ResolverParametros()) return;
  acao->ExecutarAcaoAdaptativa();
}

// Every caller is in this file, so the common way is inlined.
TAVO_EM_LINHA aEstado* aFuncao::GerarEstado() {
  if (maquina_ != nullptr) [[likely]]
    if (aEstado* e = maquina_->GerarEstadoNumerado()) return e;
  return GerarEstadoNomeado();
}

void aFuncao::VincularArgumentos() {
  if (pilha_.Tamanho() != NumeroParametros)
    throw EAbort(erNumeroArgumentos(NumeroParametros, pilha_.Tamanho(), Nome()));
  // The stack holds exactly the parameters, so each slot goes on top.
  int fimVariaveis = NumeroParametros + NumeroVariaveis;
  for (int i = NumeroParametros; i < fimVariaveis; ++i) {
    switch (TipoVariavel(i)) {
      case TipoEstado:
        pilha_.Empilhar(static_cast<aEstado*>(nullptr));
        break;
      case TipoSubMaquina:
        pilha_.Empilhar(static_cast<aSubMaquina*>(nullptr));
        break;
      case TipoAtomo:
        pilha_.Empilhar(-1);
        break;
      default:
        throw EAbort(erTipoVariavel(i));
    }
  }
  for (int i = 0; i < NumeroGeradores; ++i) pilha_.Empilhar(GerarEstado());
}

// A new state of the owning machine named "_" + machine + "_" + n, n counting
// the states that the machine's generators created (a name some other state
// already bears is passed over). It reports to the machine's record. Where no
// other name can be in the way, the machine names it by its number and the
// name is made when someone reads it (aSubMaquina::GerarEstadoNumerado,
// GerarEstado); this is the other way.
aEstado* aFuncao::GerarEstadoNomeado() {
  aSubMaquina* m = maquina_;
  if (m == nullptr) throw EAbort(erFuncaoSemSubMaquina(Nome()));
  // The name is an identifier: the machine's name is one (or empty). It is
  // hashed once, for the lookup, the machine's components and its table.
  aEstado::NomeLivre nome;
  aEstado* naTabela = nullptr;
  do {
    nome = m->ProximoNomeGerado();
  } while (m->NomeGeradoTomado(nome, naTabela));
  const uint32_t hash = nome.hash;
  // A counter driven below zero: SetName refuses the name.
  auto* e = m->NumeroGerados > 0
                ? aEstado::Gerar(m, m->ReservaEstados(), m->CallBackProcs, std::move(nome))
                : new aEstado(m, m->CallBackProcs, "_" + m->Nome() + "_" + std::to_string(m->NumeroGerados));
  e->DefinirConfiguracaoInicial();
  if (e->DaReserva())
    m->AdicionarGerado(e, hash, naTabela);
  else
    m->AdicionarEstado(e);
  return e;
}

namespace {
const bool registrado = (RegistrarClasse("aFuncao", [](TComponent* o) -> TComponent* { return new aFuncao(o); }), true);
}

}  // namespace tavo
