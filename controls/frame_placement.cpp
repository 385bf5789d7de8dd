/*
 * Places top-level windows by their outer frame rather than their client area, using a frame
 * estimate before the window manager has drawn one. EstimatedFrameMargins supplies the margins
 * that PlaceByFrame, CompanionFrames and the on-screen check add or remove, while InsideScreenRect
 * and BesideOwnerRect work only on frame rectangles. KeepFrameOnScreen corrects the window at once
 * with the estimate. If no real frame exists yet, it also installs a TFrameRecheck on the window
 * handle, which repeats the correction on the first expose and then deletes itself.
 */
#include "controls/frame_placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// Frame and client geometry match until the window has a frame, so any difference means W is
// framed.
bool Framed(const QWidget& W) { return W.frameGeometry() != W.geometry(); }

QMargins MarginsOf(const QWidget& W) {
  const QRect frame = W.frameGeometry(), client = W.geometry();
  // Left and top subtract frame from client, while right and bottom subtract the other way, so all
  // four widths come out positive. For example, frame (0,0)-(809,629) with client (5,30)-(804,624)
  // gives (5,30,5,5).
  return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                  frame.bottom() - client.bottom());
}

bool PlatformDrawsFrames() {
  const QString name = QGuiApplication::platformName();
  // The offscreen and minimal platforms have no window manager, so windows there get no frame
  // margins.
  return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

QRect AvailableArea(const QWidget& Window) {
  const QScreen* screen = Window.screen();
  // A window not yet on a screen falls back to the primary screen. With no screen at all the
  // result is empty, and callers then do nothing.
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// Keeps the frame on the screen once more when the window first shows on it: by then
// the window manager has framed it and the frame's real widths are known.
class TFrameRecheck : public QObject {
 public:
  // Being parented to the window, the watcher dies with it, and the QPointer keeps it from
  // touching a window already destroyed.
  explicit TFrameRecheck(QWidget& Window) : QObject(&Window), window_(&Window) {}

  // It watches the QWindow handle rather than the widget and acts only on an Expose that finds the
  // handle exposed. It removes itself before Keep, so a move that causes another expose does not
  // run it twice. It deletes itself later because it is still inside event delivery, and it
  // returns false so the window still gets the expose.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Expose && window_ && window_->windowHandle() == Watched &&
        window_->windowHandle()->isExposed()) {
      Watched->removeEventFilter(this);
      Keep(*window_);
      deleteLater();
    }
    return false;
  }

  static void Keep(QWidget& Window) {
    const QRect screen = AvailableArea(Window);
    // A missing screen, or a maximized or full-screen window, is left alone.
    if (screen.isEmpty() || Window.isMaximized() || Window.isFullScreen()) return;
    const QMargins margins = EstimatedFrameMargins(Window);
    const QRect frame = Window.geometry().marginsAdded(margins);
    const QRect inside = InsideScreenRect(frame, screen);
    // The window is moved only when clamping changed the frame, so a window that already fits is
    // not given its geometry again.
    if (inside != frame) PlaceByFrame(Window, inside);
  }

 private:
  QPointer<QWidget> window_;
};

}  // namespace

QMargins EstimatedFrameMargins(const QWidget& Window) {
  // The order of guesses is the window's own real frame, then a visible framed ordinary window or
  // dialog of the program without FramelessWindowHint, then a guess from the style.
  if (Framed(Window)) return MarginsOf(Window);
  if (!PlatformDrawsFrames()) return {};
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other != &Window && other->isVisible() && !other->windowFlags().testFlag(Qt::FramelessWindowHint) &&
        (other->windowType() == Qt::Window || other->windowType() == Qt::Dialog) && Framed(*other))
      return MarginsOf(*other);
  // Nothing framed yet (the first window of a start): a title bar over a thin border.
  const QStyle* style = Window.style();
  // The border is at least 1 even when the style reports 0. The title is at least the font height
  // plus 8. For example, a frame width of 2, a title metric of 20 and a font height of 15 give a
  // title of 23 and margins (2,25,2,2).
  const int border = std::max(1, style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &Window));
  const int title = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &Window),
                             Window.fontMetrics().height() + 8);
  return QMargins(border, title + border, border, border);
}

QRect InsideScreenRect(const QRect& Bounds, const QRect& Screen) {
  if (Screen.isEmpty()) return Bounds;
  // Cutting the size first keeps each clamp range ordered. For example, on screen (0,0,1920,1040),
  // bounds at (1800,-30) sized 400x300 end at (1520,0).
  const int width = std::min(Bounds.width(), Screen.width());
  const int height = std::min(Bounds.height(), Screen.height());
  // QRect's right edge is inclusive, so Screen.right()+1-width is the last left edge at which the
  // rectangle still fits.
  const int x = std::clamp(Bounds.left(), Screen.left(), Screen.right() + 1 - width);
  const int y = std::clamp(Bounds.top(), Screen.top(), Screen.bottom() + 1 - height);
  return QRect(x, y, width, height);
}

QRect BesideOwnerRect(const QSize& Size, const QSize& Least, const QRect& Owner, const QRect& Screen,
                      const QList<QRect>& Taken, Qt::Corner NoRoom) {
  constexpr int gap = 4;
  const QSize size = Size.boundedTo(Screen.size());
  // Rooms are the space between Owner's frame and the screen edge, less the gap. They may be
  // negative when Owner reaches past the screen, and such a side then fits nothing.
  const int roomRight = Screen.right() - Owner.right() - gap;
  const int roomLeft = Owner.left() - Screen.left() - gap;
  const int roomBelow = Screen.bottom() - Owner.bottom() - gap;
  enum Side { Right, Left, Below };
  struct Room {
    Side side;
    QSize size;
  };
  // The sides are tried in this order, and none lies above Owner. Side rooms span the full screen
  // height, and the room below spans the full width.
  const Room rooms[] = {{Right, QSize(roomRight, Screen.height())},
                        {Left, QSize(roomLeft, Screen.height())},
                        {Below, QSize(Screen.width(), roomBelow)}};
  const auto clampX = [&](int x, int w) { return std::clamp(x, Screen.left(), Screen.right() + 1 - w); };
  const auto clampY = [&](int y, int h) { return std::clamp(y, Screen.top(), Screen.bottom() + 1 - h); };
  // The places on a side, the first one level with Owner's top (or left) edge, the
  // second with its bottom (or right) edge, so that two companions can stand apart.
  const auto places = [&](Side side, const QSize& s) {
    QList<QRect> at;
    switch (side) {
      case Right:
      case Left: {
        const int x = side == Right ? Owner.right() + 1 + gap : Owner.left() - gap - s.width();
        at << QRect(QPoint(x, clampY(Owner.top(), s.height())), s)
           << QRect(QPoint(x, clampY(Owner.bottom() + 1 - s.height(), s.height())), s);
        break;
      }
      case Below: {
        const int y = Owner.bottom() + 1 + gap;
        at << QRect(QPoint(clampX(Owner.left(), s.width()), y), s)
           << QRect(QPoint(clampX(Owner.right() + 1 - s.width(), s.width()), y), s);
        break;
      }
    }
    return at;
  };
  const auto free = [&](const QRect& r) {
    return std::none_of(Taken.begin(), Taken.end(), [&](const QRect& t) { return t.intersects(r); });
  };
  // The size on a side: whole, or cut to the side's room; empty when it does not fit
  // there.
  const auto fitted = [&](const Room& room, bool cut) {
    // A whole fit needs the room to hold the full size. A cut fit takes what the room holds if
    // that keeps Least, or the whole size when it is smaller than Least. For example, size 400x300
    // with Least 200x100 and a room 250 wide gives 250x300, while a room 150 wide gives nothing.
    if (!cut)
      return room.size.width() >= size.width() && room.size.height() >= size.height() ? size : QSize();
    const QSize s = size.boundedTo(room.size);
    return s.width() >= std::min(Least.width(), size.width()) &&
                   s.height() >= std::min(Least.height(), size.height())
               ? s
               : QSize();
  };
  // The first pass accepts only places clear of Taken, and the second accepts any. An empty Taken
  // makes the first pass accept everything.
  for (const bool anyPlace : {false, true}) {
    for (const Room& room : rooms)
      if (const QSize s = fitted(room, false); s.isValid())
        for (const QRect& r : places(room.side, s))
          if (anyPlace || free(r)) return r;
    // Cut: the side where the most of the window shows.
    QRect best;
    // Areas are compared in qint64 so that large sizes cannot overflow. The strict comparison
    // keeps the earlier side on ties.
    for (const Room& room : rooms)
      if (const QSize s = fitted(room, true); s.isValid())
        for (const QRect& r : places(room.side, s))
          if ((anyPlace || free(r)) && qint64(r.width()) * r.height() > qint64(best.width()) * best.height())
            best = r;
    if (best.isValid()) return best;
  }
  // No room on any side: in a corner of the screen over Owner, stacked on the
  // companions that stand there already.
  const bool left = NoRoom == Qt::TopLeftCorner || NoRoom == Qt::BottomLeftCorner;
  const bool top = NoRoom == Qt::TopLeftCorner || NoRoom == Qt::TopRightCorner;
  QRect place(QPoint(left ? Screen.left() : Screen.right() + 1 - size.width(),
                     top ? Screen.top() : Screen.bottom() + 1 - size.height()),
              size);
  // Each overlap moves the place past that companion, clamped on screen. The loop ends when no
  // companion overlaps or when a clamp leaves the place where it was, so it cannot spin at the
  // screen edge.
  for (bool moved = true; moved;) {
    moved = false;
    for (const QRect& t : Taken)
      if (t.intersects(place)) {
        const int y = clampY(top ? t.bottom() + 1 + gap : t.top() - gap - size.height(), size.height());
        moved = y != place.top();
        place.moveTop(y);
        break;
      }
  }
  return place;
}

QList<QRect> CompanionFrames(const QWidget& Owner, const QWidget& Window) {
  QList<QRect> frames;
  // Companions are visible top-levels whose parent lies in Owner's window, other than Owner and
  // Window, each widened to its estimated frame.
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other != &Window && other != &Owner && other->isVisible() && other->parentWidget() &&
        other->parentWidget()->window() == &Owner)
      frames << other->geometry().marginsAdded(EstimatedFrameMargins(*other));
  return frames;
}

void PlaceByFrame(QWidget& Window, const QRect& Frame) {
  // This reverses the margins that BesideOwnerRect and Keep added, since setGeometry takes the
  // client rectangle.
  Window.setGeometry(Frame.marginsRemoved(EstimatedFrameMargins(Window)));
}

void KeepFrameOnScreen(QWidget& Window) {
  TFrameRecheck::Keep(Window);
  // A real frame, or a platform without frames, makes the first correction final.
  if (Framed(Window) || !PlatformDrawsFrames()) return;
  QWindow* handle = Window.windowHandle();
  // Without a handle there is nothing to watch, so no recheck follows.
  if (!handle) return;
  // One watcher at a time: a window shown again before its frame came keeps the first.
  for (QObject* child : Window.children())
    if (dynamic_cast<TFrameRecheck*>(child)) return;
  // The watcher is owned by Window but filters the handle's events.
  handle->installEventFilter(new TFrameRecheck(Window));
}
