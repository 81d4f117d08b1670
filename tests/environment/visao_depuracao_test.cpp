// The execution window's view of a step run without widgets: the buffer view
// as a table of blocks and positions, the atom text, the refresh at a stop
// and the stack of called sub-machines.
#include "environment/core/visao_depuracao.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavo {
namespace {

// A block of `n` bytes 'a', 'b', ... cycling through the alphabet, with
// `especiais` overriding single positions (from 1).
std::vector<uint8_t> Bloco(int n, std::vector<std::pair<int, uint8_t>> especiais = {}) {
  std::vector<uint8_t> b(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = static_cast<uint8_t>('a' + i % 26);
  for (auto [posicao, byte] : especiais) b[static_cast<std::size_t>(posicao - 1)] = byte;
  return b;
}

std::string Letras(int desde, int n) {
  std::string s;
  for (int i = desde; i < desde + n; ++i) s += static_cast<char>('a' + (i - 1) % 26);
  return s;
}

struct CasoVisao {
  const char* nome;
  int bytes;          // bytes delivered
  int contagem;       // the count the library reported
  int posicao;        // the position the library reported
  int maximo;         // scroll range 1 ... maximo
  int barra;          // scroll position
  int inicio;         // first byte of the view
  int colunas;        // columns of the view
  const char* atomo;  // the current atom's text
};

class VisaoBuffer : public ::testing::TestWithParam<CasoVisao> {};

TEST_P(VisaoBuffer, FaixaInicioColunasEAtomo) {
  const CasoVisao& c = GetParam();
  std::vector<uint8_t> dados = Bloco(c.bytes);
  aVisaoDepuracao v;
  v.DefinirPosicao(c.posicao);
  v.DefinirBuffer(dados.data(), c.contagem);
  v.Atualizar();
  EXPECT_EQ(v.MaximoBarra(), c.maximo);
  EXPECT_EQ(v.TextoTotal(), std::to_string(c.maximo));
  EXPECT_EQ(v.PosicaoBarra(), c.barra);
  EXPECT_EQ(InicioJanela(v.PosicaoBarra(), v.MaximoBarra()), c.inicio);
  LinhasBuffer linhas = v.Linhas();
  ASSERT_EQ(static_cast<int>(linhas.Asc.size()), c.colunas);
  EXPECT_EQ(linhas.Hex1.size(), linhas.Asc.size());
  EXPECT_EQ(linhas.Hex2.size(), linhas.Asc.size());
  int reais = std::min(c.colunas, std::max(std::min(c.contagem, c.bytes), 0) - c.inicio + 1);
  EXPECT_EQ(linhas.Asc.substr(0, static_cast<std::size_t>(std::max(reais, 0))),
            Letras(c.inicio, std::max(reais, 0)));
  EXPECT_EQ(v.AtomoCorrente(), c.atomo);
  EXPECT_EQ(v.TextoPosicao(), std::to_string(c.posicao)) << "the position is shown as reported";
}

INSTANTIATE_TEST_SUITE_P(
    Casos, VisaoBuffer,
    ::testing::Values(
        CasoVisao{"CemBytesPosicao70", 100, 100, 70, 101, 70, 59, 42, "'r'"},
        CasoVisao{"BlocoCheioPosicao1", 4096, 4096, 1, 4096, 1, 1, 42, "'a'"},
        CasoVisao{"BlocoCheioUltimaPosicao", 4096, 4096, 4096, 4096, 4096, 4054, 42, "'n'"},
        CasoVisao{"BlocoCheioPertoDoFim", 4096, 4096, 4060, 4096, 4060, 4054, 42, "'d'"},
        CasoVisao{"BlocoCheioNoMeio", 4096, 4096, 2000, 4096, 2000, 2000, 42, "'x'"},
        CasoVisao{"DezBytes", 10, 10, 3, 11, 3, 1, 11, "'c'"},
        CasoVisao{"PosicaoDepoisDoUltimoByte", 10, 10, 11, 11, 11, 1, 11, "0x00"},
        CasoVisao{"BlocoVazio", 0, 0, 1, 1, 1, 1, 1, "0x00"},
        CasoVisao{"QuarentaEDoisBytes", 41, 41, 30, 42, 30, 1, 42, "'d'"},
        CasoVisao{"PosicaoAlemDaFaixa", 10, 10, 5000, 11, 11, 1, 11, "N/D"},
        CasoVisao{"PosicaoZero", 10, 10, 0, 11, 1, 1, 11, "N/D"},
        CasoVisao{"PosicaoNegativa", 100, 100, -7, 101, 1, 1, 42, "N/D"},
        CasoVisao{"ContagemAlemDoBloco", 4096, 1 << 30, 4096, 4096, 4096, 4054, 42, "'n'"},
        CasoVisao{"ContagemNegativa", 0, -5, 1, 1, 1, 1, 1, "0x00"}),
    [](const ::testing::TestParamInfo<CasoVisao>& info) { return std::string(info.param.nome); });

// Each column holds a byte's character (a blank when not printable) over its
// two hexadecimal digits, upper case.
TEST(VisaoBufferBytes, CaracteresEDigitosEmColuna) {
  std::vector<uint8_t> dados = {'A', '\n', '\t', ' ', 0xFF, '~', '!', 0x7F, 0x00, 0xAB};
  aBlocoEntrada bloco;
  bloco.Definir(dados.data(), static_cast<int32_t>(dados.size()));
  LinhasBuffer linhas = bloco.Visao(1);
  EXPECT_EQ(linhas, (LinhasBuffer{"A    ~!    ", "4002F7270A0", "1A90FE1F0B0"}));
}

TEST(VisaoBufferBytes, TextoDoAtomo) {
  std::vector<uint8_t> dados = {65, 10, 33, 126, 32, 127, 200};
  aBlocoEntrada bloco;
  bloco.Definir(dados.data(), static_cast<int32_t>(dados.size()));
  std::vector<std::string> textos;
  for (int p = 0; p <= 9; ++p) textos.push_back(bloco.TextoAtomo(p));
  EXPECT_EQ(textos, (std::vector<std::string>{"N/D", "'A'", "0x0A", "'!'", "'~'", "0x20", "0x7F", "0xC8", "0x00",
                                              "N/D"}));
}

// A library that reports a shorter block later: nothing of the longer one
// stays behind the new count.
TEST(VisaoBufferBytes, BlocoMaisCurtoApagaORestante) {
  aBlocoEntrada bloco;
  std::vector<uint8_t> longo = Bloco(50);
  bloco.Definir(longo.data(), 50);
  std::vector<uint8_t> curto = {'x', 'y'};
  bloco.Definir(curto.data(), 2);
  EXPECT_EQ(bloco.Visao(1).Asc, "xy ");
  EXPECT_EQ(bloco.TextoAtomo(4), "N/D");
}

TEST(VisaoDepuracao, TextosIniciais) {
  aVisaoDepuracao v;
  EXPECT_EQ(v.TextoLinha(), "000.000");
  EXPECT_EQ(v.TextoColuna(), "000.000");
  EXPECT_EQ(v.TextoPosicao(), "00.000");
  EXPECT_EQ(v.TextoTotal(), "000.000");
  EXPECT_EQ(v.AtomoCorrente(), "N/D");
  EXPECT_EQ(v.UltimoAtomo(), "N/D");
  EXPECT_EQ(v.EstadoCorrente(), "Não Disponível");
  EXPECT_EQ(v.UltimoEstado(), "Não Disponível");
  EXPECT_EQ(v.SubMaquinaCorrente(), "");
  EXPECT_EQ(v.MaximoBarra(), 1024);
  EXPECT_EQ(v.PosicaoBarra(), 1);
  EXPECT_EQ(v.Linhas().Asc, std::string(42, ' '));
}

// Three stops and the end: the previous atom and state follow the current
// ones, the stack is pushed on a machine's start (direction 0), popped when
// another machine ran (1) and kept while the same one goes on (2).
TEST(VisaoDepuracao, ParadasSucessivasEFim) {
  struct Parada {
    int32_t linha, coluna, posicao;
    const char* maquina;
    const char* estado;
    const char* empilhado;
    uint8_t direcao;
    const char* atomo;
    const char* ultimoAtomo;
    const char* estadoCorrente;
    const char* ultimoEstado;
    std::vector<std::string> pilha;
  };
  const std::vector<Parada> paradas = {
      {1, 1, 1, "Frase", "e1", "", 0, "'a'", "N/D", "Frase.e1", "Não Disponível", {"."}},
      {1, 2, 2, "Frase", "e2", "e2", 2, "'b'", "'a'", "Frase.e2", "Frase.e1", {"."}},
      {1, 3, 3, "Item", "e1", "e2", 0, "'1'", "'b'", "Item.e1", "Frase.e2", {"Frase.e2", "."}},
      {2, 1, 5, "Frase", "e3", "e3", 1, "0x0A", "'1'", "Frase.e3", "Item.e1", {"."}},
  };
  std::vector<uint8_t> dados = {'a', 'b', '1', ' ', '\n'};
  aVisaoDepuracao v;
  for (const Parada& p : paradas) {
    SituacaoPasso s;
    std::copy(dados.begin(), dados.end(), s.Buffer.begin());
    s.Tamanho = static_cast<int32_t>(dados.size());
    s.Linha = p.linha;
    s.Coluna = p.coluna;
    s.Posicao = p.posicao;
    s.MaquinaCorrente = p.maquina;
    s.EstadoCorrente = p.estado;
    s.EstadoEmpilhado = p.empilhado;
    s.DirecaoPilha = p.direcao;
    v.DefinirSituacao(s);
    v.Atualizar();
    SCOPED_TRACE(p.estadoCorrente);
    EXPECT_EQ(v.TextoLinha(), std::to_string(p.linha));
    EXPECT_EQ(v.TextoColuna(), std::to_string(p.coluna));
    EXPECT_EQ(v.AtomoCorrente(), p.atomo);
    EXPECT_EQ(v.UltimoAtomo(), p.ultimoAtomo);
    EXPECT_EQ(v.EstadoCorrente(), p.estadoCorrente);
    EXPECT_EQ(v.UltimoEstado(), p.ultimoEstado);
    EXPECT_EQ(v.SubMaquinaCorrente(), p.maquina);
    EXPECT_EQ(v.Pilha(), p.pilha);
  }
  v.Finalizar();
  EXPECT_EQ(v.UltimoEstado(), "Frase.e3");
  EXPECT_EQ(v.EstadoCorrente(), "Compilação Finalizada");
  EXPECT_EQ(v.SubMaquinaCorrente(), "Compilação Finalizada");
  EXPECT_EQ(v.Pilha(), std::vector<std::string>{"."}) << "the stack keeps its last entries";
}

TEST(VisaoDepuracao, DirecaoUmComPilhaVaziaEDirecaoDesconhecida) {
  aVisaoDepuracao v;
  v.DefinirDirecaoPilha(1);
  v.Atualizar();
  EXPECT_TRUE(v.Pilha().empty());
  v.DefinirDirecaoPilha(200);
  v.Atualizar();
  EXPECT_TRUE(v.Pilha().empty());
}

// The user's scroll bar moves the view, never outside the block.
TEST(VisaoDepuracao, BarraMovidaPeloUsuario) {
  std::vector<uint8_t> dados = Bloco(100);
  aVisaoDepuracao v;
  v.DefinirPosicao(1);
  v.DefinirBuffer(dados.data(), 100);
  v.DefinirPosicaoBarra(20);
  EXPECT_EQ(v.Linhas().Asc, Letras(20, 42));
  v.DefinirPosicaoBarra(100000);
  EXPECT_EQ(v.PosicaoBarra(), 101);
  EXPECT_EQ(v.Linhas().Asc, Letras(59, 42));
  v.DefinirPosicaoBarra(-3);
  EXPECT_EQ(v.PosicaoBarra(), 1);
}

}  // namespace
}  // namespace tavo
