/*
 * Paints one grid cell from a filled TFormatOptions and offers the text helpers the grid uses to
 * measure and cut the same text. BridgeCellText turns raw cell text into what is shown, by
 * TextKind. SplitCellText and CellTextWidth measure that text as it will be drawn, optionally
 * split at a separator. DrawBridgeCell draws in three stages: background (fill, hatch, fixed-cell
 * bevel, selection fill, frame), then text (two centred lines or one aligned line or a check box),
 * then decorations (sort arrow, raised edge, border lines, top and under lines). The painter state
 * is saved on entry and restored on every way out.
 */
#include "controls/bridge_cell_painter.h"

#include "core/bids.h"
#include "core/suit_markup.h"
#include "core/suit_markup_paint.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QRect>

namespace {

// The cell's edges as the painter counts them: Right and Bottom lie just outside.
struct Box {
  // Right and Bottom are exclusive, so width is Right - Left.
  int Left, Top, Right, Bottom;
  // Clamps negative sizes to zero, so a box with crossed edges yields an empty rectangle rather
  // than a flipped one.
  QRect Rect() const { return QRect(Left, Top, std::max(0, Right - Left), std::max(0, Bottom - Top)); }
};

// Takes exclusive right and bottom edges; an empty or crossed span draws nothing.
void Fill(QPainter& p, int l, int t, int r, int b, const QColor& c) {
  if (r > l && b > t) p.fillRect(QRect(l, t, r - l, b - t), c);
}

void Line(QPainter& p, int x1, int y1, int x2, int y2) { p.drawLine(x1, y1, x2, y2); }

// Below 33: blanks and control characters, as the cell texts are trimmed.
QString TrimLow(const QString& s) {
  // For example, "\t 4H \r" becomes "4H".
  qsizetype a = 0, b = s.size();
  while (a < b && s.at(a).unicode() < 33) ++a;
  while (b > a && s.at(b - 1).unicode() < 33) --b;
  return s.mid(a, b - a);
}

}  // namespace

void SplitCellText(const QString& AText, QString& AFirst, QString& ASecond, const QString& ASep) {
  // An empty separator never splits. For example, "4H;-50" with ";" gives "4H" and "-50".
  const qsizetype at = ASep.isEmpty() ? -1 : AText.indexOf(ASep);
  if (at < 0) {
    AFirst = AText;
    ASecond.clear();
    return;
  }
  AFirst = TrimLow(AText.left(at));
  ASecond = TrimLow(AText.mid(at + ASep.size()));
}

int CellTextWidth(const QFont& Font, const QString& AText, const QString& ASep, const QPaintDevice* Device) {
  QString first, second;
  SplitCellText(AText, first, second, ASep);
  // An empty first part counts as zero width without being measured.
  const int w1 = first.isEmpty() ? 0 : MarkupTextWidth(Font, first, Device);
  if (second.isEmpty()) return w1;
  return std::max(w1, MarkupTextWidth(Font, second, Device));
}

// Returns AText unchanged for kinds other than 1, 2, 3 and 5.
QString BridgeCellText(const QString& AText, const TFormatOptions& AFormat) {
  QString text = AText;
  switch (AFormat.TextKind) {
    case 1:
      // Texts shorter than three characters, passes ("P") and doubles ("X"), in either case, stay
      // as they are. Otherwise a '!' goes after the first character unless one is already present,
      // so "3NT" becomes "3!NT" before its seat letters are translated.
      if (text.size() >= 3) {
        const QChar first = text.at(0).toUpper();
        if (first != u'P' && first != u'X') {
          if (!text.contains(u'!')) text.insert(1, u'!');
          text = TranslateSeatLetters(text);
        }
      }
      break;
    case 2: {
      // Commas are removed first and stay removed, even when the rest does not read as a number.
      text.remove(u',');
      // A value equal to the default counts as unreadable, as it always has.
      constexpr double kUnread = -987654;
      bool ok = false;
      double value = QLocale().toDouble(text, &ok);
      // Falls back to the C locale when the user's locale cannot read the text.
      if (!ok) value = QLocale::c().toDouble(text, &ok);
      if (!ok || std::isnan(value)) value = kUnread;
      if (!text.isEmpty() && value != kUnread) {
        QLocale locale;
        // Group separators are switched on, so 1234.5 with Decimals 1 prints as "1,234.5" in an
        // English locale.
        locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
        text = locale.toString(value, 'f', std::clamp(AFormat.Decimals, 0, 20));
      }
      break;
    }
    case 3: {
      bool ok = false;
      // Day 1 gives "12/31/99". Day 0, unreadable text and out-of-range values keep their text.
      const qint64 day = text.trimmed().toLongLong(&ok);
      // Day numbers count from 30 December 1899; out-of-range numbers stay as text.
      if (ok && day != 0 && day > -700000 && day < 3000000)
        text = QDate(1899, 12, 30).addDays(day).toString(QStringLiteral("M/d/yy"));
      break;
    }
    case 5: text = CommentMarkup(text); break;
    default: break;
  }
  return text;
}

// Nothing is returned; every change to the painter is undone by the final restore.
void DrawBridgeCell(QPainter& ACanvas, int ACol, int ARow, const QRect& ARect, TGridDrawState AState,
                    const QString& AText, const TFormatOptions& AFormat) {
  const Box R{ARect.left(), ARect.top(), ARect.left() + ARect.width(), ARect.top() + ARect.height()};
  const int W = R.Right - R.Left;
  const QPaintDevice* device = ACanvas.device();
  ACanvas.save();

  // 1. Background. Without HighlightSelection it reaches out to the cell's edges
  // (the grids pass a rectangle 3 pixels narrower) and below; the caller's clip
  // keeps it in the cell.
  QColor brush = ToQColor(AFormat.CellColor);
  const Box B = AFormat.HighlightSelection ? R : Box{R.Left - 3, R.Top, R.Right + 3, R.Bottom + 12};
  // The part of the background that is the cell itself: frames and lines go here.
  const Box V = AFormat.HighlightSelection ? R : Box{R.Left - 3, R.Top, R.Right + 3, R.Bottom};
  ACanvas.fillRect(B.Rect(), brush);
  // The hatch is outlined in black, one pixel inside B's right and bottom edges, and crossed
  // diagonally in HatchColor.
  const bool hatched = AFormat.HatchColor != clNoHatch;
  if (hatched) {
    ACanvas.setPen(QPen(Qt::black, 1));
    ACanvas.setBrush(QBrush(ToQColor(AFormat.HatchColor), Qt::DiagCrossPattern));
    ACanvas.drawRect(QRect(B.Left, B.Top, B.Right - B.Left - 1, B.Bottom - B.Top - 1));
    ACanvas.setBrush(Qt::NoBrush);
  }
  // Fixed cells get a bevel: white top and left lines, a grey one-pixel right line and a grey
  // three-pixel bottom band. In column 0 the band starts two pixels in, so the white left line
  // stays whole.
  if (AState & gdFixed) {
    Fill(ACanvas, B.Left, B.Top, B.Right - 1, B.Top + 1, Qt::white);
    Fill(ACanvas, B.Left, B.Top + 1, B.Left + 1, B.Bottom, Qt::white);
    const QColor grey = ToQColor(clGray);
    Fill(ACanvas, B.Right - 2, B.Top, B.Right - 1, B.Bottom, grey);
    Fill(ACanvas, B.Left + (ACol == 0 ? 2 : 0), B.Bottom - 3, B.Right, B.Bottom, grey);
  }
  // The selection fill also replaces brush, so suit symbols, the boxed frame and the sort-arrow
  // erase later use the highlight colour.
  if (AFormat.CellColor != clBtnFace && (AState & (gdRowHighlight | gdSelected)) &&
      AFormat.HighlightSelection) {
    brush = ToQColor(AFormat.CellColor == clSelection ? clSelection : clSilver);
    ACanvas.fillRect(B.Rect(), brush);
  }
  if (AFormat.Framed) {
    ACanvas.setPen(QPen(ToQColor(clSilver), 1));
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(QRect(V.Left, V.Top, V.Right - V.Left - 1, V.Bottom - V.Top - 1));
  }

  // An empty cell or a single blank gets only its background and frame.
  if (AText.isEmpty() || AText == QStringLiteral(" ")) {
    ACanvas.restore();
    return;
  }

  // 2.-3. Font and text.
  ACanvas.setFont(AFormat.Font);
  ACanvas.setPen(ToQColor(AFormat.Font.Color));
  const QString text = BridgeCellText(AText, AFormat);
  // 4. Symbols fill their cell with the brush; over a hatch they must not.
  ACanvas.setBrush(hatched ? QBrush(Qt::NoBrush) : QBrush(brush));
  const QFontMetrics metrics(AFormat.Font, device);

  QString first, second;
  // The converted text is split at CR LF; two lines ignore HorzAlign and VertAlign.
  SplitCellText(text, first, second, QStringLiteral("\r\n"));
  if (!second.isEmpty()) {
    // 6. Two lines, each centred whatever the alignment.
    const QRect r = R.Rect();
    // Each line is centred: with W = 60 and a 20-pixel line, x = 20. The second line sits one font
    // height below the first.
    int x = (W - CellTextWidth(AFormat.Font, first, QStringLiteral(";"), device)) / 2;
    DrawMarkupText(ACanvas, r, x, 2, first, true, true);
    x = (W - CellTextWidth(AFormat.Font, second, QStringLiteral(";"), device)) / 2;
    DrawMarkupText(ACanvas, r, x, 2 + metrics.height(), second, true, true);
  } else {
    // 7. One line.
    const int tw = CellTextWidth(AFormat.Font, text, QStringLiteral(";"), device);
    // The block width is the text width in the title row, the whole cell in the other fixed rows,
    // and the column's measured content width elsewhere, less ContentMargin.
    int cw = ARow == AFormat.TitleRow ? tw : ARow < AFormat.FixedRowCount ? W : AFormat.ContentWidth(ACol);
    cw -= AFormat.ContentMargin;
    int x;
    switch (AFormat.HorzAlign) {
      case 1: x = W - tw; break;
      case 2: x = (W - tw) / 2; break;
      // Kinds 3 and 4 right- or left-align within a content-wide block centred in the cell. With W
      // = 80, cw = 50 and tw = 20, kind 3 gives 15 + 50 - 20 - 2 = 43 and kind 4 gives 17.
      case 3: x = (W - cw) / 2 + cw - tw - 2; break;
      case 4: x = (W - cw) / 2 + 2; break;
      default: x = 2; break;
    }
    // This is the spare height below one line. A 20-pixel cell with a 15-pixel font gives h = 4,
    // so bottom alignment uses y = 4 and centring uses y = 2.
    const int h = (R.Bottom - R.Top) - metrics.height() - 1;
    int y;
    switch (AFormat.VertAlign) {
      case 1: y = h; break;
      case 2: y = h / 2; break;
      default: y = 0; break;
    }
    if (AFormat.Boxed) {
      ACanvas.save();
      ACanvas.setPen(QPen(Qt::black, 1));
      ACanvas.setBrush(brush);
      // The box runs from 11 pixels in on the left to 9 pixels in on the right, filled with the
      // cell's brush.
      ACanvas.drawRect(QRect(R.Left + 11, R.Top, R.Right - 9 - (R.Left + 11) - 1, R.Bottom - 1 - R.Top - 1));
      ACanvas.restore();
    }
    if (AFormat.TextKind == 4) {
      // The text "0" shows picture 0; any other text shows picture 1.
      const QImage& box = AFormat.CheckBoxPictures[text == QStringLiteral("0") ? 0 : 1];
      ACanvas.drawImage(QPoint(R.Left + x, R.Top + y + 1), box);
    } else {
      DrawMarkupText(ACanvas, R.Rect(), x, y, text, true, true);
    }
  }

  // 8. Decorations.
  if (ARow == 0 && ACol == AFormat.SortedColumn) {
    // The arrow is drawn in bold 9-point Arial at the title's bottom right: up when SortAscending,
    // down otherwise.
    QFont arrowFont(QStringLiteral("Arial"), 9);
    arrowFont.setBold(true);
    ACanvas.setFont(arrowFont);
    ACanvas.setPen(ToQColor(0x00FFFF));
    const QFontMetrics arrowMetrics(arrowFont, device);
    ACanvas.drawText(QPoint(R.Right - 8, R.Bottom - 17 + arrowMetrics.ascent()),
                     AFormat.SortAscending ? QStringLiteral("\u2191") : QStringLiteral("\u2193"));
    // Repaints the bottom three pixels with the cell brush, covering the fixed-cell bevel band
    // under the sorted title.
    Fill(ACanvas, R.Left, R.Bottom - 3, R.Right, R.Bottom, brush);
  }
  if (AFormat.Raised) {
    // The raised edge lies three pixels outside R on either side: 2-pixel white lines on top and
    // left, grey on bottom and right.
    const int x1 = R.Left - 3, x2 = R.Right + 3;
    ACanvas.setPen(QPen(Qt::white, 2));
    Line(ACanvas, x1, R.Top, x2, R.Top);
    Line(ACanvas, x1, R.Top, x1, R.Bottom);
    ACanvas.setPen(QPen(ToQColor(clGray), 2));
    Line(ACanvas, x1, R.Bottom, x2, R.Bottom);
    Line(ACanvas, x2, R.Top, x2, R.Bottom);
  }
  // BorderSides bits: 1 draws the top, 2 the bottom, 4 the left and 8 the right.
  if (AFormat.BorderMode != 0) {
    // Lines on the cell's own edges, so that all four sides show inside the cell;
    // mode 2 draws them one to two pixels further out.
    int x1, x2, y1, y2;
    if (AFormat.BorderMode == 2) {
      x1 = V.Left - 1, x2 = V.Right, y1 = V.Top - 2, y2 = V.Bottom + 1;
    } else {
      x1 = V.Left, x2 = V.Right - 1, y1 = V.Top, y2 = V.Bottom - 1;
    }
    ACanvas.setPen(QPen(ToQColor(AFormat.BorderColor), 1));
    if (AFormat.BorderSides & 1) Line(ACanvas, x1, y1, x2, y1);
    if (AFormat.BorderSides & 4) Line(ACanvas, x1, y1, x1, y2);
    if (AFormat.BorderSides & 2) Line(ACanvas, x1, y2, x2, y2);
    if (AFormat.BorderSides & 8) Line(ACanvas, x2, y1, x2, y2);
  }
  // TopLine and UnderLine are band thicknesses in pixels across V's top and bottom.
  if (AFormat.TopLine > 0)
    Fill(ACanvas, V.Left, V.Top, V.Right, V.Top + AFormat.TopLine, ToQColor(AFormat.TopLineColor));
  if (AFormat.UnderLine > 0)
    Fill(ACanvas, V.Left, V.Bottom - AFormat.UnderLine, V.Right, V.Bottom, ToQColor(AFormat.UnderLineColor));
  // Matches the save at the start of the method.
  ACanvas.restore();
}
