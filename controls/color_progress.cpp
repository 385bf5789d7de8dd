/*
 * Implements the progress control. Each setter stores its value and repaints at once only when the
 * value changed. SetProgress repaints only when the whole percentage differs from the last one
 * painted. paintEvent draws the frame of the chosen kind and hands the filled part to PaintBar,
 * PaintRoundBar, PaintPie or PaintBitmap. It then calls PaintPercentText, and all of its sizes
 * pass through Box.
 */
#include "controls/color_progress.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The outline of a rectangle whose right and bottom edges are exclusive, as the
// drawing sizes of this control are given.
QRect Box(int left, int top, int right, int bottom) {
  // Box(0, 0, 100, 20), for example, gives QRect(0, 0, 99, 19).
  return QRect(left, top, right - left - 1, bottom - top - 1);
}

// Rounded rectangle with corner ellipses cw wide (the classic corner size).
void RoundBox(QPainter& p, const QRect& r, int cw) { p.drawRoundedRect(r, cw / 2.0, cw / 2.0); }

}  // namespace

TColorProgress::TColorProgress(QWidget* AOwner) : QWidget(AOwner) { resize(100, 20); }

TColorProgress::~TColorProgress() = default;

int TColorProgress::PercentDone() const {
  if (FMaxValue == 0) return 0;
  // Computed in double so that Progress * 100 cannot overflow int; Progress 2 of MaxValue 3 gives
  // trunc(66.67) = 66. The clamp keeps the cast to int defined when the ratio is huge.
  const double percent = std::trunc(double(FProgress) / double(FMaxValue) * 100.0);
  return int(std::clamp(percent, double(INT_MIN / 2), double(INT_MAX / 2)));
}

void TColorProgress::RepaintNow() {
  // Synchronous: the operations that drive the control do not let the event
  // loop run between their steps.
  if (isVisible()) repaint();
}

void TColorProgress::SetProgress(int Value) {
  // Checked against MinValue first: a value below it takes MinValue and is not compared with
  // MaxValue.
  if (Value < FMinValue)
    Value = FMinValue;
  else if (Value > FMaxValue)
    Value = FMaxValue;
  if (Value == FProgress) return;
  FProgress = Value;
  const int percent = PercentDone();
  // With MaxValue 1000, progress 1 to 9 all give 0 percent and repaint nothing; progress 10 gives
  // 1 and repaints once.
  if (percent != FLastPercent) {
    RepaintNow();
    FLastPercent = percent;
  }
}

void TColorProgress::SetMinValue(int Value) {
  // Neither bound setter clamps FProgress again or updates FLastPercent; they only repaint.
  if (Value == FMinValue) return;
  FMinValue = Value;
  RepaintNow();
}

void TColorProgress::SetMaxValue(int Value) {
  if (Value == FMaxValue) return;
  FMaxValue = Value;
  RepaintNow();
}

void TColorProgress::SetBackColor(TColor Value) {
  if (Value == FBackColor) return;
  FBackColor = Value;
  RepaintNow();
}

void TColorProgress::SetForeColor(TColor Value) {
  if (Value == FForeColor) return;
  FForeColor = Value;
  RepaintNow();
}

void TColorProgress::SetForeStyle(Qt::BrushStyle Value) {
  if (Value == FForeStyle) return;
  FForeStyle = Value;
  RepaintNow();
}

void TColorProgress::SetKind(TColorProgressKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  RepaintNow();
}

void TColorProgress::SetShowText(bool Value) {
  if (Value == FShowText) return;
  FShowText = Value;
  RepaintNow();
}

void TColorProgress::SetForeImage(const QImage& Value) {
  if (&Value == &FForeImage) return;
  // The picture is converted to ARGB32 and stretched into the top W by H-1 pixels of a transparent
  // picture of the widget's present size, so the last row stays clear. With no width, or a height
  // under 2, the result stays blank, at least 1 by 1.
  const int W = width(), H = height();
  const QImage copy = Value.convertToFormat(QImage::Format_ARGB32);
  QImage image(std::max(W, 1), std::max(H, 1), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  if (!copy.isNull() && W > 0 && H > 1) {
    QPainter p(&image);
    p.drawImage(QRect(0, 0, W, H - 1), copy);
  }
  FForeImage = image;
  RepaintNow();
}

void TColorProgress::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int W = width(), H = height();
  const int P = PercentDone();
  const QColor light = palette().color(QPalette::Light);
  const QColor shadow = palette().color(QPalette::Shadow);
  switch (FKind) {
    case ckText:
      p.setBrush(ToQColor(FBackColor));
      p.setPen(QColor(0x80, 0x80, 0x80));
      p.drawRect(Box(0, 0, W, H));
      p.setPen(QColor(0xC0, 0xC0, 0xC0));
      p.drawRect(Box(1, 1, W - 1, H - 1));
      break;
    case ckHorizontalBar:
    case ckVerticalBar:
      p.setBrush(ToQColor(FBackColor));
      p.setPen(light);
      p.drawRect(Box(1, 1, W, H));
      p.setBrush(Qt::NoBrush);
      p.setPen(shadow);
      p.drawRect(Box(0, 0, W - 1, H - 1));
      PaintBar(p, P);
      break;
    case ckHorRoundBar:
    case ckVerRoundBar: PaintRoundBar(p, P); break;
    case ckPie: PaintPie(p, P); break;
    case ckBitmap: PaintBitmap(p, P); break;
  }
  // The percentage is written over every kind when ShowText is set, and always over ckText, which
  // has no bar of its own.
  if (FKind == ckText || FShowText) PaintPercentText(p, P);
}

void TColorProgress::PaintBar(QPainter& p, int P) {
  if (P <= 0) return;
  const int W = width(), H = height();
  const QBrush fore(ToQColor(FForeColor), FForeStyle);
  // Capped at 100 so that a percentage past 100 still fills only the inside. With W 100 and P 50
  // the horizontal bar is trunc(0.5 * 96) = 48 pixels from x 2; the vertical one grows upward from
  // H - 2.
  const double part = std::min(P, 100) / 100.0;
  if (FKind == ckHorizontalBar) {
    const int L = int(std::trunc(part * (W - 4)));
    p.fillRect(QRect(2, 2, L, H - 4), fore);
  } else {
    const int L = int(std::trunc(part * (H - 4)));
    p.fillRect(QRect(2, H - 2 - L, W - 4, L), fore);
  }
}

void TColorProgress::PaintRoundBar(QPainter& p, int P) {
  const int W = width(), H = height();
  const int corner = std::min(W, H) / 4;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(ToQColor(FBackColor));
  p.setPen(palette().color(QPalette::Light));
  RoundBox(p, Box(1, 1, W, H), corner);
  p.setBrush(Qt::NoBrush);
  p.setPen(palette().color(QPalette::Shadow));
  RoundBox(p, Box(0, 0, W - 1, H - 1), corner);
  if (P <= 0) return;
  const double part = std::min(P, 100) / 100.0;
  p.setBrush(QBrush(ToQColor(FForeColor), FForeStyle));
  p.setPen(ToQColor(FBackColor));
  if (FKind == ckHorRoundBar) {
    // With W 100 and P 50, L is 49 and Box(2, 2, 49, 18) is 46 pixels wide; below L 3 (vertical:
    // 2) no fill is drawn.
    const int L = int(std::trunc(part * (W - 2)));
    if (L > 2) RoundBox(p, Box(2, 2, L, H - 2), corner);
  } else {
    const int L = int(std::trunc(part * (H - 2)));
    if (L > 1) RoundBox(p, Box(2, H - 2 - L, W - 2, H - 3), corner);
  }
}

void TColorProgress::PaintPie(QPainter& p, int P) {
  const int W = width(), H = height();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(ToQColor(FBackColor));
  p.setPen(palette().color(QPalette::Light));
  p.drawEllipse(Box(1, 1, W, H));
  p.setPen(palette().color(QPalette::Shadow));
  p.drawEllipse(Box(0, 0, W - 1, H - 1));
  if (P <= 0) return;
  // The slice grows clockwise from twelve o'clock; Qt counts angles
  // anticlockwise from three o'clock in sixteenths of a degree.
  p.setBrush(QBrush(ToQColor(FForeColor), FForeStyle));
  const QRect box = Box(2, 2, W - 3, H - 3);
  // At 100 or more the whole inner ellipse is filled; otherwise P 25, for instance, gives a span
  // of -1440, a quarter turn clockwise.
  if (P >= 100)
    p.drawEllipse(box);
  else
    p.drawPie(box, 90 * 16, -int(std::lround(P * 3.6 * 16)));
}

void TColorProgress::PaintBitmap(QPainter& p, int P) {
  const int W = width(), H = height();
  if (!FImagePrepared) {
    // Stretched to the size of the first paint; later paints reuse it even
    // after a resize.
    if (!FForeImage.isNull() && W > 0 && H > 0)
      FForeImage = FForeImage.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FImagePrepared = true;
  }
  const int corner = std::min(W + 2, H + 2) / 4;
  const int L = int(std::trunc(std::clamp(P, 0, 100) / 100.0 * (W - 4)));
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(ToQColor(FBackColor));
  p.setPen(palette().color(QPalette::Light));
  RoundBox(p, Box(1, 1, W, H), corner);
  // Source and target are the same rectangle, so the bar uncovers the left L pixels of the
  // stretched picture in place instead of squeezing the whole picture; P 50 with W 100 gives L 48.
  if (L > 0 && !FForeImage.isNull()) {
    const QRect area(2, 2, L, H - 4);
    p.drawImage(area, FForeImage, area);
  }
  // The light outline is stroked again, without a brush, so that it lies over the picture drawn
  // just before.
  p.setBrush(Qt::NoBrush);
  RoundBox(p, Box(1, 1, W, H), corner);
  p.setPen(palette().color(QPalette::Shadow));
  RoundBox(p, Box(0, 0, W - 1, H - 1), corner);
}

void TColorProgress::PaintPercentText(QPainter& p, int P) {
  p.setFont(font());
  p.setPen(palette().color(QPalette::WindowText));
  const QString text = QString::number(P) + QLatin1Char('%');
  const QFontMetrics fm(font());
  // The text is centred on the widget. Y is the top of a line centred vertically, so with height
  // 20 and a font 16 high the baseline falls at 1 + ascent.
  const int X = width() / 2 - fm.horizontalAdvance(text) / 2;
  const int Y = height() / 2 - fm.height() / 2;
  p.setClipRect(rect());
  p.drawText(QPoint(X, Y - 1 + fm.ascent()), text);
}
