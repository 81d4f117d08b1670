// The indented text-file writer: placement of pieces, indentation limits,
// the backup copy and the failures of creating the file.
#include "engine/arquivo_texto.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "support/arquivo_teste.h"
#include "support/limite_arquivo.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

using ::tavo::teste::Ler;

// Binary mode keeps the bytes exactly as given, with no newline translation, and the temporary
// stream is closed at the end of the statement, before any writer opens the file.
void Gravar(const fs::path& caminho, const std::string& texto) { std::ofstream(caminho, std::ios::binary) << texto; }

std::string Brancos(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string Letras(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// With the default step each call adds 3 columns, so two calls give the 6 spaces and twenty give
// the 60 that the cases below expect.
void Indentar(aArquivoTexto& a, int vezes) {
  for (int i = 0; i < vezes; ++i) a.Indentar();
}

// Each case's name becomes the test name, its lambda drives a writer opened on "Calc", and
// esperado is the exact content of Calc.pas, with CRLF line ends.
struct CasoColocacao {
  const char* nome;
  std::function<void(aArquivoTexto&)> escrever;
  std::string esperado;
};

class Colocacao : public teste::TesteEmPasta, public ::testing::WithParamInterface<CasoColocacao> {};

TEST_P(Colocacao, TextoGravado) {
  {
    // The inner scope destroys the writer before Ler reads the file back; a bare name gets the
    // .pas extension.
    aArquivoTexto a("Calc");
    GetParam().escrever(a);
    a.Fechar();
  }
  EXPECT_EQ(Ler("Calc.pas"), GetParam().esperado);
}

const CasoColocacao casosColocacao[] = {
    {"PrimeiraPecaNaColunaZeroMesmoIndentado",
     [](aArquivoTexto& a) {
       // Indentation is put only after a line break, so the first piece in the file starts at
       // column zero although two steps are active.
       Indentar(a, 2);
       a.Escrever("ab");
       a.Escrever("cd");
     },
     "abcd"},
    {"DuasPecasDe40NaoCabemDepoisDaIndentacao6",
     [](aArquivoTexto& a) {
       a.EscreverLinha("x");
       Indentar(a, 2);
       // Trace: 6 spaces plus 40 letters end at column 46, and 40 more would end at 86, past 80,
       // so the second piece opens a new line that is indented 6 again.
       a.Escrever(Letras('a', 40));
       a.Escrever(Letras('b', 40));
     },
     "x\r\n" + Brancos(6) + Letras('a', 40) + "\r\n" + Brancos(6) + Letras('b', 40)},
    {"PecaQueCabeExatamenteNaColuna80SegueNaLinha",
     [](aArquivoTexto& a) {
       a.Escrever(Letras('a', 40));
       a.Escrever(Letras('b', 40));
       // 40 + 40 reach column 80 exactly and stay on the line; the one-letter piece would pass 80,
       // so it breaks and, with no indentation, starts at column zero.
       a.Escrever("c");
     },
     Letras('a', 40) + Letras('b', 40) + "\r\nc"},
    {"NaIndentacao60PecaDe30TerminaNaColuna80",
     [](aArquivoTexto& a) {
       a.EscreverLinha("x");
       Indentar(a, 20);
       // At the full 60 columns a 30-letter piece would end at 90, so its indentation shrinks to
       // 80 - 30 = 50; the next piece gets the whole 60 again.
       a.Escrever(Letras('a', 30));
       a.Escrever("z");
     },
     "x\r\n" + Brancos(50) + Letras('a', 30) + "\r\n" + Brancos(60) + "z"},
    {"PecaDe85ComecaNaColunaZero",
     [](aArquivoTexto& a) {
       a.EscreverLinha("x");
       Indentar(a, 1);
       // 85 letters cannot fit even at column zero, so they are written there with no indentation;
       // the next piece still takes a new line with its 3 spaces.
       a.Escrever(Letras('a', 85));
       a.Escrever("z");
     },
     "x\r\n" + Letras('a', 85) + "\r\n   z"},
    {"PecaLongaNoMeioDaLinhaVaiParaNovaLinha",
     [](aArquivoTexto& a) {
       a.Escrever("ab");
       // 2 + 80 = 82 passes the limit, so the long piece moves to a new line where, unindented, it
       // ends exactly at 80.
       a.Escrever(Letras('a', 80));
     },
     "ab\r\n" + Letras('a', 80)},
    {"PularZeroLinhasNadaEscreveNemMudaOInicioDeLinha",
     [](aArquivoTexto& a) {
       Indentar(a, 1);
       a.Escrever("a");
       // Zero skips end no line, so "b" is still mid-line and gets no indentation.
       a.PularLinhas(0);
       a.Escrever("b");
     },
     "ab"},
    {"PularTresLinhasTerminaALinhaEDeixaDuasVazias",
     [](aArquivoTexto& a) {
       Indentar(a, 1);
       a.Escrever("a");
       // The first of the three breaks ends the line of "a" and the other two leave empty lines,
       // then "b" starts a line with its 3 spaces.
       a.PularLinhas(3);
       a.Escrever("b");
     },
     "a\r\n\r\n\r\n   b"},
    {"PecaVaziaNoInicioDeLinhaEscreveSoAIndentacao",
     [](aArquivoTexto& a) {
       a.EscreverLinha("x");
       Indentar(a, 1);
       // Even an empty piece puts the indentation at the start of its line, which gives a line of
       // 3 spaces.
       a.EscreverLinha("");
       a.Desindentar();
       a.EscreverLinha("y");
     },
     "x\r\n   \r\ny\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Escritor, Colocacao, ::testing::ValuesIn(casosColocacao),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(Indentacao, FicaEntreZeroESessenta) {
  auto a = aArquivoTexto::CreateSemAbrir("Calc");
  Indentar(a, 20);
  EXPECT_EQ(a.Indentacao, 60);
  a.Indentar();
  EXPECT_EQ(a.Indentacao, 60);
  a.ReiniciarIndentacao();
  a.Desindentar();
  EXPECT_EQ(a.Indentacao, 0);
  // With step 7, eight calls reach 56; a ninth would give 63, past 60, so it is refused instead of
  // being clamped to 60.
  a.DefinirPasso(7);
  Indentar(a, 9);
  EXPECT_EQ(a.Indentacao, 56);
  EXPECT_FALSE(a.Aberto);
}

using Copia = teste::TesteEmPasta;

TEST_F(Copia, ArquivoAnteriorViraBakESubstituiACopiaAntiga) {
  Gravar("Calc.pas", "novo antigo");
  Gravar("Calc.BAK", "velho");
  {
    aArquivoTexto a("Calc");
    // The writer is destroyed without Fechar on a normal exit and its text still reaches the file,
    // unlike the unwinding case further down.
    a.Escrever("x");
  }
  EXPECT_EQ(Ler("Calc.BAK"), "novo antigo");
  EXPECT_EQ(Ler("Calc.pas"), "x");
}

TEST_F(Copia, ExtensoesDiferentesDividemACopia) {
  Gravar("Calc.txt", "texto");
  auto a = aArquivoTexto::CreateSemAbrir("sub/../Calc.zzz");
  // Extensao is set before DefinirNomeArquivo so that it replaces ".zzz"; the name becomes
  // absolute with "sub/.." folded away, though no folder "sub" exists.
  a.Extensao = ".txt";
  a.DefinirNomeArquivo("sub/../Calc.zzz");
  EXPECT_EQ(a.NomeArquivo, (fs::current_path() / "Calc.txt").string());
  a.Abrir();
  a.Fechar();
  // The copy is named Calc.BAK whatever the extension, so the old Calc.txt lands there and the
  // .pas writer below overwrites it.
  EXPECT_EQ(Ler("Calc.BAK"), "texto");
  Gravar("Calc.pas", "pascal");
  aArquivoTexto b("Calc");
  b.Fechar();
  EXPECT_EQ(Ler("Calc.BAK"), "pascal");
}

TEST_F(Copia, PastaInexistenteFalhaSemAbrir) {
  auto a = aArquivoTexto::CreateSemAbrir("nao/existe/Calc");
  // In a folder that does not exist, Abrir throws and leaves the writer closed, and writing on the
  // closed writer throws the same error.
  EXPECT_THROW(a.Abrir(), EInOutError);
  EXPECT_FALSE(a.Aberto);
  EXPECT_THROW(a.Escrever("x"), EInOutError);
}

// A disk that fills up under the writer, twice in a row: each failure leaves
// the last good file and its copy as they were, and no temporary file.
struct CasoDiscoCheio {
  const char* nome;
  std::vector<std::pair<std::string, std::string>> antes;  // file, content
};

class DiscoCheio : public teste::TesteEmPasta, public ::testing::WithParamInterface<CasoDiscoCheio> {};

// Lists every entry of the folder with its content, sorted by name so the directory order does not
// matter; a leftover temporary file would appear here and fail the comparison.
std::vector<std::pair<std::string, std::string>> Conteudo(const fs::path& pasta) {
  std::vector<std::pair<std::string, std::string>> arquivos;
  for (const auto& e : fs::directory_iterator(pasta)) arquivos.emplace_back(e.path().filename().string(), Ler(e.path()));
  std::sort(arquivos.begin(), arquivos.end());
  return arquivos;
}

TEST_P(DiscoCheio, FalhasSeguidasGuardamAUltimaCopiaBoa) {
  for (const auto& [nome, texto] : GetParam().antes) Gravar(nome, texto);
  // Each line is 40 letters plus CRLF, 42 bytes, so ten lines need 420, far above the 64 allowed.
  teste::LimiteArquivo limite(64);
  for (int vez = 0; vez < 2; ++vez) {
    EXPECT_THROW(
        {
          aArquivoTexto a("Calc");
          for (int i = 0; i < 10; ++i) a.EscreverLinha(Letras('x', 40));
          a.Fechar();
        },
        EInOutError);
    EXPECT_EQ(Conteudo("."), GetParam().antes) << "after failure " << vez + 1;
  }
}

TEST_P(DiscoCheio, EscritorDesfeitoPorExcecaoDescartaOTexto) {
  for (const auto& [nome, texto] : GetParam().antes) Gravar(nome, texto);
  try {
    // The exception leaves the scope while the writer is still open, and its destructor runs
    // during unwinding; the folder must stay exactly as it was.
    aArquivoTexto a("Calc");
    a.EscreverLinha("meio texto");
    throw std::runtime_error("falha de quem escreve");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Conteudo("."), GetParam().antes);
}

INSTANTIATE_TEST_SUITE_P(Escritor, DiscoCheio,
                         ::testing::Values(CasoDiscoCheio{"ArquivoECopia", {{"Calc.BAK", "copia"}, {"Calc.pas", "bom"}}},
                                           CasoDiscoCheio{"SoOArquivo", {{"Calc.pas", "bom"}}},
                                           CasoDiscoCheio{"SoACopia", {{"Calc.BAK", "copia"}}}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Units written one after the other: the second failing leaves the first
// whole, and its own previous file in place.
TEST_F(DiscoCheio, SegundaUnidadeFalhaPrimeiraFicaInteira) {
  Gravar("B.pas", "b anterior");
  teste::LimiteArquivo limite(64);
  {
    // "unit A;" plus CRLF is 9 bytes, within the limit, so A closes normally; B then overflows and
    // leaves no B.BAK.
    aArquivoTexto a("A");
    a.EscreverLinha("unit A;");
    a.Fechar();
  }
  EXPECT_THROW(
      {
        aArquivoTexto b("B");
        for (int i = 0; i < 10; ++i) b.EscreverLinha(Letras('x', 40));
        b.Fechar();
      },
      EInOutError);
  EXPECT_EQ(Conteudo("."), (std::vector<std::pair<std::string, std::string>>{{"A.pas", "unit A;\r\n"},
                                                                          {"B.pas", "b anterior"}}));
}

}  // namespace
}  // namespace tavo
