// The semantic routines of the specification-language compiler, found by
// their exported names.
#pragma once

#include <string_view>

#include "engine/transicao.h"

namespace tavo {

// The entry point of the routine exported as `nome`; nullptr for a name that
// no routine bears.
aRotinaSemantica ObterRotinaSemantica(std::string_view nome);

}  // namespace tavo
