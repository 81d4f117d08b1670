// Whole files written safely: the bytes go to a temporary file in the same
// folder, which is then renamed over the target. A failed write leaves the
// target as it was and removes the temporary file.
#pragma once

#include <string>
#include <string_view>

#include "engine/excecoes.h"

namespace tavo {

// Writes `bytes` as the whole content of `nome`; raises EInOutError when the
// file cannot be written.
TAVO_API void GravarArquivoAtomico(const std::string& nome, std::string_view bytes);

}  // namespace tavo
