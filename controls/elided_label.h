// A one-line label for texts that come from files, such as players' names, which may
// be longer than the label is wide. What does not fit is left out where the label's
// mode says and marked with an ellipsis, and the whole text shows as the label's
// tooltip, so nothing is cut without a way to read it. Plain text only.
#pragma once

#include <QLabel>

class TElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TElidedLabel(QWidget* AOwner = nullptr, Qt::TextElideMode Mode = Qt::ElideMiddle);

  // A label in a box of fixed size lets its font shrink, down to Factor (0.5..1) of its
  // size, before it cuts a text that is too wide; 1, the default, never shrinks.
  void SetShrinkToFit(double Factor);
  // The font the label paints its text in: its own, or smaller to fit.
  QFont FittedFont() const;
  // The text as the label paints it at its present width and fitted font.
  QString ShownText() const;
  // Whether the label shows less than its whole text.
  bool Elided() const { return ShownText() != text(); }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  Qt::TextElideMode FMode;
  double FShrink = 1.0;
};
