// A character-level machine without a step handler takes runs of plain
// transitions straight from the input's block; with a handler every step is
// taken in full. Both must leave exactly the same traces: the image, line and
// column that each routine sees (the last one at the end of the text) and
// the errors. The texts cross block boundaries, mix the
// three kinds of line end and put routines and errors inside long runs.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/reconhecedor_teste.h"

namespace tavo::teste {
namespace {

struct Visto {
  std::string imagem;
  int32_t linha;
  int32_t coluna;
  bool operator==(const Visto&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Visto& v) {
  return os << "(\"" << v.imagem << "\", " << v.linha << ", " << v.coluna << ")";
}

// Where the routines of the run in progress write what they see.
std::vector<Visto>* vistos = nullptr;

void Anotar(aSubMaquina*&, aCadeiaEntrada* entrada, const std::string& imagem) {
  vistos->push_back({imagem, entrada->Linha, entrada->Coluna});
}

struct Resultado {
  std::string fim;
  std::vector<Erro> erros;
  std::vector<Visto> vistos;
  bool operator==(const Resultado&) const = default;
};

// Words of letters, each ended by a blank or a line end, which hand their
// image to a routine; a '1' inside a word runs the routine too; '.' ends the
// text and shows the routine where the input stands at the end. The initial state empties the image, so each word's image is its own.
struct Corrida : Reconhecedor {
  aSubMaquina* lex = nullptr;

  Corrida() {
    lex = M("L");
    lex->GerarImagemAtomo = true;
    aEstado* e1 = E(lex, "e1");
    aEstado* e2 = E(lex, "e2");
    // A 'q' inside a word leads to a state of its own, which the next letter
    // leaves again: runs of plain steps pass from state to state.
    aEstado* e4 = E(lex, "e4");
    T(e2, 'q', e4);
    for (int c = 'a'; c <= 'z'; ++c) T(e4, c, e2);
    for (int c : {' ', '\t', '\r', '\n', '1'}) T(e4, c, c == '1' ? e2 : e1, 0, nullptr, Anotar, "Anotar");
    T(e4, '.', nullptr, 0, nullptr, Anotar, "Anotar");
    for (int c = 'a'; c <= 'z'; ++c) {
      T(e1, c, e2);
      T(e2, c, e2);
    }
    for (int c : {' ', '\t', '\r', '\n'}) {
      T(e1, c, e1);
      T(e2, c, e1, 0, nullptr, Anotar, "Anotar");
    }
    T(e2, '1', e2, 0, nullptr, Anotar, "Anotar");
    // An empty transition out of a word, which a byte 0 must not take as a
    // character.
    aEstado* e3 = E(lex, "e3");
    T(e2, 0, e3);
    for (int c = 'a'; c <= 'z'; ++c) T(e3, c, e2);
    T(e1, '.', nullptr, 0, nullptr, Anotar, "Anotar");
    T(e2, '.', nullptr, 0, nullptr, Anotar, "Anotar");
  }

  Resultado Rodar(const std::string& texto, bool comManipulador) {
    Resultado r;
    vistos = &r.vistos;
    cb->PassoDepuracao = nullptr;
    if (comManipulador) cb->PassoDepuracao = [] { return uint8_t{0}; };
    erros.clear();
    r.fim = Executar(lex, texto);
    r.erros = erros;
    vistos = nullptr;
    return r;
  }

  void Comparar(const std::string& texto) {
    Resultado corrido = Rodar(texto, false);
    Resultado passoAPasso = Rodar(texto, true);
    EXPECT_EQ(corrido, passoAPasso);
    EXPECT_FALSE(corrido.vistos.empty());
  }
};

// Words of 1 to 40 letters over several blocks, with every kind of line end
// and a word across each block boundary.
std::string Texto(int palavras, const std::string& separadores) {
  std::string t;
  for (int i = 0; i < palavras; ++i) {
    int tamanho = 1 + (i * 7) % 40;
    for (int k = 0; k < tamanho; ++k) t += static_cast<char>('a' + (i + k) % 26);
    t += separadores[static_cast<std::size_t>(i) % separadores.size()];
  }
  return t;
}

TEST_F(Corrida, PalavrasCurtasETracosExatos) {
  Resultado r = Rodar("ab cd\r\nef1g\nh\ri .", false);
  EXPECT_EQ(r.fim, "");
  EXPECT_EQ(r.erros, std::vector<Erro>{});
  // A line is counted when its end becomes the current character.
  EXPECT_EQ(r.vistos, (std::vector<Visto>{
                          {"ab", 1, 3}, {"cd", 2, 0}, {"ef", 2, 4}, {"ef1g", 3, 0}, {"h", 4, 0}, {"i", 4, 2}, {"", 4, 3}}));
  EXPECT_EQ(r, Rodar("ab cd\r\nef1g\nh\ri .", true));
}

TEST_F(Corrida, IgualAoPassoAPassoSobreVariosBlocos) {
  for (const std::string separadores : {" ", "\n", "\r\n", "\r", "  \n", " 1 ", "\t", " \t\t"}) {
    SCOPED_TRACE(testing::PrintToString(separadores));
    Comparar(Texto(1500, separadores) + ".");
  }
}

TEST_F(Corrida, ErroNoMeioDeUmaCorridaLongaNoMesmoLugar) {
  std::string texto = Texto(600, " ");
  texto.insert(5000, "#");
  Resultado corrido = Rodar(texto + ".", false);
  EXPECT_EQ(corrido.fim, "(abort silencioso)");
  ASSERT_EQ(corrido.erros.size(), 1u);
  EXPECT_EQ(corrido.erros[0].linha, 1);
  EXPECT_EQ(corrido.erros[0].colunaInicio, 5001);
  EXPECT_EQ(corrido, Rodar(texto + ".", true));
}

// A byte 0 is the empty atom, never consumed: inside a word the empty
// transition leads where nothing takes it, so the run ends there with the
// error at that column.
TEST_F(Corrida, ByteZeroNoMeioDeUmaCorrida) {
  std::string texto = Texto(300, " ");
  texto[3000] = '\0';
  Resultado corrido = Rodar(texto + ".", false);
  EXPECT_EQ(corrido.fim, "(abort silencioso)");
  ASSERT_EQ(corrido.erros.size(), 1u);
  EXPECT_EQ(corrido.erros[0].colunaInicio, 3001);
  EXPECT_EQ(corrido, Rodar(texto + ".", true));
}

TEST_F(Corrida, TextoSemFimAceitoOuRecusadoIgual) {
  for (const std::string& texto : {std::string(5000, 'a'), std::string(4095, 'a') + "\n", std::string(4096, 'a') + " .",
                                  std::string(4094, 'a') + "\r\n" + std::string(3, 'b') + "."}) {
    SCOPED_TRACE(texto.size());
    EXPECT_EQ(Rodar(texto, false), Rodar(texto, true));
  }
}

// A transition changed after the machine ran takes effect in the next run,
// however runs of plain steps find their next states: the routine given to
// a plain transition inside a word is called.
TEST_F(Corrida, TransicaoAlteradaDepoisDeRodar) {
  EXPECT_EQ(Rodar("zabc .", false).vistos, (std::vector<Visto>{{"zabc", 1, 5}, {"", 1, 6}}));
  E(lex, "e2")->ObterTransicaoAtomo('b')->DefinirEnderecoRotina(Anotar);
  Resultado depois = Rodar("zabc .", false);
  EXPECT_EQ(depois.vistos, (std::vector<Visto>{{"za", 1, 3}, {"zabc", 1, 5}, {"", 1, 6}}));
  EXPECT_EQ(depois, Rodar("zabc .", true));
}

// Once a state of the machine changed, its compiled rows are gone and the
// runs read the tables' shadow rows: the traces stay those of the full step.
TEST_F(Corrida, SemLinhasCompiladasIgualAoPassoAPasso) {
  const std::string texto = Texto(1500, " q\r\n") + ".";
  Comparar(texto);
  EXPECT_NE(lex->Linhas(), nullptr);
  aTransicao* t = E(lex, "e2")->ObterTransicaoAtomo('a');
  t->DefinirProximoEstado(t->ProximoEstado());
  EXPECT_EQ(lex->Linhas(), nullptr);
  Comparar(texto);
}

}  // namespace
}  // namespace tavo::teste
