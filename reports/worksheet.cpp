/*
 * Stores the sheet's cells in a map keyed by row and column packed into one 64-bit key, so
 * iterating the map visits cells row by row, then column by column. RowCount and ColumnCount grow
 * only through Cell and Merge, until Clear resets them. Merged ranges sit in a list that is
 * scanned in order for overlaps, covered cells and range starts. SpreadsheetText and DumpWorksheet
 * only read a finished sheet.
 */
#include "reports/worksheet.h"

#include <algorithm>

QString WorksheetCell::Text() const {
  QString text;
  for (const TextRun& run : Runs) text += run.Text;
  return text;
}

// A cell with fewer than two runs is never rich. Otherwise a run counts only when its own valid
// colour differs from the font colour: runs "1" with no colour and a red "♦" under a black font
// give true, while two runs both in black give false.
bool WorksheetCell::IsRich() const {
  if (Runs.size() < 2) return false;
  for (const TextRun& run : Runs)
    if (run.Color.isValid() && run.Color != Font.Color) return true;
  return false;
}

// Assigning a default object empties the cells, merges and widths and sets both counts back to 0.
void Worksheet::Clear() { *this = Worksheet(); }

// The counts are one past the highest index touched: writing (4,2) on an empty sheet gives 5 rows
// and 3 columns.
void Worksheet::Grow(int Row, int Column) {
  RowCount_ = std::max(RowCount_, Row + 1);
  ColumnCount_ = std::max(ColumnCount_, Column + 1);
}

// The map's operator[] inserts a default cell when the key is missing, so even reading through
// Cell creates a cell and grows the counts; CellAt looks without either effect.
WorksheetCell& Worksheet::Cell(int Row, int Column) {
  Row = std::max(Row, 0);
  Column = std::max(Column, 0);
  Grow(Row, Column);
  return Cells_[KeyOf(Row, Column)];
}

const WorksheetCell* Worksheet::CellAt(int Row, int Column) const {
  auto it = Cells_.constFind(KeyOf(Row, Column));
  return it == Cells_.cend() ? nullptr : &*it;
}

void Worksheet::SetText(int Row, int Column, const QString& Text) {
  WorksheetCell& cell = Cell(Row, Column);
  cell.Runs.clear();
  // An empty text leaves the cell with no runs, but its font, alignment and borders stay.
  if (!Text.isEmpty()) cell.Runs.append(TextRun{Text, QColor()});
}

void Worksheet::SetRuns(int Row, int Column, const QList<TextRun>& Runs) {
  WorksheetCell& cell = Cell(Row, Column);
  cell.Runs.clear();
  // Empty runs are skipped, so Text and IsRich see only runs that show something.
  for (const TextRun& run : Runs)
    if (!run.Text.isEmpty()) cell.Runs.append(run);
}

QString Worksheet::Text(int Row, int Column) const {
  const WorksheetCell* cell = CellAt(Row, Column);
  return cell ? cell->Text() : QString();
}

// The corners are ordered and then clamped to 0, so Merge(3,5,1,2) stores rows 1 to 3 and columns
// 2 to 5.
bool Worksheet::Merge(int Row1, int Column1, int Row2, int Column2) {
  MergedRange range{std::max(std::min(Row1, Row2), 0), std::max(std::min(Column1, Column2), 0),
                    std::max(std::max(Row1, Row2), 0), std::max(std::max(Column1, Column2), 0)};
  if (range.Row1 == range.Row2 && range.Column1 == range.Column2) return false;
  // This is an inclusive overlap test on both axes. Rows 0-1 and 2-3 share no cell and both merge;
  // rows 0-2 and 2-3 share row 2 and are refused when their columns also meet.
  for (const MergedRange& other : Merges_)
    if (range.Row1 <= other.Row2 && other.Row1 <= range.Row2 && range.Column1 <= other.Column2 &&
        other.Column1 <= range.Column2)
      return false;
  Merges_.append(range);
  Grow(range.Row2, range.Column2);
  return true;
}

const MergedRange* Worksheet::MergeStartingAt(int Row, int Column) const {
  for (const MergedRange& range : Merges_)
    if (range.Row1 == Row && range.Column1 == Column) return &range;
  return nullptr;
}

bool Worksheet::IsCovered(int Row, int Column) const {
  for (const MergedRange& range : Merges_)
    if (range.Contains(Row, Column) && !(range.Row1 == Row && range.Column1 == Column)) return true;
  return false;
}

// The scan stops at the first cell with text, at a covered cell, or at Limit. With text in columns
// 0 and 3 only, EmptyCellsRight(row, 0, 10) is 2. An empty top-left cell of a merge is not
// covered, so it counts as room.
int Worksheet::EmptyCellsRight(int Row, int Column, int Limit) const {
  int n = 0;
  for (int c = Column + 1; c < Limit && Text(Row, c).isEmpty() && !IsCovered(Row, c); ++c) ++n;
  return n;
}

int Worksheet::EmptyCellsLeft(int Row, int Column) const {
  int n = 0;
  for (int c = Column - 1; c >= 0 && Text(Row, c).isEmpty() && !IsCovered(Row, c); --c) ++n;
  return n;
}

void Worksheet::SetColumnWidth(int Column, int Pixels) {
  if (Column < 0) return;
  // A negative width is stored as 0; a negative column is ignored before this line.
  Widths_[Column] = std::max(Pixels, 0);
}

int Worksheet::ColumnWidth(int Column) const { return Widths_.value(Column, DefaultColumnWidth); }

// Keeps tab, line feed and every code unit from 0x20 up except 0x7f, U+FFFE and U+FFFF. "a\r\nb"
// becomes "a\nb", and surrogate halves pass through, so characters outside the BMP survive.
QString SpreadsheetText(const QString& Text) {
  QString result;
  result.reserve(Text.size());
  for (QChar c : Text) {
    const char16_t u = c.unicode();
    if (u == '\t' || u == '\n' || (u >= 0x20 && u != 0xfffe && u != 0xffff && u != 0x7f)) result += c;
  }
  return result;
}

// Each cell's line reads "row,col:", then each run in quotes with "@colour" when it has one. A
// bracketed font follows only when the font differs from the default, then an alignment word, "
// middle", and the border letters in TLRB order.
QString DumpWorksheet(const Worksheet& Sheet) {
  // kAlign is indexed by HorizontalAlign in its declared order; General adds nothing.
  static const char* const kAlign[] = {"", " left", " centre", " right"};
  QString out;
  for (auto it = Sheet.Cells().cbegin(); it != Sheet.Cells().cend(); ++it) {
    const WorksheetCell& cell = *it;
    QString line =
        QStringLiteral("%1,%2:").arg(Worksheet::RowOf(it.key())).arg(Worksheet::ColumnOf(it.key()));
    for (const TextRun& run : cell.Runs) {
      line += QStringLiteral(" \"") + run.Text + QLatin1Char('"');
      if (run.Color.isValid()) line += QLatin1Char('@') + run.Color.name();
    }
    const CellFont& font = cell.Font;
    if (font != CellFont()) {
      line += QStringLiteral(" [%1").arg(font.Size);
      if (font.Bold) line += QStringLiteral(" bold");
      if (font.Italic) line += QStringLiteral(" italic");
      if (font.Underline) line += QStringLiteral(" underline");
      // A black font colour is left out, as the default.
      if (font.Color != QColor(Qt::black)) line += QLatin1Char(' ') + font.Color.name();
      line += QLatin1Char(']');
    }
    line += QLatin1String(kAlign[int(cell.HAlign)]);
    if (cell.VAlign == VerticalAlign::Center) line += QStringLiteral(" middle");
    if (cell.Borders) {
      line += QStringLiteral(" border:");
      if (cell.Borders & BorderTop) line += QLatin1Char('T');
      if (cell.Borders & BorderLeft) line += QLatin1Char('L');
      if (cell.Borders & BorderRight) line += QLatin1Char('R');
      if (cell.Borders & BorderBottom) line += QLatin1Char('B');
    }
    out += line + QLatin1Char('\n');
  }
  for (const MergedRange& m : Sheet.Merges())
    out += QStringLiteral("merge %1,%2-%3,%4\n").arg(m.Row1).arg(m.Column1).arg(m.Row2).arg(m.Column2);
  QStringList widths;
  for (auto it = Sheet.ColumnWidths().cbegin(); it != Sheet.ColumnWidths().cend(); ++it)
    widths << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
  out += QStringLiteral("widths ") + widths.join(QLatin1Char(' ')) + QLatin1Char('\n');
  out += QStringLiteral("rows %1 columns %2\n").arg(Sheet.RowCount()).arg(Sheet.ColumnCount());
  return out;
}
