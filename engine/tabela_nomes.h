// A table of named components: one entry per name (compared without regard
// to case), looked up by hash, and read by 1-based position in sorted name
// order. Sorting happens lazily, the first time an order is asked for after
// an insertion, so building a large table costs O(n log n) in all. An entry
// is the object alone: its name is the object's own, which therefore must
// not change while the object is in the table. The index by name holds entry
// positions and is rebuilt after a sort. Entries may also come in outside the
// index (AdicionarForaDoIndice): the table's owner finds those itself (by a
// number their names carry, for instance) until an order is asked for or one
// of them leaves, when they all join the index under their names. The table
// does not own its objects.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/excecoes.h"
#include "engine/indice_nomes.h"
#include "engine/nomes.h"

namespace tavo {

template <class T>
class TabelaNomes {
 public:
  // Adds the object under its name unless the name is present; false when
  // it was present.
  bool Adicionar(T* objeto) { return Adicionar(objeto, HashDoNome(objeto->Name())); }
  // The same with the name's hash already at hand.
  bool Adicionar(T* objeto, uint32_t hash) {
    const std::string& nome = objeto->Name();
    if (Procurar(nome, hash) != 0) return false;
    AdicionarNovo(objeto, hash);
    return true;
  }
  // The same when the caller knows that no entry bears the name.
  void AdicionarNovo(T* objeto, uint32_t hash) {
    entradas_.push_back(objeto);
    indice_.Inserir(static_cast<uint32_t>(entradas_.size()), hash);
    ordenada_ = false;
  }
  // Adds an entry that the index leaves out (see above); the caller knows
  // that no entry bears its name.
  void AdicionarForaDoIndice(T* objeto) { foraDoIndice_.push_back(objeto); }
  // The entries outside the index, in the order of their addition.
  const std::vector<T*>& ForaDoIndice() const { return foraDoIndice_; }
  // The entries outside the index join it under their names.
  void IndexarForaDoIndice() const {
    if (foraDoIndice_.empty()) return;
    for (T* o : foraDoIndice_) {
      entradas_.push_back(o);
      indice_.Inserir(static_cast<uint32_t>(entradas_.size()), HashDoNome(o->Name()));
    }
    foraDoIndice_.clear();
    foraDoIndice_.shrink_to_fit();
    ordenada_ = false;
  }

  bool Localizar(std::string_view nome, T*& objeto) const {
    uint32_t posicao = Procurar(nome, HashDoNome(nome));
    if (posicao == 0) return false;
    objeto = entradas_[posicao - 1];
    return true;
  }
  T* Obter(std::string_view nome) const {
    T* o = nullptr;
    return Localizar(nome, o) ? o : nullptr;
  }
  int Count() const { return static_cast<int>(entradas_.size() + foraDoIndice_.size()); }
  // The object at 1-based position `posicao` in name order; raises the list
  // index error outside 1..Count.
  T* Item(int posicao) const {
    if (posicao < 1 || posicao > Count()) ErroIndiceLista(posicao);
    return Ordenadas()[static_cast<std::size_t>(posicao - 1)];
  }
  const std::string& NomeItem(int posicao) const {
    if (posicao < 1 || posicao > Count()) ErroIndiceLista(posicao);
    return Ordenadas()[static_cast<std::size_t>(posicao - 1)]->Name();
  }
  // Every entry in name order.
  const std::vector<T*>& Ordenadas() const {
    IndexarForaDoIndice();
    if (!ordenada_) {
      std::stable_sort(entradas_.begin(), entradas_.end(),
                       [](const T* a, const T* b) { return CompararNomes(a->Name(), b->Name()) < 0; });
      ordenada_ = true;
      Reindexar();
    }
    return entradas_;
  }
  // The entry named `nome` among those for which `aceita(objeto)` holds;
  // `aceita` is asked before an entry's name is read.
  template <class Aceita>
  T* ProcurarEntre(std::string_view nome, uint32_t hash, const Aceita& aceita) const {
    uint32_t posicao = indice_.Procurar(nome, hash, [&](uint32_t p) -> std::string_view {
      const T* o = entradas_[p - 1];
      return aceita(o) ? std::string_view(o->Name()) : std::string_view();
    });
    return posicao == 0 ? nullptr : entradas_[posicao - 1];
  }
  // Takes the entry at address `objeto` out of the table (the object is
  // not read: it may be leaving); the index is built again, so this costs
  // time proportional to the table.
  bool Remover(const void* objeto) {
    auto fora = std::find(foraDoIndice_.begin(), foraDoIndice_.end(), objeto);
    if (fora != foraDoIndice_.end()) {  // the others join the index: their numbers no longer follow on
      foraDoIndice_.erase(fora);
      IndexarForaDoIndice();
      return true;
    }
    auto it = std::find_if(entradas_.begin(), entradas_.end(),
                           [objeto](const T* o) { return static_cast<const void*>(o) == objeto; });
    if (it == entradas_.end()) return false;
    entradas_.erase(it);
    Reindexar();
    return true;
  }
  void Limpar() {
    foraDoIndice_.clear();
    entradas_.clear();
    indice_.Limpar();
    ordenada_ = true;
  }

 private:
  // The 1-based position of the entry named `nome` in entradas_, or 0.
  uint32_t Procurar(std::string_view nome, uint32_t hash) const {
    return indice_.Procurar(nome, hash, [this](uint32_t p) -> std::string_view { return entradas_[p - 1]->Name(); });
  }

  void Reindexar() const {
    indice_.Limpar();
    for (std::size_t i = 0; i < entradas_.size(); ++i)
      indice_.Inserir(static_cast<uint32_t>(i + 1), HashDoNome(entradas_[i]->Name()));
  }

  mutable std::vector<T*> entradas_;
  mutable std::vector<T*> foraDoIndice_;
  mutable bool ordenada_ = true;
  mutable IndiceNomes<uint32_t> indice_;  // positions in entradas_, plus 1
};

}  // namespace tavo
