// A panel of a status bar: one line of text in a sunken frame. A panel
// narrower than its text shows the text cut with an ellipsis, and the whole
// text as its tooltip; text() always holds the whole text. Its smallest
// width is an ellipsis', so a narrow window cuts the panel's text instead of
// pushing the panels beside it out of the window; a panel that keeps room
// for a text of its own (Reservar) is never narrower than that text.
// Widths follow the panel's font as it is when laid out.
#pragma once

#include <QLabel>

namespace tavo {

class PainelStatus : public QLabel {
 public:
  // `largura`: the panel's designed width, which its text may widen.
  PainelStatus(const QString& texto, int largura, QWidget* pai);

  // Keeps room for `texto` whatever the panel shows (an empty panel too).
  void Reservar(const QString& texto);
  // True when the panel is too narrow for its whole text.
  bool Cortado() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;

 private:
  int LarguraPara(const QString& texto) const;
  QRect AreaDoTexto() const;
  QString TextoVisivel() const;

  int largura_;
  QString reservado_;
};

}  // namespace tavo
