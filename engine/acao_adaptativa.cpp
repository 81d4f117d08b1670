// How an adaptive action runs.
//
// An action is a call of one function with a list of arguments, each a
// constant (state, sub-machine or atom) or a slot offset. Actions hang in
// three places: before and after a transition (its pre action runs before the
// step takes it, its post action after, execucao.cpp), at the start and end
// of a function (funcao.cpp), and in the pattern of an elementary action,
// whose insertions copy it into the new transition.
//
// Offset arguments name slots of the enclosing function's stack: the
// function that owns the action, or, for an action in a pattern, the
// function that holds the elementary action. ResolverParametros copies the
// slots' current values into the arguments just before the call, each by the
// kind the function declares for its slot; an unbound slot skips the call,
// and a value of another kind leaves the argument without one, which the
// push refuses. ExecutarAcaoAdaptativa then holds one nesting level,
// counts the work against the bound on steps that consume nothing, empties
// the called function's stack, pushes the arguments and runs the function.
//
// A composite action names a function of another sub-machine by name; read
// from an object code, it registers with the compiler object (Loaded), and
// the link step binds its Funcao (ligacao.cpp). An action is owned by exactly one component:
// AdotarAcao copies one that another component owns already.
#include "engine/acao_adaptativa.h"

#include "engine/aninhamento.h"
#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/erros.h"
#include "engine/funcao.h"
#include "engine/relogio.h"

namespace tavo {

aAcaoParametro::aAcaoParametro(TComponent* AOwner) : TComponent(AOwner) {}

aAcaoParametro* aAcaoParametro::CreateEstado(TComponent* AOwner, aEstado* E) {
  auto* p = new aAcaoParametro(AOwner);
  p->Estado = E;
  return p;
}
aAcaoParametro* aAcaoParametro::CreateSubMaquina(TComponent* AOwner, aSubMaquina* M) {
  auto* p = new aAcaoParametro(AOwner);
  p->SubMaquina = M;
  return p;
}
aAcaoParametro* aAcaoParametro::CreateAtomo(TComponent* AOwner, int32_t Atomo) {
  auto* p = new aAcaoParametro(AOwner);
  p->Atomo = Atomo;
  return p;
}
aAcaoParametro* aAcaoParametro::CreateOffset(TComponent* AOwner, int32_t Offset) {
  auto* p = new aAcaoParametro(AOwner);
  p->Offset = Offset;
  return p;
}
std::string aAcaoParametro::ClassName() const { return "aAcaoParametro"; }

aAcaoAdaptativa::aAcaoAdaptativa(TComponent* AOwner) : TComponent(AOwner) {}

aAcaoAdaptativa* aAcaoAdaptativa::CreateFunction(aFuncao* AFuncao) {
  auto* a = new aAcaoAdaptativa(nullptr);
  a->Funcao = AFuncao;
  return a;
}

aAcaoAdaptativa* aAcaoAdaptativa::CreateOwnerFunction(TComponent* AOwner, aFuncao* AFuncao) {
  auto* a = new aAcaoAdaptativa(AOwner);
  a->Funcao = AFuncao;
  return a;
}

aAcaoAdaptativa::~aAcaoAdaptativa() {
  Parametros.clear();
  DestroyComponents();
}

std::string aAcaoAdaptativa::ClassName() const { return "aAcaoAdaptativa"; }

void aAcaoAdaptativa::Loaded() {
  TComponent::Loaded();
  if (Composta) RegistrarComposta();
}

void aAcaoAdaptativa::RegistrarComposta() {
  auto* funcao = dynamic_cast<aFuncao*>(Owner());
  if (funcao == nullptr) return;
  auto* maquina = dynamic_cast<aSubMaquina*>(funcao->Owner());
  if (maquina == nullptr) return;
  if (auto* compilador = dynamic_cast<aCompilador*>(maquina->Owner())) compilador->RegistrarAcaoComposta(this);
}

void aAcaoAdaptativa::AdicionarParametroEstado(aEstado* E) {
  Parametros.push_back(aAcaoParametro::CreateEstado(this, E));
}
void aAcaoAdaptativa::AdicionarParametroAtomo(int32_t Atomo) {
  Parametros.push_back(aAcaoParametro::CreateAtomo(this, Atomo));
}
void aAcaoAdaptativa::AdicionarParametroSubMaquina(aSubMaquina* M) {
  Parametros.push_back(aAcaoParametro::CreateSubMaquina(this, M));
}
void aAcaoAdaptativa::AdicionarParametroOffset(int32_t Offset) {
  Ref = true;
  Parametros.push_back(aAcaoParametro::CreateOffset(this, Offset));
}

namespace {

std::string NomeDoDonoDoDonoDoDono(const aAcaoAdaptativa& a) {
  const TComponent* c = a.Owner();
  for (int i = 0; i < 2 && c != nullptr; ++i) c = c->Owner();
  return c != nullptr ? c->Name() : std::string();
}

}  // namespace

void CopiarAcaoAdaptativa(const aAcaoAdaptativa& Origem, aAcaoAdaptativa* Destino) {
  if (Destino == nullptr) return;
  Destino->Funcao = Origem.Funcao;
  Destino->Ref = Origem.Ref;
  if (Origem.DebugInfo) Destino->DebugInfo.reset(aDebugInfo::CreateCopy(nullptr, *Origem.DebugInfo));
  for (const aAcaoParametro* p : Origem.Parametros) {
    if (p->Estado != nullptr)
      Destino->AdicionarParametroEstado(p->Estado);
    else if (p->Atomo != -1)
      Destino->AdicionarParametroAtomo(p->Atomo);
    else if (p->Offset != -1)
      Destino->AdicionarParametroOffset(p->Offset);
    else if (p->SubMaquina != nullptr)
      Destino->AdicionarParametroSubMaquina(p->SubMaquina);
    else
      throw EAbort(erTipoParametroIndefinido(NomeDoDonoDoDonoDoDono(Origem)));
  }
}

namespace {

// Adaptive work done without consuming input is bounded like the steps that
// consume nothing: past the bound the run ends with the unexpected-atom
// report at the input's position.
void ContarTrabalho(ContextoThread& ctx, const aSubMaquina* maquina, int32_t acoes) {
  aCadeiaEntrada* entrada = ctx.CadeiaEntradaAtual;
  if (entrada == nullptr || !entrada->ContarAcoesSemAvanco(acoes)) return;
  ReportarErro(RegistroDaMaquina(maquina), entrada->Linha, entrada->Coluna, entrada->Coluna, erAtomoNaoEsperado);
}

}  // namespace

void aAcaoAdaptativa::ExecutarAcaoAdaptativa() {
  if (Funcao == nullptr) return;
  ExecutarAcaoAdaptativa(Cronometro(Contexto()));
}

double aAcaoAdaptativa::ExecutarAcaoAdaptativa(const Cronometro& cronometro) {
  aFuncao* funcao = Funcao;
  if (funcao == nullptr) return cronometro.Decorrido();
  ContextoThread& ctx = cronometro.Contexto();
  // A function that runs itself again through its own actions nests here.
  aSubMaquina* maquina = funcao->Maquina();
  GuardaAninhamento nivel(ctx, maquina);
  ContarTrabalho(ctx, maquina, 1 + funcao->AcoesElementares.Count());
  funcao->IniciarChamada();
  for (const aAcaoParametro* p : Parametros) funcao->EmpilharArgumento(*p);
  // The call may free this action, by deleting the transition that owns it:
  // nothing of it is touched afterwards. Its time, pushing included, goes to
  // the function.
  return funcao->ExecutarFuncao(cronometro);
}

namespace {

// The function whose stack the offset arguments name: the owner of an
// initial or final action; for an action of an elementary action's pattern,
// the function that holds the elementary action.
aFuncao* FuncaoEnvolvente(const aAcaoAdaptativa& a) {
  if (auto* f = dynamic_cast<aFuncao*>(a.Owner())) return f;
  const TComponent* c = a.Owner();
  for (int i = 0; i < 2 && c != nullptr; ++i) c = c->Owner();
  return dynamic_cast<aFuncao*>(const_cast<TComponent*>(c));
}

// Fills the argument from its slot's value by the kind the function declares
// for the slot: a state slot fills Estado, a sub-machine slot SubMaquina, an
// atom slot Atomo. False when the slot holds an undefined value (nil, or atom
// -1). A value of another kind than the declared one is not taken: the
// argument is left without a value, and pushing it fails with the
// undefined-argument message, as pushing a sub-machine does.
bool LerArgumento(aAcaoParametro& p, int32_t tipo, const ValorPilha& valor) {
  p.Estado = nullptr;
  p.SubMaquina = nullptr;
  p.Atomo = -1;
  switch (valor.Qual()) {
    case ValorPilha::Tipo::Estado:
      if (valor.Estado() == nullptr) return false;
      if (tipo == TipoEstado) p.Estado = valor.Estado();
      break;
    case ValorPilha::Tipo::SubMaquina:
      if (valor.SubMaquina() == nullptr) return false;
      if (tipo == TipoSubMaquina) p.SubMaquina = valor.SubMaquina();
      break;
    case ValorPilha::Tipo::Atomo:
      if (valor.Atomo() == -1) return false;
      if (tipo == TipoAtomo) p.Atomo = valor.Atomo();
      break;
  }
  return true;
}

}  // namespace

// Every offset argument is read, whatever the ones before gave; one unbound
// slot makes the whole call be skipped.
bool aAcaoAdaptativa::ResolverParametros() {
  if (!Ref) return true;
  aFuncao* funcao = FuncaoEnvolvente(*this);
  if (funcao == nullptr) return false;
  const aPilha& pilha = funcao->Pilha();
  bool resultado = true;
  for (aAcaoParametro* p : Parametros) {
    if (p->Offset == -1) continue;
    const int32_t tipo = funcao->TipoVariavel(p->Offset);
    if (tipo != TipoEstado && tipo != TipoSubMaquina && tipo != TipoAtomo) continue;
    if (!LerArgumento(*p, tipo, pilha.Obter(p->Offset))) resultado = false;
  }
  return resultado;
}

aAcaoAdaptativa* AdotarAcao(TComponent* dono, aAcaoAdaptativa* acao) {
  if (acao == nullptr || acao->Owner() == dono) return acao;
  if (acao->Owner() == nullptr) {
    dono->InsertComponent(acao);
    return acao;
  }
  auto* copia = new aAcaoAdaptativa(dono);
  CopiarAcaoAdaptativa(*acao, copia);
  return copia;
}

AcaoAdotada& AcaoAdotada::operator=(aAcaoAdaptativa* acao) {
  aAcaoAdaptativa* anterior = acao_;
  acao_ = AdotarAcao(dono_, acao);
  if (anterior != nullptr && anterior != acao_ && anterior->Owner() == dono_) delete anterior;
  return *this;
}

namespace {
const bool registrado =
    (RegistrarClasse("aAcaoAdaptativa", [](TComponent* o) -> TComponent* { return new aAcaoAdaptativa(o); }), true);
}

}  // namespace tavo
