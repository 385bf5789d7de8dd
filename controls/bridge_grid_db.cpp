/*
 * Shows the rows of a query, or of rows already fetched as TRowPages, in a table view whose model
 * reads them 256 rows at a time and keeps the 16 pages read last. Rows are counted as in the other
 * grids: row 0 is the title row, drawn by the header, and data row n is model row n - 1, so each
 * path from the view adds or drops that one. The delegate and the header both paint through
 * PaintCell, which takes a cell's text from CellText, lets OnCellText and OnGetCellFormat change
 * the text and format, and hands both to DrawBridgeCell. Each grid column names a query field,
 * matched by name without regard to case. Sorting rewrites the query's ORDER BY, and the two
 * ExportCSV methods write the columns to a file, either by running a query again or by reading
 * pages.
 */
#include "controls/bridge_grid_db.h"

#include "controls/bridge_cell_painter.h"
#include "controls/color_progress.h"
#include "core/color.h"
#include "core/csv_file.h"
#include "core/row_source.h"
#include "core/whole_file.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <list>
#include <map>

// ---------------------------------------------------------------------------
// The model: rows read a page at a time, the last pages kept.

class TBridgeGridDBModel : public QAbstractTableModel {
 public:
  // The grid supplies the column count and every cell's text; the model only holds the rows.
  explicit TBridgeGridDBModel(TBridgeGridDB* AGrid) : FGrid(AGrid) {}

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(FCount); }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : FGrid->ColumnCount();
  }
  // Only display text is given, and the grid row is one more than the model row because row 0 is
  // the title row.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return FGrid->CellText(index.column(), index.row() + 1);
  }

  // Drops the cache and opens the query's pages. A null source or an empty query leaves an empty
  // model and returns false. So does a query whose pages or column names cannot be had, with the
  // count set back to 0 so the view shows no rows. The reset brackets every change, so the view
  // asks for rows only once the new state is in place.
  bool Reset(TRowSource* source, const QString& sql) {
    beginResetModel();
    FSource = source;
    FSQL = sql;
    FPages.clear();
    FOrder.clear();
    FFields.clear();
    FRows.reset();
    FCount = 0;
    bool ok = false;
    if (FSource && !sql.isEmpty()) {
      FRows = FSource->OpenPages(sql);
      FCount = FRows ? FRows->Count() : -1;
      ok = FCount >= 0 && FSource->ColumnNames(sql, FFields);
      if (!ok) {
        FCount = 0;
        FRows.reset();
      }
    }
    endResetModel();
    return ok;
  }
  // Takes rows that were already fetched, with no source and no query text. A negative count is
  // read as 0, and the result is false only when no pages were given.
  bool Reset(std::unique_ptr<TRowPages> pages, const QStringList& fields) {
    beginResetModel();
    FSource = nullptr;
    FSQL.clear();
    FPages.clear();
    FOrder.clear();
    FRows = std::move(pages);
    FFields = fields;
    FCount = FRows ? std::max<int64_t>(FRows->Count(), 0) : 0;
    endResetModel();
    return FRows != nullptr;
  }
  TRowPages* Pages() const { return FRows.get(); }
  // An empty reset makes the view ask columnCount again after the grid's column list changed.
  void ColumnsChanged() {
    beginResetModel();
    endResetModel();
  }
  // The query's column of a field name, -1 when it has none.
  int FieldIndex(const QString& name) const {
    for (int i = 0; i < FFields.size(); ++i)
      if (FFields.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  // Finds the page holding the row and reads it when it is not cached. For row 600 the page is 600
  // / 256 = 2, read from row 512, and the row is entry 88 of it. Pages leave the cache in the
  // order they were read, not the order they were last used. A page shorter than the row's entry
  // gives nullptr, as does a row outside 0 .. Count - 1.
  const QStringList* Row(int64_t row) const {
    if (row < 0 || row >= FCount || !FRows) return nullptr;
    const int64_t page = row / kPageRows;
    auto it = FPages.find(page);
    if (it == FPages.end()) {
      std::vector<QStringList> rows;
      FRows->Fetch(page * kPageRows, kPageRows, rows);
      it = FPages.emplace(page, std::move(rows)).first;
      FOrder.push_back(page);
      // A page scrolled far out of view is read again when it comes back.
      if (FOrder.size() > kPagesKept) {
        FPages.erase(FOrder.front());
        FOrder.pop_front();
        it = FPages.find(page);
      }
    }
    const size_t i = size_t(row - page * kPageRows);
    return i < it->second.size() ? &it->second[i] : nullptr;
  }

  const QString& SQL() const { return FSQL; }
  int64_t Count() const { return FCount; }

 private:
  static constexpr int kPageRows = 256;
  static constexpr size_t kPagesKept = 16;
  TBridgeGridDB* FGrid;
  TRowSource* FSource = nullptr;
  QString FSQL;
  QStringList FFields;
  // The query's run: the rows in the order it gave them when the query was set.
  std::unique_ptr<TRowPages> FRows;
  int64_t FCount = 0;
  // Mutable because Row, a const reader, fills the cache.
  mutable std::map<int64_t, std::vector<QStringList>> FPages;
  mutable std::list<int64_t> FOrder;
};

namespace {

class Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(TBridgeGridDB* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
  // The view draws no grid of its own (setShowGrid(false)): its lines went through
  // the raster engine's span filler, which hands every tall line to a thread pool
  // and made a repaint after a jump cost more than reading the rows. Each cell
  // draws its right and bottom line as plain fills, in the view's grid colour.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Painting is clipped to the part of the cell inside the viewport. The rectangle handed on
    // loses its last column and row of pixels, so the lines drawn below are not painted over.
    const QRect r = option.rect;
    const QRect shown = r & FGrid->viewport()->rect();
    FGrid->PaintCell(*painter, index.column(), index.row() + 1, r.adjusted(0, 0, -1, -1), shown);
    const QColor line =
        QColor::fromRgba(QRgb(FGrid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, FGrid)));
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()) & shown, line);
    // One pixel narrower than the cell, so the corner pixel already filled by the right line is
    // not filled a second time.
    painter->fillRect(QRect(r.left(), r.bottom(), r.width() - 1, 1) & shown, line);
  }

 private:
  TBridgeGridDB* FGrid;
};

class Header : public QHeaderView {
 public:
  // Clickable sections make sectionClicked fire, and the grid turns that into OnTitleClick.
  explicit Header(TBridgeGridDB* grid) : QHeaderView(Qt::Horizontal, grid), FGrid(grid) {
    setSectionsClickable(true);
  }

 protected:
  // Each title section is painted as row 0 of its column; save and restore hand the painter back
  // unchanged for the next section.
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    painter->save();
    FGrid->PaintCell(*painter, logicalIndex, 0, rect, rect & viewport()->rect());
    painter->restore();
  }

 private:
  TBridgeGridDB* FGrid;
};

}  // namespace

// ---------------------------------------------------------------------------

TBridgeGridDB::TBridgeGridDB(QWidget* AOwner) : QTableView(AOwner), FModel(new TBridgeGridDBModel(this)) {
  FormatOptions.HighlightSelection = true;
  QFont f(QStringLiteral("Tahoma"), 9);
  setFont(f);
  setModel(FModel.get());
  setItemDelegate(new Delegate(this));
  setHorizontalHeader(new Header(this));
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Every row has one fixed height: the font's line height plus 6 pixels.
  verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The delegate draws the lines itself.
  setShowGrid(false);
  // A section is reported only when it lies inside the grid's columns and a handler is set.
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section >= 0 && section < ColumnCount() && OnTitleClick) OnTitleClick(section);
  });
}

TBridgeGridDB::~TBridgeGridDB() {
  // The view lets go of the model before the model goes.
  setModel(nullptr);
}

// The current query is run again on the new source.
void TBridgeGridDB::SetRowSource(TRowSource* ASource) {
  FSource = ASource;
  FModel->Reset(FSource, FModel->SQL());
}

bool TBridgeGridDB::SetSQL(const QString& ASQL) { return FModel->Reset(FSource, ASQL); }
bool TBridgeGridDB::SetPages(std::unique_ptr<TRowPages> APages, const QStringList& AFields) {
  return FModel->Reset(std::move(APages), AFields);
}
TRowPages* TBridgeGridDB::Pages() const { return FModel->Pages(); }

// ARow is a grid row, so data row 1 is model row 0. The field is looked up by name, and a missing
// row or field gives an empty text. Reading a row may read its whole page.
QString TBridgeGridDB::FieldText(int ARow, const QString& AField) const {
  const int field = FModel->FieldIndex(AField);
  const QStringList* row = FModel->Row(ARow - 1);
  return row && field >= 0 && field < row->size() ? row->at(field) : QString();
}
const QString& TBridgeGridDB::SQL() const { return FModel->SQL(); }
int64_t TBridgeGridDB::RecordCount() const { return FModel->Count(); }

// After the model reset, every column's width is set again from its TGridColumn.
void TBridgeGridDB::AddColumn(const TDBGridColumn& AColumn) {
  FColumns.push_back(AColumn);
  FModel->ColumnsChanged();
  for (int c = 0; c < ColumnCount(); ++c) setColumnWidth(c, FColumns[size_t(c)].Column.Width);
}

// An index outside the columns is ignored. Replacing a column keeps the count, so there is no
// reset: the header is told its title changed, and the data cells are repainted.
void TBridgeGridDB::SetColumn(int AIndex, const TDBGridColumn& AColumn) {
  if (AIndex < 0 || AIndex >= ColumnCount()) return;
  FColumns[size_t(AIndex)] = AColumn;
  emit FModel->headerDataChanged(Qt::Horizontal, AIndex, AIndex);
  viewport()->update();
}

void TBridgeGridDB::ClearColumns() {
  FColumns.clear();
  FModel->ColumnsChanged();
}

// Row 0 gives the column's title caption and data rows give the value of the column's field; an
// unknown column, field or row gives an empty text.
QString TBridgeGridDB::CellText(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= ColumnCount()) return {};
  if (ARow == 0) return FColumns[size_t(ACol)].Column.Title.Caption;
  const int field = FModel->FieldIndex(FColumns[size_t(ACol)].FieldName);
  const QStringList* row = FModel->Row(ARow - 1);
  return row && field >= 0 && field < row->size() ? row->at(field) : QString();
}

// Title rows are only gdFixed. A data cell counts as focused only while the grid has the focus and
// the cell is the current one.
TGridDrawState TBridgeGridDB::CellDrawState(int ACol, int ARow) const {
  TGridDrawState state = 0;
  if (ARow < 1) return gdFixed;
  const QModelIndex index = FModel->index(ARow - 1, ACol);
  if (hasFocus() && currentIndex() == index) state |= gdFocused;
  if (selectionModel() && selectionModel()->isSelected(index)) state |= gdSelected;
  return state;
}

// Every field is set on each call because one TFormatOptions serves all cells, so what
// OnGetCellFormat changes for one cell does not carry over to the next. Titles take the title's
// font and colour; data cells take the column's font on white.
void TBridgeGridDB::DoGetCellFormat(int ACol, int ARow) {
  if (ACol < 0 || ACol >= ColumnCount()) return;
  const TGridColumn& c = FColumns[size_t(ACol)].Column;
  if (ARow < 1) {
    FormatOptions.Font = c.Title.Font;
    FormatOptions.CellColor = c.Title.Color;
  } else {
    FormatOptions.Font = c.Font;
    FormatOptions.CellColor = clWhite;
  }
  FormatOptions.HorzAlign = DefaultHorzAlign;
  FormatOptions.VertAlign = DefaultVertAlign;
  FormatOptions.FixedRowCount = 1;
  FormatOptions.TextKind = 0;
  FormatOptions.Decimals = 0;
  FormatOptions.Boxed = false;
  FormatOptions.BorderSides = 15;
  FormatOptions.BorderMode = 0;
  FormatOptions.BorderColor = 0;
  FormatOptions.Raised = false;
  FormatOptions.CellState = CellDrawState(ACol, ARow);
  FormatOptions.HighlightSelection = true;
  if (OnGetCellFormat) OnGetCellFormat(this, ACol, ARow, FormatOptions.CellState, FormatOptions);
}

void TBridgeGridDB::PaintCell(QPainter& Painter, int ACol, int ARow, const QRect& CellRect,
                              const QRect& Shown) {
  QString text = CellText(ACol, ARow);
  // OnCellText may rewrite a data cell's text before it is painted; titles are painted as they
  // stand.
  if (ARow > 0 && OnCellText) OnCellText(ACol, ARow, text);
  Painter.save();
  Painter.setClipRect(CellRect & Shown);
  if (text.isEmpty()) {
    // An empty cell keeps the plain background.
    Painter.fillRect(CellRect, ARow < 1 ? palette().button() : palette().base());
  } else {
    // Only cells with text are formatted, so OnGetCellFormat is never called for empty ones. The
    // text gets 3 pixels of room on each side.
    DoGetCellFormat(ACol, ARow);
    DrawBridgeCell(Painter, ACol, ARow, CellRect.adjusted(3, 0, -3, 0), FormatOptions.CellState, text,
                   FormatOptions);
  }
  // The current row stays marked whether or not the grid has the focus: the arrow and
  // page keys move it, and a reader sees which row Enter acts on.
  if (ARow > 0 && currentIndex().isValid() && currentIndex().row() == ARow - 1) {
    const QColor line(Qt::black);
    Painter.fillRect(QRect(CellRect.left(), CellRect.top(), CellRect.width(), 2), line);
    Painter.fillRect(QRect(CellRect.left(), CellRect.bottom() - 1, CellRect.width(), 2), line);
    // The left edge is drawn only in the first column and the right edge only in the last, so the
    // row's cells together make one frame 2 pixels thick.
    if (ACol == 0) Painter.fillRect(QRect(CellRect.left(), CellRect.top(), 2, CellRect.height()), line);
    if (ACol == ColumnCount() - 1)
      Painter.fillRect(QRect(CellRect.right() - 1, CellRect.top(), 2, CellRect.height()), line);
  }
  Painter.restore();
}

void TBridgeGridDB::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // The whole row carries the mark, not only the cell the view repaints.
  viewport()->update();
}

// Gives each column up to LastColumn the larger of its measured content width and title width, and
// reserves the scroll bar's width when the rows overflow. Returns true only when the grid is too
// narrow and must scroll. It returns false otherwise, including when VisibleColumns is 0 and
// nothing is changed.
bool TBridgeGridDB::FitColumns() {
  if (FormatOptions.VisibleColumns == 0) return false;
  const int s = FormatOptions.RowsOverflow ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  const int last = std::min(FormatOptions.LastColumn, ColumnCount() - 1);
  int need = s;
  std::vector<int> widths(size_t(std::max(last + 1, 0)), 0);
  for (int c = 0; c <= last; ++c) {
    widths[size_t(c)] = std::max(FormatOptions.ContentWidth(c), FormatOptions.TitleWidth(c));
    need += widths[size_t(c)];
  }
  const int visible = FormatOptions.VisibleColumns > 0 ? FormatOptions.VisibleColumns : last + 1;
  if (visible <= 0 || last < 0) return false;
  // The room inside the frame: columns filling the whole widget would lose their
  // last pixels under it, and with them the end of the last column's text.
  const int room = contentsRect().width();
  if (room < need) {
    // Too narrow for the content: every column keeps its natural width and the grid
    // scrolls, rather than cutting every column's text short.
    for (int c = 0; c <= last; ++c) setColumnWidth(c, widths[size_t(c)]);
    return true;
  }
  // With no scroll bar, room 500, need 400 and three visible columns, the share is 33 each and
  // used comes to 499. The last column then takes the remaining 1 pixel, so the columns fill
  // exactly 500.
  const int share = (room - need) / visible;
  int used = s;
  for (int c = 0; c <= last; ++c) {
    widths[size_t(c)] += share;
    used += widths[size_t(c)];
  }
  widths[size_t(last)] += room - used;
  for (int c = 0; c <= last; ++c) setColumnWidth(c, std::max(widths[size_t(c)], 0));
  return false;
}

// Builds the ORDER BY expression for field n under a sort kind; kinds not listed sort by the plain
// value. dir follows the inner parts of kinds 12 and 16, and the caller adds the last direction
// after the whole term.
QString SortTerm(const QString& n, uint8_t AKind, const QString& dir) {
  switch (AKind) {
    case 3: return n + QStringLiteral(" COLLATE NOCASE");
    case 4:
    case 5: return QStringLiteral("Cast(") + n + QStringLiteral(" as Real)");
    // Kind 6 first puts values without a percent sign (where instr gives 0) before those with one
    // in ascending order, then orders each group by number.
    case 6:
      return QStringLiteral("instr(") + n + QStringLiteral(", \"%\")<>0, Cast(") + n +
             QStringLiteral(" as Real)");
    case 7:
    case 8: return QStringLiteral("Cast(") + n + QStringLiteral(" as Integer)");
    // Kinds 12 and 16 first order by the first character: empty gives -2, 'P' gives 0, and
    // anything else sorts by the character itself. Next comes the letter C, D, H, S or N at
    // position 2 (kind 12) or 3 (kind 16), ranked 1 to 5, with any other letter 0. Last comes the
    // text from position 4.
    case 12:
    case 16:
      return QStringLiteral("Case SUBSTR(") + n + QStringLiteral(",1,1) WHEN '' then -2 ") +
             QStringLiteral("WHEN 'P' then 0 ELSE Substr(") + n + QStringLiteral(",1,1) END ") + dir +
             QStringLiteral(", CASE SUBSTR(") + n +
             (AKind == 12 ? QStringLiteral(",2,1) WHEN 'C' THEN 1 ")
                          : QStringLiteral(",3,1) WHEN 'C' THEN 1 ")) +
             QStringLiteral("WHEN 'D' THEN 2 WHEN 'H' THEN 3  WHEN 'S' THEN 4 ") +
             QStringLiteral("  WHEN 'N' THEN 5 ELSE 0 END ") + dir + QStringLiteral(", Substr(") + n +
             QStringLiteral(",4,9)");
    default: return n;
  }
}

QString ReplaceOrderBy(const QString& ASQL, const QString& ATerm, const QString& ADir) {
  // The ORDER BY of the query itself: a word ORDER at the top level, outside texts,
  // quoted names and brackets, followed by BY. A column such as Border or a text
  // holding "order" is no clause.
  qsizetype cut = -1;
  QChar quote;
  int depth = 0;
  auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
  // The scan keeps the last top-level ORDER BY it finds, and everything from it to the end is
  // replaced. For example, "SELECT * FROM t ORDER BY a" with term "b" and " DESC" becomes "SELECT
  // * FROM t  ORDER BY b DESC". A query without one simply gets the clause appended.
  for (qsizetype i = 0; i < ASQL.size(); ++i) {
    const QChar c = ASQL.at(i);
    // Inside a quote only the closing character counts; a doubled quote closes and reopens it,
    // which leaves the scan in the same state.
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
      quote = c;
    } else if (c == QLatin1Char('[')) {
      quote = QLatin1Char(']');
    } else if (c == QLatin1Char('(')) {
      ++depth;
    } else if (c == QLatin1Char(')')) {
      --depth;
    } else if (depth == 0 && (i == 0 || !identChar(ASQL.at(i - 1))) &&
               ASQL.mid(i, 5).compare(QStringLiteral("ORDER"), Qt::CaseInsensitive) == 0 &&
               (i + 5 >= ASQL.size() || !identChar(ASQL.at(i + 5)))) {
      qsizetype j = i + 5;
      while (j < ASQL.size() && ASQL.at(j).isSpace()) ++j;
      // ORDER and BY must be separated by at least one space, and BY must end a word.
      if (j > i + 5 && ASQL.mid(j, 2).compare(QStringLiteral("BY"), Qt::CaseInsensitive) == 0 &&
          (j + 2 >= ASQL.size() || !identChar(ASQL.at(j + 2))))
        cut = i;
    }
  }
  return (cut >= 0 ? ASQL.left(cut) : ASQL) + QStringLiteral(" ORDER BY ") + ATerm + ADir;
}

// The term comes from SortColumnName and SortKind, not from AColumn, which is only recorded; ASQL
// is rewritten in place.
void TBridgeGridDB::SetSortSQL(int AColumn, QString& ASQL) {
  FormatOptions.SortedColumn = AColumn;
  const QString dir = FormatOptions.SortAscending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
  ASQL = ReplaceOrderBy(ASQL, SortTerm(FormatOptions.SortColumnName, FormatOptions.SortKind, dir), dir);
}

// Writes through TWholeFile and commits only at the end. Any failure cancels the file, hides the
// progress and leaves the file's error text in ExportError.
bool TBridgeGridDB::ExportCSV(const QString& AFileName, const QString& ASQL, TColorProgress* AProgress) {
  ExportError.clear();
  TWholeFile file(AFileName);
  auto fail = [&]() {
    ExportError = file.Error();
    file.Cancel();
    if (AProgress) AProgress->hide();
    return false;
  };
  if (!FSource) return fail();
  if (!file.Open()) return fail();
  // Values are not quoted. Commas inside values become colons and line breaks become spaces, so
  // each row stays on one line, and every value, the last one too, is followed by a comma.
  auto clean = [](QString s) {
    s.replace(QLatin1Char(','), QLatin1Char(':'));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
  };
  QByteArray line;
  for (const TDBGridColumn& c : FColumns) {
    QString title = c.Column.Title.Caption;
    // A caption's CR LF becomes one space before clean runs, rather than two.
    title.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line += clean(title).toUtf8() + ',';
  }
  line += "\r\n";
  if (!file.Write(line)) return fail();
  QStringList fields;
  if (!FSource->ColumnNames(ASQL, fields)) return fail();
  std::vector<int> index;
  // Each column's field is found once, by name. When names repeat the last match is used, and a
  // column whose field the query lacks ends the export.
  for (const TDBGridColumn& c : FColumns) {
    int found = -1;
    for (int i = 0; i < fields.size(); ++i)
      if (fields.at(i).compare(c.FieldName, Qt::CaseInsensitive) == 0) found = i;
    if (found < 0) return fail();  // a column without its field
    index.push_back(found);
  }
  int64_t j = 0;
  if (AProgress) {
    AProgress->SetProgress(0);
    AProgress->SetMinValue(0);
    AProgress->SetMaxValue(int(FSource->RowCount(ASQL)));
    AProgress->raise();
    AProgress->show();
  }
  bool written = true;
  QByteArray buffer;
  // Rows are gathered and written in blocks of just over 64 KiB. A failed write returns false,
  // which stops the row loop, and the progress moves every 256 rows.
  const bool ok = FSource->ForEachRow(ASQL, [&](const QStringList& row) {
    for (int i : index) buffer += clean(row.value(i)).toUtf8() + ',';
    buffer += "\r\n";
    ++j;
    if (buffer.size() > (1 << 16)) {
      written = file.Write(buffer);
      buffer.clear();
    }
    if (AProgress && (j % 256) == 0) AProgress->SetProgress(int(j));
    return written;
  });
  // The rows still in the buffer are written before the commit.
  if (!ok || !written || !file.Write(buffer) || !file.Commit()) return fail();
  if (AProgress) AProgress->SetProgress(int(j));
  return true;
}

// Takes its rows from the given pages instead of a new query, and each line's values go to
// TCsvFile. Every column's field is found, last match first as above, before the file is opened.
bool TBridgeGridDB::ExportCSV(const QString& AFileName, TRowPages& ARows, const QStringList& AFields,
                              TColorProgress* AProgress) {
  ExportError.clear();
  TCsvFile file(AFileName, true);
  auto fail = [&]() {
    ExportError = file.Error();
    if (AProgress) AProgress->hide();
    return false;
  };
  std::vector<int> index;
  QStringList titles;
  for (const TDBGridColumn& c : FColumns) {
    int found = -1;
    for (int i = 0; i < AFields.size(); ++i)
      if (AFields.at(i).compare(c.FieldName, Qt::CaseInsensitive) == 0) found = i;
    if (found < 0) return fail();  // a column without its field
    index.push_back(found);
    QString title = c.Column.Title.Caption;
    titles << title.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  }
  if (!file.Open() || !file.WriteLine(titles)) return fail();
  const int64_t count = ARows.Count();
  if (AProgress) {
    AProgress->SetProgress(0);
    AProgress->SetMinValue(0);
    AProgress->SetMaxValue(int(count));
    AProgress->raise();
    AProgress->show();
  }
  // Rows are fetched 1024 at a time, and a failed fetch ends the export. After each page the
  // progress shows the rows done: 2048 after the second page, and count after the last.
  constexpr int kPage = 1024;
  std::vector<QStringList> rows;
  QStringList fields;
  for (int64_t first = 0; first < count; first += kPage) {
    if (!ARows.Fetch(first, kPage, rows)) return fail();
    for (const QStringList& row : rows) {
      fields.clear();
      for (int i : index) fields << row.value(i);
      if (!file.WriteLine(fields)) return fail();
    }
    if (AProgress) AProgress->SetProgress(int(std::min(first + kPage, count)));
  }
  if (!file.Commit()) return fail();
  return true;
}
