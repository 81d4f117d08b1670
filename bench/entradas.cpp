// The generated inputs: text of each language, from a fixed seed, so that
// every run and both sides of a comparison read the same bytes.
#include <filesystem>
#include <fstream>
#include <string>

#include "linguagens.h"

namespace tavo::bench {

namespace {

// A small linear congruential generator: the same numbers everywhere.
class Sorteio {
 public:
  // Advances the 64-bit state by a multiply and add, which wraps modulo 2^64, keeps its top 31
  // bits and reduces them modulo n, so the result is in 0..n-1. n must not be zero.
  uint32_t Ate(uint32_t n) {
    estado_ = estado_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(estado_ >> 33) % n;
  }

 private:
  // Each Sorteio starts from this seed, so every generator below draws the same sequence each time
  // it is called.
  uint64_t estado_ = 20240601;
};

// The file is kept only when it exists with exactly the requested size; its contents are not read.
bool JaGerado(const std::string& nome, std::size_t bytes) {
  std::error_code ec;
  return std::filesystem::file_size(nome, ec) == bytes && !ec;
}

const std::string Letras = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
const std::string Digitos = "0123456789";

}  // namespace

// A third of the tokens are numbers of 1 to 2c/3 digits. The rest are names: a letter or
// underscore followed by 0 to c-1 characters, each a digit one time in four. After each token
// comes a line feed, CRLF or tab (1/16 each) or else a space.
void GerarLexico(const std::string& nome, std::size_t bytes, uint32_t comprimento) {
  if (JaGerado(nome, bytes)) return;
  Sorteio s;
  std::string texto;
  texto.reserve(bytes + 32);
  while (texto.size() < bytes) {
    if (s.Ate(3) == 0) {
      for (uint32_t n = 1 + s.Ate(comprimento * 2 / 3); n > 0; --n) texto += Digitos[s.Ate(10)];
    } else {
      texto += Letras[s.Ate(static_cast<uint32_t>(Letras.size()))];
      for (uint32_t n = s.Ate(comprimento); n > 0; --n)
        texto += s.Ate(4) == 0 ? Digitos[s.Ate(10)] : Letras[s.Ate(static_cast<uint32_t>(Letras.size()))];
    }
    uint32_t separador = s.Ate(16);
    texto += separador == 0 ? "\n" : separador == 1 ? "\r\n" : separador == 2 ? "\t" : " ";
  }
  // Cuts the text to exactly bytes so that the file ends in a line feed; the cut may split a token
  // or a CRLF.
  texto.resize(bytes - 1);
  texto += '\n';
  std::ofstream(nome, std::ios::binary).write(texto.data(), static_cast<std::streamsize>(texto.size()));
}

void GerarParenteses(const std::string& nome, std::size_t bytes, int profundidadeMaxima) {
  if (JaGerado(nome, bytes)) return;
  Sorteio s;
  std::string texto;
  texto.reserve(bytes);
  int profundidade = 0;
  while (texto.size() + static_cast<std::size_t>(profundidade) < bytes) {
    // At depth 0 a parenthesis must open. Below the maximum depth it opens half the time, and at
    // the maximum it always closes.
    bool abre = profundidade == 0 || (profundidade < profundidadeMaxima && s.Ate(2) == 0);
    texto += abre ? '(' : ')';
    profundidade += abre ? 1 : -1;
  }
  // Closes every parenthesis still open, so the text is balanced.
  texto.append(static_cast<std::size_t>(profundidade), ')');
  std::ofstream(nome, std::ios::binary).write(texto.data(), static_cast<std::streamsize>(texto.size()));
}

void GerarPalavras(const std::string& nome, std::size_t bytes, int nMaximo) {
  if (JaGerado(nome, bytes)) return;
  Sorteio s;
  std::string texto;
  texto.reserve(bytes);
  auto palavra = [&](std::size_t n) { texto.append(n, 'a').append(n, 'b').append(n, 'c') += '\n'; };
  // Keeps room for the largest word, 3·nMaximo + 1 bytes, plus 16 bytes, so that the exact tail
  // below always fits.
  const std::size_t folga = 3 * static_cast<std::size_t>(nMaximo) + 1 + 16;
  while (texto.size() + folga <= bytes) palavra(1 + s.Ate(static_cast<uint32_t>(nMaximo)));
  // The rest, exactly: one word of 1 to 4 letters each (3n + 1 bytes takes
  // every remainder modulo 4), then words "abc".
  std::size_t resto = bytes - texto.size();
  // n = 1..4 gives words of 4, 7, 10 or 13 bytes, which are 0, 3, 2 and 1 modulo 4. For example,
  // resto = 22 is 2 modulo 4, so n = 3 writes 10 bytes and three "abc\n" fill the last 12.
  std::size_t n = 1;
  while ((3 * n + 1) % 4 != resto % 4) ++n;
  palavra(n);
  while (texto.size() < bytes) palavra(1);
  std::ofstream(nome, std::ios::binary).write(texto.data(), static_cast<std::streamsize>(texto.size()));
}

void GerarExpressoes(const std::string& nome, std::size_t bytes) {
  if (JaGerado(nome, bytes)) return;
  Sorteio s;
  std::string texto;
  texto.reserve(bytes + 256);
  // Appends one factor: a number, a name, or (rarely, while shallow) an
  // expression in parentheses.
  struct Gerador {
    Sorteio& s;
    std::string& t;
    void Fator(int profundidade) {
      uint32_t r = s.Ate(8);
      // Parentheses appear one time in eight, and only below depth 6, which bounds the recursion.
      if (r == 0 && profundidade < 6) {
        t += '(';
        Expressao(profundidade + 1);
        t += ')';
      } else if (r < 4) {
        for (uint32_t n = 1 + s.Ate(5); n > 0; --n) t += Digitos[s.Ate(10)];
      } else {
        t += Letras[s.Ate(static_cast<uint32_t>(Letras.size()))];
        for (uint32_t n = s.Ate(6); n > 0; --n) t += Letras[s.Ate(static_cast<uint32_t>(Letras.size()))];
      }
    }
    void Termo(int profundidade) {
      Fator(profundidade);
      for (uint32_t n = s.Ate(3); n > 0; --n) {
        t += s.Ate(2) == 0 ? " * " : "*";
        Fator(profundidade);
      }
    }
    void Expressao(int profundidade) {
      Termo(profundidade);
      for (uint32_t n = s.Ate(3); n > 0; --n) {
        t += s.Ate(2) == 0 ? " + " : "+";
        Termo(profundidade);
      }
    }
  } g{s, texto};
  // Each pass writes one statement ending in ';'.
  for (;;) {
    std::size_t antes = texto.size();
    g.Expressao(0);
    texto += s.Ate(4) == 0 ? ";\n" : "; ";
    // A statement that overshoots is removed whole, so the text ends after a complete statement.
    if (texto.size() > bytes) {
      texto.resize(antes);
      break;
    }
  }
  // Blanks make up the exact size.
  texto.append(bytes - texto.size(), ' ');
  std::ofstream(nome, std::ios::binary).write(texto.data(), static_cast<std::streamsize>(texto.size()));
}

// Writes 3n bytes with no line feed, and it always rewrites the file.
void GerarPalavraUnica(const std::string& nome, int n) {
  std::string texto(static_cast<std::size_t>(n), 'a');
  texto.append(static_cast<std::size_t>(n), 'b').append(static_cast<std::size_t>(n), 'c');
  std::ofstream(nome, std::ios::binary).write(texto.data(), static_cast<std::streamsize>(texto.size()));
}

}  // namespace tavo::bench
