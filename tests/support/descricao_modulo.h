// A machine built by the semantic routines written as text, one line per
// fact, so that a test states the whole machine it expects:
//
//   submaquina M entrada CadeiaEntrada imagem inicial e1
//   exports emptyTK fim
//   imports emptyTK
//   estado e1 linha 2                  (indefinido when not Definido)
//     'a' -> e2 empilha fim pos F(e2, 'b', @0) rotina R
//   funcao F definida p1 v1 g0 tipos 0 2 nomes x y
//     inicial G(@0)
//     consulta e1 'b' -> @0
//
// Atoms of a machine that reads characters print as 'c' (codes 33 to 126) or
// in decimal; those of other machines by their name in the imports image.
// Pushed atoms print by their name in the exports image, or as -'c' for a
// character stored negated. A stack slot prints as @offset; "^" is no next
// state. States and functions come in the order they were created.
#pragma once

#include <string>

namespace tavo {

class aSubMaquina;

std::string DescreverMaquina(const aSubMaquina& M);

}  // namespace tavo
