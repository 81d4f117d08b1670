// Source emitted for a project of several modules, compiled by Free Pascal:
// a scanner module and parser modules over it, compiled by the module
// compiler, linked, and written out as units. The parser units write the
// scanner's atoms by name, so the units must declare those names.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/contexto.h"
#include "engine/gerador_programa.h"
#include "support/modulo_teste.h"
#include "support/pascal.h"
#include "support/pasta_temporaria.h"

namespace tavo::teste {
namespace {

const char* const Lex =
    "submaquina Lex (letra, digito, fim) entrada CadeiaEntrada\n"
    "producoes\n"
    "(e1, 'a') -> e2.\n"
    "(e1, '1') -> e3.\n"
    "(e1, 255) -> e4.\n"
    "(^*, e2) -> (^, *, letra).\n"
    "(^*, e3) -> (^, *, digito).\n"
    "(^*, e4) -> (^, *, fim).\n";
const char* const Frase =
    "submaquina Frase (frase) entrada Lex\n"
    "producoes\n"
    "(e1, letra) -> e2.\n"
    "(e2, letra) -> e2.\n"
    "(e2, digito) -> (^e2, Item).\n"
    "(e2, item) -> e3.\n"
    "(e3, fim) -> e4.\n"
    "(^*, e4) -> (^, *, frase).\n";
const char* const Item =
    "submaquina Item (item) entrada Lex\n"
    "producoes\n"
    "(e1, digito) -> e2.\n"
    "(^*, e2) -> (^, *, item).\n";

using FonteDoProjeto = TesteEmPasta;

TEST_F(FonteDoProjeto, UnidadesDeScannerEParserCompilamComFreePascal) {
  if (!FpcPresente()) GTEST_SKIP() << "Free Pascal (fpc) não está instalado: a compilação das unidades não foi verificada";
  std::vector<std::string> objetos;
  for (const auto& [nome, texto] : {std::pair{"Frase", Frase}, {"Lex", Lex}, {"Item", Item}}) {
    objetos.push_back(std::string(nome) + ".tzo");
    ASSERT_EQ(CompilarModulo(texto, objetos.back()).Erros, std::vector<ErroReportado>{}) << nome;
  }
  auto* cb = new aCallBackProcs;
  std::vector<std::string> erros;
  cb->AdicionarErro = [&](int32_t, int32_t, int32_t, const std::string& m) { erros.push_back(m); };
  Possuido<aCompilador> projeto(new aCompilador(nullptr, cb, "Projeto"));
  for (std::size_t i = 0; i < objetos.size(); ++i) projeto->CarregarCodigoObjeto(objetos[i], i == 0);
  projeto->Ligar();
  Contexto().CompiladorAtual = projeto.get();
  {
    aGeradorPrograma gerador(projeto->Nome(), cb);
    projeto->GerarPrograma(gerador);
    gerador.Fechar();
  }
  Contexto().CompiladorAtual = nullptr;
  EXPECT_EQ(erros, std::vector<std::string>{});

  EscreverUnidadesDoMotor();
  std::string saida;
  EXPECT_TRUE(CompilarPascal("Projeto", saida)) << saida;
  for (const char* unidade : {"Projeto", "Frase", "Lex", "Item"})
    EXPECT_TRUE(std::filesystem::exists(std::string(unidade) + ".ppu")) << unidade << "\n" << saida;
}

}  // namespace
}  // namespace tavo::teste
