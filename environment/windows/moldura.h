// Top-level windows placed by the rectangle they take on the screen, the
// window manager's frame included. Qt moves a window by its frame's corner
// but sizes only its inner area, and the frame's size is known only once
// the window manager has framed the shown window, often after the window
// was placed. So the placement is kept by a watcher on the window, which
// makes it once more when the frame turns up.
#pragma once

#include <QRect>

class QWidget;

namespace tavo {

// Places `janela` so that its frame covers `externo`, now and again once its
// frame is known.
void ColocarComMoldura(QWidget& janela, const QRect& externo);

}  // namespace tavo
