// The worksheet that hand records are laid out in: cells of text runs with their
// font, alignment and thick border sides, merged ranges and column widths. The grid
// window paints it, the printer prints it and the spreadsheet writers save it, so it
// knows nothing of any of them.
#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

// A piece of a cell's text in a colour of its own (a red diamond in "1♦(2)"); an
// invalid colour means the cell's font colour.
struct TextRun {
  QString Text;
  QColor Color;

  bool operator==(const TextRun&) const = default;
};

enum class HorizontalAlign { General, Left, Center, Right };
enum class VerticalAlign { Default, Center };

// Border sides, combined as flags. Every side drawn is the thick line style.
enum BorderSide : unsigned { NoBorder = 0, BorderTop = 1, BorderLeft = 2, BorderRight = 4, BorderBottom = 8 };

struct CellFont {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  double Size = 10;  // points
  QColor Color = Qt::black;

  bool operator==(const CellFont&) const = default;
};

struct WorksheetCell {
  QList<TextRun> Runs;
  CellFont Font;
  HorizontalAlign HAlign = HorizontalAlign::General;
  VerticalAlign VAlign = VerticalAlign::Default;
  unsigned Borders = NoBorder;

  // The runs joined, without colours.
  QString Text() const;
  // True when more than one colour shows, so a writer needs rich text.
  bool IsRich() const;
  bool IsEmpty() const { return Runs.isEmpty() && Borders == NoBorder; }
};

struct MergedRange {
  int Row1 = 0, Column1 = 0, Row2 = 0, Column2 = 0;

  bool Contains(int Row, int Column) const {
    return Row >= Row1 && Row <= Row2 && Column >= Column1 && Column <= Column2;
  }
  bool operator==(const MergedRange&) const = default;
};

class Worksheet {
 public:
  // Default width of a column no width was set for, in screen pixels.
  static constexpr int DefaultColumnWidth = 64;

  void Clear();

  // The cell, made when missing. Negative coordinates are a caller's fault; they
  // are clamped to 0 so that a bad layout never writes outside the sheet.
  WorksheetCell& Cell(int Row, int Column);
  // The cell or nullptr; never makes one.
  const WorksheetCell* CellAt(int Row, int Column) const;

  void SetText(int Row, int Column, const QString& Text);
  void SetRuns(int Row, int Column, const QList<TextRun>& Runs);
  QString Text(int Row, int Column) const;

  // Ranges are normalised; one overlapping a range already merged is refused.
  bool Merge(int Row1, int Column1, int Row2, int Column2);
  const QList<MergedRange>& Merges() const { return Merges_; }
  // The range whose top-left cell this is, or nullptr.
  const MergedRange* MergeStartingAt(int Row, int Column) const;
  // True for a cell inside a merged range other than its top-left cell.
  bool IsCovered(int Row, int Column) const;

  // How many empty cells follow (Row, Column) to the right, before Limit, and precede
  // it to the left: the room text too wide for its cell may run on into, as in a
  // spreadsheet. A cell with text or inside a merged range ends the run.
  int EmptyCellsRight(int Row, int Column, int Limit) const;
  int EmptyCellsLeft(int Row, int Column) const;

  void SetColumnWidth(int Column, int Pixels);
  int ColumnWidth(int Column) const;
  // Columns given a width of their own, in order.
  const QMap<int, int>& ColumnWidths() const { return Widths_; }

  // Rows and columns as used by cells and merges (not by widths alone).
  int RowCount() const { return RowCount_; }
  int ColumnCount() const { return ColumnCount_; }

  // Cells in row order, then column order.
  const QMap<qint64, WorksheetCell>& Cells() const { return Cells_; }
  static int RowOf(qint64 Key) { return int(Key >> 32); }
  static int ColumnOf(qint64 Key) { return int(Key & 0xffffffff); }

 private:
  static qint64 KeyOf(int Row, int Column) { return (qint64(Row) << 32) | quint32(Column); }
  void Grow(int Row, int Column);

  QMap<qint64, WorksheetCell> Cells_;
  QList<MergedRange> Merges_;
  QMap<int, int> Widths_;
  int RowCount_ = 0;
  int ColumnCount_ = 0;
};

// Text as the spreadsheet files can carry it: XML 1.0 forbids most control
// characters, so those other than tab and line feed are dropped (a carriage return
// before a line feed with them).
QString SpreadsheetText(const QString& Text);

// The sheet as text, a line per cell in row order, then the merges and the widths:
// for golden files and for reading a layout in a review.
QString DumpWorksheet(const Worksheet& Sheet);
