// A table of named objects: one entry per name (compared without regard to
// case), looked up by hash, and read by 1-based position in sorted name
// order. Sorting happens lazily, the first time an order is asked for after
// an insertion, so building a large table costs O(n log n) in all. The table
// does not own its objects.
#pragma once

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/excecoes.h"
#include "engine/nomes.h"

namespace tavo {

template <class T>
class TabelaNomes {
 public:
  using Entrada = std::pair<std::string, T*>;

  // Adds the pair unless the name is present; false when it was present.
  bool Adicionar(const std::string& nome, T* objeto) {
    if (!porNome_.emplace(nome, objeto).second) return false;
    entradas_.emplace_back(nome, objeto);
    ordenada_ = false;
    return true;
  }
  bool Localizar(std::string_view nome, T*& objeto) const {
    auto it = porNome_.find(nome);
    if (it == porNome_.end()) return false;
    objeto = it->second;
    return true;
  }
  T* Obter(std::string_view nome) const {
    T* o = nullptr;
    return Localizar(nome, o) ? o : nullptr;
  }
  bool Contem(std::string_view nome) const { return porNome_.find(nome) != porNome_.end(); }
  int Count() const { return static_cast<int>(entradas_.size()); }
  // The object at 1-based position `posicao` in name order; raises the list
  // index error outside 1..Count.
  T* Item(int posicao) const {
    if (posicao < 1 || posicao > Count()) ErroIndiceLista(posicao);
    return Ordenadas()[static_cast<std::size_t>(posicao - 1)].second;
  }
  const std::string& NomeItem(int posicao) const {
    if (posicao < 1 || posicao > Count()) ErroIndiceLista(posicao);
    return Ordenadas()[static_cast<std::size_t>(posicao - 1)].first;
  }
  // Every entry in name order.
  const std::vector<Entrada>& Ordenadas() const {
    if (!ordenada_) {
      std::stable_sort(entradas_.begin(), entradas_.end(),
                       [](const Entrada& a, const Entrada& b) { return CompararNomes(a.first, b.first) < 0; });
      ordenada_ = true;
    }
    return entradas_;
  }
  void Limpar() {
    entradas_.clear();
    porNome_.clear();
    ordenada_ = true;
  }

 private:
  mutable std::vector<Entrada> entradas_;
  mutable bool ordenada_ = true;
  std::unordered_map<std::string, T*, HashNome, IgualNome> porNome_;
};

}  // namespace tavo
