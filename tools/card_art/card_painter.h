// Draws the program's playing-card pictures: faces in two layouts, the back and
// the grid check boxes. Everything is vector drawing in a fixed design grid, so
// the same code makes the small strip cells and their high-resolution twins.
#pragma once

#include <QImage>
#include <QPainter>

// Strip: the 71 x 95 design of the cells of "Deck4" (room kept for the corner
// boxes where the deck writes translated honour letters).
// Picture: the 200 x 306 design of the separate, bridge-sized faces.
enum class FaceLayout { Strip, Picture };

// The design size of a layout.
QSizeF DesignSize(FaceLayout layout);

// Paints one face into the painter's current coordinate system, which must map
// the layout's design size onto the target. rankIndex: 0 void, 1 small card,
// 2..14 the ranks two to ace.
void PaintFace(QPainter& p, FaceLayout layout, int suit, int rankIndex);

// The card back, 200 x 306. It is drawn without anti-aliasing in two inks only
// (the key colour and white) because the deck recolours it by replacing the key
// colour, and blended edge pixels would keep a fringe of the old colour.
QImage PaintBack();
inline constexpr QRgb kBackKeyColour = 0xFF000080;  // navy, the program's default back colour

// Two 13 x 13 check boxes side by side: empty, then ticked.
QImage PaintCheckBoxes();
