// What the library operations need at the C boundary: running an operation's
// body so that nothing it raises crosses (the failure is described in a
// TavoFailure instead), texts in and out, handlers as method pointers, and a
// TavoStream read as a standard input stream.
#pragma once

#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>

#include "engine/callback.h"
#include "library/tavodll.h"

namespace tavo {

// Describes the exception being handled in `falha` (when not null).
void DescreverFalha(TavoFailure* falha);

// Runs `corpo` with `falha` cleared first; what it raises is described in
// `falha`, and `seFalhar` is returned instead of its result.
template <class T, class F>
T Proteger(TavoFailure* falha, T seFalhar, F&& corpo) {
  if (falha != nullptr) {
    falha->kind = TavoNothingRaised;
    falha->message[0] = '\0';
  }
  try {
    return corpo();
  } catch (...) {
    DescreverFalha(falha);
    return seFalhar;
  }
}

template <class F>
void Proteger(TavoFailure* falha, F&& corpo) {
  Proteger(falha, 0, [&] {
    corpo();
    return 0;
  });
}

// A C string as a string; NULL is the empty string.
std::string Texto(const char* s);

// Copies at most `maxLen` bytes of `texto` and a terminating zero into
// `buffer`; nothing when `buffer` is NULL or `maxLen` negative.
void CopiarTexto(std::string_view texto, char* buffer, int32_t maxLen);

// Handlers of the callback record; a NULL code gives no handler.
tavo::TErrorProc Manipulador(::TErrorProc h);
tavo::TLineProc Manipulador(::TLineProc h);
tavo::TStepProc Manipulador(::TStepProc h);

// The bytes of a TavoStream, read in blocks; a NULL stream is empty. Seeking
// works back to the start while the first block has not been passed, and to
// the current position; a read error raises EInOutError.
class LeitorFluxo : public std::streambuf {
 public:
  explicit LeitorFluxo(const TavoStream* fluxo) : fluxo_(fluxo) {}

 protected:
  int_type underflow() override;
  pos_type seekoff(off_type deslocamento, std::ios_base::seekdir direcao, std::ios_base::openmode modo) override;
  pos_type seekpos(pos_type posicao, std::ios_base::openmode modo) override;

 private:
  const TavoStream* fluxo_;
  char bloco_[4096];
  int64_t antesDoBloco_ = 0;  // bytes of the stream before the current block
};

class FluxoEntrada : public std::istream {
 public:
  explicit FluxoEntrada(const TavoStream* fluxo) : std::istream(nullptr), leitor_(fluxo) {
    rdbuf(&leitor_);
    exceptions(std::ios_base::badbit);
  }

 private:
  LeitorFluxo leitor_;
};

}  // namespace tavo
