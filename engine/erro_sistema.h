// The system's reasons for a failed file operation, in the user's language.
// The C library gives its own texts in English; these name the same causes
// in Portuguese, so that every message about a file or a folder reads as the
// rest of the program does.
#pragma once

#include <exception>
#include <filesystem>
#include <string>

#include "engine/excecoes.h"

namespace tavo {

// The reason for the system error number `erro` ("permissão negada", ...).
TAVO_API std::string MotivoErro(int erro);

// The message for a failure of the file-system library: what was being done
// with which file or folder, and why.
TAVO_API std::string MensagemErroArquivo(const std::filesystem::filesystem_error& falha);

// The message for a failure the standard library raised: a failure of the
// file-system library as MensagemErroArquivo words it, running out of memory
// (std::bad_alloc, or std::length_error for a size past what a container
// holds) as erMemoriaInsuficiente, anything else as it words itself.
TAVO_API std::string MensagemExcecao(const std::exception& falha);

// The current folder; raises EInOutError when it is gone.
TAVO_API std::filesystem::path PastaAtual();

// Makes `pasta` the current folder; raises EInOutError naming it when that
// fails.
TAVO_API void EntrarNaPasta(const std::filesystem::path& pasta);

}  // namespace tavo
