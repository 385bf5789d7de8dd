#include "reports/print_grid.h"

#include "core/screen_helpers.h"
#include "core/translations.h"
#include "core/whole_file.h"
#include "reports/spreadsheet_writer.h"
#include "reports/worksheet.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int kLeftMargin = 40;  // screen pixels
constexpr int kTopMargin = 60;
constexpr int kRowHeight = 16;
constexpr int kHeaderColumnWidth = 57;
constexpr int kBorderDots = 20;
const QColor kSuitRed(0xA9, 0x1C, 0x22);

bool IsRedSuit(QChar c) { return c == QChar(0x2666) || c == QChar(0x2665); }

}  // namespace

QString HandRecordFontFamily() { return QStringLiteral("Liberation Sans"); }

bool PrintGrid(const Worksheet& Sheet, QPagedPaintDevice& Device, const QString& Title) {
  QPainter painter;
  if (!painter.begin(&Device)) return false;
  const int left = ScreenToPrinter(kLeftMargin);
  const int top = ScreenToPrinter(kTopMargin);
  const int rowHeight = ScreenToPrinter(kRowHeight);
  int pageRight = ScreenToPrinter(kHeaderColumnWidth);
  for (int c = 0; c <= 16; ++c) pageRight += ScreenToPrinter(Sheet.ColumnWidth(c));
  QFont headFont(HandRecordFontFamily());
  headFont.setPointSize(12);
  headFont.setBold(true);
  // The last row a page holds ends above a margin as deep as the top one.
  const int pageBottom = Device.height() - top;
  int page = 0;
  int y = top;
  for (int r = 0; r < Sheet.RowCount(); ++r) {
    // A page starts at each mark, and also where a block too long for the rest of the
    // page would run off the paper: its rows go on on the next page, none is lost.
    if (r == 0 || Sheet.Text(r, 0) == QStringLiteral(".") || y + 2 * rowHeight > pageBottom) {
      if (r > 0) static_cast<QPagedPaintDevice&>(Device).newPage();
      ++page;
      painter.setFont(headFont);
      painter.setPen(Qt::black);
      const int ascent = QFontMetrics(headFont, &Device).ascent();
      painter.drawText(QPoint(left, top + ascent), Title);
      painter.drawText(QPoint(pageRight, top + ascent), Tr("texts.sb_page").arg(page));
      y = top + rowHeight;
    }
    int x = left;
    y += rowHeight;
    for (int c = 0; c < Sheet.ColumnCount(); ++c) {
      const int w = ScreenToPrinter(Sheet.ColumnWidth(c));
      const WorksheetCell* cell = Sheet.CellAt(r, c);
      // The page mark tells where a page starts; it is no text of the page.
      if (cell && c == 0 && cell->Text() == QStringLiteral(".")) cell = nullptr;
      if (cell) {
        QFont font(HandRecordFontFamily());
        font.setPointSize(8);
        font.setBold(cell->Font.Bold);
        font.setItalic(cell->Font.Italic);
        font.setUnderline(cell->Font.Underline);
        painter.setFont(font);
        const QFontMetrics metrics(font, &Device);
        const QString text = cell->Text();
        int t = metrics.horizontalAdvance(text);
        // A text wider than its cell runs on over the empty cells beside it, as on
        // the screen, and no further: it never prints over its neighbour's text (the
        // names over the auction); what still does not fit ends in an ellipsis.
        QList<TextRun> runs = cell->Runs;
        int room = w;
        if (t > w && cell->HAlign != HorizontalAlign::Right) {
          const auto widthOf = [&](int from, int count) {
            int sum = 0;
            for (int k = from; k < from + count; ++k) sum += ScreenToPrinter(Sheet.ColumnWidth(k));
            return sum;
          };
          const int right = widthOf(c + 1, Sheet.EmptyCellsRight(r, c, Sheet.ColumnCount()));
          if (cell->HAlign == HorizontalAlign::Center) {
            const int left = Sheet.EmptyCellsLeft(r, c);
            room = w + 2 * std::min(right, widthOf(c - left, left));
          } else {
            room = w + right;
          }
        }
        if (t > room && runs.size() == 1) {
          // A little space stays before the neighbour's text.
          runs[0].Text = metrics.elidedText(text, Qt::ElideRight, room - ScreenToPrinter(4));
          t = metrics.horizontalAdvance(runs[0].Text);
        }
        int tx = x;
        if (cell->HAlign == HorizontalAlign::Center) tx = x + (w - t) / 2;
        if (cell->HAlign == HorizontalAlign::Right) tx = x + w - t;
        const int baseline = y + metrics.ascent();
        for (const TextRun& run : runs) {
          const QColor color = run.Color.isValid() ? run.Color : cell->Font.Color;
          QString piece;
          const auto flush = [&](const QColor& pen) {
            if (piece.isEmpty()) return;
            painter.setPen(pen);
            painter.drawText(QPoint(tx, baseline), piece);
            tx += metrics.horizontalAdvance(piece);
            piece.clear();
          };
          for (QChar ch : run.Text) {
            if (IsRedSuit(ch)) {
              flush(color);
              piece = ch;
              flush(kSuitRed);
            } else {
              piece += ch;
            }
          }
          flush(color);
        }
        if (cell->Borders & BorderTop) painter.fillRect(x, y, w, kBorderDots, Qt::black);
        if (cell->Borders & BorderBottom)
          painter.fillRect(x, y + rowHeight - kBorderDots, w, kBorderDots, Qt::black);
        if (cell->Borders & BorderLeft) painter.fillRect(x, y, kBorderDots, rowHeight, Qt::black);
        if (cell->Borders & BorderRight)
          painter.fillRect(x + w - kBorderDots, y, kBorderDots, rowHeight, Qt::black);
      }
      x += w;
    }
  }
  return painter.end();
}

bool PrintWorksheetToPdf(const Worksheet& Sheet, const QString& FileName, const QString& Title,
                         QString* ErrorText) {
  const auto fail = [&](const QString& why) {
    if (ErrorText) *ErrorText = Tr("texts.pg_notprinted").arg(FileName, why);
    return false;
  };
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setTitle(Title);
    writer.setCreator(QStringLiteral("Quorbel"));
    const bool inches = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    writer.setPageSize(QPageSize(inches ? QPageSize::Letter : QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!PrintGrid(Sheet, writer, Title)) return fail(Tr("texts.s_pdfnotmade"));
  }
  QString why;
  if (!SaveBytesWhole(bytes, FileName, why)) return fail(why);
  return true;
}
