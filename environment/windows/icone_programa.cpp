/*
 * Paints the program's icon at any square size by scaling a drawing laid out on a 32-unit grid,
 * and gathers several sizes into one QIcon; Seta draws each arrow as a line with a filled
 * triangular head.
 */
#include "environment/windows/icone_programa.h"

#include <QPainter>
#include <QPainterPath>

namespace tavo {

namespace {

void Seta(QPainter& pintor, QPointF de, QPointF para, double ponta) {
  pintor.drawLine(de, para);
  QLineF linha(para, de);
  QLineF lado1 = linha;
  lado1.setLength(ponta);
  // The two sides of the head start at the tip and lean 28 degrees either side of the shaft, back
  // toward `de`.
  lado1.setAngle(linha.angle() + 28);
  QLineF lado2 = linha;
  lado2.setLength(ponta);
  lado2.setAngle(linha.angle() - 28);
  QPolygonF cabeca({para, lado1.p2(), lado2.p2()});
  pintor.setBrush(pintor.pen().color());
  pintor.drawPolygon(cabeca);
  pintor.setBrush(Qt::NoBrush);
}

}  // namespace

QPixmap ImagemPrograma(int lado) {
  QPixmap imagem(lado, lado);
  imagem.fill(Qt::transparent);
  QPainter pintor(&imagem);
  pintor.setRenderHint(QPainter::Antialiasing);
  // One grid unit: at lado 64, u is 2, so the tile's 31 units span 62 pixels.
  const double u = lado / 32.0;
  pintor.setPen(Qt::NoPen);
  pintor.setBrush(QColor(0x1f, 0x4e, 0x8c));
  pintor.drawRoundedRect(QRectF(0.5 * u, 0.5 * u, 31 * u, 31 * u), 6 * u, 6 * u);

  // The pen is never thinner than one pixel: at lado 16, 1.6 × 0.5 gives 0.8, raised to 1.
  QPen traco(QColor(0xff, 0xd5, 0x4f), std::max(1.0, 1.6 * u));
  pintor.setPen(traco);
  pintor.setBrush(Qt::NoBrush);
  const double r = 4.2 * u;
  QPointF a(9 * u, 20 * u), b(23 * u, 20 * u);
  pintor.drawEllipse(a, r, r);
  pintor.drawEllipse(b, r, r);
  pintor.drawEllipse(b, r - 1.8 * u, r - 1.8 * u);  // final state
  Seta(pintor, QPointF(a.x() + r, a.y()), QPointF(b.x() - r, b.y()), 3 * u);
  Seta(pintor, QPointF(1.5 * u, 20 * u), QPointF(a.x() - r, a.y()), 2.5 * u);
  QPainterPath laco;  // a loop over the first state
  laco.moveTo(a.x() - 2.5 * u, a.y() - r + 0.6 * u);
  laco.cubicTo(a.x() - 6 * u, 5 * u, a.x() + 6 * u, 5 * u, a.x() + 2.5 * u, a.y() - r + 0.6 * u);
  pintor.drawPath(laco);
  return imagem;
}

QIcon IconePrograma() {
  QIcon icone;
  for (int lado : {16, 24, 32, 48, 64, 128}) icone.addPixmap(ImagemPrograma(lado));
  return icone;
}

}  // namespace tavo
