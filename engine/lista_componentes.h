// The components an owner holds, in order of insertion, in one word: empty,
// the single component itself (a state with one transition, most generated
// states), or, with its low bit set, a block holding the count, the capacity
// and the components, whose capacity doubles as it fills. A component is
// aligned to more than one byte, so the low bit tells the two apart.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

namespace tavo {

class TComponent;

class ListaComponentes {
 public:
  ListaComponentes() = default;
  ListaComponentes(const ListaComponentes&) = delete;
  ListaComponentes& operator=(const ListaComponentes&) = delete;
  ~ListaComponentes() {
    if (EmBloco()) Liberar(Bloco());
  }

  std::size_t size() const {
    if (EmBloco()) return Bloco()->tamanho;
    return palavra_ == 0 ? 0 : 1;
  }
  bool empty() const { return size() == 0; }
  TComponent* operator[](std::size_t i) const {
    if (EmBloco()) return Itens(Bloco())[i];
    return Unico();
  }
  TComponent* back() const { return (*this)[size() - 1]; }

  void push_back(TComponent* c) {
    if (palavra_ == 0) {
      palavra_ = reinterpret_cast<uintptr_t>(c);
      return;
    }
    BlocoDe* b = EmBloco() ? Bloco() : Novo(2, Unico());
    if (b->tamanho == b->capacidade) b = Crescer(b);
    Itens(b)[b->tamanho++] = c;
    palavra_ = reinterpret_cast<uintptr_t>(b) | 1;
  }
  // Removes `c`, searched from the end (the component added last leaves
  // first when an owner frees its components).
  void Remover(TComponent* c) {
    if (!EmBloco()) {
      if (Unico() == c) palavra_ = 0;
      return;
    }
    BlocoDe* b = Bloco();
    TComponent** itens = Itens(b);
    for (std::size_t i = b->tamanho; i-- > 0;) {
      if (itens[i] != c) continue;
      std::copy(itens + i + 1, itens + b->tamanho, itens + i);
      --b->tamanho;
      return;
    }
  }

 private:
  struct BlocoDe {
    uint32_t tamanho;
    uint32_t capacidade;
  };

  bool EmBloco() const { return (palavra_ & 1) != 0; }
  TComponent* Unico() const { return reinterpret_cast<TComponent*>(palavra_); }
  BlocoDe* Bloco() const { return reinterpret_cast<BlocoDe*>(palavra_ & ~uintptr_t{1}); }
  static TComponent** Itens(BlocoDe* b) { return reinterpret_cast<TComponent**>(b + 1); }

  // A block of `capacidade` slots holding `primeiro`.
  static BlocoDe* Novo(uint32_t capacidade, TComponent* primeiro) {
    void* memoria = ::operator new(sizeof(BlocoDe) + std::size_t{capacidade} * sizeof(TComponent*));
    auto* b = new (memoria) BlocoDe{1, capacidade};
    Itens(b)[0] = primeiro;
    return b;
  }
  static BlocoDe* Crescer(BlocoDe* antigo) {
    const uint32_t capacidade = antigo->capacidade * 2;
    void* memoria = ::operator new(sizeof(BlocoDe) + std::size_t{capacidade} * sizeof(TComponent*));
    auto* novo = new (memoria) BlocoDe{antigo->tamanho, capacidade};
    std::copy(Itens(antigo), Itens(antigo) + antigo->tamanho, Itens(novo));
    Liberar(antigo);
    return novo;
  }
  static void Liberar(BlocoDe* b) { ::operator delete(b); }

  uintptr_t palavra_ = 0;
};

}  // namespace tavo
