#include "card_painter.h"

#include "suit_shapes.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>
#include <array>

namespace {

constexpr char kRankChars[] = "vx23456789TJQKA";

const QColor kGold(0xD4, 0xA5, 0x2A);
const QColor kGoldDark(0x6E, 0x50, 0x10);
const QColor kBlue(0x1F, 0x3F, 0x8F);
const QColor kIvory(0xFF, 0xF9, 0xEA);
const QColor kIvoryDeep(0xF4, 0xE4, 0xBE);

struct Geometry {
  double w, h, radius;
  QRectF rankBox;  // top-left index: rank text
  QRectF suitBox;  // top-left index: suit pip under it
  double colLeft, colMid, colRight;
  double rowTop, rowBottom;
  QSizeF pip;  // pip size on number cards
  QSizeF acePip;
  QRectF court;  // frame of the court design
  double line;   // thin line width
};

Geometry GeometryOf(FaceLayout layout) {
  if (layout == FaceLayout::Strip) {
    // The corner boxes the deck may overwrite span (1, 1) to (12..14, 16..18):
    // the rank must stay inside them and the suit pip below them.
    return Geometry{71,
                    95,
                    3.6,
                    QRectF(1.6, 2.4, 9.4, 11.6),
                    QRectF(2.4, 18.6, 8.0, 8.6),
                    21.5,
                    35.5,
                    49.5,
                    15.5,
                    79.5,
                    QSizeF(11.0, 12.2),
                    QSizeF(27, 30),
                    QRectF(14.5, 8.5, 42, 78),
                    0.7};
  }
  // Corner radii match the outline the card control cuts: an ellipse of
  // 0.16 of the width for these faces, 0.1 for the strip.
  return Geometry{200,
                  306,
                  16,
                  QRectF(7, 12, 35, 40),
                  QRectF(10, 60, 29, 31),
                  69,
                  100,
                  131,
                  54,
                  252,
                  QSizeF(32, 35),
                  QSizeF(84, 92),
                  QRectF(44, 30, 112, 246),
                  1.6};
}

QFont IndexFont() {
  QFont f;
  f.setFamilies({"DejaVu Serif", "Liberation Serif", "Times New Roman"});
  f.setBold(true);
  f.setStretch(QFont::Condensed);
  f.setPixelSize(100);
  return f;
}

QFont CourtLetterFont() {
  QFont f;
  f.setFamilies({"DejaVu Serif", "Liberation Serif", "Times New Roman"});
  f.setBold(true);
  f.setPixelSize(100);
  return f;
}

// Text as an outline whose capital height fills box's height, squeezed
// horizontally when wider than box, centred in box, baseline at box's bottom.
// Outlines keep letters sharp at any resolution and make the layout independent
// of the metrics of whichever serif font the machine offers.
QPainterPath FittedText(const QString& text, const QFont& font, const QRectF& box) {
  QPainterPath ref;
  ref.addText(0, 0, font, QStringLiteral("H"));
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF refBox = ref.boundingRect();
  const QRectF textBox = path.boundingRect();
  const double sy = box.height() / refBox.height();
  double sx = sy;
  if (textBox.width() * sx > box.width()) sx = box.width() / textBox.width();
  const double x0 = box.left() + (box.width() - textBox.width() * sx) / 2;
  QTransform t;
  t.translate(x0, box.bottom());
  t.scale(sx, sy);
  t.translate(-textBox.left(), 0);
  return t.map(path);
}

QPainterPath PipPath(int suit, const QPointF& centre, const QSizeF& size, bool upsideDown) {
  QTransform t;
  t.translate(centre.x(), centre.y());
  if (upsideDown) t.rotate(180);
  t.scale(size.width(), size.height());
  return t.map(SuitOutline(suit));
}

void FillPip(QPainter& p, int suit, const QPointF& centre, const QSizeF& size, bool upsideDown) {
  p.fillPath(PipPath(suit, centre, size, upsideDown), SuitInk(suit));
}

QString IndexText(int rankIndex) {
  if (rankIndex == 0) return QStringLiteral("0");
  if (rankIndex == 10) return QStringLiteral("10");
  return QString(QChar(kRankChars[rankIndex])).toUpper();
}

// Both corner indices: the top-left one and its twin turned half a circle.
void PaintIndices(QPainter& p, const Geometry& g, int suit, int rankIndex) {
  const QPainterPath rank = FittedText(IndexText(rankIndex), IndexFont(), g.rankBox);
  const QPainterPath pip = PipPath(suit, g.suitBox.center(), g.suitBox.size(), false);
  for (int turn = 0; turn < 2; ++turn) {
    p.save();
    if (turn == 1) {
      p.translate(g.w, g.h);
      p.rotate(180);
    }
    p.fillPath(rank, SuitInk(suit));
    p.fillPath(pip, SuitInk(suit));
    p.restore();
  }
}

// Pip places of the number cards as fractions of the pip area: x 0 left column,
// 1 middle, 2 right; y 0 top row .. 1 bottom row. Pips below the middle are
// printed upside down, as on real cards.
struct PipSpot {
  int column;
  double row;
};

std::vector<PipSpot> PipSpots(int rank) {
  const PipSpot tl{0, 0}, tr{2, 0}, bl{0, 1}, br{2, 1}, ml{0, 0.5}, mr{2, 0.5}, c{1, 0.5};
  switch (rank) {
    case 2: return {{1, 0}, {1, 1}};
    case 3: return {{1, 0}, c, {1, 1}};
    case 4: return {tl, tr, bl, br};
    case 5: return {tl, tr, c, bl, br};
    case 6: return {tl, tr, ml, mr, bl, br};
    case 7: return {tl, tr, {1, 0.25}, ml, mr, bl, br};
    case 8: return {tl, tr, {1, 0.25}, ml, mr, {1, 0.75}, bl, br};
    case 9: return {tl, tr, {0, 1.0 / 3}, {2, 1.0 / 3}, c, {0, 2.0 / 3}, {2, 2.0 / 3}, bl, br};
    case 10:
      return {tl,           tr,           {1, 1.0 / 6}, {0, 1.0 / 3}, {2, 1.0 / 3},
              {0, 2.0 / 3}, {2, 2.0 / 3}, {1, 5.0 / 6}, bl,           br};
    default: return {};
  }
}

void PaintPips(QPainter& p, const Geometry& g, int suit, int rank) {
  const double cols[3] = {g.colLeft, g.colMid, g.colRight};
  for (const PipSpot& s : PipSpots(rank)) {
    const QPointF centre(cols[s.column], g.rowTop + s.row * (g.rowBottom - g.rowTop));
    FillPip(p, suit, centre, g.pip, s.row > 0.5);
  }
}

void PaintAce(QPainter& p, const Geometry& g, int suit) {
  const QPointF centre(g.w / 2, g.h / 2);
  QSizeF size = g.acePip;
  if (suit == 3) {
    // The ace of spades carries the maker's ornament: a larger pip in a ring.
    size *= 1.12;
    const double rx = size.width() * 0.78, ry = size.height() * 0.74;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGold, g.line * 2.2));
    p.drawEllipse(centre, rx, ry);
    p.setPen(QPen(SuitInk(suit), g.line));
    p.drawEllipse(centre, rx + g.line * 2.4, ry + g.line * 2.4);
    p.drawEllipse(centre, rx - g.line * 2.2, ry - g.line * 2.2);
    p.restore();
  }
  FillPip(p, suit, centre, size, false);
}

// Small card: one pip with a little "x" mark beneath, for hands given only as
// "some low card".
void PaintSmallCard(QPainter& p, const Geometry& g, int suit) {
  const QPointF centre(g.w / 2, g.h / 2 - g.pip.height() * 0.35);
  FillPip(p, suit, centre, g.pip * 1.5, false);
  const double s = g.pip.height() * 0.55;
  const QRectF box(g.w / 2 - s, centre.y() + g.pip.height() * 0.95, 2 * s, s);
  p.fillPath(FittedText(QStringLiteral("x"), IndexFont(), box), SuitInk(suit));
}

// Void: the outline of a pip, crossed out.
void PaintVoid(QPainter& p, const Geometry& g, int suit) {
  const QPointF centre(g.w / 2, g.h / 2);
  const QSizeF size = g.pip * 1.9;
  p.save();
  QColor ink = SuitInk(suit);
  p.setPen(QPen(ink, g.line * 1.3));
  p.setBrush(Qt::NoBrush);
  p.drawPath(PipPath(suit, centre, size, false));
  p.setPen(QPen(ink, g.line * 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(centre + QPointF(-size.width() * 0.62, size.height() * 0.62),
             centre + QPointF(size.width() * 0.62, -size.height() * 0.62));
  p.restore();
}

// --- Court cards --------------------------------------------------------------
// Each court is a framed panel in the old double-headed manner: the upper half
// holds the figure's emblem (crown, coronet or plumed cap), its letter and its
// suit; the lower half repeats it turned half a circle.

QPainterPath KingCrown(const QRectF& b) {
  // Five points with a band below; b is the emblem box.
  QPainterPath p;
  const double x = b.left(), y = b.top(), w = b.width(), h = b.height();
  const double band = y + h * 0.70;
  p.moveTo(x + w * 0.06, band);
  p.lineTo(x + w * 0.02, y + h * 0.22);
  p.lineTo(x + w * 0.25, y + h * 0.50);
  p.lineTo(x + w * 0.30, y + h * 0.10);
  p.lineTo(x + w * 0.42, y + h * 0.45);
  p.lineTo(x + w * 0.50, y + h * 0.00);
  p.lineTo(x + w * 0.58, y + h * 0.45);
  p.lineTo(x + w * 0.70, y + h * 0.10);
  p.lineTo(x + w * 0.75, y + h * 0.50);
  p.lineTo(x + w * 0.98, y + h * 0.22);
  p.lineTo(x + w * 0.94, band);
  p.closeSubpath();
  QPainterPath bandPath;
  bandPath.addRoundedRect(QRectF(x + w * 0.04, band - h * 0.02, w * 0.92, h * 0.30), h * 0.06, h * 0.06);
  return p.united(bandPath);
}

QPainterPath QueenCoronet(const QRectF& b) {
  // A low arched diadem with a central spire and an orb.
  QPainterPath p;
  const double x = b.left(), y = b.top(), w = b.width(), h = b.height();
  const double base = y + h * 0.98;
  p.moveTo(x + w * 0.06, base);
  p.cubicTo(x + w * 0.00, y + h * 0.52, x + w * 0.20, y + h * 0.36, x + w * 0.31, y + h * 0.52);
  p.cubicTo(x + w * 0.37, y + h * 0.36, x + w * 0.44, y + h * 0.28, x + w * 0.50, y + h * 0.22);
  p.cubicTo(x + w * 0.56, y + h * 0.28, x + w * 0.63, y + h * 0.36, x + w * 0.69, y + h * 0.52);
  p.cubicTo(x + w * 0.80, y + h * 0.36, x + w * 1.00, y + h * 0.52, x + w * 0.94, base);
  p.closeSubpath();
  QPainterPath orb;
  orb.addEllipse(QPointF(x + w * 0.50, y + h * 0.11), w * 0.075, w * 0.075);
  return p.united(orb);
}

QPainterPath JackCap(const QRectF& b) {
  // A soft cap with a brim; the feather is painted separately.
  QPainterPath p;
  const double x = b.left(), y = b.top(), w = b.width(), h = b.height();
  p.moveTo(x + w * 0.10, y + h * 0.80);
  p.cubicTo(x + w * 0.10, y + h * 0.20, x + w * 0.90, y + h * 0.20, x + w * 0.90, y + h * 0.80);
  p.closeSubpath();
  QPainterPath brim;
  brim.addRoundedRect(QRectF(x + w * 0.02, y + h * 0.72, w * 0.96, h * 0.24), h * 0.10, h * 0.10);
  return p.united(brim);
}

QPainterPath JackFeather(const QRectF& b) {
  QPainterPath p;
  const double x = b.left(), y = b.top(), w = b.width(), h = b.height();
  p.moveTo(x + w * 0.66, y + h * 0.50);
  p.cubicTo(x + w * 0.78, y + h * 0.05, x + w * 1.02, y - h * 0.05, x + w * 1.06, y + h * 0.02);
  p.cubicTo(x + w * 1.00, y + h * 0.22, x + w * 0.86, y + h * 0.46, x + w * 0.70, y + h * 0.58);
  p.closeSubpath();
  return p;
}

void PaintEmblem(QPainter& p, int rank, int suit, const QRectF& box, double line) {
  const QPen outline(kGoldDark, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(outline);
  if (rank == 13) {
    p.setBrush(kGold);
    p.drawPath(KingCrown(box));
    // Jewels on the band and the tips.
    const double jr = box.width() * 0.055;
    p.setPen(QPen(kGoldDark, line * 0.6));
    for (int i = 0; i < 3; ++i) {
      p.setBrush(i == 1 ? SuitInk(suit) : kBlue);
      p.drawEllipse(QPointF(box.left() + box.width() * (0.25 + 0.25 * i), box.top() + box.height() * 0.84),
                    jr, jr);
    }
    p.setBrush(Qt::white);
    for (double fx : {0.02, 0.30, 0.50, 0.70, 0.98}) {
      const double fy = fx == 0.50 ? 0.0 : (fx == 0.30 || fx == 0.70 ? 0.10 : 0.22);
      p.drawEllipse(QPointF(box.left() + box.width() * fx, box.top() + box.height() * fy), jr * 0.8,
                    jr * 0.8);
    }
  } else if (rank == 12) {
    p.setBrush(kGold);
    p.drawPath(QueenCoronet(box));
    const double jr = box.width() * 0.045;
    p.setPen(QPen(kGoldDark, line * 0.6));
    p.setBrush(Qt::white);
    for (int i = 0; i < 5; ++i)
      p.drawEllipse(QPointF(box.left() + box.width() * (0.22 + 0.14 * i), box.top() + box.height() * 0.84),
                    jr, jr);
    p.setBrush(SuitInk(suit));
    p.drawEllipse(QPointF(box.left() + box.width() * 0.5, box.top() + box.height() * 0.58), jr * 1.3,
                  jr * 1.3);
  } else {
    p.setBrush(SuitInk(suit));
    p.drawPath(JackFeather(box));
    p.setBrush(kBlue);
    p.drawPath(JackCap(box));
    p.setBrush(kGold);
    p.drawRoundedRect(QRectF(box.left() + box.width() * 0.02, box.top() + box.height() * 0.72,
                             box.width() * 0.96, box.height() * 0.24),
                      box.height() * 0.10, box.height() * 0.10);
    // A jewel holding the feather, and studs along the band.
    p.setPen(QPen(kGoldDark, line * 0.6));
    p.setBrush(SuitInk(suit));
    const double jr = box.width() * 0.06;
    p.drawEllipse(QPointF(box.left() + box.width() * 0.5, box.top() + box.height() * 0.84), jr, jr);
    p.setBrush(Qt::white);
    for (double fx : {0.18, 0.32, 0.68, 0.82})
      p.drawEllipse(QPointF(box.left() + box.width() * fx, box.top() + box.height() * 0.84), jr * 0.5,
                    jr * 0.5);
  }
}

void PaintCourt(QPainter& p, FaceLayout layout, const Geometry& g, int suit, int rank) {
  const QRectF f = g.court;
  const QColor ink = SuitInk(suit);
  const double radius = f.width() * 0.06;

  // Ground: ivory with a soft warm edge and a fine diamond lattice.
  QLinearGradient ground(f.topLeft(), f.bottomLeft());
  ground.setColorAt(0, kIvoryDeep);
  ground.setColorAt(0.5, kIvory);
  ground.setColorAt(1, kIvoryDeep);
  QPainterPath frame;
  frame.addRoundedRect(f, radius, radius);
  p.fillPath(frame, ground);
  p.save();
  p.setClipPath(frame);
  QColor lattice = kGold;
  lattice.setAlpha(70);
  p.setPen(QPen(lattice, g.line * 0.6));
  const double step = f.width() / 7;
  for (double d = -f.height(); d < f.width() + f.height(); d += step) {
    p.drawLine(QPointF(f.left() + d, f.top()), QPointF(f.left() + d - f.height(), f.bottom()));
    p.drawLine(QPointF(f.left() + d - f.height(), f.top()), QPointF(f.left() + d, f.bottom()));
  }
  p.restore();

  // The two halves, the lower one the upper turned about the centre.
  const double hh = f.height() / 2;
  for (int turn = 0; turn < 2; ++turn) {
    p.save();
    if (turn == 1) {
      p.translate(f.center());
      p.rotate(180);
      p.translate(-f.center());
    }
    const QRectF emblem(f.left() + f.width() * 0.17, f.top() + hh * 0.07, f.width() * 0.66, hh * 0.40);
    PaintEmblem(p, rank, suit, emblem, g.line);
    // The small suit sign in the frame's corner, as old court cards carry it.
    FillPip(p, suit, QPointF(f.left() + f.width() * 0.12, f.top() + hh * 0.10),
            QSizeF(f.width() * 0.11, f.width() * 0.12), false);
    if (layout == FaceLayout::Picture) {
      // Letter to the left, suit to the right, under the emblem.
      const QRectF letterBox(f.left() + f.width() * 0.10, f.top() + hh * 0.56, f.width() * 0.42, hh * 0.34);
      p.fillPath(FittedText(IndexText(rank), CourtLetterFont(), letterBox), ink);
      FillPip(p, suit, QPointF(f.left() + f.width() * 0.72, f.top() + hh * 0.73),
              QSizeF(hh * 0.30, hh * 0.32), false);
    } else {
      // The strip's corners already carry the letter in the reader's language;
      // the centre shows the suit large under the emblem.
      FillPip(p, suit, QPointF(f.center().x(), f.top() + hh * 0.73), QSizeF(hh * 0.36, hh * 0.38), false);
    }
    p.restore();
  }
  // Dividing rule and frame lines.
  p.setPen(QPen(kGold, g.line));
  p.drawLine(QPointF(f.left() + f.width() * 0.12, f.center().y()),
             QPointF(f.right() - f.width() * 0.12, f.center().y()));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, g.line * 1.2));
  p.drawRoundedRect(f, radius, radius);
  p.setPen(QPen(kGold, g.line * 0.8));
  const double in = g.line * 2.2;
  p.drawRoundedRect(f.adjusted(in, in, -in, -in), radius * 0.7, radius * 0.7);
}

}  // namespace

QSizeF DesignSize(FaceLayout layout) {
  const Geometry g = GeometryOf(layout);
  return QSizeF(g.w, g.h);
}

void PaintFace(QPainter& p, FaceLayout layout, int suit, int rankIndex) {
  const Geometry g = GeometryOf(layout);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath card;
  card.addRoundedRect(QRectF(0, 0, g.w, g.h), g.radius, g.radius);
  p.fillPath(card, Qt::white);
  p.setPen(QPen(QColor(0xB8, 0xB8, 0xB8), g.line));
  p.setBrush(Qt::NoBrush);
  const double half = g.line / 2;
  p.drawRoundedRect(QRectF(half, half, g.w - g.line, g.h - g.line), g.radius - half, g.radius - half);

  PaintIndices(p, g, suit, rankIndex);
  if (rankIndex == 0) {
    PaintVoid(p, g, suit);
  } else if (rankIndex == 1) {
    PaintSmallCard(p, g, suit);
  } else if (rankIndex <= 10) {
    PaintPips(p, g, suit, rankIndex);
  } else if (rankIndex == 14) {
    PaintAce(p, g, suit);
  } else {
    PaintCourt(p, layout, g, suit, rankIndex);
  }
  p.restore();
}

QImage PaintBack() {
  const int w = 200, h = 306;
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  const QColor key = QColor::fromRgba(kBackKeyColour);

  // The white rim is the only anti-aliased part: its edge meets transparency,
  // never the key colour.
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath card;
  card.addRoundedRect(QRectF(0, 0, w, h), 14, 14);
  p.fillPath(card, Qt::white);
  p.setRenderHint(QPainter::Antialiasing, false);

  const QRect field(8, 8, w - 16, h - 16);
  p.setPen(Qt::NoPen);
  p.setBrush(key);
  p.drawRoundedRect(field, 10, 10);

  p.setPen(QPen(Qt::white, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(field.adjusted(6, 6, -6, -6), 7, 7);

  // Lattice of fine diagonals kept clear of the key pixel at (80, 20).
  const QRect lattice = field.adjusted(16, 16, -16, -16);
  p.save();
  p.setClipRect(lattice);
  p.setPen(QPen(Qt::white, 1));
  for (int d = -h; d < w + h; d += 12) {
    p.drawLine(d, 0, d + h, h);
    p.drawLine(d, 0, d - h, h);
  }
  p.restore();
  p.setPen(QPen(Qt::white, 2));
  p.drawRect(lattice.adjusted(-1, -1, 0, 0));

  // Centre medallion with the four suits.
  const QPointF c(w / 2.0, h / 2.0);
  p.setBrush(key);
  p.setPen(QPen(Qt::white, 3));
  p.drawEllipse(c, 46, 62);
  p.setPen(QPen(Qt::white, 1));
  p.drawEllipse(c, 40, 56);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  const QSizeF pip(24, 26);
  const std::array<QPointF, 4> spots = {QPointF(-22, 0), QPointF(0, 26), QPointF(22, 0), QPointF(0, -26)};
  for (int suit = 0; suit < 4; ++suit) {
    QTransform t;
    t.translate(c.x() + spots[suit].x(), c.y() + spots[suit].y());
    t.scale(pip.width(), pip.height());
    p.drawPath(t.map(SuitOutline(suit)));
  }
  p.end();
  return image;
}

QImage PaintCheckBoxes() {
  QImage image(26, 13, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  for (int half = 0; half < 2; ++half) {
    const int x = 13 * half;
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(x, 0, x + 11, 0);
    p.drawLine(x, 0, x, 11);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawLine(x + 1, 1, x + 10, 1);
    p.drawLine(x + 1, 1, x + 1, 10);
    p.setPen(QColor(0xD4, 0xD0, 0xC8));
    p.drawLine(x + 1, 11, x + 11, 11);
    p.drawLine(x + 11, 1, x + 11, 11);
    p.setPen(Qt::white);
    p.drawLine(x, 12, x + 12, 12);
    p.drawLine(x + 12, 0, x + 12, 12);
  }
  // The tick: three pixels thick, as the classic control draws it.
  p.setPen(Qt::black);
  for (int i = 0; i < 3; ++i) {
    p.drawLine(13 + 3, 5 + i, 13 + 5, 7 + i);
    p.drawLine(13 + 5, 7 + i, 13 + 9, 3 + i);
  }
  p.end();
  return image;
}
