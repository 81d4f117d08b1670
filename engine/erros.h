// Texts of the internal errors that generated machines and the link step
// report when a name they configure or connect cannot be found.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// Followed by the name of the machine, state or function that a
// configuration loop does not find.
inline constexpr std::string_view erInicializacao = "Erro Interno de Inicialização - ";

// A machine whose entry machine does not exist: the entry machine's name,
// then the machine's own name.
inline std::string erMaquinaEntradaInexistente(std::string_view entrada, std::string_view maquina) {
  return "A sub maquina de entrada \"" + std::string(entrada) + "\" da sub maquina \"" + std::string(maquina) +
         "\" não foi encontrada.";
}

// A run started without an input string in the thread.
inline constexpr std::string_view erEntradaInexistente = "Erro Interno do Compilador. Cod. C0001";

}  // namespace tavo
