// The colour type of settings, schemes and controls, and its one way to a QColor.
#pragma once

#include <QColor>
#include <cstdint>

// $00BBGGRR: red in the low byte, blue in the high byte, as colours are stored in
// the settings file and in colour schemes.
using TColor = uint32_t;

inline QColor ToQColor(TColor c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
