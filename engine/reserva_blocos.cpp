#include "engine/reserva_blocos.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace tavo {

namespace {

// Chunks are mapped from the kernel, not taken from the C library's heap: an
// aligned request there leaves a fragment as large as the chunk beside it,
// which the heap keeps. Twice the chunk's size is mapped and what lies
// outside the aligned chunk is unmapped at once.
void* MapearPedaco(std::size_t tamanho) {
  void* mapa = mmap(nullptr, 2 * tamanho, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapa == MAP_FAILED) throw std::bad_alloc();
  auto inicio = reinterpret_cast<uintptr_t>(mapa);
  uintptr_t alinhado = (inicio + tamanho - 1) & ~(uintptr_t{tamanho} - 1);
  if (alinhado > inicio) munmap(mapa, alinhado - inicio);
  if (uintptr_t fim = inicio + 2 * tamanho; fim > alinhado + tamanho)
    munmap(reinterpret_cast<void*>(alinhado + tamanho), fim - alinhado - tamanho);
  return reinterpret_cast<void*>(alinhado);
}

}  // namespace

ReservaBlocos::ReservaBlocos(std::size_t tamanho, std::size_t alinhamento)
    : tamanho_((std::max(tamanho, sizeof(void*)) + alinhamento - 1) & ~(alinhamento - 1)) {}

ReservaBlocos::~ReservaBlocos() {
  for (uintptr_t p : pedacos_) {
    ASAN_UNPOISON_MEMORY_REGION(reinterpret_cast<void*>(p), TamanhoPedaco);
    munmap(reinterpret_cast<void*>(p), TamanhoPedaco);
  }
}

void* ReservaBlocos::TomarDeNovoPedaco() {
  NovoPedaco();
  void* bloco = proximo_;
  proximo_ += tamanho_;
  return bloco;
}

void ReservaBlocos::Encerrar() { delete this; }

bool ReservaBlocos::Contem(const void* bloco) const {
  return std::binary_search(pedacos_.begin(), pedacos_.end(), reinterpret_cast<uintptr_t>(PedacoDe(bloco)));
}

void ReservaBlocos::NovoPedaco() {
  auto* inicio = static_cast<char*>(MapearPedaco(TamanhoPedaco));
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
