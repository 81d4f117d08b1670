// The run loop of a sub-machine: from its initial state, step until a step
// ends the run; the machine accepts when the state where the steps stopped is
// marked final, and otherwise reports the unexpected atom. A token-level
// machine that starts before any character was read first lets its entry
// machine scan the first token. The loop keeps the debugger's thread
// variables: the machine in control and how control reached it.
#include "engine/aninhamento.h"
#include "engine/callback.h"
#include "engine/erros.h"
#include "engine/execucao.h"

namespace tavo {

namespace {

constexpr uint8_t DirecaoInicio = 0;     // the machine takes its first step
constexpr uint8_t DirecaoRetorno = 1;    // another machine ran since its last step
constexpr uint8_t DirecaoContinua = 2;   // the same machine steps on
constexpr uint8_t DepuracaoDesligada = 2;

// The machine that produces `maquina`'s atoms: the thread's input string for
// a character-level machine (whatever input string it was bound to before),
// else the machine bound by name.
aSubMaquina* MaquinaEntradaDe(const aSubMaquina& maquina, aCadeiaEntrada& entrada) {
  if (maquina.NomeMaquinaEntrada == "CadeiaEntrada") return &entrada;
  aSubMaquina* m = maquina.FMaquinaEntrada;
  if (m != nullptr && m->Nome() == "CadeiaEntrada") return &entrada;
  return m;
}

// The reports of a run, kept out of the loop and the step: each level of
// nesting costs only the stack they need themselves.
[[noreturn]] __attribute__((noinline)) void ReportarSemEstadoInicial(const aSubMaquina& maquina) {
  ReportarErro(maquina.CallBackProcs, 1, 1, 1, "O Estado Inicial Não Foi Definido na Sub Máquina " + maquina.Nome());
}

[[noreturn]] __attribute__((noinline)) void ReportarSemMaquinaEntrada(const aSubMaquina& maquina) {
  ReportarErro(maquina.CallBackProcs, 1, 1, 1, erMaquinaEntradaInexistente(maquina.NomeMaquinaEntrada, maquina.Nome()));
}

// Before a token-level initial machine takes its first step: the first token.
void PrimeiraLeitura(Execucao& ex) {
  ContextoThread& ctx = ex.ctx;
  aCallBackProcs* cb = ctx.CallBackProcsAtual;
  if (ctx.ModoDepuracao != DepuracaoDesligada && cb != nullptr && cb->PassoDepuracao)
    ctx.ModoDepuracao = cb->PassoDepuracao();
  ctx.EstadoEmpilhado = ex.maquina.EstadoInicial;
  ex.maquinaEntrada.Executar();
  ctx.MaquinaAtual = &ex.maquina;
  ctx.DirecaoPilha = DirecaoRetorno;
}

}  // namespace

void ReportarAtomoInesperado(const aSubMaquina& maquina) {
  const aCadeiaEntrada* entrada = Contexto().CadeiaEntradaAtual;
  int32_t linha = entrada != nullptr ? entrada->Linha : 1;
  int32_t coluna = entrada != nullptr ? entrada->Coluna : 1;
  ReportarErro(maquina.CallBackProcs, linha, coluna, coluna, "Encontrado Atomo Não Esperado - ");
}

Execucao PrepararExecucao(aSubMaquina& maquina) {
  ContextoThread& ctx = Contexto();
  aCadeiaEntrada* entrada = ctx.CadeiaEntradaAtual;
  if (entrada == nullptr) throw EAbort(std::string(erEntradaInexistente));
  aSubMaquina* maquinaEntrada = MaquinaEntradaDe(maquina, *entrada);
  if (maquinaEntrada == nullptr) ReportarSemMaquinaEntrada(maquina);
  return Execucao{ctx, maquina, *entrada, *maquinaEntrada};
}

bool aSubMaquina::Executar() {
  EstadoCorrente = nullptr;
  if (EstadoInicial == nullptr) ReportarSemEstadoInicial(*this);
  Execucao ex = PrepararExecucao(*this);
  ContextoThread& ctx = ex.ctx;
  GuardaAninhamento nivel(ctx, CallBackProcs);
  ex.Reiniciar();
  ex.maquinaEntrada.LimparImagem();
  EstadoCorrente = EstadoInicial;
  ctx.MaquinaAtual = this;
  ctx.DirecaoPilha = DirecaoInicio;
  if (ctx.PrimeiraLeitura && !ex.LeCaracteres()) PrimeiraLeitura(ex);

  aEstado* proximo = ExecutarPassoEm(*EstadoCorrente, ex);
  while (proximo != nullptr) {
    if (GerarImagemAtomo && proximo == EstadoInicial) ex.maquinaEntrada.LimparImagem();
    EstadoCorrente = proximo;
    ctx.DirecaoPilha = ctx.MaquinaAtual == this ? DirecaoContinua : DirecaoRetorno;
    ctx.MaquinaAtual = this;
    proximo = ExecutarPassoEm(*EstadoCorrente, ex);
  }

  if (EstadoCorrente->EstadoFinal) {
    ctx.MaquinaAtual = nullptr;
    ex.Cobrar();
    return true;
  }
  ReportarAtomoInesperado(*this);
}

bool aSubMaquina::AvancarAtomo() {
  Execucao ex = PrepararExecucao(*this);
  ex.maquinaEntrada.AvancarAtomo();
  return Executar();
}

aEstado* aEstado::ExecutarPasso() {
  auto* maquina = dynamic_cast<aSubMaquina*>(Owner());
  if (maquina == nullptr) throw Exception("O estado " + Nome() + " não pertence a uma sub máquina");
  Execucao ex = PrepararExecucao(*maquina);
  ex.Reiniciar();
  aEstado* proximo = ExecutarPassoEm(*this, ex);
  ex.Cobrar();
  return proximo;
}

}  // namespace tavo
