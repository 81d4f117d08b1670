/*
 * Keeps every operation's failure inside the boundary. It also converts between C strings and
 * std::string, and wraps host handlers, given as code and self pointers, as engine callables.
 * TavoStream is read through a streambuf that fetches fixed blocks and keeps the absolute position
 * of the current block.
 */
#include "compiler/library/fronteira_c.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>

#include "engine/erro_sistema.h"
#include "engine/erros.h"
#include "engine/excecoes.h"

namespace tavo {
namespace {

// The limit leaves one byte of the message buffer for the terminating zero that CopiarTexto adds.
void Preencher(TavoFailure* falha, int32_t tipo, std::string_view mensagem) {
  falha->kind = tipo;
  CopiarTexto(mensagem, falha->message, static_cast<int32_t>(sizeof falha->message) - 1);
}

}  // namespace

// Must be called inside a catch handler: the bare throw rethrows the exception being handled so
// that it can be classified.
void DescreverFalha(TavoFailure* falha) {
  if (falha == nullptr) return;
  try {
    throw;
  } catch (const EAbort& e) {
    // An abort without a message is reported as a silent abort.
    Preencher(falha, e.Message().empty() ? TavoSilentAbort : TavoAbortWithMessage, e.Message());
  } catch (const std::exception& e) {
    // Words that cannot be built for want of memory give way to the fixed
    // text: nothing may leave through the boundary.
    try {
      // MensagemExcecao builds a string, which can itself fail to allocate.
      Preencher(falha, TavoOtherFailure, MensagemExcecao(e));
    } catch (const std::bad_alloc&) {
      Preencher(falha, TavoOtherFailure, erMemoriaInsuficiente);
    }
  } catch (...) {
    Preencher(falha, TavoOtherFailure, "Exceção desconhecida");
  }
}

std::string Texto(const char* s) { return s == nullptr ? std::string() : std::string(s); }

void CopiarTexto(std::string_view texto, char* buffer, int32_t maxLen) {
  if (buffer == nullptr || maxLen < 0) return;
  // With a 300-byte text and maxLen 255, 255 bytes are copied and buffer[255] gets the zero, so
  // the buffer needs maxLen + 1 bytes.
  std::size_t n = std::min(texto.size(), static_cast<std::size_t>(maxLen));
  if (n > 0) std::memcpy(buffer, texto.data(), n);
  buffer[n] = '\0';
}

tavo::TErrorProc Manipulador(::TErrorProc h) {
  // An empty function tells the engine there is no handler.
  if (h.code == nullptr) return {};
  // The C string is valid only for the duration of the host call.
  return [h](int32_t linha, int32_t inicio, int32_t fim, const std::string& msg) {
    h.code(h.self, linha, inicio, fim, msg.c_str());
  };
}

tavo::TLineProc Manipulador(::TLineProc h) {
  if (h.code == nullptr) return {};
  return [h] { h.code(h.self); };
}

tavo::TStepProc Manipulador(::TStepProc h) {
  if (h.code == nullptr) return {};
  return [h] { return h.code(h.self); };
}

LeitorFluxo::int_type LeitorFluxo::underflow() {
  // Bytes are still left in the block, so nothing is read.
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fluxo_ == nullptr || fluxo_->read == nullptr) return traits_type::eof();
  int64_t lidos = fluxo_->read(fluxo_->self, bloco_, static_cast<int64_t>(sizeof bloco_));
  // A negative count raises; a count of zero means the end of the stream.
  if (lidos < 0) throw EInOutError("Erro de leitura do fluxo de entrada");
  // The block being replaced is added before setg: after a first block of 4096 bytes,
  // antesDoBloco_ is 4096. On the first call the pointers are null and 0 is added.
  antesDoBloco_ += egptr() - eback();
  // A count larger than the block is clamped, so setg never passes the buffer's end.
  lidos = std::min<int64_t>(lidos, static_cast<int64_t>(sizeof bloco_));
  setg(bloco_, bloco_, bloco_ + lidos);
  return lidos == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

LeitorFluxo::pos_type LeitorFluxo::seekoff(off_type deslocamento, std::ios_base::seekdir direcao,
                                           std::ios_base::openmode modo) {
  const int64_t atual = antesDoBloco_ + (gptr() - eback());
  if (direcao == std::ios_base::cur) return seekpos(pos_type(atual + deslocamento), modo);
  if (direcao == std::ios_base::beg) return seekpos(pos_type(deslocamento), modo);
  // Seeking relative to the end is not supported and returns the failure position.
  return pos_type(off_type(-1));
}

LeitorFluxo::pos_type LeitorFluxo::seekpos(pos_type posicao, std::ios_base::openmode modo) {
  const int64_t alvo = posicao;
  // Only positions inside the current block, its end included, can be reached: with a second block
  // of n bytes loaded, that is 4096 to 4096 + n.
  if (!(modo & std::ios_base::in) || alvo < antesDoBloco_ || alvo > antesDoBloco_ + (egptr() - eback()))
    return pos_type(off_type(-1));
  // Only the get pointer moves; nothing is read again.
  setg(eback(), eback() + (alvo - antesDoBloco_), egptr());
  return posicao;
}

}  // namespace tavo
