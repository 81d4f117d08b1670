// Modules of a scanner of 'a's (Lex) and a sentence over it (Frase), with
// no semantic routines, for the window tests' builds and runs.
#pragma once

namespace tavo::teste {

inline const char* const ModuloLexSimples =
    "submaquina Lex (letra, fim) entrada CadeiaEntrada\n"
    "producoes\n"
    "(e1, 'a') -> e2.\n"
    "(e1, 255) -> e3.\n"
    "(^*, e2) -> (^, *, letra).\n"
    "(^*, e3) -> (^, *, fim).\n";

inline const char* const ModuloFraseSimples =
    "submaquina Frase (frase) entrada Lex\n"
    "producoes\n"
    "(e1, letra) -> e2.\n"
    "(e2, letra) -> e2.\n"
    "(e2, fim) -> e3.\n"
    "(^*, e3) -> (^, *, frase).\n";

}  // namespace tavo::teste
