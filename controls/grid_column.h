// A grid column of the owner's own making ("custom column"): its title's caption,
// font, alignment and colour, the font of its cells and whether it shows.
#pragma once

#include "controls/control_font.h"

#include <QString>
#include <cstdint>

struct TGridColumnTitle {
  QString Caption;
  TFont Font;
  uint8_t Alignment = 0;  // 0 left, 1 right, 2 centred
  TColor Color = 0xF0F0F0;
};

struct TGridColumn {
  TGridColumnTitle Title;
  TFont Font;
  bool Visible = true;
  int Width = 64;
};
