// Placeholder for the object-code reader while it is being written: until
// object code can be loaded, no machine body is ever pending.
#include "engine/compilador.h"

namespace tavo {

void aCompilador::CarregarMaquinasPendentes() {
  if (!MaquinasPendentes.empty()) throw Exception("CarregarMaquinasPendentes");
}

}  // namespace tavo
