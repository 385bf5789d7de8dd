// A window manager frames a top-level window only once it maps it, so a window placed
// by its client area before then does not know how far its title bar reaches: near
// the top of the screen the title bar ends up above it, where nobody can grab it.
// These place a window by its frame, with the best guess of the frame there is, and
// place it again as soon as the real frame is known.
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// The widths of Window's frame: its own when the window manager has framed it, else
// those of another framed window of the program (the same manager draws them alike),
// else a title bar's height from the style; none where the platform draws no frames.
QMargins EstimatedFrameMargins(const QWidget& Window);

// Bounds moved (and cut to the screen's size when larger) so that they lie inside Screen.
QRect InsideScreenRect(const QRect& Bounds, const QRect& Screen);

// The frame of a companion window of frame size Size beside Owner's frame, inside Screen
// (its available area): to the right of Owner, to its left or below it, on the first
// side where it fits whole and meets none of Taken (the frames of the other companions
// showing); failing that, cut to the room of the side that holds the most of it, as
// long as it keeps Least; failing that, whole again on the first side with room, over
// a companion. With room on no side (Owner fills the screen) it goes over Owner, in the
// NoRoom corner of the screen, stacked on the companions that stand there: the caller
// names the corner where Owner shows the least it needs.
QRect BesideOwnerRect(const QSize& Size, const QSize& Least, const QRect& Owner, const QRect& Screen,
                      const QList<QRect>& Taken = {}, Qt::Corner NoRoom = Qt::BottomLeftCorner);

// The frames of Window's companions: the other visible tool and top-level windows
// that Owner owns.
QList<QRect> CompanionFrames(const QWidget& Owner, const QWidget& Window);

// Gives Window the client rectangle whose frame is Frame.
void PlaceByFrame(QWidget& Window, const QRect& Frame);

// Moves a shown (or showing) window so that its whole frame, title bar included, lies
// on its screen's available area; once the window manager has framed it, checks again
// with the real frame. A maximized or full-screen window is left alone.
void KeepFrameOnScreen(QWidget& Window);
