// The main window as designed: every placed control's rectangle in the 941 x 633
// client area at 96 dots per inch, and the edges it keeps its distance to when the
// window grows or shrinks. The window is laid out from these values at every zoom,
// so zooming in and out again gives back the same geometry, pixel for pixel.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <span>

enum TAnchor : unsigned {
  akLeft = 1,
  akTop = 2,
  akRight = 4,
  akBottom = 8,
};

struct TDesignEntry {
  const char* Name;    // the control's objectName
  const char* Parent;  // nullptr: the client area; else an earlier entry's Name
  QRect Rect;          // at 96 dpi, zoom 0, in the parent's design coordinates
  unsigned Anchors;
};

inline constexpr QSize DesignClientSize{941, 633};
// The smallest client area the layout is made for; East's hand and the right column
// meet at this width.
inline constexpr QSize DesignMinimumSize{830, 555};
inline constexpr int DesignFontPixels = 13;  // "Verdana" at 13 pixels

// Every placed control, parents before their children.
std::span<const TDesignEntry> WindowDesign();
// The entry of a control; nullptr for a control the design does not place.
const TDesignEntry* DesignEntry(const QString& Name);
// The entry's place in WindowDesign(); -1 for a control the design does not place.
int DesignIndex(const QString& Name);

// A design rectangle at a zoom (percent added to 100).
QRect ScaledDesignRect(const QRect& Design, int Zoom);
// Where an entry goes inside a parent that is now ParentSize while its design size at
// this zoom is ScaledParentSize: an edge with an anchor keeps its distance to that
// edge, a side with neither anchor keeps its place in proportion.
QRect AnchoredRect(const TDesignEntry& Entry, int Zoom, QSize ScaledParentSize, QSize ParentSize);

// The smallest client area at a zoom with the West area widened by WestExtra pixels,
// capped at Available (the screen's free area less the window's own menu bar).
QSize MinimumClientSize(int Zoom, int WestExtra, QSize Available);
