// Screenshots of windows, taken by the tests that run on the real xcb
// platform under xvfb-run. Each is written under the build tree
// (capturas/NAME.png) and checked not blank.
#pragma once

#include <string>

class QWidget;

namespace tavo::teste {

// True when the tests run on a platform that draws real windows; the
// screenshot tests skip themselves otherwise.
bool PlataformaComJanelas();

// Shows `janela` if it is hidden, lets it paint, grabs it into
// capturas/NAME.png and fails the test when the image is blank (fewer than
// three distinct colours). Returns the file written.
std::string Capturar(QWidget& janela, const std::string& nome);

}  // namespace tavo::teste
