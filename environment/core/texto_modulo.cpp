/*
 * Turns a module file's bytes into UTF-8 text with '\n' line ends, records how to write them back,
 * and re-encodes them. DecodificarTexto first finds the file's first line end and checks the whole
 * buffer for UTF-8, then maps byte by byte. CodificarTexto first picks the encoding the text can
 * actually be written in, then walks its code points, putting back the recorded line end.
 * CaracteresAteByte and BytesDaLinha measure one line as it would be written, so byte offsets can
 * be turned into UTF-16 character counts.
 */
#include "environment/core/texto_modulo.h"

#include <cstdint>

namespace tavo {

namespace {

// Length of the UTF-8 sequence that starts with `lider`, 0 for a byte that
// cannot start one.
std::size_t TamanhoSequencia(unsigned char lider) {
  if (lider < 0x80) return 1;
  // 0xC0 and 0xC1 are left out: they could only start overlong two-byte forms such as C0 80 for
  // U+0000.
  if (lider >= 0xC2 && lider <= 0xDF) return 2;
  if (lider >= 0xE0 && lider <= 0xEF) return 3;
  // F5 to FF would encode above U+10FFFF, and 80 to BF are continuation bytes, so both give 0.
  if (lider >= 0xF0 && lider <= 0xF4) return 4;
  return 0;
}

// The code point of the well-formed sequence of `tamanho` bytes at `p`.
char32_t CodigoDaSequencia(const unsigned char* p, std::size_t tamanho) {
  switch (tamanho) {
    case 1:
      return p[0];
    case 2:
      // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
      return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3:
      return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    default:
      return (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
             (p[3] & 0x3F);
  }
}

bool Continuacao(unsigned char c) { return (c & 0xC0) == 0x80; }

// Whether the sequence of `tamanho` bytes at `p` (all present) is well formed.
bool SequenciaValida(const unsigned char* p, std::size_t tamanho) {
  for (std::size_t i = 1; i < tamanho; ++i)
    if (!Continuacao(p[i])) return false;
  if (tamanho == 3) {
    // E0 followed by 80 to 9F would encode a value below U+0800, which fits in two bytes.
    if (p[0] == 0xE0 && p[1] < 0xA0) return false;  // overlong
    // ED A0 to ED BF would encode the surrogates U+D800 to U+DFFF.
    if (p[0] == 0xED && p[1] >= 0xA0) return false;  // surrogate
  }
  if (tamanho == 4) {
    if (p[0] == 0xF0 && p[1] < 0x90) return false;  // overlong
    if (p[0] == 0xF4 && p[1] >= 0x90) return false;  // above U+10FFFF
  }
  return true;
}

// Calls `visitar(codigo, tamanho)` for each character of valid UTF-8 text.
template <typename Visitante>
void PercorrerUtf8(std::string_view texto, Visitante&& visitar) {
  const auto* p = reinterpret_cast<const unsigned char*>(texto.data());
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t tamanho = TamanhoSequencia(p[i]);
    // A stray byte becomes its own code point (its byte value), so the walk always advances.
    if (tamanho == 0 || i + tamanho > texto.size()) tamanho = 1;  // not expected: taken as one byte
    if (!visitar(CodigoDaSequencia(p + i, tamanho), tamanho)) return;
    i += tamanho;
  }
}

FimDeLinha PrimeiroFimDeLinha(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') return FimDeLinha::Lf;
    // Only the first line end decides; a CR as the last byte counts as a lone CR.
    if (bytes[i] == '\r') return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? FimDeLinha::CrLf : FimDeLinha::Cr;
  }
  // With no line end at all the default for new pages applies.
  return FimDeLinha::CrLf;
}

void AcrescentarUtf8(std::string& destino, char32_t codigo) {
  if (codigo < 0x80) {
    destino += char(codigo);
  } else if (codigo < 0x800) {
    destino += char(0xC0 | (codigo >> 6));
    destino += char(0x80 | (codigo & 0x3F));
  } else if (codigo < 0x10000) {
    destino += char(0xE0 | (codigo >> 12));
    destino += char(0x80 | ((codigo >> 6) & 0x3F));
    destino += char(0x80 | (codigo & 0x3F));
  } else {
    destino += char(0xF0 | (codigo >> 18));
    destino += char(0x80 | ((codigo >> 12) & 0x3F));
    destino += char(0x80 | ((codigo >> 6) & 0x3F));
    destino += char(0x80 | (codigo & 0x3F));
  }
}

std::string_view TextoDoFim(FimDeLinha fim) {
  switch (fim) {
    case FimDeLinha::CrLf:
      return "\r\n";
    case FimDeLinha::Lf:
      return "\n";
    case FimDeLinha::Cr:
      return "\r";
  }
  return "\r\n";
}

}  // namespace

bool Utf8Valido(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t tamanho = TamanhoSequencia(p[i]);
    if (tamanho == 0 || i + tamanho > bytes.size() || !SequenciaValida(p + i, tamanho)) return false;
    i += tamanho;
  }
  return true;
}

TextoDecodificado DecodificarTexto(std::string_view bytes) {
  TextoDecodificado resultado;
  resultado.forma.fimDeLinha = PrimeiroFimDeLinha(bytes);
  bool utf8 = Utf8Valido(bytes);
  resultado.forma.codificacao = utf8 ? Codificacao::Utf8 : Codificacao::Latin1;
  std::string& texto = resultado.texto;
  // In Latin-1 each byte above 0x7F grows to two, so an eighth is reserved beyond the size.
  texto.reserve(utf8 ? bytes.size() : bytes.size() + bytes.size() / 8);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      // CR LF and a lone CR both become one '\n' whatever the first line end was, so a file with
      // mixed line ends is written back with its first kind only.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      texto += '\n';
    } else if (utf8 || c < 0x80) {
      texto += char(c);
    } else {
      // A Latin-1 byte's value is its code point, e.g. 0xE9 becomes C3 A9.
      AcrescentarUtf8(texto, c);
    }
  }
  return resultado;
}

Codificacao CodificacaoEfetiva(std::string_view textoUtf8, const FormaTexto& forma) {
  if (forma.codificacao == Codificacao::Utf8) return Codificacao::Utf8;
  bool cabe = true;
  // Returning false at the first code point above 0xFF stops the walk with `cabe` false.
  PercorrerUtf8(textoUtf8, [&](char32_t codigo, std::size_t) { return cabe = codigo <= 0xFF; });
  return cabe ? Codificacao::Latin1 : Codificacao::Utf8;
}

std::string CodificarTexto(std::string_view textoUtf8, const FormaTexto& forma) {
  const bool latin1 = CodificacaoEfetiva(textoUtf8, forma) == Codificacao::Latin1;
  const std::string_view fim = TextoDoFim(forma.fimDeLinha);
  std::string bytes;
  bytes.reserve(textoUtf8.size() + textoUtf8.size() / 16);
  // The Latin-1 branch narrows the code point to one byte; the effective encoding is Latin-1 only
  // when every code point is at most 0xFF.
  PercorrerUtf8(textoUtf8, [&](char32_t codigo, std::size_t) {
    if (codigo == '\n')
      bytes += fim;
    else if (latin1)
      bytes += char(codigo);
    else
      AcrescentarUtf8(bytes, codigo);
    return true;
  });
  return bytes;
}

std::size_t CaracteresAteByte(std::string_view linhaUtf8, Codificacao codificacao, std::size_t bytes) {
  std::size_t consumidos = 0, caracteres = 0;
  PercorrerUtf8(linhaUtf8, [&](char32_t codigo, std::size_t tamanho) {
    std::size_t tamanhoGravado = codificacao == Codificacao::Latin1 ? 1 : tamanho;
    // Stops before a character that would cross the limit. For example, with "é" and `bytes` 1,
    // UTF-8 needs 2 bytes, so the count is 0, while Latin-1 needs 1, so the count is 1.
    if (consumidos + tamanhoGravado > bytes) return false;
    consumidos += tamanhoGravado;
    // A code point above U+FFFF takes two UTF-16 units.
    caracteres += codigo >= 0x10000 ? 2 : 1;
    return true;
  });
  return caracteres;
}

std::size_t BytesDaLinha(std::string_view linhaUtf8, Codificacao codificacao) {
  if (codificacao == Codificacao::Utf8) return linhaUtf8.size();
  std::size_t caracteres = 0;
  // Latin-1 writes one byte per code point.
  PercorrerUtf8(linhaUtf8, [&](char32_t, std::size_t) { return ++caracteres, true; });
  return caracteres;
}

}  // namespace tavo
