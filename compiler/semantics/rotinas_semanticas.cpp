// The lookup by name through which generated machines bind the routines
// that their transitions call.
#include "compiler/semantics/rotinas_semanticas.h"

#include <unordered_map>

namespace tavo {

aRotinaSemantica ObterRotinaSemantica(std::string_view nome) {
  static const std::unordered_map<std::string_view, aRotinaSemantica> porNome = [] {
    std::unordered_map<std::string_view, aRotinaSemantica> mapa;
    for (const RotinaExportada& r : RotinasExportadas)
      if (r.Rotina != nullptr) mapa.emplace(r.Nome, r.Rotina);
    return mapa;
  }();
  auto it = porNome.find(nome);
  return it == porNome.end() ? nullptr : it->second;
}

}  // namespace tavo
