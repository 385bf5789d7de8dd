// Drawing and measuring of texts with suit markup ("4!S 3!H") on a QPainter: each
// marker becomes its strain symbol in the strain's colour, slightly larger for suits and
// smaller for no trump. Needs Qt Gui only; the pure text side is core/suit_markup.h.
#pragma once

class QFont;
class QPaintDevice;
class QPainter;
class QRect;
class QString;

// Draws Text at R's top-left corner moved by (DX, DY), never left of or above the
// device's origin, with suit markers as coloured symbols; with Draw false it only
// measures. Returns the width in pixels. The painter's pen colour is the text colour:
// rgb(128,128,128) and rgb(100,100,100) mark disabled looks whose symbols keep that
// colour; with Enabled false symbols take the palette's shadow colour. Symbols are
// clipped above R's last pixel row less a small margin, and their cell is filled with
// the painter's brush (none with Qt::NoBrush). The painter's font and pen are as the
// caller set them when this returns.
// A text with a line break draws its two lines one below the other, each with markup.
int DrawMarkupText(QPainter& Canvas, const QRect& R, int DX, int DY, const QString& Text, bool Draw,
                   bool Enabled);

// The width DrawMarkupText would return, for layout before any painter exists. Device
// gives the resolution to measure at (the screen's when null).
int MarkupTextWidth(const QFont& Font, const QString& Text, const QPaintDevice* Device = nullptr);
