// Reading a module file whole, and writing it so that a failure never costs
// the file: the new text is written as a whole file replaced safely
// (engine/arquivo_atomico.h: mode, owner and group kept, symbolic links
// written through, read-only files refused), the old file first kept under
// its backup name too. The module's name holds the old text or the new one
// at every moment, a save killed at any step included. A failure raises
// EInOutError and leaves the old file in place; nothing temporary is left.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// The whole content of `arquivo`; nothing when no such file exists. Raises
// EInOutError when it exists but cannot be read (a folder, no permission).
std::optional<std::string> LerArquivo(const std::filesystem::path& arquivo);

// `arquivo` with its extension replaced by `extensao` (".tzb"), or with it
// added when the name has none: m.tzm and m.txt share m.tzb.
std::filesystem::path NomeBackup(const std::filesystem::path& arquivo, const std::string& extensao);

// Writes `conteudo` as `arquivo`; an existing `arquivo` first becomes
// `backup`, which is `arquivo` under another extension (NomeBackup),
// replacing an older backup; through a symbolic link the backup goes beside
// the file the link names. Raises EInOutError on failure.
void GravarComBackup(const std::filesystem::path& arquivo, std::string_view conteudo,
                     const std::filesystem::path& backup);

// `nome` made absolute against the current directory, with "." and ".."
// steps and symbolic links of its existing part resolved. Two names are the
// same file when their canonical names are equal.
std::filesystem::path NomeCanonico(const std::filesystem::path& nome);

// The text of a new module file named `arquivo`, filled with its base name
// (lines end with a carriage return alone).
std::string TextoNovoModulo(const std::string& arquivo);
// Writes a new module file `arquivo` with that text, unless a file is there
// already. A file that cannot be written raises EInOutError.
void CriarModulo(const std::string& arquivo);

}  // namespace tavo
