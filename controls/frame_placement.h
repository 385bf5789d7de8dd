// A window manager frames a top-level window only once it maps it, so a window placed
// by its client area before then does not know how far its title bar reaches: near
// the top of the screen the title bar ends up above it, where nobody can grab it.
// These place a window by its frame, with the best guess of the frame there is, and
// place it again as soon as the real frame is known.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// The widths of Window's frame: its own when the window manager has framed it, else
// those of another framed window of the program (the same manager draws them alike),
// else a title bar's height from the style; none where the platform draws no frames.
QMargins EstimatedFrameMargins(const QWidget& Window);

// Bounds moved (and cut to the screen's size when larger) so that they lie inside Screen.
QRect InsideScreenRect(const QRect& Bounds, const QRect& Screen);

// Gives Window the client rectangle whose frame is Frame.
void PlaceByFrame(QWidget& Window, const QRect& Frame);

// Moves a shown (or showing) window so that its whole frame, title bar included, lies
// on its screen's available area; once the window manager has framed it, checks again
// with the real frame. A maximized or full-screen window is left alone.
void KeepFrameOnScreen(QWidget& Window);
