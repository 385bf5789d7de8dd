#include "controls/elided_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

TElidedLabel::TElidedLabel(QWidget* AOwner, Qt::TextElideMode Mode) : QLabel(AOwner), FMode(Mode) {
  setTextFormat(Qt::PlainText);
}

void TElidedLabel::SetShrinkToFit(double Factor) {
  FShrink = std::clamp(Factor, 0.5, 1.0);
  update();
}

QFont TElidedLabel::FittedFont() const {
  QFont f = font();
  if (FShrink >= 1.0 || wordWrap()) return f;
  const int room = contentsRect().width() - 2 * margin();
  const bool points = f.pointSizeF() > 0;
  const double full = points ? f.pointSizeF() : f.pixelSize();
  // Half a point (or a pixel) at a time, so that the text is as large as its room allows.
  const double step = points ? 0.5 : 1.0;
  for (double size = full; QFontMetrics(f, this).horizontalAdvance(text()) > room;) {
    size -= step;
    if (size < full * FShrink) break;
    if (points)
      f.setPointSizeF(size);
    else
      f.setPixelSize(int(size));
  }
  return f;
}

QString TElidedLabel::ShownText() const {
  // A label that wraps its words shows its text whole, over as many lines as it needs.
  if (wordWrap()) return text();
  const int room = contentsRect().width() - 2 * margin();
  return QFontMetrics(FittedFont(), this).elidedText(text(), FMode, std::max(0, room));
}

bool TElidedLabel::event(QEvent* e) {
  // The whole text while it is cut, an own tooltip otherwise.
  if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    const auto* help = static_cast<QHelpEvent*>(e);
    if (Elided())
      QToolTip::showText(help->globalPos(), text(), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QLabel::event(e);
}

void TElidedLabel::paintEvent(QPaintEvent* e) {
  const QFont fitted = FittedFont();
  if (!Elided() && fitted == font()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  painter.setFont(fitted);
  const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&painter, r, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                        isEnabled(), ShownText(), foregroundRole());
}
