// How an elementary action runs (ExecutarAcaoElementar).
//
// The pattern is a transition the action owns: a deletion matches its
// destination, atom to push (when not 0) and called sub-machine; an insertion
// copies those with its routine and pre and post actions. The origin state
// and origin atom are fields of the action. An action built with any slot offset (or
// whose pattern's actions have offset arguments) is marked Ref, and each run
// first copies the current slot values into those positions
// (ResolverReferencias); an unbound slot leaves the action unbound.
//   - A deletion or an insertion runs only when bound: it asks the origin
//     state to delete the transition of the origin atom that matches the
//     pattern, or to insert a copy of the pattern there when the atom has
//     none (estado.cpp).
//   - A query runs only when something is unbound, and needs its origin
//     state bound. An unbound origin atom is found as the first atom whose
//     transition matches the destination and atom to push; an unbound
//     destination or atom to push is read from the transition of the origin
//     atom. What is found goes into the slot that position names; finding
//     nothing binds nothing.
// A query with no slot at all is refused when it is built: it could never
// bind anything.
#include "engine/acao_elementar.h"

#include <algorithm>
#include <cctype>

#include "engine/acao_adaptativa.h"
#include "engine/erros.h"
#include "engine/estado.h"
#include "engine/funcao.h"
#include "engine/pilha.h"
#include "engine/submaquina.h"

namespace tavo {

namespace {
constexpr int32_t Indefinido = -1;
}  // namespace

aAcaoElementar::aAcaoElementar(TComponent* AOwner)
    : TComponent(AOwner), funcao_(dynamic_cast<aFuncao*>(AOwner)) {}

void aAcaoElementar::DonoMudou() { funcao_ = dynamic_cast<aFuncao*>(Owner()); }

// Every caller is in this file, so the stack is reached inline.
inline aPilha& aAcaoElementar::Pilha() const {
  if (funcao_ == nullptr) [[unlikely]]
    ErroSemFuncao();
  return funcao_->Pilha();
}

void aAcaoElementar::ErroSemFuncao() const { throw EAbort(erAcaoSemFuncao(Name())); }

aAcaoElementar* aAcaoElementar::CriarComNome(aFuncao* AOwner, char tipo, const char* prefixo) {
  auto* a = new aAcaoElementar(AOwner);
  a->Tipo = tipo;
  a->SetName(prefixo + std::to_string(AOwner != nullptr ? AOwner->ComponentCount() : 0));
  return a;
}

aAcaoElementar* aAcaoElementar::CreateConsulta(aFuncao* AOwner) { return CriarComNome(AOwner, 'c', "AcaoConsulta_"); }
aAcaoElementar* aAcaoElementar::CreateExclusao(aFuncao* AOwner) { return CriarComNome(AOwner, 'e', "AcaoExclusao_"); }
aAcaoElementar* aAcaoElementar::CreateInclusao(aFuncao* AOwner) { return CriarComNome(AOwner, 'i', "AcaoInclusao_"); }

aAcaoElementar::~aAcaoElementar() {
  padrao_.reset();
  DestroyComponents();
}

std::string aAcaoElementar::ClassName() const { return "aAcaoElementar"; }

void aAcaoElementar::DefinirTransicaoPadrao(aTransicao* t) {
  if (t == padrao_.get()) return;
  if (t != nullptr) InsertComponent(t);
  padrao_.reset(t);
}

aTransicao* aAcaoElementar::NovoPadrao(aEstado* Origem, int32_t Atomo, aEstado* ProximoEstado, int32_t AtomoAEmpilhar,
                                       aAcaoAdaptativa* AcaoPre, aAcaoAdaptativa* AcaoPos, int32_t OrigemOff,
                                       int32_t DestinoOff, int32_t AtomoOrigemOff, int32_t AtomoDestinoOff) {
  EstadoOrigem = Origem;
  AtomoOrigem = Atomo;
  OrigemOffset = OrigemOff;
  DestinoOffset = DestinoOff;
  AtomoOrigemOffset = AtomoOrigemOff;
  AtomoDestinoOffset = AtomoDestinoOff;
  auto* t = new aTransicao(this);
  t->Definir({.ProximoEstado = ProximoEstado, .AtomoAEmpilhar = AtomoAEmpilhar});
  // Adopted before the old pattern goes, which may own the actions passed.
  t->DefinirAcaoPre(AdotarAcao(t, AcaoPre));
  t->DefinirAcaoPos(AdotarAcao(t, AcaoPos));
  DefinirTransicaoPadrao(t);
  bool variavel = OrigemOffset != Indefinido || DestinoOffset != Indefinido || AtomoOrigemOffset != Indefinido ||
                  AtomoDestinoOffset != Indefinido;
  if (variavel || (t->AcaoPre() != nullptr && t->AcaoPre()->Ref) || (t->AcaoPos() != nullptr && t->AcaoPos()->Ref)) Ref = true;
  return t;
}

void aAcaoElementar::DefinirPadrao(aEstado* Origem, int32_t Atomo, aEstado* ProximoEstado, int32_t AtomoAEmpilhar,
                                   const std::string& NomeSubMaquina, const std::string& RotinaSemantica,
                                   aAcaoAdaptativa* AcaoPre, aAcaoAdaptativa* AcaoPos, int32_t OrigemOff,
                                   int32_t DestinoOff, int32_t AtomoOrigemOff, int32_t AtomoDestinoOff) {
  aTransicao* t = NovoPadrao(Origem, Atomo, ProximoEstado, AtomoAEmpilhar, AcaoPre, AcaoPos, OrigemOff, DestinoOff,
                             AtomoOrigemOff, AtomoDestinoOff);
  if (!NomeSubMaquina.empty())
    t->Pendente = std::make_unique<aTransicaoCompilacao>(aTransicaoCompilacao{NomeSubMaquina});
  t->RotinaSemantica = RotinaSemantica;
  if (Tipo == 'c' && OrigemOffset == Indefinido && DestinoOffset == Indefinido && AtomoOrigemOffset == Indefinido &&
      AtomoDestinoOffset == Indefinido)
    throw EAbort(erConsultaSemVariavel);
}

void aAcaoElementar::DefinirPadraoDireto(aEstado* Origem, int32_t Atomo, aEstado* ProximoEstado, int32_t AtomoAEmpilhar,
                                         aSubMaquina* SubMaquina, aRotinaSemantica Rotina, aAcaoAdaptativa* AcaoPre,
                                         aAcaoAdaptativa* AcaoPos, int32_t OrigemOff, int32_t DestinoOff,
                                         int32_t AtomoOrigemOff, int32_t AtomoDestinoOff) {
  aTransicao* t = NovoPadrao(Origem, Atomo, ProximoEstado, AtomoAEmpilhar, AcaoPre, AcaoPos, OrigemOff, DestinoOff,
                             AtomoOrigemOff, AtomoDestinoOff);
  t->DefinirSubMaquina(SubMaquina);
  t->DefinirEnderecoRotina(Rotina);
}

void aAcaoElementar::ExecutarAcaoElementar() { Executar(); }

// The actions run from this file, where each one's run is inlined. No
// action changes a table of actions, so the range is read once.
void aTabelaAcoesElementares::Executar() const {
  for (const auto& [tipo, acao] : acoes_) acao->Executar();
}

TAVO_EM_LINHA void aAcaoElementar::Executar() {
  aTransicao* padrao = padrao_.get();
  if (padrao == nullptr) return;
  if (Ref && !Resolver(*padrao)) {
    if (Tipo == 'c') Consultar();
    return;
  }
  if (Tipo == 'e')
    ExcluirPadrao();
  else if (Tipo == 'i')
    IncluirPadrao();
}

bool aAcaoElementar::ResolverReferencias() { return padrao_ && Resolver(*padrao_); }

// Each position that names a slot takes the slot's value; an undefined value
// makes the result false. The pattern is written only where its value changes.
[[gnu::always_inline]] inline bool aAcaoElementar::Resolver(aTransicao& padrao) {
  const aPilha& pilha = Pilha();
  bool ligada = true;
  if (OrigemOffset != Indefinido) {
    EstadoOrigem = pilha.ObterEstado(OrigemOffset);
    ligada = EstadoOrigem != nullptr;
  }
  if (DestinoOffset != Indefinido) {
    aEstado* destino = pilha.ObterEstado(DestinoOffset);
    if (destino != padrao.ProximoEstado()) padrao.DefinirProximoEstado(destino);
    ligada = ligada && destino != nullptr;
  }
  if (AtomoOrigemOffset != Indefinido) {
    AtomoOrigem = pilha.ObterAtomo(AtomoOrigemOffset);
    ligada = ligada && AtomoOrigem != Indefinido;
  }
  if (AtomoDestinoOffset != Indefinido) {
    const int32_t empilhar = pilha.ObterAtomo(AtomoDestinoOffset);
    if (empilhar != padrao.AtomoAEmpilhar()) padrao.DefinirAtomoAEmpilhar(empilhar);
    ligada = ligada && empilhar != Indefinido;
  }
  if (!padrao.RodaCodigo()) [[likely]]
    return ligada;  // no pre or post action
  for (aAcaoAdaptativa* acao : {padrao.AcaoPre(), padrao.AcaoPos()})
    if (acao != nullptr && acao->Ref && !acao->ResolverParametros()) ligada = false;
  return ligada;
}

void aAcaoElementar::ErroConsultaSemOrigem() { throw EAbort(erConsultaEstadoOrigem); }

TAVO_EM_LINHA void aAcaoElementar::Consultar() {
  if (EstadoOrigem == nullptr) [[unlikely]]
    ErroConsultaSemOrigem();
  if (AtomoOrigem == Indefinido) ConsultarAtomoOrigem();
  if (padrao_->ProximoEstado() == nullptr) ConsultarDestino();
  if (padrao_->AtomoAEmpilhar() == Indefinido) ConsultarAtomoDestino();
}

void aAcaoElementar::ConsultarAtomoOrigem() {
  const aTabelaTransicao& tabela = EstadoOrigem->Transicoes();
  for (int32_t atomo = 0; atomo < tabela.Count(); ++atomo) {
    const aTransicao* t = tabela.Obter(atomo);
    if (t == nullptr || t->ProximoEstado() != padrao_->ProximoEstado() || t->AtomoAEmpilhar() != padrao_->AtomoAEmpilhar())
      continue;
    if (AtomoOrigemOffset != Indefinido) Pilha().Definir(AtomoOrigemOffset, atomo);
    return;
  }
}

TAVO_EM_LINHA void aAcaoElementar::ConsultarDestino() {
  const aTransicao* t = EstadoOrigem->ObterTransicaoAtomo(AtomoOrigem);
  if (t != nullptr && DestinoOffset != Indefinido) Pilha().Definir(DestinoOffset, t->ProximoEstado());
}

void aAcaoElementar::ConsultarAtomoDestino() {
  const aTransicao* t = EstadoOrigem->ObterTransicaoAtomo(AtomoOrigem);
  if (t != nullptr && AtomoDestinoOffset != Indefinido) Pilha().Definir(AtomoDestinoOffset, t->AtomoAEmpilhar());
}

TAVO_EM_LINHA void aAcaoElementar::ExcluirPadrao() {
  if (EstadoOrigem != nullptr) EstadoOrigem->ExcluirTransicao(AtomoOrigem, *padrao_);
}

// The new transition's storage is the pool of the function's machine.
TAVO_EM_LINHA void aAcaoElementar::IncluirPadrao() {
  if (EstadoOrigem == nullptr) return;
  aSubMaquina* maquina = funcao_ != nullptr ? funcao_->Maquina() : nullptr;
  EstadoOrigem->IncluirTransicao(AtomoOrigem, *padrao_, maquina != nullptr ? &maquina->ReservaTransicoes() : nullptr);
}

int aTabelaAcoesElementares::Adicionar(aAcaoElementar* A) {
  char chave = static_cast<char>(std::tolower(static_cast<unsigned char>(A->Tipo)));
  auto pos = std::lower_bound(acoes_.begin(), acoes_.end(), chave,
                              [](const std::pair<char, aAcaoElementar*>& e, char k) { return e.first < k; });
  pos = acoes_.insert(pos, {chave, A});
  return static_cast<int>(pos - acoes_.begin());
}

namespace {
const bool registrado =
    (RegistrarClasse("aAcaoElementar", [](TComponent* o) -> TComponent* { return new aAcaoElementar(o); }), true);
}

}  // namespace tavo
