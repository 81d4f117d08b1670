// The scanner Scan200 on its own: module texts and the tokens it pushes, with
// their images and the input's line and column while each is current, or the
// unexpected atom where a text cannot be scanned.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "compiler/library/duror200.h"
#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/contexto.h"
#include "engine/tabela_atomos.h"

namespace tavo {
namespace {

// One scanned token: the atom code, its image, and the input's line and column while it is the
// current token.
struct Lido {
  int atomo;
  std::string imagem;
  int linha;
  int coluna;
  bool operator==(const Lido&) const = default;
};

// Prints the atom's name from TabelaAtomos rather than its number.
void PrintTo(const Lido& l, std::ostream* os) {
  *os << TabelaAtomos[l.atomo].Nome << " \"" << l.imagem << "\" " << l.linha << ":" << l.coluna;
}

// The tokens read and the last error reported through the callback. linhaErro 0 means that no
// error came.
struct Varredura {
  std::vector<Lido> atomos;
  std::string erro;
  int linhaErro = 0;
  int colunaErro = 0;
};

// A compiler of the specification language over `texto`, with Scan200 run by
// hand as the parser machines run it: the first scan, then one consumption of
// the current token at a time.
class Varredor {
 public:
  // The context's current input is set to this input before the compiler is built. The error
  // callback records the last message and checks that each error spans one column.
  explicit Varredor(const std::string& texto) : fonte_(texto) {
    Contexto().CadeiaEntradaAtual = entrada_.get();
    compilador_.reset(new aDuror200(nullptr, new aCallBackProcs, "Duror200"));
    compilador_->CallBackProcs->AdicionarErro = [this](int32_t l, int32_t ci, int32_t cf, const std::string& m) {
      EXPECT_EQ(ci, cf);
      resultado_.erro = m;
      resultado_.linhaErro = l;
      resultado_.colunaErro = ci;
    };
    entrada_->AbrirEntrada("modulo.tzm", fonte_);
    // Scan200 is taken from the compiler's own machines, so the test drives the real scanner.
    scan_ = compilador_->ObterMaquinaNome("Scan200");
  }

  void Primeiro() { scan_->Executar(); }
  void Proximo() { scan_->AvancarAtomo(); }
  // The scanner updates the input's atom, image and position, and these are read straight from the
  // input.
  Lido Atual() const { return {entrada_->AtomoCorrente(), entrada_->ObterImagem(), entrada_->Linha, entrada_->Coluna}; }

  // Every token up to eofTK, or up to the unexpected atom.
  Varredura Tudo() {
    // An abort stops the loop, and its message must be empty because the error text arrives
    // through AdicionarErro. So atomos holds only the tokens before the unexpected atom.
    try {
      Primeiro();
      resultado_.atomos.push_back(Atual());
      // The loop ends at eofTK. Without it, consumption would go on forever, since after the end
      // eofTK comes back each time.
      while (resultado_.atomos.back().atomo != eofTK) {
        Proximo();
        resultado_.atomos.push_back(Atual());
      }
    } catch (const EAbort& e) {
      EXPECT_EQ(e.Message(), "");
    }
    return resultado_;
  }

 private:
  std::istringstream fonte_;
  Possuido<aCadeiaEntrada> entrada_{new aCadeiaEntrada(nullptr)};
  Possuido<aDuror200> compilador_;
  aSubMaquina* scan_ = nullptr;
  Varredura resultado_;
};

struct Caso {
  const char* nome;
  std::string texto;
  std::vector<Lido> atomos;
  int linhaErro = 0;  // 0: the text scans to its end
  int colunaErro = 0;
};

// Columns are those of the input after the scanner's lookahead, so "submaquina" ending at column
// 10 shows 11. A token followed by a line end already shows the next line, as b at 2:0 in
// FinsDeLinha. Keywords are taken as soon as their letters match, so "estados" yields estado then
// s.
const Caso casos[] = {
    {"PalavrasChave",
     "submaquina entrada producoes funcoes estado atomo qualquer",
     {{automatoTK, "submaquina", 1, 11},
      {inputTK, "entrada", 1, 19},
      {productionsTK, "producoes", 1, 29},
      {functionsTK, "funcoes", 1, 37},
      {stateTK, "estado", 1, 44},
      {tokenTK, "atomo", 1, 50},
      {anyTK, "qualquer", 1, 58},
      {eofTK, "", 1, 58}}},
    {"PalavraChaveSemOlharOSeguinte",
     "estados estado1 funcoesX",
     {{stateTK, "estado", 1, 7},
      {idTK, "s", 1, 8},
      {stateTK, "estado", 1, 15},
      {numTK, "1", 1, 16},
      {functionsTK, "funcoes", 1, 24},
      {idTK, "X", 1, 24},
      {eofTK, "", 1, 24}}},
    {"PrefixosEMaiusculasSaoIdentificadores",
     "Estado estad e sub entrar SUBMAQUINA",
     {{idTK, "Estado", 1, 7},
      {idTK, "estad", 1, 13},
      {idTK, "e", 1, 15},
      {idTK, "sub", 1, 19},
      {idTK, "entrar", 1, 26},
      {idTK, "SUBMAQUINA", 1, 36},
      {eofTK, "", 1, 36}}},
    {"Identificadores", "_a1_B x9", {{idTK, "_a1_B", 1, 6}, {idTK, "x9", 1, 8}, {eofTK, "", 1, 8}}},
    {"SetaEMenos",
     "a->b - >-12",
     {{idTK, "a", 1, 2},
      {arrowTK, "->", 1, 4},
      {idTK, "b", 1, 5},
      {minusTK, "-", 1, 7},
      {greaterTK, ">", 1, 9},
      {minusTK, "-", 1, 10},
      {numTK, "12", 1, 11},
      {eofTK, "", 1, 11}}},
    {"MenosNoFim", "qualquer-", {{anyTK, "qualquer", 1, 9}, {minusTK, "-", 1, 9}, {eofTK, "", 1, 9}}},
    {"Numeros",
     "12ab 1.5 ..",
     {{numTK, "12", 1, 3},
      {idTK, "ab", 1, 5},
      {numTK, "1", 1, 7},
      {dotTK, ".", 1, 8},
      {numTK, "5", 1, 9},
      {dotTK, ".", 1, 11},
      {dotTK, ".", 1, 11},
      {eofTK, "", 1, 11}}},
    {"Simbolos",
     "()*+,:<=>?[]^{}",
     {{lparenTK, "(", 1, 2},
      {rparenTK, ")", 1, 3},
      {timesTK, "*", 1, 4},
      {plusTK, "+", 1, 5},
      {commaTK, ",", 1, 6},
      {ddotTK, ":", 1, 7},
      {lessTK, "<", 1, 8},
      {equalTK, "=", 1, 9},
      {greaterTK, ">", 1, 10},
      {interTK, "?", 1, 11},
      {lbracketTK, "[", 1, 12},
      {rbracketTK, "]", 1, 13},
      {synTK, "^", 1, 14},
      {lbraceTK, "{", 1, 15},
      {rbraceTK, "}", 1, 15},
      {eofTK, "", 1, 15}}},
    {"SimbolosQueNaoExistem", "<> !", {{lessTK, "<", 1, 2}, {greaterTK, ">", 1, 3}}, 1, 4},
    {"CadeiasNasDuasAspas",
     "\"it's\" 'say \"hi\"' 'a'",
     {{stringTK, "\"it's\"", 1, 7}, {stringTK, "'say \"hi\"'", 1, 18}, {stringTK, "'a'", 1, 21}, {eofTK, "", 1, 21}}},
    {"CadeiaEmDuasLinhas", "'a\r\nb' x", {{stringTK, "'a\r\nb'", 2, 4}, {idTK, "x", 2, 5}, {eofTK, "", 2, 5}}},
    {"AcentosDentroDeCadeiasEComentarios",
     "'ção' % é\rfim",
     {{stringTK, "'ção'", 1, 8}, {idTK, "fim", 2, 3}, {eofTK, "", 2, 3}}},
    {"ComentariosTerminamEmCROuLF",
     "% c\rx % d\ny %\r\nz",
     {{idTK, "x", 2, 2}, {idTK, "y", 3, 2}, {idTK, "z", 4, 2}, {eofTK, "", 4, 2}}},
    {"FinsDeLinha",
     "a\tb\r\nc\nd",
     {{idTK, "a", 1, 2}, {idTK, "b", 2, 0}, {idTK, "c", 3, 0}, {idTK, "d", 3, 1}, {eofTK, "", 3, 1}}},
    {"TextoVazio", "", {{eofTK, "", 1, 0}}},
    {"SoBrancosEComentarios", "  % c\r", {{eofTK, "", 2, 0}}},
    {"Codigo255NoMeioEFimDaEntrada", "a\xff" "b", {{idTK, "a", 1, 2}, {eofTK, "\xff", 1, 3}}},
    {"CadeiaAbertaNoFim", "'abc", {}, 1, 4},
    {"CadeiaDuplaAbertaNoFim", "\"abc\rd", {}, 2, 1},
    {"ComentarioAbertoNoFim", "% sem fim", {}, 1, 9},
    {"ComentarioAbertoDepoisDeUmAtomo", "x %", {{idTK, "x", 1, 2}}, 1, 3},
};

// Prints only the case's name when a case fails.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class Tokens : public ::testing::TestWithParam<Caso> {};

TEST_P(Tokens, AtomosImagensEPosicoes) {
  const Caso& caso = GetParam();
  // Each case gets a fresh Varredor, so no compiler or input state carries over between cases.
  Varredura v = Varredor(caso.texto).Tudo();
  EXPECT_EQ(v.atomos, caso.atomos);
  if (caso.linhaErro == 0) {
    EXPECT_EQ(v.erro, "");
  } else {
    EXPECT_EQ(v.erro, "Encontrado Atomo Não Esperado - ");
    EXPECT_EQ(v.linhaErro, caso.linhaErro);
    EXPECT_EQ(v.colunaErro, caso.colunaErro);
  }
}

INSTANTIATE_TEST_SUITE_P(Scan200, Tokens, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// Bytes that no token starts with (the controls, the symbols of no token, and
// samples of 127 to 254): after an identifier such a byte ends it, and then it
// is the unexpected atom where it stands.
TEST(Varredura, CaracteresQueNaoIniciamAtomo) {
  // The list holds controls, symbols that start no token, and samples from 127 to 254.
  const int invalidos[] = {0, 1, 8, 11, 12, 14, 31, '!', '#', '$', '&', '/', ';', '@', '\\', '`', '|', '~',
                           127, 128, 195, 254};
  for (int c : invalidos) {
    SCOPED_TRACE(c);
    // x fills column 1, so the byte is the unexpected atom at column 2, and y is never scanned.
    Varredura v = Varredor(std::string("x") + static_cast<char>(c) + "y").Tudo();
    EXPECT_EQ(v.atomos, (std::vector<Lido>{{idTK, "x", 1, 2}}));
    EXPECT_EQ(v.erro, "Encontrado Atomo Não Esperado - ");
    EXPECT_EQ(v.colunaErro, 2);
  }
}

TEST(Varredura, DepoisDoFimVemOFimOutraVez) {
  // The first scan reads x, and one consumption reaches the end. Each further consumption keeps
  // eofTK with an empty image at 1:1.
  Varredor varredor("x");
  varredor.Primeiro();
  varredor.Proximo();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(varredor.Atual(), (Lido{eofTK, "", 1, 1}));
    varredor.Proximo();
  }
}

}  // namespace
}  // namespace tavo
