// The components an owner holds, in order of insertion. The first one lives
// inside the list itself, so an owner of a single component (a state with one
// transition, most generated states) allocates nothing for its list; more
// components move to an array that doubles as it fills.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tavo {

class TComponent;

class ListaComponentes {
 public:
  ListaComponentes() = default;
  ListaComponentes(const ListaComponentes&) = delete;
  ListaComponentes& operator=(const ListaComponentes&) = delete;
  ~ListaComponentes() {
    if (dados_ != &primeiro_) delete[] dados_;
  }

  std::size_t size() const { return tamanho_; }
  bool empty() const { return tamanho_ == 0; }
  TComponent* operator[](std::size_t i) const { return dados_[i]; }
  TComponent* back() const { return dados_[tamanho_ - 1]; }

  void push_back(TComponent* c) {
    if (tamanho_ == capacidade_) Crescer();
    dados_[tamanho_++] = c;
  }
  // Removes `c`, searched from the end (the component added last leaves
  // first when an owner frees its components).
  void Remover(TComponent* c) {
    for (std::size_t i = tamanho_; i-- > 0;) {
      if (dados_[i] != c) continue;
      std::copy(dados_ + i + 1, dados_ + tamanho_, dados_ + i);
      --tamanho_;
      return;
    }
  }

 private:
  void Crescer() {
    auto novos = std::make_unique<TComponent*[]>(std::size_t{capacidade_} * 2);
    std::copy(dados_, dados_ + tamanho_, novos.get());
    if (dados_ != &primeiro_) delete[] dados_;
    dados_ = novos.release();
    capacidade_ *= 2;
  }

  TComponent* primeiro_ = nullptr;
  TComponent** dados_ = &primeiro_;
  uint32_t tamanho_ = 0;
  uint32_t capacidade_ = 1;
};

}  // namespace tavo
