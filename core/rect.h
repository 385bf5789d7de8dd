// A rectangle as windows store it: Left, Top, Right, Bottom, where Right and Bottom lie
// just outside (Right - Left is the width). QRect's right() is one less, so rectangles
// cross to and from widgets only through the two conversions below.
#pragma once

#include <QRect>
#include <cstdint>

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
  static TRect FromQRect(const QRect& R) { return {R.x(), R.y(), R.x() + R.width(), R.y() + R.height()}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};
