// The run driver: one run of a recogniser over one input, from a fresh
// machine under construction to the statistics file. The thread's input
// string is consumed by the run: it is freed at the end, however the run
// ends. The machines run with the coarse clock's ticker held, unless a step
// handler paces them.
#include <memory>
#include <optional>

#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/contexto.h"
#include "engine/erros.h"
#include "engine/relogio.h"

namespace tavo {

namespace {

struct LiberarEntradaNoFim {
  ContextoThread& ctx;
  ~LiberarEntradaNoFim() {
    delete ctx.CadeiaEntradaAtual;
    ctx.CadeiaEntradaAtual = nullptr;
  }
};

}  // namespace

void aCompilador::ExecutarCompilador(const std::string& NomeArquivo, std::istream& Fonte) {
  ContextoThread& ctx = Contexto();
  LiberarEntradaNoFim liberar{ctx};
  if (!CallBackProcs) CallBackProcs = std::make_unique<aCallBackProcs>();
  LiberarMaquinaGerada();
  MaquinaGerada = new aSubMaquina(nullptr);
  MaquinaGerada->MarcarModulo();
  aCadeiaEntrada* entrada = ctx.CadeiaEntradaAtual;
  if (entrada == nullptr) throw EAbort(erEntradaInexistente);
  entrada->AbrirEntrada(NomeArquivo, Fonte);
  InicioExecucao = AgoraEmDias();
  if (MaquinaInicial == nullptr)
    ReportarErro(CallBackProcs.get(), 1, 1, 1, erMaquinaInicialIndefinida(Nome()));

  ctx.PrimeiraLeitura = true;
  // A run stepped by a handler waits on its user: it reads the kernel's
  // coarse clock rather than keep a ticker awake.
  std::optional<RelogioGrossoEmUso> relogioGrosso;
  if (!ComPassoDepuracao(ctx)) relogioGrosso.emplace();
  MaquinaInicial->Executar();
  entrada = ctx.CadeiaEntradaAtual;
  if (entrada != nullptr) {
    entrada->Executar();
    if (!entrada->FimEntrada && CallBackProcs->AdicionarErro)
      CallBackProcs->AdicionarErro(entrada->Linha, 1, 1, erFinalizacaoTexto);
  }
  GravarEstatisticas();
}

}  // namespace tavo
