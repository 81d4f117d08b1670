// Turning a complete production into transitions of the machine under
// construction (production mode), or into the pattern of the current
// elementary action (function mode). The pending pre and post actions change
// hands here: a transition or a pattern takes them as its own components; the
// any-except form gives each of its transitions copies of its own.
#include "compiler/semantics/comum.h"
#include "compiler/semantics/rotinas_semanticas.h"
#include "engine/acao_elementar.h"
#include "engine/estado.h"

namespace tavo {

namespace {

// The pending action handed over to its receiver; it stops receiving
// arguments.
aAcaoAdaptativa* Entregar(Possuido<aAcaoAdaptativa>& acao) {
  EstadoProducao& p = Semantica().Producao;
  if (p.AcaoCorrente == acao.get()) p.AcaoCorrente = nullptr;
  return acao.release();
}

// A copy of a pending action, without owner; the original stays pending.
aAcaoAdaptativa* Copiar(const Possuido<aAcaoAdaptativa>& acao) {
  if (!acao) return nullptr;
  Possuido<aAcaoAdaptativa> copia(aAcaoAdaptativa::CreateFunction(acao->Funcao));
  CopiarAcaoAdaptativa(*acao, copia.get());
  return copia.release();
}

aEstado& OrigemDaProducao() {
  aEstado* origem = Semantica().Producao.EstadoOrigemCorrente;
  if (origem == nullptr) Falhar(Mensagem::E901);
  return *origem;
}

void ExigirOrigemDoPadrao() {
  const EstadoProducao& p = Semantica().Producao;
  if (p.EstadoOrigemCorrente == nullptr && p.ParamEstadoOrigem == -1) Falhar(Mensagem::E903);
}

// One transition of the origin state, calling the machine named `chamada`
// (none when empty). With `copias` it gets copies of the pending actions,
// which stay pending for the next transition.
void DefinirNaOrigem(int32_t atomo, aEstado* proximo, int32_t empilhar, const std::string& chamada, bool copias) {
  EstadoProducao& p = Semantica().Producao;
  aEstado& origem = OrigemDaProducao();
  VerificarAtomo(atomo);
  Possuido<aAcaoAdaptativa> pre(copias ? Copiar(p.AcaoAdaptativaPre) : Entregar(p.AcaoAdaptativaPre));
  Possuido<aAcaoAdaptativa> pos(copias ? Copiar(p.AcaoAdaptativaPos) : Entregar(p.AcaoAdaptativaPos));
  origem.DefinirTransicaoSemantica(atomo, proximo, empilhar, chamada, p.NomeRotinaSemantica, pre.release(),
                                   pos.release());
}

// The pattern of the current elementary action.
void DefinirNoPadrao(int32_t atomo, aEstado* proximo, int32_t empilhar, const std::string& chamada) {
  EstadoProducao& p = Semantica().Producao;
  aAcaoElementar& acao = AcaoElementarCorrente();
  aAcaoAdaptativa* pre = Entregar(p.AcaoAdaptativaPre);
  aAcaoAdaptativa* pos = Entregar(p.AcaoAdaptativaPos);
  acao.DefinirPadrao(p.EstadoOrigemCorrente, atomo, proximo, empilhar, chamada, p.NomeRotinaSemantica, pre, pos,
                     p.ParamEstadoOrigem, p.ParamEstadoDestino, p.ParamAtomoOrigem, p.ParamAtomoDestino);
}

// A transition that calls the machine the production named, if any.
void Definir(int32_t atomo, aEstado* proximo, int32_t empilhar) {
  const std::string& chamada = Semantica().Producao.NomeMaquinaDestino;
  if (Semantica().CompilandoFuncao)
    DefinirNoPadrao(atomo, proximo, empilhar, chamada);
  else
    DefinirNaOrigem(atomo, proximo, empilhar, chamada, false);
}

// Every character but the excluded one, in increasing order. A duplicate
// transition stops the expansion; those already defined stay.
void DefinirExcetoCaractere(int32_t excluido) {
  const EstadoProducao& p = Semantica().Producao;
  for (int32_t atomo = 1; atomo <= 255; ++atomo)
    if (atomo != excluido)
      DefinirNaOrigem(atomo, p.EstadoDestinoCorrente, p.AtomoDestinoCorrente, p.NomeMaquinaDestino, true);
}

// A return production whose transition DefinirEstadoAtomoFinal created: the
// post action and the routine that the production declares after its
// destination are given to that transition.
void CompletarRetorno() {
  EstadoProducao& p = Semantica().Producao;
  aTransicao& t = *p.TransicaoRetorno;
  if (p.AcaoAdaptativaPos && t.AcaoPos() == nullptr) {
    aAcaoAdaptativa* pos = Entregar(p.AcaoAdaptativaPos);
    t.InsertComponent(pos);
    t.DefinirAcaoPos(pos);
  }
  if (t.RotinaSemantica.empty()) t.RotinaSemantica = p.NomeRotinaSemantica;
}

}  // namespace

void DefinirEstadoAtomoFinal(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  EstadoModulo& s = Semantica();
  EstadoProducao& p = s.Producao;
  if (p.AtomoDestinoCorrente == -1) Falhar(Mensagem::E005);
  p.TransicaoFinal = true;
  if (p.AtomoOrigemCorrente < 0) Falhar(Mensagem::E900);
  // A return calls no machine, whatever the production named before.
  if (s.CompilandoFuncao) {
    ExigirOrigemDoPadrao();
    DefinirNoPadrao(p.AtomoOrigemCorrente, nullptr, p.AtomoDestinoCorrente, {});
    return;
  }
  aEstado& origem = OrigemDaProducao();
  bool livre = origem.ObterTransicaoAtomo(p.AtomoOrigemCorrente) == nullptr;
  DefinirNaOrigem(p.AtomoOrigemCorrente, nullptr, p.AtomoDestinoCorrente, {}, false);
  if (livre) p.TransicaoRetorno = origem.ObterTransicaoAtomo(p.AtomoOrigemCorrente);
}

void DefinirTransicaoAnalisada(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  EstadoModulo& s = Semantica();
  EstadoProducao& p = s.Producao;
  if (s.CompilandoFuncao) {
    ExigirOrigemDoPadrao();
    if (p.EstadoDestinoCorrente == nullptr && p.ParamEstadoDestino == -1 && !p.TransicaoFinal)
      Falhar(Mensagem::E904);
  } else {
    OrigemDaProducao();
    if (p.ProducaoSemTransicao) return;
    if (p.EstadoDestinoCorrente == nullptr && !p.TransicaoFinal) Falhar(Mensagem::E902);
    if (p.TransicaoRetorno != nullptr) {
      CompletarRetorno();
      return;
    }
  }
  if (p.AtomoOrigemCorrente >= 0 || (s.CompilandoFuncao && p.ParamAtomoOrigem != -1)) {
    if (p.NomeMaquinaDestino.empty()) {
      Definir(p.AtomoOrigemCorrente, p.EstadoDestinoCorrente, p.AtomoDestinoCorrente);
      return;
    }
    if (p.EstadoOrigemCorrente != p.EstadoDestinoCorrente) Falhar(Mensagem::E009);
    Definir(p.AtomoOrigemCorrente, p.EstadoDestinoCorrente, 0);
    return;
  }
  if (p.AtomoOrigemCorrente < -1 && !s.CompilandoFuncao) {
    DefinirExcetoCaractere(~p.AtomoOrigemCorrente);
    return;
  }
  Falhar(Mensagem::E900);
}

}  // namespace tavo
