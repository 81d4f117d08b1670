// The semantic library of the a^n b^n c^n words: counts the a's and the c's
// of the current line and refuses a line whose counts differ, as the bison
// side's action does.
#include <cstdint>
#include <string>

#include "engine/excecoes.h"

namespace tavo {
class aSubMaquina;
class aCadeiaEntrada;
}  // namespace tavo

// Each thread counts its own line. The library is loaded with the host's
// recogniser, so its counters take the static thread-local model: one load
// at a fixed offset from the thread pointer instead of a call into the
// dynamic loader at every count.
namespace {
thread_local int64_t as __attribute__((tls_model("initial-exec"))) = 0;
thread_local int64_t cs __attribute__((tls_model("initial-exec"))) = 0;
}  // namespace

#define ROTINA(nome) \
  extern "C" __attribute__((visibility("default"))) void nome(tavo::aSubMaquina*&, tavo::aCadeiaEntrada*, const std::string&)

ROTINA(ContarA) { ++as; }
ROTINA(ContarC) { ++cs; }
ROTINA(FecharLinha) {
  bool iguais = as == cs;
  as = cs = 0;
  if (!iguais) throw tavo::EAbort("contagens diferentes");
}
