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

bool Framed(const QWidget& W) { return W.frameGeometry() != W.geometry(); }

QMargins MarginsOf(const QWidget& W) {
  const QRect frame = W.frameGeometry(), client = W.geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                  frame.bottom() - client.bottom());
}

bool PlatformDrawsFrames() {
  const QString name = QGuiApplication::platformName();
  return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

QRect AvailableArea(const QWidget& Window) {
  const QScreen* screen = Window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// Keeps the frame on the screen once more when the window first shows on it: by then
// the window manager has framed it and the frame's real widths are known.
class TFrameRecheck : public QObject {
 public:
  explicit TFrameRecheck(QWidget& Window) : QObject(&Window), window_(&Window) {}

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
    if (screen.isEmpty() || Window.isMaximized() || Window.isFullScreen()) return;
    const QMargins margins = EstimatedFrameMargins(Window);
    const QRect frame = Window.geometry().marginsAdded(margins);
    const QRect inside = InsideScreenRect(frame, screen);
    if (inside != frame) PlaceByFrame(Window, inside);
  }

 private:
  QPointer<QWidget> window_;
};

}  // namespace

QMargins EstimatedFrameMargins(const QWidget& Window) {
  if (Framed(Window)) return MarginsOf(Window);
  if (!PlatformDrawsFrames()) return {};
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other != &Window && other->isVisible() && !other->windowFlags().testFlag(Qt::FramelessWindowHint) &&
        (other->windowType() == Qt::Window || other->windowType() == Qt::Dialog) && Framed(*other))
      return MarginsOf(*other);
  // Nothing framed yet (the first window of a start): a title bar over a thin border.
  const QStyle* style = Window.style();
  const int border = std::max(1, style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &Window));
  const int title = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &Window),
                             Window.fontMetrics().height() + 8);
  return QMargins(border, title + border, border, border);
}

QRect InsideScreenRect(const QRect& Bounds, const QRect& Screen) {
  if (Screen.isEmpty()) return Bounds;
  const int width = std::min(Bounds.width(), Screen.width());
  const int height = std::min(Bounds.height(), Screen.height());
  const int x = std::clamp(Bounds.left(), Screen.left(), Screen.right() + 1 - width);
  const int y = std::clamp(Bounds.top(), Screen.top(), Screen.bottom() + 1 - height);
  return QRect(x, y, width, height);
}

void PlaceByFrame(QWidget& Window, const QRect& Frame) {
  Window.setGeometry(Frame.marginsRemoved(EstimatedFrameMargins(Window)));
}

void KeepFrameOnScreen(QWidget& Window) {
  TFrameRecheck::Keep(Window);
  if (Framed(Window) || !PlatformDrawsFrames()) return;
  QWindow* handle = Window.windowHandle();
  if (!handle) return;
  // One watcher at a time: a window shown again before its frame came keeps the first.
  for (QObject* child : Window.children())
    if (dynamic_cast<TFrameRecheck*>(child)) return;
  handle->installEventFilter(new TFrameRecheck(Window));
}
