#include "controls/format_options.h"

#include <algorithm>

#include <QApplication>
#include <QStyle>

// The check-box art lives in this static library beside the card pictures; naming
// the resource keeps the linker from dropping it.
static void InitCheckBoxResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(cards);
    return true;
  }();
  (void)done;
}

namespace {

int SystemScrollBarWidth() {
  // Without a widget application (a tool that only paints) there is no style to ask.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return 17;
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

}  // namespace

QString RowKey(int AKey) {
  const QString digits = QString::number(qAbs(qint64(AKey))).rightJustified(6, u'0');
  return AKey < 0 ? QStringLiteral("-") + digits : digits;
}

TFormatOptions::TFormatOptions() {
  ScrollBarWidth = SystemScrollBarWidth();
  InitCheckBoxResources();
  const QImage strip(QStringLiteral(":/cards/CHKBOX.png"));
  for (int i = 0; i < 2; ++i) {
    if (!strip.isNull()) {
      CheckBoxPictures[i] = strip.copy(13 * i, 0, 13, 13);
    } else {
      // The art is compiled in; should it ever be missing, a plain box still shows
      // the state instead of nothing.
      QImage box(13, 13, QImage::Format_ARGB32);
      box.fill(Qt::white);
      for (int k = 0; k < 13; ++k) {
        box.setPixel(k, 0, 0xFF808080);
        box.setPixel(0, k, 0xFF808080);
        box.setPixel(k, 12, 0xFF808080);
        box.setPixel(12, k, 0xFF808080);
        if (i == 1 && k >= 3 && k <= 9) box.setPixel(k, k, 0xFF000000);
      }
      CheckBoxPictures[i] = box;
    }
  }
}

void TFormatOptions::Reset() {
  TextKind = 0;
  Decimals = 0;
  Boxed = false;
  BorderSides = 15;
  BorderMode = 0;
  BorderColor = 0;
  Raised = false;
  ScrollBarWidth = SystemScrollBarWidth();
  Framed = false;
  TopLine = 0;
  TopLineColor = clBlack;
  UnderLine = 0;
  UnderLineColor = clBlack;
}

int TFormatOptions::ContentWidth(int ACol) const {
  return ACol >= 0 && size_t(ACol) < ContentWidths.size() ? ContentWidths[size_t(ACol)] : 0;
}

int TFormatOptions::TitleWidth(int ACol) const {
  return ACol >= 0 && size_t(ACol) < TitleWidths.size() ? TitleWidths[size_t(ACol)] : 0;
}

bool TFormatOptions::IsRowSelected(int AKey, bool AUseState) const {
  if (AUseState) return (CellState & gdSelected) != 0;
  if (SelectedKeys.isEmpty()) return false;
  // The keys are kept sorted (SelectRow sorts them): each painted cell asks, and a
  // scoreboard may have 100,000 rows highlighted.
  return std::binary_search(SelectedKeys.cbegin(), SelectedKeys.cend(), RowKey(AKey));
}

void TFormatOptions::SelectRow(int AKey, bool AToggle) {
  const QString k = RowKey(AKey);
  const qsizetype at = SelectedKeys.indexOf(k);
  if (!SelectedKeys.isEmpty() && at >= 0 && AToggle)
    SelectedKeys.removeAt(at);
  else
    SelectedKeys.append(k);
  SelectedKeys.sort();
}
