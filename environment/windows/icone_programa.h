// The program's icon, drawn in code: an automaton of three states with an
// initial arrow, a loop and a final state, on a rounded tile. Used by the
// about window and as the icon of every window of the program.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace tavo {

// The icon drawn at `lado` pixels square.
QPixmap ImagemPrograma(int lado);
// The icon at the sizes a window manager asks for.
QIcon IconePrograma();

}  // namespace tavo
