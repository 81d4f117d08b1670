// A text offered as a TavoStream, for the tests that compile and run through
// the recogniser-library operations.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "library/tavodll.h"

namespace tavo::teste {

class FonteTexto {
 public:
  explicit FonteTexto(std::string texto) : texto_(std::move(texto)) {}
  TavoStream Fluxo() { return TavoStream{&FonteTexto::Ler, this}; }

 private:
  static int64_t Ler(void* self, void* buffer, int64_t count) {
    auto* f = static_cast<FonteTexto*>(self);
    auto n = static_cast<std::size_t>(std::min<int64_t>(count, static_cast<int64_t>(f->texto_.size() - f->lidos_)));
    std::memcpy(buffer, f->texto_.data() + f->lidos_, n);
    f->lidos_ += n;
    return static_cast<int64_t>(n);
  }
  std::string texto_;
  std::size_t lidos_ = 0;
};

}  // namespace tavo::teste
