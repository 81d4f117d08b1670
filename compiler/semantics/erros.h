// The catalogue of what the semantic routines report: the coded errors of a
// module (E002 ... E020; E003 is an identifier used as an atom of a machine
// that reads characters), the errors of broken internal state (E900 ...
// E907), the two uncoded messages and the features that the not-implemented
// message names, all in one table of exact texts (erros.cpp). A routine fails
// by raising an abort that carries the formatted text; the recognition step
// reports it once at the input's position and the compilation stops there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavo {

enum class Mensagem : uint8_t {
  E002, E003, E004, E005, E006, E009, E010, E011, E012, E013, E014, E015, E016, E017, E018, E019, E020,
  E900, E901, E902, E903, E904, E905, E906,
  E907,             // a routine called before the machine, function or action it works on exists
  NaoPermitido,     // a character literal or number in a machine that does not read characters
  NaoImplementado,  // a feature that the language accepts and the compiler does not build
  // The features the not-implemented message names.
  CadeiaOrigem,           // "Cadeia de caracteres ..." (any-except form, atom arguments)
  CadeiaOrigemMaiuscula,  // "Cadeia de Caracteres ..." (origin and pushed literals)
  ArgumentoAtomo,
  ArgumentoSubMaquina,
  QualquerNumero,
  QualquerString,
};

// The text as the table holds it, with its %s or %d.
std::string_view TextoMensagem(Mensagem m);
// The text with its %s (or %d) replaced.
std::string FormatarMensagem(Mensagem m, std::string_view argumento = {});
std::string FormatarMensagem(Mensagem m, int32_t numero);

// Raise the abort that carries the formatted message.
[[noreturn]] void Falhar(Mensagem m, std::string_view argumento = {});
[[noreturn]] void FalharNaoImplementado(Mensagem recurso);

}  // namespace tavo
