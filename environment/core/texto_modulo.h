// The text of a module file as the editor shows it, and back to bytes.
// A file is read as UTF-8 when it is valid UTF-8 and as Latin-1 otherwise;
// its lines may end in CR LF, LF or a lone CR, and the page's text keeps
// them as '\n'. Writing turns '\n' back into the line end the file was read
// with (the first one found; CR LF for a file without any) and the text into
// the encoding it was read in, so an unchanged page gives its file back byte
// for byte. A Latin-1 page that gained a character outside Latin-1 is
// written as UTF-8 rather than lose that character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavo {

enum class Codificacao { Utf8, Latin1 };
enum class FimDeLinha { CrLf, Lf, Cr };

// How a page's text becomes the bytes of its file. New pages: UTF-8, CR LF.
struct FormaTexto {
  Codificacao codificacao = Codificacao::Utf8;
  FimDeLinha fimDeLinha = FimDeLinha::CrLf;
  bool operator==(const FormaTexto&) const = default;
};

struct TextoDecodificado {
  std::string texto;  // UTF-8, lines separated by '\n'
  FormaTexto forma;
};

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool Utf8Valido(std::string_view bytes);

// The text of a file's bytes, with the form to write it back in.
TextoDecodificado DecodificarTexto(std::string_view bytes);

// The encoding `textoUtf8` is written in under `forma`: Latin-1 only when the
// form says so and every character fits in it.
Codificacao CodificacaoEfetiva(std::string_view textoUtf8, const FormaTexto& forma);

// The bytes of a file holding `textoUtf8` (valid UTF-8, lines separated by
// '\n') written in `forma`.
std::string CodificarTexto(std::string_view textoUtf8, const FormaTexto& forma);

// How many characters of `linhaUtf8` (valid UTF-8) lie in its first `bytes`
// bytes when it is written in `codificacao`, counted in UTF-16 units as the
// text widgets count them. `bytes` beyond the line counts the whole line.
std::size_t CaracteresAteByte(std::string_view linhaUtf8, Codificacao codificacao, std::size_t bytes);

// The length in bytes of `linhaUtf8` written in `codificacao`.
std::size_t BytesDaLinha(std::string_view linhaUtf8, Codificacao codificacao);

}  // namespace tavo
