// Fuzzes the compiler of the specification language with arbitrary module
// text, as a compile request runs it: a new input string current in the
// thread, a compiler built for it, one run over the bytes. A module's errors
// are reported and end the run with an abort; nothing may crash, leak or
// hang. A run that ends writes the statistics file into the current folder.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "compiler/library/duror200.h"
#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/contexto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  using namespace tavo;
  ContextoThread& ctx = Contexto();
  auto* cb = new aCallBackProcs;
  ctx.CallBackProcsAtual = cb;
  ctx.CadeiaEntradaAtual = new aCadeiaEntrada(nullptr);  // the run frees it
  Possuido<aDuror200> compilador(new aDuror200(nullptr, cb, "Duror200"));
  std::istringstream fonte(std::string(reinterpret_cast<const char*>(dados), tamanho));
  try {
    compilador->ExecutarCompilador("modulo.tzm", fonte);
  } catch (const Exception&) {
  }
  return 0;
}
