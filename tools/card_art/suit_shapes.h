// Outlines of the four suit symbols, drawn as our own curves so that pips stay
// crisp at any size and do not depend on which fonts the machine has.
#pragma once

#include <QColor>
#include <QPainterPath>

// Suit 0 clubs, 1 diamonds, 2 hearts, 3 spades. The outline fills the box
// (-0.5, -0.5) to (0.5, 0.5), upright (the point of a heart at the bottom).
QPainterPath SuitOutline(int suit);

// Ink of a suit: a deep red for diamonds and hearts, near-black for the others.
QColor SuitInk(int suit);
bool IsRedSuit(int suit);
