#include "controls/color_panel.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

TColorPanel::TColorPanel(QWidget* AOwner) : QWidget(AOwner) {
  resize(140, 140);
  FBevelWidth = 4;
  FCaption.clear();
  SetColor(0xF0CAA6);
  // BaseColor starts at 0, so this always derives the shades.
  SetBaseColor(0xF0CAA6);
}

TColor TColorPanel::Shade(TColor Color, double Factor) {
  TColor result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int c = int((Color >> shift) & 0xFF);
    const int v = std::clamp(int(std::trunc((1 + Factor) * c)), 0, 255);
    result |= TColor(v) << shift;
  }
  return result;
}

void TColorPanel::SetBaseColor(TColor Value) {
  if (Value == FBaseColor) return;
  FBaseColor = Value;
  FLightColor = Shade(Value, 0.5);
  FDarkColor = Shade(Value, -0.15);
  update();
}

void TColorPanel::SetColor(TColor Value) {
  FColor = Value;
  update();
}

void TColorPanel::SetBevelWidth(int Value) {
  FBevelWidth = std::max(0, Value);
  update();
}

void TColorPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(FColor));
  // The classic 3-D frame: one ring per pixel of bevel, light on the top and
  // left, dark on the bottom and right, each ring one pixel further in.
  const QColor light = ToQColor(FLightColor);
  const QColor dark = ToQColor(FDarkColor);
  QRect r = rect();
  for (int i = 0; i < FBevelWidth && r.width() > 0 && r.height() > 0; ++i) {
    p.setPen(light);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(dark);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    r.adjust(1, 1, -1, -1);
  }
}
