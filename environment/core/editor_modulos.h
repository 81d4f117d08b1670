// What the build and the error list need of the module editor, without
// knowing it is a window: the unsaved text of an open module, and going to a
// position in a module. Implemented by the editor window; every call is made
// on the thread that owns the editor (the main thread), so a worker reaches
// it only through an adapter that makes the call there.
#pragma once

#include <optional>
#include <string>

namespace tavo {

class IEditorModulos {
 public:
  virtual ~IEditorModulos() = default;
  // The current text of the page that holds `arquivo` (an absolute path),
  // byte for byte as saving the page would write it (its encoding and line
  // ends kept); nothing when no page holds that file.
  virtual std::optional<std::string> TextoDoModulo(const std::string& arquivo) = 0;
  // Shows `arquivo` in a page, opening it when no page holds it, and selects
  // line `linha` (1-based) from byte column `colunaInicial` to `colunaFinal`
  // (as the compiler reports them).
  virtual void IrPara(const std::string& arquivo, int linha, int colunaInicial, int colunaFinal) = 0;
  // Shows `texto` in the editor's message panel (the error list puts there
  // the description of the row the user double-clicked, and empties it when
  // its rows are cleared).
  virtual void MostrarMensagem(const std::string& texto) = 0;
};

}  // namespace tavo
