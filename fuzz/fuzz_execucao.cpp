// Fuzzes the whole way from module text to runs, so that the engine's run is
// fuzzed over recognisers that the compiler really builds. The bytes up to
// the first zero byte are a module, compiled by one compiler reused for every
// input; a module that compiles without errors is written as object code,
// linked alone into a recogniser (no semantic library) and run over each of
// the zero-separated inputs that follow (at most four; "a" and the empty
// input when none is given). Nothing may crash, leak or hang: a recogniser
// that runs away ends with the unexpected-atom report.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/library/duror200.h"
#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/contexto.h"

namespace {

using namespace tavo;

constexpr std::size_t MaximoEntradas = 4;
bool houveErro = false;

aCallBackProcs* NovoRegistro() {
  auto* cb = new aCallBackProcs;
  cb->AdicionarErro = [](int32_t, int32_t, int32_t, const std::string&) { houveErro = true; };
  cb->AdicionarAviso = [](int32_t, int32_t, int32_t, const std::string&) {};
  return cb;
}

aDuror200& Compilador() {
  static auto* compilador = new aDuror200(nullptr, NovoRegistro(), "Duror200");
  return *compilador;
}

// Compiles the module into modulo.tzo; false when it has errors.
bool Compilar(std::string_view modulo) {
  aDuror200& compilador = Compilador();
  ContextoThread& ctx = Contexto();
  ctx.CallBackProcsAtual = compilador.CallBackProcs.get();
  ctx.CadeiaEntradaAtual = new aCadeiaEntrada(nullptr);  // the run frees it
  houveErro = false;
  std::istringstream fonte{std::string(modulo)};
  try {
    compilador.ExecutarCompilador("modulo.tzm", fonte);
    if (houveErro) return false;
    compilador.SalvarCodigoObjeto("modulo.tzo");
  } catch (const Exception&) {
    return false;
  }
  return true;
}

// Links modulo.tzo alone and runs it over each input.
void Executar(const std::vector<std::string_view>& entradas) {
  ContextoThread& ctx = Contexto();
  aCallBackProcs* cb = NovoRegistro();
  Possuido<aCompilador> reconhecedor(new aCompilador(nullptr, cb, "Fuzz"));
  ctx.CallBackProcsAtual = cb;
  ctx.CompiladorAtual = reconhecedor.get();
  try {
    reconhecedor->CarregarCodigoObjeto("modulo.tzo", true);
    reconhecedor->Ligar();
    for (std::string_view entrada : entradas) {
      ctx.CadeiaEntradaAtual = new aCadeiaEntrada(nullptr);  // the run frees it
      std::istringstream fonte{std::string(entrada)};
      try {
        reconhecedor->ExecutarCompilador("entrada.txt", fonte);
      } catch (const Exception&) {
      }
    }
  } catch (const Exception&) {
  }
  ctx.CompiladorAtual = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  std::size_t fim = bytes.find('\0');
  if (!Compilar(bytes.substr(0, fim))) return 0;
  std::vector<std::string_view> entradas;
  while (fim != std::string_view::npos && entradas.size() < MaximoEntradas) {
    bytes.remove_prefix(fim + 1);
    fim = bytes.find('\0');
    entradas.push_back(bytes.substr(0, fim));
  }
  if (entradas.empty()) entradas = {"a", ""};
  Executar(entradas);
  return 0;
}
