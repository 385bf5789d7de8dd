#include "controls/elided_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

TElidedLabel::TElidedLabel(QWidget* AOwner, Qt::TextElideMode Mode) : QLabel(AOwner), FMode(Mode) {
  setTextFormat(Qt::PlainText);
}

QString TElidedLabel::ShownText() const {
  // A label that wraps its words shows its text whole, over as many lines as it needs.
  if (wordWrap()) return text();
  const int room = contentsRect().width() - 2 * margin();
  return fontMetrics().elidedText(text(), FMode, std::max(0, room));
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
  if (!Elided()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&painter, r, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                        isEnabled(), ShownText(), foregroundRole());
}
