// Paths of a project's modules. A project stores each module as a path
// relative to the project's folder, so that a project folder can be copied
// as a whole: ArquivoRelativo makes that stored form, from the directory
// components of both paths (SepararCaminho) and the steps between two
// directories (CaminhoRelativoDir). Paths use "/"; a "\" read from an older
// project file is taken as "/". Case is kept, and a stored path that does not
// exist as written is matched component by component without regard to case
// when exactly one file matches. A path that starts with a drive letter
// ("d:/lib/x.tzm", from a project written on another system) is a path on
// another drive: it stands for itself and is never made relative.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// "\" taken as "/".
std::string NormalizarSeparadores(std::string_view caminho);

// True for "x:" followed by nothing or a separator.
bool TemLetraDeUnidade(std::string_view caminho);

// The absolute form of `arquivo`: expanded against the current directory,
// "." and ".." resolved, case kept. A path with a drive letter is returned
// with "/" separators and nothing else changed.
std::string CaminhoAbsoluto(std::string_view arquivo);

// The text before the last "/" ("/" itself when that is the root).
std::string DiretorioDe(std::string_view arquivo);
// The text after the last "/".
std::string NomeDe(std::string_view arquivo);

// The directory components of `caminho` after its first component; nothing
// for an empty path or the root. A trailing "/" yields an empty last
// component; a path without "/" is one component.
std::optional<std::vector<std::string>> SepararCaminho(std::string_view caminho);

// The relative path from directory `de` to directory `para`: "../" steps,
// then directory names each followed by "/"; empty for the same directory.
std::string CaminhoRelativoDir(std::string_view de, std::string_view para);

// The stored form of `arquivo` seen from `base` (an absolute directory,
// without a trailing "/" except at the root).
std::string ArquivoRelativo(std::string_view base, std::string_view arquivo);

// The absolute file that the stored text `texto` names, seen from the
// directory `base`: a text with a drive letter stands for itself.
std::string ResolverArquivo(std::string_view base, std::string_view texto);

// `caminho` (absolute) when it exists; otherwise the one existing path whose
// components equal its components without regard to case, walking from the
// root; nothing when none or more than one match at some step.
std::optional<std::string> CasarSemCaixa(std::string_view caminho);

}  // namespace tavo
