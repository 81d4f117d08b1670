// Texts stored in the project and registry files, as the windows show them.
// Stored strings are bytes: UTF-8 in files this program wrote, Latin-1 in
// files of the system's first platform. A string that is not valid UTF-8 is
// shown as Latin-1, and goes back to the file byte for byte unless the user
// changed it (then it is written as UTF-8).
#pragma once

#include <string>

#include <QString>

namespace tavo {

// `bytes` as UTF-8 when they are valid UTF-8, else as Latin-1.
QString TextoExibido(const std::string& bytes);

// The bytes to store for `texto`, shown from `original`: `original` itself
// when the text is the one shown for it, else the text in UTF-8.
std::string TextoArmazenado(const QString& texto, const std::string& original);

}  // namespace tavo
