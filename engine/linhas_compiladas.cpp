/*
 * Builds and tears down the compiled rows of one machine. Compilar first checks, through
 * EstadosCompilaveis, that the machine may have rows, then numbers each owned state with its row
 * index, and only then fills every row's 256 next-row pointers, since a link depends on the
 * target's number. The destructor clears those numbers again.
 */
#include "engine/linhas_compiladas.h"

#include "engine/acao_adaptativa.h"
#include "engine/estado.h"
#include "engine/submaquina.h"

namespace tavo {

namespace {

// The states `maquina` owns, when it may have rows: no adaptive function,
// no transition with an adaptive action, not too many states. Empty when it
// may not.
std::vector<aEstado*> EstadosCompilaveis(const aSubMaquina& maquina) {
  std::vector<aEstado*> estados;
  for (int i = 0; i < maquina.ComponentCount(); ++i) {
    TComponent* c = maquina.Component(i);
    // An owned adaptive function rules out the whole machine, even after some states were already
    // gathered.
    if (dynamic_cast<aFuncao*>(c) != nullptr) return {};
    auto* estado = dynamic_cast<aEstado*>(c);
    if (estado == nullptr) continue;
    const aTabelaTransicao& tabela = estado->Transicoes();
    for (int32_t atomo = 0; atomo < tabela.Count(); ++atomo) {
      const aTransicao* t = tabela.Obter(atomo);
      if (t != nullptr && (t->AcaoPre() != nullptr || t->AcaoPos() != nullptr)) return {};
    }
    estados.push_back(estado);
  }
  if (estados.size() > static_cast<std::size_t>(LinhasCompiladas::LimiteEstados) || maquina.Funcoes().Count() > 0)
    return {};
  return estados;
}

}  // namespace

std::unique_ptr<LinhasCompiladas> LinhasCompiladas::Compilar(aSubMaquina& maquina) {
  std::vector<aEstado*> estados = EstadosCompilaveis(maquina);
  if (estados.empty()) return nullptr;
  auto compiladas = std::make_unique<LinhasCompiladas>();
  compiladas->linhas_.resize(estados.size());
  for (std::size_t i = 0; i < estados.size(); ++i) {
    // Numbering must finish before any row is filled, because the next loop links only to states
    // that already have a number. Sixteen bits are enough, since at most 4096 states get here.
    estados[i]->linha_ = static_cast<uint16_t>(i);
    compiladas->linhas_[i].estado = estados[i];
  }
  for (Linha& linha : compiladas->linhas_) {
    for (int c = 0; c < Caracteres; ++c) {
      const aTransicao* t = linha.estado->ObterTransicaoAtomo(c);
      aEstado* proximo = t != nullptr && t->Simples() ? t->ProximoEstado() : nullptr;
      // A next state owned by another machine, or one without a row, leaves the entry null, so
      // that character falls back to the tables.
      if (proximo != nullptr && proximo->Owner() == &maquina && proximo->linha_ != aEstado::SemLinha)
        linha.proxima[c] = &compiladas->De(proximo->linha_);
    }
  }
  return compiladas;
}

LinhasCompiladas::~LinhasCompiladas() {
  // Resetting the numbers keeps a state from naming a row that no longer exists.
  for (Linha& linha : linhas_) linha.estado->linha_ = aEstado::SemLinha;
}

}  // namespace tavo
