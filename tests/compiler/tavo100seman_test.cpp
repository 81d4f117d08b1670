// Tavo100Seman.so exports every semantic routine under its own name, and an
// export called across the library boundary behaves as the routine does:
// same machine objects, same exceptions.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "compiler/semantics/rotinas_semanticas.h"
#include "engine/componente.h"
#include "engine/submaquina.h"

namespace tavo {
namespace {

void* Tavo100Seman() {
  static void* h = dlopen(TAVO_BINARY_DIR "/library/Tavo100Seman.so", RTLD_NOW | RTLD_LOCAL);
  return h;
}

TEST(Tavo100Seman, ExportaCadaRotinaPeloSeuNome) {
  ASSERT_NE(Tavo100Seman(), nullptr) << dlerror();
  for (const RotinaExportada& r : RotinasExportadas)
    EXPECT_NE(dlsym(Tavo100Seman(), std::string(r.Nome).c_str()), nullptr) << r.Nome;
}

TEST(Tavo100Seman, ExportacaoSeComportaComoARotina) {
  ASSERT_NE(Tavo100Seman(), nullptr) << dlerror();
  auto definir = reinterpret_cast<aRotinaSemantica>(dlsym(Tavo100Seman(), "DefinirAtomoSubMaquina"));
  Possuido<aSubMaquina> m(new aSubMaquina(nullptr));
  aSubMaquina* maquina = m.get();
  definir(maquina, nullptr, "x");
  EXPECT_EQ(m->Exports().ImagemAtomos, (std::vector<std::string>{"emptyTK", "x"}));
  try {
    definir(maquina, nullptr, "X");
    FAIL();
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), "E004 - O átomo de retorno \"X\" já foi definido anteriormente");
  }
  auto descricao = reinterpret_cast<std::string (*)(int32_t)>(dlsym(Tavo100Seman(), "ObterDescricaoAtomo"));
  EXPECT_EQ(descricao(1), "AtomoDesconhecido");
}

}  // namespace
}  // namespace tavo
