// A pool of blocks of one size, for the objects of one class that a
// sub-machine makes while it runs (the states its adaptive functions
// generate, the transitions they insert). Blocks come from chunks of 1 MiB
// aligned on their size, whose header names the pool, so that a block finds
// its pool from its own address; a block given back goes to a free list that
// the next taking reuses. The owner releases the pool whole with Abandonar:
// at once when every block is back or was ended in bulk (SoltarEmBloco);
// otherwise the pool lives on and frees itself when its last block comes
// back, so an object that left its machine never loses its storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <sanitizer/asan_interface.h>

#include "engine/excecoes.h"

namespace tavo {

class TAVO_API ReservaBlocos {
 public:
  // Blocks of `tamanho` bytes, aligned on `alinhamento` (a power of two, at
  // most 64).
  ReservaBlocos(std::size_t tamanho, std::size_t alinhamento);
  ~ReservaBlocos();
  ReservaBlocos(const ReservaBlocos&) = delete;
  ReservaBlocos& operator=(const ReservaBlocos&) = delete;

  TAVO_EM_LINHA void* Tomar() {
    void* bloco = livre_;
    if (bloco != nullptr) {
      livre_ = *static_cast<void**>(bloco);
    } else if (proximo_ != fim_) {
      bloco = proximo_;
      proximo_ += tamanho_;
    } else {
      bloco = TomarDeNovoPedaco();
    }
    ASAN_UNPOISON_MEMORY_REGION(bloco, tamanho_);
    ++vivos_;
    return bloco;
  }
  // Gives `bloco` back to the pool that holds it.
  static void Devolver(void* bloco) { PedacoDe(bloco)->reserva->Receber(bloco); }
  // The pool that holds `bloco`, a block some pool gave.
  static const ReservaBlocos* De(const void* bloco) { return PedacoDe(bloco)->reserva; }
  // `bloco` lies in one of this pool's chunks.
  bool Contem(const void* bloco) const;
  // Contem for a pass over objects mostly taken one after another: the
  // chunk last found is tried first.
  class Pertence {
   public:
    explicit Pertence(const ReservaBlocos& reserva) : reserva_(reserva) {}
    bool operator()(const void* bloco) {
      const auto pedaco = reinterpret_cast<uintptr_t>(PedacoDe(bloco));
      if (pedaco == ultimo_) return true;
      if (!reserva_.Contem(bloco)) return false;
      ultimo_ = pedaco;
      return true;
    }

   private:
    const ReservaBlocos& reserva_;
    uintptr_t ultimo_ = 1;  // odd: no chunk's address
  };
  // Blocks taken and neither given back nor ended in bulk.
  std::size_t Vivos() const { return vivos_; }
  // `n` blocks whose objects ended without coming back, as their owner
  // leaves: they count no more, and their storage goes with the pool.
  void SoltarEmBloco(std::size_t n) { vivos_ -= n; }
  // The owner lets the pool go: freed now when no block lives, else when
  // the last one comes back.
  static void Abandonar(std::unique_ptr<ReservaBlocos> reserva);

 private:
  static constexpr std::size_t TamanhoPedaco = std::size_t{1} << 20;
  static constexpr std::size_t Cabecalho = 64;  // the chunk's header (its pool), aligned for any block
  struct Pedaco {
    ReservaBlocos* reserva;
  };
  static Pedaco* PedacoDe(const void* bloco) {
    return reinterpret_cast<Pedaco*>(reinterpret_cast<uintptr_t>(bloco) & ~(uintptr_t{TamanhoPedaco} - 1));
  }
  void NovoPedaco();
  // The first block of a new chunk.
  void* TomarDeNovoPedaco();
  // A block given back holds the link of the free list in its first word;
  // under AddressSanitizer the rest of it stays poisoned until it is taken
  // again (Tomar), so a use of a freed object is caught as with the heap.
  void Receber(void* bloco) {
    *static_cast<void**>(bloco) = livre_;
    livre_ = bloco;
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(bloco) + sizeof(void*), tamanho_ - sizeof(void*));
    if (--vivos_ == 0 && abandonada_) Encerrar();
  }
  // Frees the pool, abandoned, whose last block came back.
  void Encerrar();

  std::size_t tamanho_;
  void* livre_ = nullptr;          // the free list, linked through each block's first word
  char* proximo_ = nullptr;        // the next block never taken of the newest chunk
  char* fim_ = nullptr;            // where the newest chunk's blocks end
  std::vector<uintptr_t> pedacos_;  // the chunks, by address
  std::size_t vivos_ = 0;
  bool abandonada_ = false;
};

}  // namespace tavo
