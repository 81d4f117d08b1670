#include "engine/reserva_blocos.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <new>

namespace tavo {

namespace {
constexpr std::size_t Alinhamento = 16;
}  // namespace

ReservaBlocos::ReservaBlocos(std::size_t tamanho)
    : tamanho_((std::max(tamanho, sizeof(void*)) + Alinhamento - 1) & ~(Alinhamento - 1)) {}

ReservaBlocos::~ReservaBlocos() {
  for (uintptr_t p : pedacos_) {
    ASAN_UNPOISON_MEMORY_REGION(reinterpret_cast<void*>(p), TamanhoPedaco);
    ::operator delete(reinterpret_cast<void*>(p), std::align_val_t{TamanhoPedaco});
  }
}

// A block given back holds the link of the free list in its first word;
// under AddressSanitizer the rest of it stays poisoned until it is taken
// again, so a use of a freed object is caught as with the heap.
void* ReservaBlocos::Tomar() {
  void* bloco;
  if (livre_ != nullptr) {
    bloco = livre_;
    livre_ = *static_cast<void**>(bloco);
  } else {
    if (proximo_ == fim_) NovoPedaco();
    bloco = proximo_;
    proximo_ += tamanho_;
  }
  ASAN_UNPOISON_MEMORY_REGION(bloco, tamanho_);
  ++vivos_;
  return bloco;
}

void ReservaBlocos::Devolver(void* bloco) { PedacoDe(bloco)->reserva->Receber(bloco); }

void ReservaBlocos::Receber(void* bloco) {
  *static_cast<void**>(bloco) = livre_;
  livre_ = bloco;
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(bloco) + sizeof(void*), tamanho_ - sizeof(void*));
  if (--vivos_ == 0 && abandonada_) delete this;
}

bool ReservaBlocos::Contem(const void* bloco) const {
  return std::binary_search(pedacos_.begin(), pedacos_.end(), reinterpret_cast<uintptr_t>(PedacoDe(bloco)));
}

void ReservaBlocos::NovoPedaco() {
  auto* inicio = static_cast<char*>(::operator new(TamanhoPedaco, std::align_val_t{TamanhoPedaco}));
  new (inicio) Pedaco{this};
  auto endereco = reinterpret_cast<uintptr_t>(inicio);
  pedacos_.insert(std::upper_bound(pedacos_.begin(), pedacos_.end(), endereco), endereco);
  proximo_ = inicio + Cabecalho;
  fim_ = proximo_ + (TamanhoPedaco - Cabecalho) / tamanho_ * tamanho_;
}

void ReservaBlocos::Abandonar(std::unique_ptr<ReservaBlocos> reserva) {
  if (reserva == nullptr || reserva->vivos_ == 0) return;
  reserva.release()->abandonada_ = true;
}

}  // namespace tavo
