// No semantic routine is written yet: every name is unknown.
#include "compiler/semantics/rotinas_semanticas.h"

namespace tavo {

aRotinaSemantica ObterRotinaSemantica(std::string_view) { return nullptr; }

}  // namespace tavo
