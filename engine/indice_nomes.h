// An index by name over items kept elsewhere (positions in a list, or
// components): open addressing with linear probing, each slot holding an item
// and the hash of its name, so that a lookup compares a stored hash before it
// compares a name, and growing the index hashes no name again. The empty item
// (0 or nullptr) marks a free slot. The caller supplies an item's name at each
// call, so the index holds no pointer into what it indexes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/nomes.h"

namespace tavo {

inline uint32_t HashDoNome(std::string_view nome) { return static_cast<uint32_t>(HashNome{}(nome)); }

template <class Item>
class IndiceNomes {
 public:
  // The item named `nome` (without regard to case), or the empty item.
  // `nomeDe(item)` gives an item's name.
  template <class NomeDe>
  Item Procurar(std::string_view nome, uint32_t hash, const NomeDe& nomeDe) const {
    if (vagas_.empty()) return Item{};
    for (std::size_t i = hash & Mascara();; i = (i + 1) & Mascara()) {
      const Vaga& v = vagas_[i];
      if (v.item == Item{}) return Item{};
      if (v.hash == hash && MesmoNome(nomeDe(v.item), nome)) return v.item;
    }
  }
  // Adds `item`, whose name has hash `hash` (the caller knows no other item
  // of that name is present).
  void Inserir(Item item, uint32_t hash) {
    if ((count_ + 1) * 4 > vagas_.size() * 3) Crescer();
    Colocar(Vaga{hash, item});
    ++count_;
  }
  // Removes the slot that holds `item`; the slots after it in its run move
  // back, so that no lookup stops early.
  void Remover(Item item, uint32_t hash) {
    if (vagas_.empty()) return;
    std::size_t i = hash & Mascara();
    while (vagas_[i].item != item) {
      if (vagas_[i].item == Item{}) return;
      i = (i + 1) & Mascara();
    }
    for (std::size_t j = (i + 1) & Mascara(); vagas_[j].item != Item{}; j = (j + 1) & Mascara()) {
      std::size_t casa = vagas_[j].hash & Mascara();
      bool podeVoltar = i <= j ? (casa <= i || casa > j) : (casa <= i && casa > j);
      if (podeVoltar) {
        vagas_[i] = vagas_[j];
        i = j;
      }
    }
    vagas_[i] = Vaga{};
    --count_;
  }
  void Limpar() {
    vagas_.clear();
    count_ = 0;
  }

 private:
  struct Vaga {
    uint32_t hash = 0;
    Item item{};
  };

  std::size_t Mascara() const { return vagas_.size() - 1; }
  void Colocar(Vaga v) {
    std::size_t i = v.hash & Mascara();
    while (vagas_[i].item != Item{}) i = (i + 1) & Mascara();
    vagas_[i] = v;
  }
  void Crescer() {
    std::vector<Vaga> antigas(vagas_.empty() ? 8 : vagas_.size() * 2);
    antigas.swap(vagas_);
    for (const Vaga& v : antigas)
      if (v.item != Item{}) Colocar(v);
  }

  std::vector<Vaga> vagas_;  // a power of two, at most three quarters used
  std::size_t count_ = 0;
};

}  // namespace tavo
