/*
 * A status-bar panel that draws its own text elided to fit its frame. It also shows the whole text
 * as a tooltip when the text is cut. Widths come from LarguraPara, which adds the frame and the
 * kRecuo padding to the measured text. That one measure feeds sizeHint, minimumSizeHint and
 * Reservar's fixed width.
 */
#include "environment/windows/painel_status.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace tavo {

namespace {

const QString kReticencias = QStringLiteral("…");
constexpr int kRecuo = 2;  // blank between the frame and the text, each side

}  // namespace

PainelStatus::PainelStatus(const QString& texto, int largura, QWidget* pai) : QLabel(texto, pai), largura_(largura) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setTextFormat(Qt::PlainText);
}

void PainelStatus::Reservar(const QString& texto) {
  reservado_ = texto;
  // A fixed horizontal policy makes the layout give the panel exactly its sizeHint width, which is
  // never below the reserved text's width.
  setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
  updateGeometry();
}

// Text is measured to the fraction of a pixel and rounded up, as the
// ellipsis rule measures it.
int PainelStatus::LarguraPara(const QString& texto) const {
  const int largura = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(texto)));
  // A text measuring 40.3 px becomes 41. With a 1-pixel frame the panel needs 41 + 2·(2 + 1) = 47.
  return largura + 2 * (kRecuo + frameWidth());
}

QRect PainelStatus::AreaDoTexto() const { return contentsRect().adjusted(kRecuo, 0, -kRecuo, 0); }

QSize PainelStatus::sizeHint() const {
  // Widest of the designed width, the current text and the reserved text.
  const int largura = std::max({largura_, LarguraPara(text()), LarguraPara(reservado_)});
  return {largura, QLabel::sizeHint().height()};
}

QSize PainelStatus::minimumSizeHint() const {
  // Without a reservation the panel may shrink to a lone ellipsis; with one it never goes below
  // that text or the designed width.
  const int largura = reservado_.isEmpty() ? LarguraPara(kReticencias) : std::max(largura_, LarguraPara(reservado_));
  return {largura, QLabel::minimumSizeHint().height()};
}

QString PainelStatus::TextoVisivel() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, AreaDoTexto().width());
}

bool PainelStatus::Cortado() const { return TextoVisivel() != text(); }

bool PainelStatus::event(QEvent* evento) {
  // An explicitly set tooltip is left to QLabel. Otherwise the whole text appears only when it is
  // cut, and the event is consumed either way.
  if (evento->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    if (Cortado())
      QToolTip::showText(static_cast<QHelpEvent*>(evento)->globalPos(), text(), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QLabel::event(evento);
}

void PainelStatus::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  drawFrame(&pintor);
  // Draws the elided text, not text(), inside the padded area, using the label's own alignment.
  style()->drawItemText(&pintor, AreaDoTexto(), static_cast<int>(alignment()), palette(), isEnabled(), TextoVisivel(),
                        foregroundRole());
}

}  // namespace tavo
