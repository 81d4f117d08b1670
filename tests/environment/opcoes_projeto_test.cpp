// Project options: defaults, and the component record they stream as.
#include "environment/core/opcoes_projeto.h"

#include <gtest/gtest.h>

#include "engine/fluxo_componentes.h"
#include "environment/core/classes_ambiente.h"

namespace tavo::teste {
namespace {

// Checks that a fresh aOpcoesProjeto holds empty strings except CodigoObjeto and CodigoExecutavel,
// which start as ".". It then checks that an edited one streams to exact bytes and reads back
// intact. The expected bytes list the properties in a fixed order, and the empty
// BibliotecaSemantica is absent from them while CodigoExecutavel at "." is present. Reading the
// record back still yields "" for BibliotecaSemantica.
TEST(OpcoesProjeto, PadroesEFormaNoFluxo) {
  RegistrarClassesAmbiente();
  aOpcoesProjeto nova(nullptr);
  EXPECT_EQ(nova.MaquinaInicial, "");
  EXPECT_EQ(nova.ArquivoEntrada, "");
  EXPECT_EQ(nova.BibliotecaSemantica, "");
  EXPECT_EQ(nova.DiretorioSaida, "");
  EXPECT_EQ(nova.CodigoObjeto, ".");
  EXPECT_EQ(nova.CodigoExecutavel, ".");

  aOpcoesProjeto o(nullptr);
  o.MaquinaInicial = "mods/Frase.tzm";
  o.ArquivoEntrada = "entrada.txt";
  o.CodigoObjeto = ".tzo";
  o.DiretorioSaida = "/saida";
  TWriter w;
  w.WriteRootComponent(o);
  // The length-taking string constructors are needed because these literals hold zero bytes, which
  // would otherwise end the text early.
  const std::string esperado = std::string("TPF0\x0e" "aOpcoesProjeto\x00", 20) +
                               "\x0eMaquinaInicial\x06\x0emods/Frase.tzm" + "\x0e" "ArquivoEntrada\x06\x0b" "entrada.txt" +
                               "\x0c" "CodigoObjeto\x06\x04.tzo" + "\x10" "CodigoExecutavel\x06\x01." +
                               "\x0e" "DiretorioSaida\x06\x06/saida" + std::string("\x00\x00", 2);
  EXPECT_EQ(w.Bytes(), esperado);

  // The reader is built from the writer's own bytes, so the two classes must agree on the format
  // for this to pass.
  TReader r(w.Bytes());
  Possuido<TComponent> lida = r.ReadRootComponent();
  auto* l = dynamic_cast<aOpcoesProjeto*>(lida.get());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->MaquinaInicial, o.MaquinaInicial);
  EXPECT_EQ(l->ArquivoEntrada, o.ArquivoEntrada);
  EXPECT_EQ(l->BibliotecaSemantica, "");
  EXPECT_EQ(l->CodigoObjeto, ".tzo");
  EXPECT_EQ(l->CodigoExecutavel, ".");
  EXPECT_EQ(l->DiretorioSaida, "/saida");
}

}  // namespace
}  // namespace tavo::teste
