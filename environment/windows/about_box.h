// The about window: the program's icon, name, version line, a paragraph of
// credits and the date line, with an OK button that hides it. It is made
// hidden at start-up and shown, not modally, whenever the user asks.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tavo {

inline constexpr const char* kTituloSobre = "Sobre Tavo 1.2.2";
inline constexpr const char* kLinhaVersao = "Tavo for Linux  - Version 1.2.2";

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* pai = nullptr);

 private:
  void OKButtonClick();

  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* Version;
  QLabel* Comments;
  QLabel* Data;
  QPushButton* OKButton;
};

}  // namespace tavo
