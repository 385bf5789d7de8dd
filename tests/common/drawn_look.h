// What a window's pixels show a reader: the contrast of text against its background,
// and the size of a drawn radio circle.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace drawn_look {

inline double Luminance(QColor c) {
  const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

inline double Contrast(QColor a, QColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels of Image inside Inner that stand out from Background as readable text
// does (a contrast of 4.5 or more).
inline int ReadablePixels(const QImage& Image, QColor Background, QRect Inner) {
  int n = 0;
  for (int y = Inner.top(); y <= Inner.bottom(); ++y)
    for (int x = Inner.left(); x <= Inner.right(); ++x)
      if (Contrast(Image.pixelColor(x, y), Background) >= 4.5) ++n;
  return n;
}

// The height of the radio circle as drawn: the first run of columns, from the left,
// that differ from the button's background.
inline int DrawnCircleHeight(QWidget* Button) {
  const QImage image = Button->grab().toImage();
  const QColor background = image.pixelColor(image.width() - 1, 0);  // beyond the words
  int top = image.height(), bottom = -1;
  bool inside = false;
  for (int x = 0; x < image.width(); ++x) {
    bool marked = false;
    for (int y = 0; y < image.height(); ++y)
      if (Contrast(image.pixelColor(x, y), background) > 1.15) {
        marked = true;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    if (inside && !marked) break;
    inside = inside || marked;
  }
  return bottom - top + 1;
}

}  // namespace drawn_look
