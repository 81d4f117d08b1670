// Reading a module file whole, and writing it so that a failure never costs
// the file: the new text goes to a temporary file in the same folder first,
// then the old file is renamed to its backup name and the temporary file to
// the file's name. A failure at any step raises EInOutError and leaves the
// old file in place, or at worst whole under its backup name; the temporary
// file is removed.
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
// `backup` (replacing an older backup). The new file keeps the old one's
// permissions. Raises EInOutError on failure.
void GravarComBackup(const std::filesystem::path& arquivo, std::string_view conteudo,
                     const std::filesystem::path& backup);

// `nome` made absolute against the current directory, with "." and ".."
// steps and symbolic links of its existing part resolved. Two names are the
// same file when their canonical names are equal.
std::filesystem::path NomeCanonico(const std::filesystem::path& nome);

}  // namespace tavo
