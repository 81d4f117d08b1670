// Routines of the adaptive actions of a transition: the pre and post action
// (a call of a function of the machine, created undefined when the module has
// not defined it yet) and the arguments appended to the current action: a
// state, an atom given as a one-character literal, or, in function mode, a
// symbol of the current function.
#include "compiler/semantics/comum.h"
#include "compiler/semantics/rotinas_semanticas.h"
#include "engine/debug_info.h"
#include "engine/estado.h"
#include "engine/submaquina.h"

namespace tavo {

namespace {

// A new action without owner calling the function named `nome`; it becomes
// `destino` and the current action.
void DefinirAcaoDaTransicao(aSubMaquina* M, aCadeiaEntrada* Entrada, const std::string& nome,
                            Possuido<aAcaoAdaptativa>& destino) {
  aFuncao* funcao = LocalizarCriarFuncao(MaquinaEmConstrucao(M), nome);
  Possuido<aAcaoAdaptativa> acao(aAcaoAdaptativa::CreateFunction(funcao));
  acao->DebugInfo.reset(PosicaoDoAtomo(Entrada, nome));
  Semantica().Producao.AcaoCorrente = acao.get();
  destino = std::move(acao);
}

// A state argument, or in function mode a symbol of the function.
void AdicionarArgumentoEstado(aSubMaquina* M, const std::string& Imagem) {
  aAcaoAdaptativa& acao = AcaoCorrente();
  aSubMaquina& m = MaquinaEmConstrucao(M);
  if (!Semantica().CompilandoFuncao) {
    acao.AdicionarParametroEstado(LocalizarCriarEstadoDe(m, Imagem));
    return;
  }
  int32_t posicao = -1;
  if (SimboloDaFuncao(Imagem, posicao)) {
    acao.AdicionarParametroOffset(posicao);
    return;
  }
  aEstado* e = m.ObterEstadoNome(Imagem);
  if (e == nullptr) Falhar(Mensagem::E016, Imagem);
  acao.AdicionarParametroEstado(e);
}

}  // namespace

void DefinirAcaoAdaptativaPre(aSubMaquina*& M, aCadeiaEntrada* Entrada, const std::string& Imagem) {
  DefinirAcaoDaTransicao(M, Entrada, Imagem, Semantica().Producao.AcaoAdaptativaPre);
}

void DefinirAcaoAdaptativaPos(aSubMaquina*& M, aCadeiaEntrada* Entrada, const std::string& Imagem) {
  DefinirAcaoDaTransicao(M, Entrada, Imagem, Semantica().Producao.AcaoAdaptativaPos);
}

void AdicionarArgumentoAcao(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  AdicionarArgumentoEstado(M, Imagem);
}

void AdicionarArgumentoAcaoAdaptativa(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  AdicionarArgumentoEstado(M, Imagem);
}

void AdicionarArgumentoAcaoEstado(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  AdicionarArgumentoEstado(M, Imagem);
}

void AdicionarArgumentoAtomoAcao(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  ExigirCaracteres(MaquinaEmConstrucao(M));
  int32_t codigo = CodigoDoLiteral(Imagem, Mensagem::CadeiaOrigem);
  AcaoCorrente().AdicionarParametroAtomo(codigo);
}

void AdicionarArgumentoAcaoAtomo(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  int32_t posicao = -1;
  if (!Semantica().CompilandoFuncao || !SimboloDaFuncao(Imagem, posicao))
    FalharNaoImplementado(Mensagem::ArgumentoAtomo);
  AcaoCorrente().AdicionarParametroOffset(posicao);
}

void AdicionarArgumentoAcaoMaquina(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  FalharNaoImplementado(Mensagem::ArgumentoSubMaquina);
}

}  // namespace tavo
