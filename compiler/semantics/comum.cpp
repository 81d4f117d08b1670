/*
 * Implements the shared semantic helpers. Accessors turn a missing machine, function or action
 * into E907 through Existente; the character checks and literal parsers raise catalogue messages
 * through Falhar. The find-or-create helpers add a new state to the machine, while a new function
 * is only constructed with the machine as its container.
 */
#include "compiler/semantics/comum.h"

#include <charconv>

#include "engine/cadeia_entrada.h"
#include "engine/debug_info.h"
#include "engine/estado.h"
#include "engine/funcao.h"
#include "engine/submaquina.h"

namespace tavo {

namespace {

// What a routine works on, once it exists; E907 before.
template <class T>
T& Existente(T* objeto) {
  // Falhar never returns, so the dereference below is reached only with a non-null pointer.
  if (objeto == nullptr) Falhar(Mensagem::E907);
  return *objeto;
}

}  // namespace

aSubMaquina& MaquinaEmConstrucao(aSubMaquina* M) { return Existente(M); }
aFuncao& FuncaoCorrente() { return Existente(Semantica().FuncaoCorrente); }
aAcaoAdaptativa& AcaoCorrente() { return Existente(Semantica().Producao.AcaoCorrente); }
aAcaoElementar& AcaoElementarCorrente() { return Existente(Semantica().AcaoElementarCorrente); }

bool LeCaracteres(const aSubMaquina& M) { return M.NomeMaquinaEntrada == "CadeiaEntrada"; }

void ExigirCaracteres(const aSubMaquina& M) {
  if (!LeCaracteres(M)) Falhar(Mensagem::NaoPermitido, M.Nome());
}

int32_t CodigoDoLiteral(std::string_view imagem, Mensagem recurso) {
  // The image still carries its quotes: 'A' has size 3 and yields 65, while '' or 'ab' fail. The
  // unsigned char cast maps bytes above 127 to 128..255 instead of negatives.
  if (imagem.size() != 3) FalharNaoImplementado(recurso);
  return static_cast<unsigned char>(imagem[1]);
}

int32_t NumeroDeOrigem(std::string_view imagem) {
  int32_t valor = 0;
  auto [fim, erro] = std::from_chars(imagem.data(), imagem.data() + imagem.size(), valor);
  // The whole image must parse as a decimal number: "12" gives 12, while "0", "256", "-5", "12a"
  // and "" all raise E002.
  if (erro != std::errc() || fim != imagem.data() + imagem.size() || valor < 1 || valor > 255)
    Falhar(Mensagem::E002, imagem);
  return valor;
}

aEstado* LocalizarCriarEstadoDe(aSubMaquina& M, const std::string& nome, bool* criado) {
  aEstado* e = nullptr;
  // LocalizarEstadoString returns true when the state exists and writes it into `e`.
  bool novo = !M.LocalizarEstadoString(nome, e);
  if (novo) {
    e = new aEstado(&M, nullptr, nome);
    e->DefinirConfiguracaoInicial();
    M.AdicionarEstado(e);
  }
  if (criado != nullptr) *criado = novo;
  return e;
}

aFuncao* LocalizarCriarFuncao(aSubMaquina& M, const std::string& nome) {
  aFuncao* f = nullptr;
  if (M.LocalizarFuncaoString(nome, f)) return f;
  // Unlike a new state, the new function is only constructed with &M; no call here adds it to M.
  f = new aFuncao(&M, nome);
  f->CriarNomesVariaveis();
  return f;
}

bool SimboloDaFuncao(const std::string& nome, int32_t& posicao) {
  return FuncaoCorrente().LocalizarVariavelString(nome, posicao);
}

aEstado* SimboloOuEstado(aSubMaquina& M, const std::string& nome, int32_t& posicao, Mensagem erro) {
  // A symbol of the function takes precedence over a state with the same name; in that case
  // `posicao` is set and the result is nullptr.
  if (SimboloDaFuncao(nome, posicao)) return nullptr;
  aEstado* e = nullptr;
  if (!M.LocalizarEstadoString(nome, e)) Falhar(erro, nome);
  return e;
}

int32_t LinhaDe(const aCadeiaEntrada* Entrada) { return Entrada != nullptr ? Entrada->Linha : 0; }

aDebugInfo* PosicaoDoAtomo(const aCadeiaEntrada* Entrada, std::string_view imagem) {
  auto* p = new aDebugInfo(nullptr);
  int32_t coluna = Entrada != nullptr ? Entrada->Coluna : 0;
  p->Linha = LinhaDe(Entrada);
  // For example, column 10 and image "abc" give ColunaInicio 6 and ColunaFim 9. With no input both
  // are based on column 0.
  p->ColunaInicio = coluna - 1 - static_cast<int32_t>(imagem.size());
  p->ColunaFim = coluna - 1;
  return p;
}

}  // namespace tavo
