// Where a piece of a text stands when the text is drawn on one line: the left and right
// edge of its characters, so a test can tell the order a reader sees, whatever the
// order of the characters in the string.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <utility>

namespace drawn_text {

// The edges of the characters from At to At + Length of Text laid out in Direction
// (Qt::LayoutDirectionAuto: taken from the text, as a label does). Inside only leaves
// out the piece's two ends, where the cursor may stand by a direction mark far off.
inline std::pair<qreal, qreal> Span(const QString& Text, qsizetype At, qsizetype Length, const QFont& Font,
                                    Qt::LayoutDirection Direction, bool InsideOnly = false) {
  QTextLayout layout(Text, Font);
  QTextOption option;
  option.setTextDirection(Direction);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(10000);
  layout.endLayout();
  qreal left = 1e9, right = -1;
  if (InsideOnly) {
    for (qsizetype i = At + 1; i < At + Length; ++i)
      for (const QTextLine::Edge edge : {QTextLine::Leading, QTextLine::Trailing}) {
        left = std::min(left, line.cursorToX(int(i), edge));
        right = std::max(right, line.cursorToX(int(i), edge));
      }
  } else {
    for (qsizetype i = At; i <= At + Length; ++i) {
      left = std::min(left, line.cursorToX(int(i)));
      right = std::max(right, line.cursorToX(int(i)));
    }
  }
  return {left, right};
}

// The same for the first Piece found in Text; {-1, -1} when Text does not hold it.
inline std::pair<qreal, qreal> Span(const QString& Text, const QString& Piece, const QFont& Font,
                                    Qt::LayoutDirection Direction, bool InsideOnly = false) {
  const qsizetype at = Text.indexOf(Piece);
  if (at < 0) return {-1, -1};
  return Span(Text, at, Piece.size(), Font, Direction, InsideOnly);
}

}  // namespace drawn_text
