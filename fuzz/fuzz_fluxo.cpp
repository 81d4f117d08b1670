// Fuzzes the component-stream reader with every input read two ways: as an
// executable code (one stream into an empty compiler, machine-dot-state
// names resolved among its machines) and as an object code (exports and
// imports streams, then the module machine's body renumbered against them).
// A stream that reads is written back and read again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/compilador.h"
#include "engine/fluxo_componentes.h"

namespace {

using namespace tavo;

void ComoExecutavel(std::string_view bytes) {
  aCompilador c(nullptr, new aCallBackProcs, "");
  BuscaGlobalInstalada busca([&c](std::string_view n) { return c.FindComponent(n); });
  try {
    TReader r(bytes);
    r.ReadRootComponent(c);
  } catch (const Exception&) {
    return;
  }
  std::string escrito;
  try {
    TWriter w;
    w.WriteRootComponent(c);
    escrito = w.Bytes();
  } catch (const Exception&) {
    return;  // an unnamed reference, or a name longer than a short string
  }
  aCompilador de_novo(nullptr, new aCallBackProcs, "");
  BuscaGlobalInstalada outra([&de_novo](std::string_view n) { return de_novo.FindComponent(n); });
  try {
    TReader r(escrito);
    r.ReadRootComponent(de_novo);
  } catch (const Exception&) {
  }
}

void ComoObjeto(std::string_view bytes) {
  aCompilador c(nullptr, new aCallBackProcs, "");
  auto* m = new aSubMaquina(&c);
  m->MarcarModulo();
  try {
    TReader r(bytes);
    r.ReadRootComponent(m->Exports());
    r.ReadRootComponent(m->Imports());
    c.IncorporarAtomos(m->Exports().ImagemAtomos);
    r.ReadRootComponent(*m);
    c.AdicionarMaquina(m);
  } catch (const Exception&) {
    c.DescartarMaquina(m);
    return;
  }
  try {
    TWriter w;
    w.WriteRootComponent(*m);
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ComoExecutavel(bytes);
  ComoObjeto(bytes);
  return 0;
}
