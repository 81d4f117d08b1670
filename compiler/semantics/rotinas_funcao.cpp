// Routines of adaptive functions: the function itself, its parameters,
// variables and generators with their kinds (names and kinds are two lists,
// appended independently), its initial and final actions (plain: a call of a
// function of this machine; composite: a function of another machine, bound
// when the recogniser is linked), and its elementary actions, whose patterns
// are read as productions in function mode.
#include "compiler/semantics/comum.h"
#include "compiler/semantics/rotinas_semanticas.h"
#include "engine/acao_elementar.h"
#include "engine/debug_info.h"
#include "engine/funcao.h"
#include "engine/submaquina.h"

namespace tavo {

namespace {

void AdicionarTipo(int32_t tipo) { FuncaoCorrente().AdicionarTipoVariavel(static_cast<uint8_t>(tipo)); }

// A symbol and its kind, appended to the current function's two lists.
void AdicionarComTipo(void (aFuncao::*adicionar)(const std::string&), const std::string& nome, int32_t tipo) {
  (FuncaoCorrente().*adicionar)(nome);
  AdicionarTipo(tipo);
}

// E018 when the current function already has a symbol of that name.
aFuncao& FuncaoSemSimbolo(const std::string& nome) {
  aFuncao& f = FuncaoCorrente();
  int32_t posicao = -1;
  if (f.LocalizarVariavelString(nome, posicao)) Falhar(Mensagem::E018, nome);
  return f;
}

// The pending name of an initial or final action (the initial one first);
// E905 when none is pending.
std::string& NomePendente() {
  EstadoProducao& p = Semantica().Producao;
  if (!p.NomeAcaoInicial.empty()) return p.NomeAcaoInicial;
  if (!p.NomeAcaoFinal.empty()) return p.NomeAcaoFinal;
  Falhar(Mensagem::E905);
}

// `acao` completes the pending action: it becomes the current function's
// initial or final action (the function adopts it) and the current action.
void CompletarAcaoPendente(Possuido<aAcaoAdaptativa> acao, aCadeiaEntrada* Entrada, const std::string& Imagem) {
  EstadoProducao& p = Semantica().Producao;
  aFuncao& f = FuncaoCorrente();
  bool inicial = !p.NomeAcaoInicial.empty();
  AcaoAdotada& destino = inicial ? f.AcaoInicial : f.AcaoFinal;
  (inicial ? p.NomeAcaoInicial : p.NomeAcaoFinal).clear();
  acao->DebugInfo.reset(PosicaoDoAtomo(Entrada, Imagem));
  destino = acao.release();
  p.AcaoCorrente = destino.get();
}

}  // namespace

void DefinirFuncaoCorrente(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  aSubMaquina& m = MaquinaEmConstrucao(M);
  aFuncao* f = LocalizarCriarFuncao(m, Imagem);
  if (f->Definida) Falhar(Mensagem::E014, Imagem);
  f->Definida = true;
  Semantica().FuncaoCorrente = f;
}

void DefinirParamSubMaquinaFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) { AdicionarTipo(TipoSubMaquina); }
void DefinirParamEstadoFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) { AdicionarTipo(TipoEstado); }
void DefinirParamAtomoFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) { AdicionarTipo(TipoAtomo); }
void DefinirVarSubMaquinaFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) { AdicionarTipo(TipoSubMaquina); }
void DefinirVarEstadoFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) { AdicionarTipo(TipoEstado); }
void DefinirVarAtomoFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) { AdicionarTipo(TipoAtomo); }

void AdicionarParametroFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  FuncaoSemSimbolo(Imagem).AdicionarParametro(Imagem);
}

void AdicionarVariavelFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  FuncaoSemSimbolo(Imagem).AdicionarVariavel(Imagem);
}

void AdicionarGeradorFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  FuncaoSemSimbolo(Imagem).AdicionarGerador(Imagem);
}

// The routines that carry the kind in their name add the name and its kind,
// without the duplicate check.
void AdicionarParametroSubMaquinaFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  AdicionarComTipo(&aFuncao::AdicionarParametro, Imagem, TipoSubMaquina);
}
void AdicionarParametroEstadoFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  AdicionarComTipo(&aFuncao::AdicionarParametro, Imagem, TipoEstado);
}
void AdicionarParametroAtomoFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  AdicionarComTipo(&aFuncao::AdicionarParametro, Imagem, TipoAtomo);
}
void AdicionarVariavelSubMaquinaFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  AdicionarComTipo(&aFuncao::AdicionarVariavel, Imagem, TipoSubMaquina);
}
void AdicionarVariavelEstadoFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  AdicionarComTipo(&aFuncao::AdicionarVariavel, Imagem, TipoEstado);
}
void AdicionarVariavelAtomoFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  AdicionarComTipo(&aFuncao::AdicionarVariavel, Imagem, TipoAtomo);
}
void AdicionarGeradorEstadoFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  AdicionarComTipo(&aFuncao::AdicionarGerador, Imagem, TipoEstado);
}
// A generator always creates a state; these two forms declare nothing.
void AdicionarGeradorSubMaquinaFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {}
void AdicionarGeradorAtomoFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {}

void DefinirAcaoAdaptativaInicial(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  Semantica().Producao.NomeAcaoInicial = Imagem;
}

void DefinirAcaoAdaptativaFinal(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  Semantica().Producao.NomeAcaoFinal = Imagem;
}

void DefinirAcaoAdaptativaNaoComposta(aSubMaquina*& M, aCadeiaEntrada* Entrada, const std::string& Imagem) {
  aSubMaquina& m = MaquinaEmConstrucao(M);
  aFuncao& corrente = FuncaoCorrente();
  aFuncao* chamada = LocalizarCriarFuncao(m, NomePendente());
  CompletarAcaoPendente(Possuido<aAcaoAdaptativa>(aAcaoAdaptativa::CreateOwnerFunction(&corrente, chamada)), Entrada,
                        Imagem);
}

void DefinirAcaoAdaptativaComposta(aSubMaquina*&, aCadeiaEntrada* Entrada, const std::string& Imagem) {
  FuncaoCorrente();
  // Calls no function until the link step binds it by the two names.
  Possuido<aAcaoAdaptativa> acao(aAcaoAdaptativa::CreateFunction(nullptr));
  acao->Composta = true;
  acao->FuncaoCompostaNome = Imagem;
  acao->FuncaoCompostaSubMaquina = NomePendente();
  CompletarAcaoPendente(std::move(acao), Entrada, Imagem);
}

void DefinirAcaoElementarConsulta(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  Semantica().AcaoElementarCorrente = aAcaoElementar::CreateConsulta(&FuncaoCorrente());
}

void DefinirAcaoElementarExclusao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  Semantica().AcaoElementarCorrente = aAcaoElementar::CreateExclusao(&FuncaoCorrente());
}

void DefinirAcaoElementarInclusao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  Semantica().AcaoElementarCorrente = aAcaoElementar::CreateInclusao(&FuncaoCorrente());
}

void AdicionarAcaoElementar(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  aAcaoElementar& acao = AcaoElementarCorrente();
  FuncaoCorrente().AdicionarAcaoElementar(&acao);
  // Handed over once: the function's table holds it now.
  Semantica().AcaoElementarCorrente = nullptr;
}

}  // namespace tavo
