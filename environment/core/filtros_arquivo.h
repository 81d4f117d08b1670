// The filters of the file dialogs that offer projects and modules, as pairs
// "description|pattern|description|pattern...". The project file records
// the project window's dialogs with the project filter, and the windows hand
// the same text to their dialogs. The project filter is the tail of the
// filter of every Tavo file, so each pair is spelled once.
#pragma once

#include <string_view>

namespace tavo {

// Every Tavo file first, then projects, modules, texts and every file.
inline constexpr std::string_view kFiltroArquivosTavo =
    "Arquivos Tavo|*.tzp;*.tzm|Projeto Tavo|*.tzp|Módulo Tavo|*.tzm|Arquivos Texto|*.txt|Todos Arquivos|*.*";
// Projects, modules, texts and every file.
inline constexpr std::string_view kFiltroProjeto = kFiltroArquivosTavo.substr(kFiltroArquivosTavo.find("Projeto Tavo"));
// The module pair's 1-based position in each.
inline constexpr int kFiltroModuloArquivosTavo = 3;
inline constexpr int kFiltroModuloProjeto = 2;

}  // namespace tavo
