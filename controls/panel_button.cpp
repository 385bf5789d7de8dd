/*
 * Draws a button with bevels or rounded corners, an optional glyph and a one- or two-line caption
 * painted as markup. Each setter stores its value and schedules a repaint. paintEvent draws the
 * face, then the glyph and caption, and last the highlight frame. The caption font comes from
 * CaptionFont, which shrinks FFont until the wrapped caption fits the room CaptionRoom leaves.
 * Mouse press and release switch the outer bevel between lowered and raised. Every button shares
 * the three globals: s() scales pixel sizes by ButtonZoom, and the other two style the highlight
 * frame.
 */
#include "controls/panel_button.h"

#include "controls/caption_lines.h"
#include "core/bridge_types.h"
#include "core/screen_helpers.h"
#include "core/suit_markup_paint.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

int32_t ButtonZoom = 0;
TColor ButtonFrameColor = 0x00FF00;
int32_t ButtonFrameWidth = 5;

namespace {

constexpr TColor kBtnShadow = 0xA0A0A0;
constexpr TColor kBtnHighlight = 0xFFFFFF;

// Every decorative offset and glyph size passes through this, so a single zoom value scales all
// buttons alike.
int s(int n) { return ScaleForZoom(n, ButtonZoom); }

}  // namespace

TPanelButton::TPanelButton(QWidget* AOwner) : QAbstractButton(AOwner) {
  resize(154, 26);
  FFont = TFont(QStringLiteral("Tahoma"), 10, 0x000000);
  FFont.setBold(true);
  setFont(FFont);
  // Both start from FColor's initial value. SetColor changes only FColor afterwards, and
  // paintEvent picks the face colour from it or FDisableColor on each paint.
  FDisableColor = FColor;
  FFaceColor = FColor;
}

void TPanelButton::SetCaption(const QString& Value) {
  setText(Value);
  update();
}

void TPanelButton::SetColor(TColor Value) {
  FColor = Value;
  update();
}

void TPanelButton::SetFont(const TFont& Value) {
  FFont = Value;
  setFont(Value);
  update();
}

void TPanelButton::SetBevelDownColor(TColor Value) {
  if (Value == FBevelDownColor) return;
  FBevelDownColor = Value;
  update();
}

void TPanelButton::SetDisableColor(TColor Value) {
  if (Value == FDisableColor) return;
  FDisableColor = Value;
  update();
}

void TPanelButton::SetGlyph(const QImage& Value) {
  // The top-left pixel's colour is the picture's background: it becomes transparent.
  QImage glyph = Value.convertToFormat(QImage::Format_ARGB32);
  if (!glyph.isNull()) {
    // The key is read after conversion to ARGB32, so it is compared with alpha included. Each
    // matching pixel becomes fully transparent 0, and a null image is stored as null, which
    // paintEvent reads as no glyph.
    const QRgb key = glyph.pixel(0, 0);
    for (int y = 0; y < glyph.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
      for (int x = 0; x < glyph.width(); ++x)
        if (line[x] == key) line[x] = 0;
    }
  }
  FGlyph = glyph;
  update();
}

void TPanelButton::SetLayout(int Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  update();
}

void TPanelButton::SetMargin(int Value) {
  if (Value == FMargin) return;
  FMargin = Value;
  update();
}

void TPanelButton::SetRounding(int Value) {
  if (Value == FRounding) return;
  // Corners rounder than half the height would meet; a larger value is limited too.
  FRounding = std::min(Value, height() / 2);
  update();
}

void TPanelButton::SetBevelWidth(int Value) {
  // Negative widths are stored as 0.
  FBevelWidth = std::max(0, Value);
  update();
}

void TPanelButton::SetBevelOuter(int Value) {
  if (Value == FBevelOuter) return;
  FBevelOuter = Value;
  update();
}

void TPanelButton::SetBevelInner(int Value) {
  FBevelInner = Value;
  update();
}

void TPanelButton::SetBevelColor(TColor Value) {
  FBevelColor = Value;
  update();
}

void TPanelButton::SetBorderWidth(int Value) {
  FBorderWidth = std::max(0, Value);
  update();
}

void TPanelButton::SetBorderStyle(bool Value) {
  FBorderStyle = Value;
  update();
}

void TPanelButton::SetHighlighted(bool Value) {
  if (Value == FHighlighted) return;
  FHighlighted = Value;
  update();
}

void TPanelButton::mousePressEvent(QMouseEvent* event) {
  QAbstractButton::mousePressEvent(event);
  // The base class handles the press first, and the lowered bevel then shows the button as down.
  if (event->button() == Qt::LeftButton) SetBevelOuter(bvLowered);
}

void TPanelButton::mouseReleaseEvent(QMouseEvent* event) {
  // Up again before clicked() runs its command, which may take a while.
  if (event->button() == Qt::LeftButton) {
    SetBevelOuter(bvRaised);
    // repaint paints immediately instead of queueing, so the raised bevel shows before the base
    // class emits clicked.
    repaint();
  }
  QAbstractButton::mouseReleaseEvent(event);
}

int TPanelButton::MeasuredWidth(const QFont& font, const QString& text) const {
  QString t = text;
  // Only the measured copy gets the extra dot when "!N" appears after the first character. The
  // drawn caption is unchanged.
  if (t.indexOf(QStringLiteral("!N"), 1) >= 0) t += u'.';
  return QFontMetrics(font, this).horizontalAdvance(t);
}

TPanelButton::CaptionLayout TPanelButton::LayOutCaption(int Room) const { return LayOutCaption(FFont, Room); }

// WrapToWidth marks breaks with CRLF. A break with text after it gives two lines measured apart,
// and otherwise the whole caption is one line, measured without a trailing CRLF. An empty caption
// yields zero widths and empty lines.
TPanelButton::CaptionLayout TPanelButton::LayOutCaption(const QFont& font, int Room) const {
  CaptionLayout l;
  const QString caption = text();
  if (caption.isEmpty()) return l;
  QString wrapped = WrapToWidth(font, caption, Room);
  const qsizetype at = wrapped.indexOf(QStringLiteral("\r\n"));
  if (at >= 0 && at + 2 < wrapped.size()) {
    l.Line1 = wrapped.left(at);
    l.Line2 = wrapped.mid(at + 2);
    l.W1 = MeasuredWidth(font, l.Line1);
    l.W2 = MeasuredWidth(font, l.Line2);
  } else {
    if (wrapped.endsWith(QStringLiteral("\r\n"))) wrapped.chop(2);
    l.Line1 = caption;
    l.W1 = MeasuredWidth(font, wrapped);
  }
  l.Width = std::max(l.W1, l.W2);
  return l;
}

int TPanelButton::CaptionRoom() const {
  const int gw = FGlyph.isNull() ? 0 : s(FGlyph.width());
  // The room is the width less both margins, the scaled glyph, both bevels and 2 pixels. For
  // example, a 154-pixel button with margin 0, no glyph and bevel 1 leaves 150.
  return width() - (2 * FMargin + gw) - 2 * FBevelWidth - 2;
}

bool TPanelButton::CaptionFits(const QFont& font) const {
  const CaptionLayout l = LayOutCaption(font, CaptionRoom());
  // A third line has nowhere to go.
  if (l.Line2.contains(u'\n')) return false;
  if (l.Width > CaptionRoom()) return false;
  const int h = QFontMetrics(font, this).height();
  // One line may reach into the bevel as the design has it; two share the face.
  return l.Line2.isEmpty() ? h <= height() : 2 * h <= height() - 2 * FBevelWidth;
}

TFont TPanelButton::CaptionFont() const {
  if (text().isEmpty() || CaptionFits(FFont)) return FFont;
  TFont font = FFont;
  const bool pixels = font.pixelSize() > 0;
  const double full = pixels ? font.pixelSize() : font.pointSizeF();
  // Down to half the size; smaller than that no one reads it, and it is drawn so.
  for (double size = full - (pixels ? 1 : 0.5); size >= full / 2; size -= pixels ? 1 : 0.5) {
    if (pixels)
      font.setPixelSize(int(size));
    else
      font.setPointSizeF(size);
    if (CaptionFits(font)) return font;
  }
  return font;
}

TPanelButton::CaptionLayout TPanelButton::ShownCaption() const {
  return LayOutCaption(CaptionFont(), CaptionRoom());
}

// This is the width the button needs to show the caption on one line at FFont: everything outside
// the caption room plus the caption's measured width.
int TPanelButton::OneLineWidth() const { return width() - CaptionRoom() + MeasuredWidth(text()); }

// Each pass draws a one-pixel ring, light on the top and left and dark on the bottom and right for
// raised, swapped for lowered, then shrinks r. The caller thus gets back the area inside the
// bevel. A set FBevelColor paints every side in that colour, and bvNone leaves r alone and paints
// nothing.
void TPanelButton::DrawBevel(QPainter& p, QRect& r, int kind) {
  if (kind == bvNone) return;
  p.fillRect(r, ToQColor(FFaceColor));
  for (int i = 0; i < FBevelWidth && r.width() > 0 && r.height() > 0; ++i) {
    const QColor light = FBevelColor != clDefault ? ToQColor(FBevelColor)
                                                  : ToQColor(kind == bvRaised ? kBtnHighlight : kBtnShadow);
    const QColor dark = FBevelColor != clDefault ? ToQColor(FBevelColor)
                                                 : ToQColor(kind == bvRaised ? kBtnShadow : kBtnHighlight);
    p.setPen(light);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(dark);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    r.adjust(1, 1, -1, -1);
  }
}

void TPanelButton::RoundedCorners(QPainter& p) {
  const int W = width(), H = height();
  const int rr = FRounding;
  // While pressed, the face drops s(2) pixels and the light and dark edges swap, which gives the
  // pushed-in look.
  const int d = Pressed() ? s(2) : 0;
  // Nothing is painted outside the face: the parent's own background shows in the
  // corners, whatever the parent paints there.
  p.setPen(QPen(ToQColor(kBtnHighlight), 1));
  p.setBrush(ToQColor(FFaceColor));
  const qreal radius = s(2 * rr) / 2.0;
  p.drawRoundedRect(QRectF(0, d, W - 1, H - d - 1), radius, radius);

  const QColor light = ToQColor(Pressed() ? kBtnShadow : kBtnHighlight);
  const QColor dark = ToQColor(Pressed() ? kBtnHighlight : kBtnShadow);
  p.setBrush(Qt::NoBrush);
  // Straight edges use a pen one pixel wider than the arcs, so that the lines and corners meet.
  const QPen edge(light, s(FBevelWidth + 1)), arc(light, s(FBevelWidth));
  const auto edges = [&](const QColor& c, bool lightSide) {
    QPen e = edge, a = arc;
    e.setColor(c);
    a.setColor(c);
    p.setPen(e);
    if (lightSide) {
      p.drawLine(0, H - rr, 0, rr);
      p.drawLine(rr, 0, W - rr, 0);
      p.setPen(a);
      p.drawArc(QRect(0, 0, 2 * rr, 2 * rr), 90 * 16, 90 * 16);
      p.drawArc(QRect(W - 2 * rr, 0, 2 * rr, 2 * rr), 0, 90 * 16);
    } else {
      p.drawLine(W, rr, W, H - rr);
      p.drawLine(W - rr, H, rr, H);
      p.setPen(a);
      p.drawArc(QRect(W - 2 * rr, H - 2 * rr, 2 * rr, 2 * rr), 270 * 16, 90 * 16);
      p.drawArc(QRect(0, H - 2 * rr, 2 * rr, 2 * rr), 180 * 16, 90 * 16);
    }
  };
  edges(light, true);
  edges(dark, false);
}

void TPanelButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int W = width(), H = height(), BW = FBevelWidth;
  // R leaves the bevel plus s(1)+s(2) at the top-left but only the bevel at the bottom-right. It
  // is the area handed to DrawMarkupText.
  QRect R(QPoint(BW + s(1) + s(2), BW + s(1) + s(2)), QPoint(W - BW - 1, H - BW - 1));
  FFaceColor = isEnabled() ? FColor : FDisableColor;
  // Rounded buttons skip bevels and border, so R is not reduced.
  if (FRounding > 0) {
    RoundedCorners(p);
  } else {
    DrawBevel(p, R, FBevelOuter);
    R.adjust(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
    DrawBevel(p, R, FBevelInner);
  }
  const bool pressed = Pressed();
  const bool hasGlyph = !FGlyph.isNull();
  const int gw = hasGlyph ? s(FGlyph.width()) : 0;
  const int gh = hasGlyph ? s(FGlyph.height()) : 0;
  const TFont captionFont = CaptionFont();
  const CaptionLayout caption = LayOutCaption(captionFont, CaptionRoom());
  const int cw = caption.Width;
  int x;
  if (hasGlyph) {
    x = (W - gw - cw) / 2 + FMargin;
    int y = std::max((H - gh) / 2, 0) + FMargin;
    if (pressed) x += s(2), y += s(2);
    // With layout 1 the glyph follows the caption, and the caption then starts s(8) left of x.
    const int gx = FLayout == 1 ? x + cw + s(2) : x;
    // Drawn at the size the layout made room for, so that it never runs into the
    // caption (the layout already scaled it for the zoom).
    p.drawImage(QRect(gx, y, gw + s(1), gh + s(1)), FGlyph);
    x = FLayout == 1 ? x - s(8) : x + gw;
  } else {
    // Without a glyph, the caption is centred by its width and the margins, less a fixed offset.
    x = (W - (2 * FMargin + cw)) / 2 - 2 * s(2) - s(1);
    if (pressed) x += s(2);
  }
  if (!caption.Line1.isEmpty()) {
    p.setBrush(ToQColor(FFaceColor));
    p.setFont(captionFont);
    p.setPen(ToQColor(isEnabled() ? FFont.Color : kBtnShadow));
    const QFontMetrics metrics(captionFont, this);
    const int h1 = metrics.height();
    const int h2 = caption.Line2.isEmpty() ? 0 : metrics.height();
    // The caption is centred in the height left after margins and bevels. For example, H 26, one
    // 16-pixel line, margin 0 and bevel 1 give y = 1.
    int y = (H - (h1 + h2) - 2 * FMargin - 2 * BW) / 2 - 3;
    if (pressed) x += 2, y += 2;
    // The narrower line is centred under the wider one.
    const int x1 = caption.W1 > caption.W2 ? x : x + (caption.W2 - caption.W1) / 2;
    DrawMarkupText(p, R, x1, y, caption.Line1, true, isEnabled());
    if (!caption.Line2.isEmpty()) {
      // The second line sits one pixel closer than a full line height.
      y += h1 - 1;
      const int x2 = caption.W2 > caption.W1 ? x : x + (caption.W1 - caption.W2) / 2;
      DrawMarkupText(p, R, x2, y, caption.Line2, true, isEnabled());
    }
  }
  if (FHighlighted && ButtonFrameWidth > 0) {
    const int w = ButtonFrameWidth;
    p.setPen(QPen(ToQColor(ButtonFrameColor), w));
    p.setBrush(Qt::NoBrush);
    const qreal half = w / 2.0;
    const qreal radius = std::max<qreal>(0, s(2 * FRounding) / 2.0);
    // The frame is drawn over everything else. Its stroke is inset by half the pen width, so the
    // whole pen lies inside the widget.
    p.drawRoundedRect(QRectF(half, half, W - w, H - w), radius, radius);
  }
  // The OnPaint callback runs after the built-in drawing and uses the same painter.
  if (OnPaint) OnPaint(this, p);
}
