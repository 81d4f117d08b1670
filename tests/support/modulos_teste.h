// Modules of a small project, and what a compile or a run reports, for the
// environment core's tests: a scanner of letters and digits (Lex), a sentence
// that calls Item, and Item. Their transitions call the routines of the
// tests' semantic library (tests/fixtures/semantica_teste.cpp), which log
// their calls.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

#include "library/tavodll.h"

namespace tavo::teste {

inline const std::string Binarios = TAVO_BINARY_DIR;
inline const std::string LibTavoDll = Binarios + "/library/libtavodll.so";
inline const std::string SemanticaTeste = Binarios + "/tests/SemanticaTeste.so";

inline const char* const ModuloLex =
    "submaquina Lex (letra, digito, fim) entrada CadeiaEntrada\n"
    "producoes\n"
    "(e1, 'a') -> e2 <Anotar>.\n"
    "(e1, 'b') -> e2.\n"
    "(e1, '1') -> e3.\n"
    "(e1, 255) -> e4.\n"
    "(^*, e2) -> (^, *, letra).\n"
    "(^*, e3) -> (^, *, digito).\n"
    "(^*, e4) -> (^, *, fim).\n";
inline const char* const ModuloFrase =
    "submaquina Frase (frase) entrada Lex\n"
    "producoes\n"
    "(e1, letra) -> e2 <Contar>.\n"
    "(e2, letra) -> e2.\n"
    "(e2, digito) -> (^e2, Item).\n"
    "(e2, item) -> e3.\n"
    "(e3, fim) -> e4.\n"
    "(^*, e4) -> (^, *, frase).\n";
inline const char* const ModuloItem =
    "submaquina Item (item) entrada Lex\n"
    "producoes\n"
    "(e1, digito) -> e2 <Anotar>.\n"
    "(^*, e2) -> (^, *, item).\n";
inline const char* const ModuloComErro = "submaquina Quebrado (\n";

// Error and warning reports, as "line,start,end message".
struct Relatos {
  std::vector<std::string> linhas;
  static void Erro(void* self, int32_t l, int32_t ci, int32_t cf, const char* msg) {
    static_cast<Relatos*>(self)->linhas.push_back(std::to_string(l) + "," + std::to_string(ci) + "," +
                                                  std::to_string(cf) + " " + msg);
  }
  TErrorProc Manipulador() { return TErrorProc{&Relatos::Erro, this}; }
};

// The log of the tests' semantic library, kept loaded so that it outlives
// each run.
inline std::string LerLogSemantico() {
  static void* biblioteca = dlopen(SemanticaTeste.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto ler = reinterpret_cast<const char* (*)()>(dlsym(biblioteca, "ChamadasSemantica"));
  auto limpar = reinterpret_cast<void (*)()>(dlsym(biblioteca, "LimparChamadasSemantica"));
  std::string log = ler();
  limpar();
  return log;
}

}  // namespace tavo::teste
