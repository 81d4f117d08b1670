// The front end's machines written as data: each machine is a list of rows,
// one per line of its transition table, which one generic machine class and
// one generic state class turn into states and transitions (see
// maquina_gerada.h). A row names its origin state, a range of atoms, the next
// state (none: the transition returns), the semantic routine, the called
// machine and the atom it pushes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/tabela_atomos.h"

namespace tavo {

// The atoms from Primeiro to Ultimo, both included. One atom converts
// implicitly, so that a row names it as it is.
struct FaixaAtomos {
  constexpr FaixaAtomos(int32_t atomo) : Primeiro(atomo), Ultimo(atomo) {}
  constexpr FaixaAtomos(int32_t primeiro, int32_t ultimo) : Primeiro(primeiro), Ultimo(ultimo) {}
  int32_t Primeiro;
  int32_t Ultimo;
};

struct LinhaTransicao {
  std::string_view Origem;
  FaixaAtomos Atomos;
  std::string_view Destino;    // empty: the transition returns
  std::string_view Rotina{};   // empty: no semantic routine
  std::string_view Chamada{};  // empty: no machine is called
  int32_t Empilhar = 0;        // 0: nothing is pushed
};

// Spellings that make the tables read like their sources.
inline constexpr std::string_view Retorna{};
inline constexpr std::string_view Nenhuma{};
// The code with which the input string marks its end.
inline constexpr int32_t FimDaEntrada = 255;

struct DescricaoMaquina {
  std::string_view Nome;
  std::string_view NomeMaquinaEntrada;
  bool GerarImagemAtomo;
  std::span<const LinhaTransicao> Transicoes;
};

// The states of every generated machine are named after its rows; this one
// is the initial state.
inline constexpr std::string_view EstadoInicialGerado = "e1";

extern const DescricaoMaquina Scan200;
extern const DescricaoMaquina Gram200;
extern const DescricaoMaquina Prod200;
extern const DescricaoMaquina Func200;

}  // namespace tavo
