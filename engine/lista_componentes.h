// The components an owner holds, in order of insertion, in one word: empty,
// the single component itself (a state with one transition, most generated
// states), or, with its low bit set, a block holding the index of the named
// components, the count, the capacity and the components, whose capacity
// doubles as it fills. A component is aligned to more than one byte, so the
// low bit tells the two apart. The index exists once a named component has
// arrived; making it moves even a single component into a block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/indice_nomes.h"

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
  // Neither a component nor a block: the one word is null.
  bool Nada() const { return palavra_ == 0; }
  TComponent* operator[](std::size_t i) const {
    if (EmBloco()) return Itens(Bloco())[i];
    return Unico();
  }
  TComponent* back() const { return (*this)[size() - 1]; }

  // The common cases inline: the first component, or a block with room.
  void push_back(TComponent* c) {
    if (palavra_ == 0) {
      palavra_ = reinterpret_cast<uintptr_t>(c);
      return;
    }
    if (EmBloco()) {
      BlocoDe* b = Bloco();
      if (b->tamanho < b->capacidade) {
        Itens(b)[b->tamanho++] = c;
        return;
      }
    }
    AnexarCrescendo(c);
  }
  // push_back where a block must be made or grown.
  [[gnu::noinline]] void AnexarCrescendo(TComponent* c) {
    BlocoDe* b = EmBloco() ? Bloco() : Novo(2);
    if (b->tamanho == b->capacidade) b = Crescer(b);
    Itens(b)[b->tamanho++] = c;
    palavra_ = reinterpret_cast<uintptr_t>(b) | 1;
  }

  using Indice = IndiceNomes<TComponent*>;
  // The index of the named components, or nullptr before the first one.
  Indice* IndiceDeNomes() const { return EmBloco() ? Bloco()->indice.get() : nullptr; }
  // Drops the index (all the components are about to leave).
  void DescartarIndice() {
    if (EmBloco()) Bloco()->indice.reset();
  }
  Indice& CriarIndiceDeNomes() {
    if (!EmBloco()) palavra_ = reinterpret_cast<uintptr_t>(Novo(1)) | 1;
    BlocoDe* b = Bloco();
    if (!b->indice) b->indice = std::make_unique<Indice>();
    return *b->indice;
  }
  // Removes, in one pass, every component for which `sai(c)` holds; the
  // others keep their order.
  template <class Sai>
  void RemoverSe(Sai sai) {
    if (!EmBloco()) {
      if (palavra_ != 0 && sai(Unico())) palavra_ = 0;
      return;
    }
    BlocoDe* b = Bloco();
    TComponent** itens = Itens(b);
    b->tamanho = static_cast<uint32_t>(std::remove_if(itens, itens + b->tamanho, sai) - itens);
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
    std::unique_ptr<Indice> indice;
    uint32_t tamanho;
    uint32_t capacidade;
  };

  bool EmBloco() const { return (palavra_ & 1) != 0; }
  TComponent* Unico() const { return reinterpret_cast<TComponent*>(palavra_); }
  BlocoDe* Bloco() const { return reinterpret_cast<BlocoDe*>(palavra_ & ~uintptr_t{1}); }
  static TComponent** Itens(BlocoDe* b) { return reinterpret_cast<TComponent**>(b + 1); }

  // A block of `capacidade` slots holding what the word holds now: nothing
  // or a single component.
  BlocoDe* Novo(uint32_t capacidade) const {
    BlocoDe* b = Alocar(capacidade);
    if (palavra_ != 0) Itens(b)[b->tamanho++] = Unico();
    return b;
  }
  static BlocoDe* Alocar(uint32_t capacidade) {
    void* memoria = ::operator new(sizeof(BlocoDe) + std::size_t{capacidade} * sizeof(TComponent*));
    return new (memoria) BlocoDe{nullptr, 0, capacidade};
  }
  static BlocoDe* Crescer(BlocoDe* antigo) {
    BlocoDe* novo = Alocar(antigo->capacidade * 2);
    novo->indice = std::move(antigo->indice);
    novo->tamanho = antigo->tamanho;
    std::copy(Itens(antigo), Itens(antigo) + antigo->tamanho, Itens(novo));
    Liberar(antigo);
    return novo;
  }
  static void Liberar(BlocoDe* b) {
    b->~BlocoDe();
    ::operator delete(b);
  }

  uintptr_t palavra_ = 0;
};

}  // namespace tavo
