#include "core/suit_markup_paint.h"

#include "core/color.h"
#include "core/screen_helpers.h"
#include "core/suit_markup.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRect>
#include <QString>
#include <algorithm>

namespace {

// Text colours with which callers draw a greyed look; the symbols must stay grey too.
bool IsGreyedTextColor(const QColor& color) {
  const QRgb rgb = color.rgb() & 0xFFFFFF;
  return rgb == 0x808080 || rgb == 0x646464;
}

QFont SymbolFont(const QFont& base, int strain) {
  QFont font = base;
  font.setBold(false);
  const int delta = strain == NT ? -2 : 1;
  if (base.pointSizeF() > 0)
    font.setPointSizeF(std::max(1.0, base.pointSizeF() + delta));
  else if (base.pixelSize() > 0)
    font.setPixelSize(std::max(1, base.pixelSize() + delta));
  return font;
}

// One line of marked text from (x0, y0). Painter is null when measuring without one;
// with Draw it is never null. Bottom is the last pixel row symbols may use.
int MarkupLine(QPainter* painter, const QPaintDevice* device, const QFont& font0, const QColor& color0,
               int x0, int y0, int bottom, QString text, bool draw, bool enabled) {
  const QFontMetrics metrics(font0, device);
  const auto drawPlain = [&](int x, const QString& part) {
    painter->setFont(font0);
    QPen pen = painter->pen();
    pen.setColor(color0);
    painter->setPen(pen);
    painter->drawText(QPoint(x, y0 + metrics.ascent()), part);
  };
  const int s1 = ScaleForZoomAlt(1, SymbolZoom);
  const int s2 = ScaleForZoomAlt(2, SymbolZoom);
  const int s3 = ScaleForZoomAlt(3, SymbolZoom);

  int x = x0;
  for (;;) {
    const int p = NextSuitMarker(text);
    if (p == 0) {
      if (draw && !text.isEmpty()) drawPlain(x, text);
      x += metrics.horizontalAdvance(text);
      break;
    }
    const QString before = text.left(p - 1);
    if (draw && p > 1) drawPlain(x, before);
    // One pixel before every symbol, also when nothing precedes it.
    x += metrics.horizontalAdvance(before) + 1;

    const int strain = StrainFromChar(text.mid(p, 1));
    const QString symbol = StrainSymbol(strain);
    const QFont font = SymbolFont(font0, strain);
    const QFontMetrics symbolMetrics(font, device);
    const int width = symbolMetrics.horizontalAdvance(symbol);
    if (draw) {
      QColor color = color0;
      if (!IsGreyedTextColor(color0))
        color = enabled ? ToQColor(StrainColor(uint8_t(strain)))
                        : QGuiApplication::palette().color(QPalette::Active, QPalette::Dark);
      int y = strain == NT ? y0 + s1 : y0 - s1;
      if (font0.underline()) y -= s2;
      const QRect cell(x, y, width, std::max(0, bottom - s3 - y));
      if (painter->brush().style() != Qt::NoBrush) painter->fillRect(cell, painter->brush());
      const QPoint at(x, y + symbolMetrics.ascent());
      painter->save();
      const QRect ink = symbolMetrics.tightBoundingRect(symbol).translated(at);
      if (ink.top() >= cell.top() && ink.bottom() <= cell.bottom()) {
        painter->setFont(font);
        QPen pen = painter->pen();
        pen.setColor(color);
        painter->setPen(pen);
        painter->drawText(at, symbol);
      } else {
        // Only the part inside its cell, cut without a clip: a clip set and undone
        // around the symbol stays in force in a PDF page drawn from the window, and
        // hid the rest of the line (the declarer and the result after a contract).
        QPainterPath glyph;
        glyph.addText(at, font, symbol);
        QPainterPath inside;
        inside.addRect(cell);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->fillPath(glyph.intersected(inside), color);
      }
      painter->restore();
    }
    x += width;
    text = text.mid(p + 1);
  }
  return x - x0;
}

int MarkupText(QPainter* painter, const QPaintDevice* device, const QFont& font0, const QColor& color0,
               const QRect& r, int dx, int dy, const QString& textIn, bool draw, bool enabled) {
  if (textIn.isEmpty()) return 0;
  QString text = textIn;
  text.replace(QStringLiteral("!NT"), QStringLiteral("!N"));
  const int x0 = std::max(r.left() + dx, 0);
  const int y0 = std::max(r.top() + dy, 0);

  // Two lines go one below the other from the rectangle's top. Each line keeps its
  // markup, and measuring draws nothing.
  const qsizetype lf = text.indexOf(u'\n');
  if (lf >= 0) {
    const qsizetype cut = lf > 0 && text.at(lf - 1) == u'\r' ? lf - 1 : lf;
    const QString first = text.left(cut);
    const QString second = text.mid(lf + 1);
    const int h = QFontMetrics(font0, device).height();
    const int top1 = y0 + 1, top2 = y0 + h + 2;
    const int w1 = MarkupLine(painter, device, font0, color0, x0, top1, std::max(r.bottom(), top1 + h), first,
                              draw, enabled);
    const int w2 = MarkupLine(painter, device, font0, color0, x0, top2, std::max(r.bottom(), top2 + h),
                              second, draw, enabled);
    return std::max(w1, w2);
  }
  return MarkupLine(painter, device, font0, color0, x0, y0, r.bottom(), text, draw, enabled);
}

}  // namespace

int DrawMarkupText(QPainter& Canvas, const QRect& R, int DX, int DY, const QString& Text, bool Draw,
                   bool Enabled) {
  const QFont font0 = Canvas.font();
  const QPen pen0 = Canvas.pen();
  const bool draw = Draw && Canvas.isActive();
  const int width = MarkupText(&Canvas, Canvas.device(), font0, pen0.color(), R, DX, DY, Text, draw, Enabled);
  Canvas.setFont(font0);
  Canvas.setPen(pen0);
  return width;
}

int MarkupTextWidth(const QFont& Font, const QString& Text, const QPaintDevice* Device) {
  return MarkupText(nullptr, Device, Font, QColor(), QRect(0, 0, 100, 30), 0, 0, Text, false, true);
}
