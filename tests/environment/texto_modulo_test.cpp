// Module text: bytes read, shown and written back unchanged; byte columns of
// the compiler turned into character positions.
#include "environment/core/texto_modulo.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

// One file's case: its bytes, the text they decode to (line ends as "\n", characters as UTF-8),
// and the encoding and line end that decoding must report.
struct CasoTexto {
  const char* nome;
  std::string bytes;
  std::string texto;
  Codificacao codificacao;
  FimDeLinha fim;
};

class TextoDeArquivo : public ::testing::TestWithParam<CasoTexto> {};

// Decoding yields the text and its form, and encoding with that form must give back the exact
// bytes. For example, "a\xe7\xe3o\nfim" decodes as Latin-1 with Lf and is written back unchanged.
TEST_P(TextoDeArquivo, IsReadWithItsFormAndWrittenBackByteForByte) {
  const CasoTexto& caso = GetParam();
  TextoDecodificado lido = DecodificarTexto(caso.bytes);
  EXPECT_EQ(lido.texto, caso.texto);
  EXPECT_EQ(lido.forma.codificacao, caso.codificacao);
  EXPECT_EQ(lido.forma.fimDeLinha, caso.fim);
  EXPECT_EQ(CodificarTexto(lido.texto, lido.forma), caso.bytes);
}

// One invalid UTF-8 sequence makes the whole file Latin-1, with each byte becoming one character.
// This covers overlong, surrogate, truncated and out-of-range sequences. A file with no line end
// reports CrLf, and a byte order mark stays in the text.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoDeArquivo,
    ::testing::Values(
        CasoTexto{"Utf8CrLf", "a\xc3\xa7\xc3\xa3o\r\nfim\r\n", "a\xc3\xa7\xc3\xa3o\nfim\n", Codificacao::Utf8,
                  FimDeLinha::CrLf},
        CasoTexto{"Latin1Lf", "a\xe7\xe3o\nfim", "a\xc3\xa7\xc3\xa3o\nfim", Codificacao::Latin1, FimDeLinha::Lf},
        CasoTexto{"Latin1NoBreakSpace", "a\xa0" "b\r", "a\xc2\xa0" "b\n", Codificacao::Latin1, FimDeLinha::Cr},
        CasoTexto{"CrAlone", "a\rb\r\r", "a\nb\n\n", Codificacao::Utf8, FimDeLinha::Cr},
        CasoTexto{"NoLineEnd", "abc", "abc", Codificacao::Utf8, FimDeLinha::CrLf},
        CasoTexto{"Empty", "", "", Codificacao::Utf8, FimDeLinha::CrLf},
        CasoTexto{"FourByteCharacter", "\xf0\x9f\x98\x80\n", "\xf0\x9f\x98\x80\n", Codificacao::Utf8, FimDeLinha::Lf},
        CasoTexto{"ByteOrderMark", "\xef\xbb\xbfx\r\n", "\xef\xbb\xbfx\n", Codificacao::Utf8, FimDeLinha::CrLf},
        CasoTexto{"OverlongIsLatin1", "\xc0\xaf", "\xc3\x80\xc2\xaf", Codificacao::Latin1, FimDeLinha::CrLf},
        CasoTexto{"SurrogateIsLatin1", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80", Codificacao::Latin1,
                  FimDeLinha::CrLf},
        CasoTexto{"TruncatedIsLatin1", "ol\xc3", "ol\xc3\x83", Codificacao::Latin1, FimDeLinha::CrLf},
        CasoTexto{"AboveUnicodeIsLatin1", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80",
                  Codificacao::Latin1, FimDeLinha::CrLf}),
    [](const auto& info) { return std::string(info.param.nome); });

// Three kinds of line end are mixed here. The first one seen, a lone Lf, becomes the form, so the
// written bytes are not the ones read.
TEST(TextoModulo, MixedLineEndsAreWrittenWithTheFirstOne) {
  TextoDecodificado lido = DecodificarTexto("a\nb\r\nc\rd");
  EXPECT_EQ(lido.texto, "a\nb\nc\nd");
  EXPECT_EQ(CodificarTexto(lido.texto, lido.forma), "a\nb\nc\nd");
}

// Latin-1 is kept while every character fits in it. The euro sign does not fit, so the whole text
// is written as UTF-8.
TEST(TextoModulo, ALatin1TextThatGainedACharacterOutsideLatin1IsWrittenAsUtf8) {
  FormaTexto latin1{Codificacao::Latin1, FimDeLinha::Lf};
  EXPECT_EQ(CodificacaoEfetiva("a\xc3\xa7\n", latin1), Codificacao::Latin1);
  EXPECT_EQ(CodificarTexto("a\xc3\xa7\n", latin1), "a\xe7\n");
  const std::string comEuro = "\xc3\xa7 \xe2\x82\xac\n";  // "ç €"
  EXPECT_EQ(CodificacaoEfetiva(comEuro, latin1), Codificacao::Utf8);
  EXPECT_EQ(CodificarTexto(comEuro, latin1), comEuro);
}

// Byte 12 ends the emoji. Before it come a, ç, ã, o, the blank and x, which are 6 characters. The
// emoji adds 2 units, giving 8. An offset past the line counts the whole line, which is 9.
TEST(TextoModulo, ByteColumnsCountCharactersOfTheWrittenEncoding) {
  const std::string linha = "a\xc3\xa7\xc3\xa3o x\xf0\x9f\x98\x80y";  // "ação x😀y"
  // UTF-8: a(1) ç(2) ã(2) o(1) ' '(1) x(1) 😀(4) y(1)
  EXPECT_EQ(BytesDaLinha(linha, Codificacao::Utf8), 13u);
  EXPECT_EQ(CaracteresAteByte(linha, Codificacao::Utf8, 0), 0u);
  EXPECT_EQ(CaracteresAteByte(linha, Codificacao::Utf8, 6), 4u);
  EXPECT_EQ(CaracteresAteByte(linha, Codificacao::Utf8, 3), 2u);
  EXPECT_EQ(CaracteresAteByte(linha, Codificacao::Utf8, 2), 1u);  // inside ç: rounded down
  EXPECT_EQ(CaracteresAteByte(linha, Codificacao::Utf8, 12), 8u);  // the emoji is two UTF-16 units
  EXPECT_EQ(CaracteresAteByte(linha, Codificacao::Utf8, 100), 9u);
  // Latin-1: one byte per character.
  const std::string latin1 = "a\xc3\xa7\xc3\xa3o x";
  // The same characters written as Latin-1 take one byte each. So "ação x" is 6 bytes, and byte 4
  // falls just after "ação".
  EXPECT_EQ(BytesDaLinha(latin1, Codificacao::Latin1), 6u);
  EXPECT_EQ(CaracteresAteByte(latin1, Codificacao::Latin1, 4), 4u);
}

}  // namespace
}  // namespace tavo
