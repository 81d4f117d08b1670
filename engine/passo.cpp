// The recognition step: from one state, on the current atom, take a
// transition. The lookup is one index into the state's table; when it finds
// nothing, the empty transition (atom 0) is tried without consuming. A
// transition that calls a sub-machine runs its post action, its routine and
// its push, then the called machine to acceptance, and the step goes on from
// the same state with the atom that machine left on the input. Any other
// transition runs its post action and routine, consumes the atom (through
// the entry machine, which may scan a token), marks the state final when it
// leaves the machine, and pushes its atom.
//
// The step keeps the transition it works on held (aTransicao::Reter), so an
// action that deletes it, even its own, frees nothing that the step still
// reads. Nothing is allocated per step.
#include "engine/acao_adaptativa.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/debug_info.h"
#include "engine/estado.h"
#include "engine/execucao.h"

namespace tavo {

namespace {

constexpr int32_t AtomoVazio = 0;
constexpr int32_t DepuracaoDesligada = 2;

// The transition the step holds; lets it go when another is held and when
// the step ends, however it ends.
class TransicaoRetida {
 public:
  TransicaoRetida() = default;
  TransicaoRetida(const TransicaoRetida&) = delete;
  TransicaoRetida& operator=(const TransicaoRetida&) = delete;
  ~TransicaoRetida() { Soltar(); }

  void Reter(aTransicao* t) {
    if (t == t_) return;
    Soltar();
    t_ = t;
    if (t_ != nullptr) t_->Reter();
  }
  void Soltar() {
    aTransicao* t = t_;
    t_ = nullptr;
    if (t != nullptr) t->Soltar();
  }

 private:
  aTransicao* t_ = nullptr;
};

void ChamarDepurador(ContextoThread& ctx) {
  aCallBackProcs* cb = ctx.CallBackProcsAtual;
  if (cb != nullptr && cb->PassoDepuracao) ctx.ModoDepuracao = cb->PassoDepuracao();
}

void Informar(aCallBackProcs* cb, int32_t linha, int32_t colunaInicio, int32_t colunaFim, const std::string& msg) {
  if (cb != nullptr && cb->AdicionarErro) cb->AdicionarErro(linha, colunaInicio, colunaFim, msg);
}

// Called inside a handler: reports the exception in flight once through the
// state's record and raises it again unchanged. An abort without a message
// was reported where it was raised and passes on silently.
[[noreturn]] void ReportarFalha(const aEstado& estado, const aCadeiaEntrada& entrada, const aTransicao& t) {
  aCallBackProcs* cb = estado.CallBackProcs;
  try {
    throw;
  } catch (const EAbortDebugInfo& e) {
    const aDebugInfo& p = e.DebugInfo();
    if (!e.Message().empty()) Informar(cb, p.Linha, p.ColunaInicio, p.ColunaFim, e.Message());
    throw;
  } catch (const EAbort& e) {
    if (!e.Message().empty()) Informar(cb, entrada.Linha, entrada.Coluna, entrada.Coluna, e.Message());
    throw;
  } catch (...) {
    Informar(cb, 1, 1, 1, "Ocorreu um Erro na Execução de uma Ação Semântica." + t.RotinaSemantica);
    throw;
  }
}

void ExecutarAcao(const aEstado& estado, Execucao& ex, aAcaoAdaptativa& acao, const aTransicao& t) {
  double inicio = AgoraEmDias();
  try {
    acao.ExecutarAcaoAdaptativa();
  } catch (...) {
    ReportarFalha(estado, ex.entrada, t);
  }
  ex.maquina.TempoAcoesAdaptativas += AgoraEmDias() - inicio;
}

// The routine gets the owning compiler's machine under construction by
// reference; what it leaves there goes back into the compiler.
void ChamarRotina(const aEstado& estado, Execucao& ex, aRotinaSemantica rotina, const aTransicao& t) {
  double inicio = AgoraEmDias();
  auto* compilador = dynamic_cast<aCompilador*>(ex.maquina.Owner());
  aSubMaquina* gerada = compilador != nullptr ? compilador->MaquinaGerada : nullptr;
  try {
    rotina(gerada, &ex.entrada, ex.entrada.CopiaImagem());
  } catch (...) {
    ReportarFalha(estado, ex.entrada, t);
  }
  if (compilador != nullptr) compilador->MaquinaGerada = gerada;
  ex.maquina.TempoRotinasSemanticas += AgoraEmDias() - inicio;
}

// The post action, then the semantic routine, of the transition being taken.
void Terminar(const aEstado& estado, Execucao& ex, const aTransicao& t) {
  aRotinaSemantica rotina = t.EnderecoRotina;
  if (t.AcaoPos != nullptr) ExecutarAcao(estado, ex, *t.AcaoPos, t);
  if (rotina != nullptr) ChamarRotina(estado, ex, rotina, t);
}

// Consumes the current atom. After a return the atom is the one the called
// machine left, dropped from the input; otherwise the entry machine consumes
// it, and a scanner's time is not the machine's.
void Consumir(Execucao& ex, bool retornou) {
  if (retornou || ex.LeCaracteres()) {
    ex.entrada.Ler(ex.ctx);
    return;
  }
  ex.Cobrar();
  ex.maquinaEntrada.AvancarAtomo();
  ex.Reiniciar();
}

// The pre action of `t`, then `t` looked up again: the action may have
// deleted or inserted transitions.
aTransicao* ExecutarAcaoPre(aEstado& estado, Execucao& ex, TransicaoRetida& retida, aTransicao* t, int32_t atomo) {
  retida.Reter(t);
  ExecutarAcao(estado, ex, *t->AcaoPre, *t);
  return estado.ObterTransicaoAtomo(atomo);
}

}  // namespace

aEstado* ExecutarPassoEm(aEstado& estado, Execucao& ex) {
  ContextoThread& ctx = ex.ctx;
  aCadeiaEntrada& entrada = ex.entrada;
  TransicaoRetida retida;
  bool retornou = false;
  for (;;) {
    int32_t atomo = entrada.AtomoCorrente();
    aTransicao* t = estado.ObterTransicaoAtomo(atomo);
    if (ctx.ModoDepuracao != DepuracaoDesligada) ChamarDepurador(ctx);
    if (t != nullptr && t->AcaoPre != nullptr) t = ExecutarAcaoPre(estado, ex, retida, t, atomo);
    if (t == nullptr) {
      atomo = AtomoVazio;
      t = estado.ObterTransicaoAtomo(AtomoVazio);
      if (t != nullptr && t->AcaoPre != nullptr) t = ExecutarAcaoPre(estado, ex, retida, t, AtomoVazio);
      if (t == nullptr) return nullptr;
    }
    if (!entrada.ContarPassoSemAvanco()) ReportarAtomoInesperado(ex.maquina);
    retida.Reter(t);
    int32_t empilhar = t->AtomoAEmpilhar;

    if (aSubMaquina* chamada = t->SubMaquina) {
      estado.EstadoFinal = false;
      Terminar(estado, ex, *t);
      if (empilhar != 0) entrada.EmpilharAtomo(empilhar);
      ctx.EstadoEmpilhado = &estado;
      retida.Soltar();
      ex.Cobrar();
      bool aceitou = chamada->Executar();
      ex.Reiniciar();
      if (!aceitou) return nullptr;
      ctx.MaquinaAtual = &ex.maquina;
      ex.maquina.EstadoCorrente = &estado;
      retornou = true;
      continue;
    }

    aEstado* proximo = t->ProximoEstado;
    Terminar(estado, ex, *t);
    ctx.EstadoEmpilhado = proximo;
    if (atomo != AtomoVazio) Consumir(ex, retornou);
    estado.EstadoFinal = proximo == nullptr;
    if (empilhar != 0) entrada.EmpilharAtomo(empilhar);
    return proximo;
  }
}

}  // namespace tavo
