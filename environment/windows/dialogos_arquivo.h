// The file and folder dialogs of every window. They are Qt's own dialogs
// (not the desktop's), with the titles and filters the windows give; a
// filter naming "*.dll" also offers "*.so". Every window asks through the
// one IDialogosArquivo in force, so that tests can answer any file dialog
// with a script instead of a dialog.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tavo {

struct PedidoArquivo {
  enum class Modo {
    Abrir,        // one existing file
    AbrirVarios,  // several existing files, or one new name that the user agrees to create
    Salvar,       // one name; an existing file is replaced only when the user agrees
    Pasta,        // one existing folder
  };
  // Every field has its default, so a request names only what it sets.
  Modo modo = Modo::Abrir;
  QString titulo{};
  QString pasta{};  // where the dialog opens
  QString nome{};   // the name proposed
  // Pairs "description|pattern|description|pattern...".
  QString filtro{};
  int filtroInicial = 1;     // 1-based pair
  QString extensaoPadrao{};  // without the dot; added to a name without one
};

class IDialogosArquivo {
 public:
  virtual ~IDialogosArquivo();
  // The chosen files (absolute), in the order chosen; empty on Cancel.
  virtual QStringList Escolher(QWidget* pai, const PedidoArquivo& pedido) = 0;
};

// Qt's own file dialog.
class DialogosQt : public IDialogosArquivo {
 public:
  QStringList Escolher(QWidget* pai, const PedidoArquivo& pedido) override;
};

// The IDialogosArquivo in force (Qt's dialogs unless replaced).
IDialogosArquivo& DialogosArquivo();
// Replaces it and returns the previous one; nullptr restores Qt's dialogs.
// Main thread only.
IDialogosArquivo* DefinirDialogosArquivo(IDialogosArquivo* dialogos);

// The filter pairs in Qt's form ("description (pattern)"), "*.so" added
// wherever "*.dll" is named; "*.*" is every file, "*" (Qt reads "*.*" as
// names with a dot).
QStringList FiltrosQt(const QString& filtro);

}  // namespace tavo
