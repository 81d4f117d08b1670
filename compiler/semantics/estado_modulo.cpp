/*
 * Keeps IndiceImagem's hash index in step with an image vector that only grows, and provides the
 * per-thread module state together with its reset for a new module.
 */
#include "compiler/semantics/estado_modulo.h"

namespace tavo {

int IndiceImagem::Posicao(const std::vector<std::string>& imagem, std::string_view nome) {
  Sincronizar(imagem);
  auto it = posicoes_.find(nome);
  return it == posicoes_.end() ? -1 : it->second;
}

void IndiceImagem::Limpar() {
  imagem_ = nullptr;
  indexadas_ = 0;
  ultima_.clear();
  posicoes_.clear();
}

void IndiceImagem::Sincronizar(const std::vector<std::string>& imagem) {
  // The index is reused only for the same vector object, not shrunk, whose last indexed entry is
  // unchanged; anything else rebuilds it from zero.
  bool mesma = imagem_ == &imagem && indexadas_ <= imagem.size() &&
               (indexadas_ == 0 || imagem[indexadas_ - 1] == ultima_);
  if (!mesma) {
    Limpar();
    imagem_ = &imagem;
  }
  for (; indexadas_ < imagem.size(); ++indexadas_)
    posicoes_.emplace(imagem[indexadas_], static_cast<int>(indexadas_));
  if (indexadas_ > 0) ultima_ = imagem[indexadas_ - 1];
}

EstadoModulo& Semantica() {
  thread_local EstadoModulo estado;
  return estado;
}

void IniciarCompilacao() {
  EstadoModulo& s = Semantica();
  s.Producao = EstadoProducao{};
  s.CompilandoFuncao = false;
  s.FuncaoCorrente = nullptr;
  s.AcaoElementarCorrente = nullptr;
  s.Imports.Limpar();
  s.Exports.Limpar();
}

}  // namespace tavo
