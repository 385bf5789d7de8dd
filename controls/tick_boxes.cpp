#include "controls/tick_boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <cmath>

int TickBoxSide(int BaseSide, double Scale) { return int(std::lround(BaseSide * Scale)); }

namespace {

void Size(QWidget& Button, const char* Class, QStyle::PixelMetric Metric, double Scale) {
  if (std::abs(Scale - 1.0) < 1e-6) {
    Button.setStyleSheet(QString());
    return;
  }
  // The base style's metric: the widget's own style answers with the sheet's size once
  // one is set.
  const int side = TickBoxSide(QApplication::style()->pixelMetric(Metric, nullptr, nullptr), Scale);
  // Only the size is given, so the style still draws the circle and the box itself.
  Button.setStyleSheet(
      QStringLiteral("%1::indicator { width: %2px; height: %2px; }").arg(QLatin1String(Class)).arg(side));
}

}  // namespace

void ScaleTickBoxes(QWidget& Root, double Scale) {
  QList<QWidget*> widgets = Root.findChildren<QWidget*>();
  widgets.prepend(&Root);
  for (QWidget* w : widgets) {
    if (qobject_cast<QRadioButton*>(w))
      Size(*w, "QRadioButton", QStyle::PM_ExclusiveIndicatorWidth, Scale);
    else if (qobject_cast<QCheckBox*>(w))
      Size(*w, "QCheckBox", QStyle::PM_IndicatorWidth, Scale);
  }
}
