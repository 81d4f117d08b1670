// The input string: positions and line counting, blocks and the end marker,
// pushed atoms, the image.
#include "engine/cadeia_entrada.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/callback.h"
#include "engine/contexto.h"

namespace tavo {
namespace {

// Installs cb as the current callback set, so each line break the input reports bumps novasLinhas;
// the destructor clears that global pointer so that no later test sees a dangling one.
struct Entrada : ::testing::Test {
  aCallBackProcs cb;
  aCadeiaEntrada entrada{nullptr};
  std::istringstream fonte;
  int novasLinhas = 0;

  Entrada() {
    cb.NovaLinha = [this] { ++novasLinhas; };
    Contexto().CallBackProcsAtual = &cb;
  }
  ~Entrada() override { Contexto().CallBackProcsAtual = nullptr; }

  // One stream serves every Abrir: str replaces its text, and "texto" becomes ArquivoFonte.
  void Abrir(const std::string& texto) {
    fonte.str(texto);
    entrada.AbrirEntrada("texto", fonte);
  }
  std::pair<int32_t, int32_t> Posicao() const { return {entrada.Linha, entrada.Coluna}; }
};

struct CasoPosicoes {
  const char* nome;
  std::string texto;
  // Holds one position before any read, one after each successful read and one after the read that
  // fails at the end.
  std::vector<std::pair<int32_t, int32_t>> posicoes;  // of each character, then of the end
  int novasLinhas;
};

class Posicoes : public Entrada, public ::testing::WithParamInterface<CasoPosicoes> {};

TEST_P(Posicoes, LinhaEColunaDeCadaCaractere) {
  Abrir(GetParam().texto);
  std::vector<std::pair<int32_t, int32_t>> vistas{Posicao()};
  while (entrada.AvancarAtomo()) vistas.push_back(Posicao());
  vistas.push_back(Posicao());
  EXPECT_EQ(vistas, GetParam().posicoes);
  EXPECT_EQ(novasLinhas, GetParam().novasLinhas);
  EXPECT_EQ(entrada.AtomoCorrente(), aCadeiaEntrada::AtomoFim);
}

INSTANTIATE_TEST_SUITE_P(
    FinsDeLinha, Posicoes,
    ::testing::Values(
        CasoPosicoes{"CRLF", "ab\r\ncd", {{1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 3}}, 1},
        CasoPosicoes{"LF", "ab\ncd", {{1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {2, 2}}, 1},
        CasoPosicoes{"CR", "ab\rcd", {{1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {2, 2}}, 1},
        CasoPosicoes{"LinhasVazias", "\n\r\n\n", {{1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 0}}, 2},
        CasoPosicoes{"CRNoInicioNaoContaLinha", "\rx", {{1, 1}, {1, 2}, {1, 2}}, 0},
        CasoPosicoes{"Vazio", "", {{1, 0}, {1, 0}}, 0}),
    [](const auto& info) { return std::string(info.param.nome); });

// The last byte of a full block is still read as a character, and the read after it fails;
// CopiarBufferEntrada then returns 0 and the column stays where the last character left it.
TEST_F(Entrada, BlocoCheioEOMarcadorDeFim) {
  std::string texto(aCadeiaEntrada::TamanhoBloco, 'x');
  texto[aCadeiaEntrada::TamanhoBloco - 1] = 'y';
  Abrir(texto);
  char buffer[8];
  EXPECT_EQ(entrada.CopiarBufferEntrada(buffer, 8), 8);
  for (int i = 1; i < aCadeiaEntrada::TamanhoBloco; ++i) ASSERT_TRUE(entrada.AvancarAtomo());
  EXPECT_EQ(entrada.AtomoCorrente(), 'y');
  EXPECT_EQ(entrada.PosicaoEntrada(), aCadeiaEntrada::TamanhoBloco);
  EXPECT_FALSE(entrada.AvancarAtomo());
  EXPECT_EQ(entrada.AtomoCorrente(), aCadeiaEntrada::AtomoFim);
  EXPECT_EQ(entrada.CopiarBufferEntrada(buffer, 8), 0);
  EXPECT_EQ(entrada.Coluna, aCadeiaEntrada::TamanhoBloco);
}

TEST_F(Entrada, SegundoBlocoContinuaAsColunas) {
  Abrir(std::string(aCadeiaEntrada::TamanhoBloco, 'x') + "yz");
  for (int i = 0; i < aCadeiaEntrada::TamanhoBloco; ++i) entrada.AvancarAtomo();
  EXPECT_EQ(entrada.AtomoCorrente(), 'y');
  // Columns go on across the block boundary while PosicaoEntrada restarts at 1; only the 2 bytes
  // left are copied of the 10 asked, and the characters of the first block have moved into Imagem.
  EXPECT_EQ(Posicao(), std::make_pair(1, aCadeiaEntrada::TamanhoBloco + 1));
  EXPECT_EQ(entrada.PosicaoEntrada(), 1);
  char buffer[10];
  EXPECT_EQ(entrada.CopiarBufferEntrada(buffer, 10), 2);
  EXPECT_EQ(std::string(buffer, 2), "yz");
  EXPECT_EQ(entrada.Imagem.size(), static_cast<std::size_t>(aCadeiaEntrada::TamanhoBloco));
}

// Counters at the top of their range stay there: a line longer than the
// largest column (or a text of more lines than that) never gives a negative
// position. The counters start near the top so that no test reads 2^31 bytes.
struct CasoSaturacao {
  const char* nome;
  std::string texto;
  bool pertoDoFimDaLinha;  // else of the line count
  int antes;               // reads before the counter is set near the top
  std::vector<std::pair<int32_t, int32_t>> posicoes;  // after each read
};

class Saturacao : public Entrada, public ::testing::WithParamInterface<CasoSaturacao> {};

constexpr int32_t Maximo = std::numeric_limits<int32_t>::max();

TEST_P(Saturacao, ContadoresFicamNoMaximo) {
  Abrir(GetParam().texto);
  for (int i = 0; i < GetParam().antes; ++i) entrada.AvancarAtomo();
  (GetParam().pertoDoFimDaLinha ? entrada.Coluna : entrada.Linha) = Maximo - 1;
  std::vector<std::pair<int32_t, int32_t>> posicoes;
  for (std::size_t i = 0; i < GetParam().posicoes.size(); ++i) {
    entrada.AvancarAtomo();
    posicoes.push_back(Posicao());
  }
  EXPECT_EQ(posicoes, GetParam().posicoes);
}

// ColunaNoFimDoBloco stops at the second-to-last byte of the block so that the saturating reads
// cross the refill; in Linha each line end keeps the line at Maximo and resets the column to 0.
INSTANTIATE_TEST_SUITE_P(
    Entrada, Saturacao,
    ::testing::Values(
        CasoSaturacao{"Coluna", "abcd", true, 0, {{1, Maximo}, {1, Maximo}, {1, Maximo}}},
        CasoSaturacao{"ColunaNoFimDoBloco", std::string(aCadeiaEntrada::TamanhoBloco + 2, 'x'), true,
                      aCadeiaEntrada::TamanhoBloco - 2, {{1, Maximo}, {1, Maximo}, {1, Maximo}}},
        CasoSaturacao{"Linha", "a\nb\nc\nd", false, 0, {{Maximo, 0}, {Maximo, 1}, {Maximo, 0}, {Maximo, 1}}}),
    [](const auto& info) { return std::string(info.param.nome); });

// Characters consumed in one run move the column on by their count, up to
// the largest column.
TEST_F(Entrada, CorridaAvancaAColunaAteOMaximo) {
  Abrir("abcdefgh");
  aCadeiaEntrada::Corrida corrida = entrada.AbrirCorrida();
  // The run takes the three characters 'a' to 'c' at once, so the column becomes 1 + 3 = 4 and 'd'
  // is current.
  entrada.FecharCorrida(Contexto(), corrida.atual + 3, nullptr);
  EXPECT_EQ(Posicao(), std::make_pair(1, 4));
  EXPECT_EQ(entrada.AtomoCorrente(), 'd');
  entrada.Coluna = Maximo - 2;
  // Maximo - 2 + 3 would overflow, so the column stops at Maximo while the current atom still
  // moves on three places, to 'g'.
  entrada.FecharCorrida(Contexto(), entrada.AbrirCorrida().atual + 3, nullptr);
  EXPECT_EQ(Posicao(), std::make_pair(1, Maximo));
  EXPECT_EQ(entrada.AtomoCorrente(), 'g');
}

// A CR that ends one block and the LF that starts the next end one line.
TEST_F(Entrada, CRLFEntreDoisBlocos) {
  Abrir(std::string(aCadeiaEntrada::TamanhoBloco - 1, 'x') + "\r\nz");
  // TamanhoBloco + 1 reads reach 'z'; the CR at the last byte gets (2,0), the LF that opens the
  // next block (2,1) and 'z' (2,2), just as within one block.
  for (int i = 0; i <= aCadeiaEntrada::TamanhoBloco; ++i) entrada.AvancarAtomo();
  EXPECT_EQ(entrada.AtomoCorrente(), 'z');
  EXPECT_EQ(Posicao(), std::make_pair(2, 2));
  EXPECT_EQ(novasLinhas, 1);
}

TEST_F(Entrada, AtomosEmpilhadosSaoLidosAntesDosCaracteres) {
  Abrir("ab");
  entrada.AvancarAtomo();
  // Pushed atoms are read last-pushed first and move neither the position nor the image: after 9
  // and 7 the reader is back on 'b' at (1,2), and only 'a' has been passed.
  entrada.EmpilharAtomo(7);
  entrada.EmpilharAtomo(9);
  EXPECT_EQ(entrada.AtomoCorrente(), 9);
  entrada.AvancarAtomo();
  EXPECT_EQ(entrada.AtomoCorrente(), 7);
  entrada.AvancarAtomo();
  EXPECT_EQ(entrada.AtomoCorrente(), 'b');
  EXPECT_EQ(Posicao(), std::make_pair(1, 2));
  EXPECT_EQ(entrada.ObterImagem(), "a");
  // Values above 255 can be pushed as well as bytes.
  entrada.EmpilharAtomo(300);  // the cells are reused
  entrada.EmpilharAtomo(301);
  entrada.EmpilharAtomo(302);  // and one more made
  EXPECT_EQ(entrada.AtomoCorrente(), 302);
  for (int32_t esperado : {301, 300, int32_t{'b'}}) {
    entrada.AvancarAtomo();
    EXPECT_EQ(entrada.AtomoCorrente(), esperado);
  }
  entrada.AvancarAtomo();
  EXPECT_EQ(entrada.AtomoCorrente(), aCadeiaEntrada::AtomoFim);
  EXPECT_EQ(entrada.ObterImagem(), "ab");
}

TEST_F(Entrada, ImagemIgnoraUmCaractereEEsvaziaNoFim) {
  Abrir("abc");
  // The character that the next read leaves behind, 'a', stays out of the image; 'b' enters once
  // the reader passes it.
  entrada.IgnorarProximoCaractere();
  entrada.AvancarAtomo();
  entrada.AvancarAtomo();
  EXPECT_EQ(entrada.ObterImagem(), "b");
  entrada.AvancarAtomo();
  EXPECT_EQ(entrada.ObterImagem(), "bc");
  for (int i = 0; i < 3; ++i) {
    // Reaching the end keeps "bc", and each read tried after that empties the image.
    EXPECT_FALSE(entrada.AvancarAtomo());
    EXPECT_EQ(entrada.ObterImagem(), "");
    EXPECT_EQ(entrada.AtomoCorrente(), aCadeiaEntrada::AtomoFim);
  }
}

TEST_F(Entrada, ImagemLimpaNoMeioEIgnoradaNoFimDoBloco) {
  std::string texto(aCadeiaEntrada::TamanhoBloco, 'x');
  texto.replace(aCadeiaEntrada::TamanhoBloco - 3, 3, "abc");
  Abrir(texto + "de");
  for (int i = 0; i < aCadeiaEntrada::TamanhoBloco - 3; ++i) entrada.AvancarAtomo();
  entrada.LimparImagem();
  entrada.AvancarAtomo();
  EXPECT_EQ(entrada.ObterImagem(), "a");
  entrada.AvancarAtomo();
  // The ignored character is 'c', the last byte of the block, and it stays out even though the
  // read that passes it loads the next block.
  entrada.IgnorarProximoCaractere();
  entrada.AvancarAtomo();  // 'c', the last byte of the block
  entrada.AvancarAtomo();
  EXPECT_EQ(entrada.ObterImagem(), "abd");
}

// The copy a routine receives, in every shape of the image: empty, one
// character, several, all still in the block or partly moved into Imagem.
TEST_F(Entrada, CopiaDaImagemEmCadaForma) {
  const std::string xs(aCadeiaEntrada::TamanhoBloco - 4, 'x');
  Abrir("ab" + xs + "cdef");
  // The address is kept to show at the end that CopiaImagem hands back the same string every time,
  // refreshed in place.
  const std::string* copia = &entrada.CopiaImagem();
  EXPECT_EQ(*copia, "");
  entrada.AvancarAtomo();
  EXPECT_EQ(entrada.CopiaImagem(), "a");
  entrada.AvancarAtomo();
  EXPECT_EQ(entrada.CopiaImagem(), "ab");
  entrada.LimparImagem();
  EXPECT_EQ(entrada.CopiaImagem(), "");
  for (std::size_t i = 0; i < xs.size(); ++i) entrada.AvancarAtomo();
  EXPECT_EQ(entrada.CopiaImagem(), xs);
  entrada.LimparImagem();
  // 'c' and 'd' are the last two bytes of the block and 'e' opens the next, so the copy joins
  // characters already moved into Imagem with one still in a block.
  for (int i = 0; i < 3; ++i) entrada.AvancarAtomo();  // 'd' ends the block
  EXPECT_EQ(entrada.CopiaImagem(), "cde");
  entrada.IgnorarProximoCaractere();
  entrada.AvancarAtomo();
  // The ignored 'f' leaves the copy unchanged.
  EXPECT_EQ(entrada.CopiaImagem(), "cde");
  EXPECT_EQ(&entrada.CopiaImagem(), copia);
  EXPECT_EQ(entrada.ObterImagem(), "cde");
}

TEST_F(Entrada, ReabrirReiniciaMasMantemAImagem) {
  Abrir("ab");
  entrada.AvancarAtomo();
  entrada.EmpilharAtomo(5);
  // Reopening drops the pushed 5 and restarts the position; the CR read first counts no line, so
  // it sits at (1,1) as code 13, while the image keeps "a".
  Abrir("\r");
  EXPECT_EQ(entrada.AtomoCorrente(), 13);
  EXPECT_EQ(Posicao(), std::make_pair(1, 1));
  EXPECT_EQ(entrada.ObterImagem(), "a");
  EXPECT_EQ(entrada.ArquivoFonte, "texto");
}

TEST(CadeiaEntrada, NovaNaoAbertaEntregaOFimEExportaOsCaracteres) {
  aCadeiaEntrada entrada(nullptr);
  EXPECT_EQ(entrada.Nome(), "CadeiaEntrada");
  // Until the input is opened the line is 0, not the 1 that an opened input starts with.
  EXPECT_EQ(entrada.Linha, 0);
  EXPECT_EQ(entrada.PosicaoEntrada(), 0);
  EXPECT_EQ(entrada.AtomoCorrente(), aCadeiaEntrada::AtomoFim);
  EXPECT_FALSE(entrada.AvancarAtomo());
  EXPECT_EQ(entrada.AtomoCorrente(), aCadeiaEntrada::AtomoFim);
  const auto& imagem = entrada.Exports().ImagemAtomos;
  // Holds one name per byte value: 0 is "emptyTK" and a printable character is named by itself.
  ASSERT_EQ(imagem.size(), 256u);
  EXPECT_EQ(imagem[0], "emptyTK");
  EXPECT_EQ(imagem['A'], "A");
  EXPECT_EQ(entrada.Exports().MaquinaOwner, "CadeiaEntrada");
}

}  // namespace
}  // namespace tavo
