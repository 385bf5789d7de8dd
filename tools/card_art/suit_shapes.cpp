/*
 * Builds the four suit outlines as painter paths in the unit box centred on the origin, and gives
 * each suit its ink. Heart and diamond are single closed curves, while spade and club unite a body
 * with the shared flared stem, so each fills as one shape.
 */
#include "suit_shapes.h"

#include <array>

namespace {

QPainterPath Heart() {
  QPainterPath p;
  // Starts at the point at the bottom (y grows downward), runs up the left lobe to the dip at (0,
  // -0.30), then mirrors down the right.
  p.moveTo(0, 0.5);
  p.cubicTo(-0.10, 0.36, -0.5, 0.10, -0.5, -0.19);
  p.cubicTo(-0.5, -0.40, -0.36, -0.5, -0.25, -0.5);
  p.cubicTo(-0.12, -0.5, -0.03, -0.42, 0, -0.30);
  p.cubicTo(0.03, -0.42, 0.12, -0.5, 0.25, -0.5);
  p.cubicTo(0.36, -0.5, 0.5, -0.40, 0.5, -0.19);
  p.cubicTo(0.5, 0.10, 0.10, 0.36, 0, 0.5);
  p.closeSubpath();
  return p;
}

QPainterPath Diamond() {
  QPainterPath p;
  p.moveTo(0, -0.5);
  p.quadTo(0.16, -0.20, 0.40, 0);
  p.quadTo(0.16, 0.20, 0, 0.5);
  p.quadTo(-0.16, 0.20, -0.40, 0);
  p.quadTo(-0.16, -0.20, 0, -0.5);
  p.closeSubpath();
  return p;
}

// The flared foot shared by clubs and spades.
QPainterPath Stem(double top) {
  QPainterPath p;
  p.moveTo(-0.035, top);
  p.cubicTo(-0.04, 0.36, -0.12, 0.46, -0.23, 0.5);
  p.lineTo(0.23, 0.5);
  p.cubicTo(0.12, 0.46, 0.04, 0.36, 0.035, top);
  p.closeSubpath();
  return p;
}

QPainterPath Spade() {
  QPainterPath body;
  body.moveTo(0, -0.5);
  body.cubicTo(0.10, -0.34, 0.5, -0.12, 0.5, 0.12);
  body.cubicTo(0.5, 0.30, 0.37, 0.38, 0.25, 0.38);
  body.cubicTo(0.13, 0.38, 0.04, 0.31, 0, 0.22);
  body.cubicTo(-0.04, 0.31, -0.13, 0.38, -0.25, 0.38);
  body.cubicTo(-0.37, 0.38, -0.5, 0.30, -0.5, 0.12);
  body.cubicTo(-0.5, -0.12, -0.10, -0.34, 0, -0.5);
  body.closeSubpath();
  // The stem starts at 0.15, above the body's bottom dip at 0.22, so the union has no gap at the
  // join.
  return body.united(Stem(0.15));
}

QPainterPath Club() {
  const double r = 0.215;
  QPainterPath p;
  p.addEllipse(QPointF(0, -0.285), r, r);
  QPainterPath left;
  left.addEllipse(QPointF(-0.285, 0.085), r, r);
  QPainterPath right;
  right.addEllipse(QPointF(0.285, 0.085), r, r);
  QPainterPath middle;
  middle.addEllipse(QPointF(0, 0.0), 0.12, 0.12);
  return p.united(left).united(right).united(middle).united(Stem(0.05));
}

}  // namespace

QPainterPath SuitOutline(int suit) {
  // suit & 3 wraps any value onto the four shapes, so 5 draws a diamond.
  switch (suit & 3) {
    case 0: return Club();
    case 1: return Diamond();
    case 2: return Heart();
    default: return Spade();
  }
}

bool IsRedSuit(int suit) { return suit == 1 || suit == 2; }

QColor SuitInk(int suit) { return IsRedSuit(suit) ? QColor(0xC8, 0x10, 0x1E) : QColor(0x14, 0x14, 0x18); }
