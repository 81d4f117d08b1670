// Fuzzes the compiler of the specification language with arbitrary module
// text, as compile requests run it: one compiler, made once and reused for
// every input as a host reuses it, and for each input a new input string
// current in the thread and one run over the bytes. A module's errors are
// reported and end the run with an abort; nothing may crash, leak or hang. A
// run that ends writes the statistics file into the current folder.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "compiler/library/duror200.h"
#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/contexto.h"

namespace {

tavo::aDuror200& Compilador() {
  static auto* compilador = new tavo::aDuror200(nullptr, new tavo::aCallBackProcs, "Duror200");
  return *compilador;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  using namespace tavo;
  aDuror200& compilador = Compilador();
  ContextoThread& ctx = Contexto();
  ctx.CallBackProcsAtual = compilador.CallBackProcs.get();
  ctx.CadeiaEntradaAtual = new aCadeiaEntrada(nullptr);  // the run frees it
  std::istringstream fonte(std::string(reinterpret_cast<const char*>(dados), tamanho));
  try {
    compilador.ExecutarCompilador("modulo.tzm", fonte);
  } catch (const Exception&) {
  }
  return 0;
}
