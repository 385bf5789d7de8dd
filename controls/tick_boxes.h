// Radio circles and tick boxes that grow with a window's zoom, as the text beside them
// does: the style draws them at one size whatever the font, so at a large zoom a small
// circle sat beside large words.
#pragma once

class QWidget;

// The side of a tick box for the zoom factor Scale (1 at zoom 0) from its side at zoom 0.
int TickBoxSide(int BaseSide, double Scale);

// Sizes the radio circles and tick boxes of Root and all its descendants for the zoom
// factor Scale; at 1 they take the style's own size again.
void ScaleTickBoxes(QWidget& Root, double Scale);
