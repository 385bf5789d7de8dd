// A font together with its colour, as the program's controls and cell formats
// carry it: Qt keeps colours in palettes and pens, while owners of a grid cell or
// a label set face, size, style and colour in one go.
#pragma once

#include "core/color.h"

#include <QFont>

class TFont : public QFont {
 public:
  TFont() = default;
  TFont(const QFont& Font, TColor AColor = 0) : QFont(Font), Color(AColor) {}
  TFont(const QString& Family, int PointSize, TColor AColor = 0) : QFont(Family, PointSize), Color(AColor) {}

  // Takes every property of Source, its colour included.
  void Assign(const TFont& Source) { *this = Source; }

  TColor Color = 0;
};
