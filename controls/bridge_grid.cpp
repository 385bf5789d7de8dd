/*
 * Implements a string grid on a QTableView whose fixed rows are drawn by a custom horizontal
 * header. Every row number in the grid's own methods counts the fixed rows, while model and view
 * rows start at the first data row, so conversions subtract or add FixedRows(). A single
 * TFormatOptions record is shared: DoGetCellFormat overwrites it for one cell (defaults, then
 * column settings, then OnGetCellFormat), and measuring, fitting, tooltips and painting each read
 * it straight after filling it. Columns are either plain or custom, with FColumns describing those
 * after FFixedCols. SortColumn reorders model rows and flips the direction for the next sort.
 */
#include "controls/bridge_grid.h"

#include "controls/bridge_cell_painter.h"
#include "controls/bridge_grid_delegate.h"
#include "controls/bridge_grid_header.h"
#include "controls/bridge_grid_model.h"
#include "controls/cell_sorter.h"
#include "core/translations.h"
#include "core/whole_file.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

namespace {

// Measuring reads this many rows from the first one in view.
constexpr int kMeasuredRows = 51;
// A column's natural width is its widest text plus the room the painter keeps
// round a text: 3 pixels of cell padding on either side and the text's own offset
// of 2, so that a fitted column never cuts its widest text short.
constexpr int kCellPadding = 8;
// The width the sort arrow takes at the right edge of the sorted column's title.
constexpr int kSortArrowRoom = 10;

}  // namespace

// A new grid has five columns, five rows and one fixed row.
TBridgeGrid::TBridgeGrid(QWidget* AOwner)
    : QTableView(AOwner), FFormatOptions(std::make_unique<TFormatOptions>()) {
  // The default font pairs the application font with black.
  FFont = TFont(QApplication::font(), clBlack);
  FModel = new TBridgeGridModel(this);
  setModel(FModel);
  FHeader = new TBridgeGridHeader(this);
  setHorizontalHeader(FHeader);
  // Titles are not a way to select a column here; a click on them sorts.
  QObject::disconnect(FHeader, SIGNAL(sectionPressed(int)), this, nullptr);
  QObject::disconnect(FHeader, SIGNAL(sectionEntered(int)), this, nullptr);
  connect(FHeader, &QHeaderView::sectionClicked, this, [this](int index) { HeaderClick(true, index); });
  // Default column width is 64 pixels; data rows use FDefaultRowHeight and cannot be resized by
  // the user.
  FHeader->setDefaultSectionSize(64);
  setItemDelegate(new TBridgeGridDelegate(this));
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(FDefaultRowHeight);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  // The shared format record starts with the grid's colour and font.
  FFormatOptions->CellColor = FColor;
  FFormatOptions->Font = FFont;
  FPrintOptions.Center = false;
  FModel->SetColCount(5);
  FModel->SetRowCount(5);
  SetFixedRows(1);
}

TBridgeGrid::~TBridgeGrid() = default;

// ---- Shape and contents -------------------------------------------------------------

int TBridgeGrid::ColCount() const { return FModel->ColCount(); }

// Ignored while custom columns set the column count. FFixedCols is clipped so it never exceeds the
// columns left.
void TBridgeGrid::SetColCount(int Value) {
  if (HasCustomColumns()) return;
  FModel->SetColCount(Value);
  FFixedCols = std::min(FFixedCols, ColCount());
}

int TBridgeGrid::RowCount() const { return FModel->RowCount(); }

void TBridgeGrid::SetRowCount(int Value) {
  FModel->SetRowCount(Value);
  UpdateHeader();
}

int TBridgeGrid::FixedRows() const { return FModel->FixedRows(); }

// New fixed rows start at the default height; heights of rows that remain are kept.
void TBridgeGrid::SetFixedRows(int Value) {
  FModel->SetFixedRows(Value);
  FFixedRowHeights.resize(size_t(FixedRows()), FDefaultRowHeight);
  UpdateHeader();
}

void TBridgeGrid::SetFixedCols(int Value) {
  FFixedCols = std::clamp(Value, 0, ColCount());
  viewport()->update();
}

const QString& TBridgeGrid::Cells(int ACol, int ARow) const { return FModel->Cell(ACol, ARow); }

void TBridgeGrid::SetCells(int ACol, int ARow, const QString& Value) {
  FModel->SetCell(ACol, ARow, Value);
  // A repaint is enough: only this view shows the cells.
  if (ARow < FixedRows())
    FHeader->viewport()->update();
  else
    viewport()->update();
}

// Values below 1 become 1. Every fixed row's height is reset as well, not only the data rows'
// default.
void TBridgeGrid::SetDefaultRowHeight(int Value) {
  FDefaultRowHeight = std::max(1, Value);
  verticalHeader()->setDefaultSectionSize(FDefaultRowHeight);
  std::fill(FFixedRowHeights.begin(), FFixedRowHeights.end(), FDefaultRowHeight);
  UpdateHeader();
}

// Fixed row heights live in FFixedRowHeights; data rows come from the view. With one fixed row,
// grid row 3 is view row 2. Rows outside the grid report 0.
int TBridgeGrid::RowHeights(int ARow) const {
  if (ARow < 0 || ARow >= RowCount()) return 0;
  if (ARow < FixedRows()) return FFixedRowHeights[size_t(ARow)];
  return rowHeight(ARow - FixedRows());
}

// Negative heights become 0; rows outside the grid are ignored.
void TBridgeGrid::SetRowHeights(int ARow, int Value) {
  if (ARow < 0 || ARow >= RowCount()) return;
  if (ARow < FixedRows()) {
    FFixedRowHeights[size_t(ARow)] = std::max(0, Value);
    UpdateHeader();
  } else {
    setRowHeight(ARow - FixedRows(), std::max(0, Value));
  }
}

// Hidden columns report width 0.
int TBridgeGrid::ColWidths(int ACol) const { return FHeader->isSectionHidden(ACol) ? 0 : columnWidth(ACol); }

// A width of 0 or less hides the column; a positive width shows it again.
void TBridgeGrid::SetColWidths(int ACol, int Value) {
  if (ACol < 0 || ACol >= ColCount()) return;
  if (Value <= 0) {
    FHeader->hideSection(ACol);
  } else {
    FHeader->showSection(ACol);
    setColumnWidth(ACol, Value);
  }
}

void TBridgeGrid::AddColumn(const TGridColumn& Column) {
  FColumns.append(Column);
  ApplyColumns();
}

void TBridgeGrid::SetColumn(int AIndex, const TGridColumn& Column) {
  if (AIndex < 0 || AIndex >= FColumns.size()) return;
  FColumns[AIndex] = Column;
  ApplyColumns();
}

// Leaves only the fixed columns.
void TBridgeGrid::ClearColumns() {
  FColumns.clear();
  FModel->SetColCount(FFixedCols);
}

// Only columns beyond the old count get their configured width, so columns already shown keep
// widths the user may have changed. Visibility is applied to every custom column.
void TBridgeGrid::ApplyColumns() {
  const int before = ColCount();
  FModel->SetColCount(FFixedCols + int(FColumns.size()));
  for (int i = 0; i < FColumns.size(); ++i) {
    const int c = FFixedCols + i;
    if (c >= before) setColumnWidth(c, FColumns[i].Width);
    FHeader->setSectionHidden(c, !FColumns[i].Visible);
  }
  FHeader->viewport()->update();
  viewport()->update();
}

int TBridgeGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

// Returns -1 without a current cell.
int TBridgeGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() + FixedRows() : -1; }

void TBridgeGrid::SetCurrentCell(int ACol, int ARow) {
  setCurrentIndex(FModel->index(ARow - FixedRows(), ACol));
}

void TBridgeGrid::ClearSelection() {
  if (selectionModel()) selectionModel()->clear();
  setCurrentIndex(QModelIndex());
}

// When no row is in view, the first data row is reported.
int TBridgeGrid::TopRow() const {
  const int r = rowAt(0);
  return (r < 0 ? 0 : r) + FixedRows();
}

void TBridgeGrid::SetTopRow(int Value) {
  // The clamp keeps the target inside the data rows; an empty model scrolls nowhere.
  const int r = std::clamp(Value - FixedRows(), 0, std::max(0, FModel->rowCount() - 1));
  if (FModel->rowCount() == 0) return;
  scrollTo(FModel->index(r, 0), QAbstractItemView::PositionAtTop);
}

// Counts only rows shown in full from the top of the view; the first row cut by the bottom edge
// ends the count.
int TBridgeGrid::VisibleRowCount() const {
  const int h = viewport()->height();
  int count = 0;
  for (int r = rowAt(0); r >= 0 && r < FModel->rowCount(); ++r) {
    if (rowViewportPosition(r) + rowHeight(r) > h) break;
    ++count;
  }
  return count;
}

// ---- Look ---------------------------------------------------------------------------------

void TBridgeGrid::SetColor(TColor Value) {
  FColor = Value;
  viewport()->update();
  FHeader->viewport()->update();
}

void TBridgeGrid::SetCellPadding(int Value) {
  FCellPadding = std::max(0, Value);
  viewport()->update();
}

void TBridgeGrid::SetFixedColor(TColor Value) {
  FFixedColor = Value;
  FHeader->viewport()->update();
  viewport()->update();
}

void TBridgeGrid::SetAlternateColor(TColor Value) {
  FAlternateColor = Value;
  viewport()->update();
}

void TBridgeGrid::SetFont(const TFont& Value) {
  FFont = Value;
  setFont(Value);
  viewport()->update();
  FHeader->viewport()->update();
}

// Editing also switches the model to editable; switching it off stops every edit trigger.
void TBridgeGrid::SetEditing(bool Value) {
  FEditing = Value;
  FModel->SetEditable(Value);
  setEditTriggers(Value ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                        : QAbstractItemView::NoEditTriggers);
}

// Commits the open editor's text to the model before closing it; does nothing when no editor is
// open.
void TBridgeGrid::EndEditing() {
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TBridgeGrid::SetRowHighlight(bool Value) {
  FRowHighlight = Value;
  viewport()->update();
}

// Sends the fixed row heights to the header, hides the header when there are no fixed rows, and
// relays out the view so the data rows move below it.
void TBridgeGrid::UpdateHeader() {
  FFixedRowHeights.resize(size_t(FixedRows()), FDefaultRowHeight);
  FHeader->SetRowHeights(FFixedRowHeights);
  FHeader->setVisible(FixedRows() > 0);
  updateGeometries();
  FHeader->viewport()->update();
}

// ---- Formatting and painting ----------------------------------------------------------------

void TBridgeGrid::DoGetCellFormat(int ACol, int ARow, TGridDrawState AState) {
  TFormatOptions& f = *FFormatOptions;
  f.AlternateColor = FAlternateColor;
  f.VertAlign = DefaultVertAlign;
  f.HorzAlign = DefaultHorzAlign;
  f.Reset();
  f.HatchColor = clNoHatch;
  // Fixed columns of a custom grid take their settings from the first custom column.
  const int d = ACol < FFixedCols ? 0 : ColumnIndex(ACol);
  const bool titleCell = ARow < FixedRows() || ACol < FFixedCols;
  if (!HasCustomColumns()) {
    f.CellColor = ARow < FixedRows() || ACol <= FFixedCols ? FFixedColor : FColor;
    f.Font = FFont;
    f.HorzAlign = 0;
  } else if (d >= 0 && d < FColumns.size()) {
    const TGridColumn& column = FColumns[d];
    if (titleCell) {
      f.Font = column.Title.Font;
      // Title alignments above 2 fall back to 0.
      f.HorzAlign = column.Title.Alignment <= 2 ? column.Title.Alignment : 0;
      f.CellColor = column.Title.Color;
    } else {
      f.Font = column.Font;
      // Data rows alternate: odd grid rows get FColor, even rows FAlternateColor.
      f.CellColor = ARow % 2 == 1 ? FColor : FAlternateColor;
    }
  }
  f.FixedRowCount = FixedRows();
  if (ACol < ColCount() && ARow < RowCount() && OnGetCellFormat) OnGetCellFormat(this, ACol, ARow, AState, f);
}

// Fixed cells are never marked selected, focused or row-highlighted; focus counts only while the
// grid has keyboard focus.
TGridDrawState TBridgeGrid::CellDrawState(int ACol, int ARow) const {
  TGridDrawState state = 0;
  if (ARow < FixedRows() || ACol < FFixedCols) state |= gdFixed;
  if (ARow >= FixedRows()) {
    const QModelIndex index = FModel->index(ARow - FixedRows(), ACol);
    if (selectionModel() && selectionModel()->isSelected(index)) state |= gdSelected;
    if (index == currentIndex()) {
      if (hasFocus()) state |= gdFocused;
    }
    if (FRowHighlight && currentIndex().isValid() && currentIndex().row() == index.row())
      state |= gdRowHighlight;
  }
  return state;
}

// Cells in fixed rows or fixed columns are never hidden, so titles of hidden columns still paint.
bool TBridgeGrid::IsColumnHidden(int ACol, int ARow) const {
  if (ACol < FFixedCols || ARow < FixedRows()) return false;
  if (HasCustomColumns()) {
    const int d = ColumnIndex(ACol);
    return d >= 0 && d < FColumns.size() && !FColumns[d].Visible;
  }
  return FFormatOptions->HiddenColumns.contains(ACol);
}

// Unlike IsColumnHidden, this ignores the row, for widths and header sections.
bool TBridgeGrid::ColumnHiddenForLayout(int ACol) const {
  if (ACol < FFixedCols) return false;
  if (HasCustomColumns()) {
    const int d = ColumnIndex(ACol);
    return d >= 0 && d < FColumns.size() && !FColumns[d].Visible;
  }
  return FFormatOptions->HiddenColumns.contains(ACol);
}

// True when the titles plus all data rows are taller than the inside of the frame, which means a
// vertical scroll bar is needed.
bool TBridgeGrid::RowsTooTall() const {
  const int titles = FixedRows() > 0 ? FHeader->TotalHeight() : 0;
  return titles + verticalHeader()->length() > contentsRect().height();
}

// Expects DoGetCellFormat to have just filled the format for this cell. It may change that
// record's HorzAlign to 0 when it cuts the text.
QString TBridgeGrid::FittedText(int ACol, int ARow, int Width, const QPaintDevice* Device) {
  const QString& text = Cells(ACol, ARow);
  TFormatOptions& f = *FFormatOptions;
  // Calls, contracts, numbers, two-line titles and suit markup keep their own drawing.
  const bool plain = f.TextKind == 0 || f.TextKind == 5;
  if (!plain || BridgeCellText(text, f).contains(QLatin1Char('!')) || text.contains(QLatin1Char('\n')))
    return text;
  // Measured as the columns are fitted: a column at its natural width shows its text whole.
  if (CellTextWidth(f.Font, text, QStringLiteral(";"), Device) <= Width) return text;
  // Cut text starts at the cell's left edge, whatever the column's alignment.
  f.HorzAlign = 0;
  const QFontMetrics metrics = Device ? QFontMetrics(f.Font, Device) : QFontMetrics(f.Font);
  // Two pixels are left for the painter's own text offset.
  return metrics.elidedText(text, Qt::ElideRight, std::max(0, Width - 2));
}

// Cells outside the grid give an empty string.
QString TBridgeGrid::FittedCellText(int ACol, int ARow, int Width, const QPaintDevice* Device) {
  if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return QString();
  DoGetCellFormat(ACol, ARow, CellDrawState(ACol, ARow));
  return FittedText(ACol, ARow, Width, Device);
}

// Returns the full text only when the cell shows it cut short; otherwise it returns an empty
// string, meaning no tooltip.
QString TBridgeGrid::CellToolTip(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount() || IsColumnHidden(ACol, ARow))
    return {};
  // The text room of PaintCell: the cell less its padding.
  const QString shown = FittedCellText(ACol, ARow, columnWidth(ACol) - 2 * FCellPadding, viewport());
  return shown == Cells(ACol, ARow) ? QString() : Cells(ACol, ARow);
}

// Tooltip events are always handled here: the tip is shown for a cut cell and hidden over any
// other place.
bool TBridgeGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString tip = index.isValid() ? CellToolTip(index.column(), index.row() + FixedRows()) : QString();
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, viewport());
    return true;
  }
  return QTableView::viewportEvent(event);
}

// RowsOverflow is set before the cell format is filled, so the handler and painter see it. Hidden
// columns and rows past the end are filled with the grid colour. The focus box is drawn over the
// cell, and OnDrawCell runs last, so it can paint over everything.
void TBridgeGrid::PaintCell(QPainter& Painter, int ACol, int ARow, const QRect& CellRect) {
  if (ColCount() == 0) return;
  const TGridDrawState state = CellDrawState(ACol, ARow);
  // The text rectangle as the grid has always passed it: in from the cell's left and
  // right edges by the cell padding.
  const QRect r = CellRect.adjusted(FCellPadding, 0, -FCellPadding, 0);
  FFormatOptions->RowsOverflow = RowsTooTall();
  if (r.width() > 0 && r.height() > 0 && ARow < RowCount() && !IsColumnHidden(ACol, ARow)) {
    DoGetCellFormat(ACol, ARow, state);
    const QString text = FittedText(ACol, ARow, r.width(), Painter.device());
    DrawBridgeCell(Painter, ACol, ARow, r, state, text, *FFormatOptions);
  } else {
    Painter.fillRect(CellRect, ToQColor(FColor));
  }
  if (state & gdFocused) {
    // The current cell of a focused grid shows where typing and arrow keys act.
    Painter.save();
    Painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(CellRect.adjusted(0, 0, -1, -1));
    Painter.restore();
  }
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, Painter, CellRect, state);
}

// Fixed rows and cells outside the grid give an empty rectangle. A text wider than its column,
// measured in the grid font, stretches over the empty cells to its right and stops at the first
// one with text.
QRect TBridgeGrid::CellOverflowRect(int ACol, int ARow) const {
  if (ARow < FixedRows() || ARow >= RowCount() || ACol < 0 || ACol >= ColCount()) return {};
  QRect r = visualRect(FModel->index(ARow - FixedRows(), ACol));
  const QFontMetrics metrics(FFont, viewport());
  if (metrics.horizontalAdvance(Cells(ACol, ARow)) > ColWidths(ACol)) {
    for (int c = ACol + 1; c < ColCount(); ++c) {
      if (!Cells(c, ARow).isEmpty()) break;
      const QRect next = visualRect(FModel->index(ARow - FixedRows(), c));
      if (next.isValid()) r.setRight(next.right());
    }
  }
  // The view's cell rectangles already leave out the grid lines.
  return r;
}

// ---- Columns --------------------------------------------------------------------------------

int TBridgeGrid::MeasureColumns() {
  TFormatOptions& f = *FFormatOptions;
  // Titles are read from TitleRow when it is at least 1, otherwise from row 0.
  const int t = f.TitleRow >= 1 ? f.TitleRow : 0;
  f.VisibleColumns = 0;
  f.LastColumn = -1;
  const int cols = ColCount();
  f.TitleWidths.assign(size_t(cols), 0);
  f.ContentWidths.assign(size_t(cols), 0);
  // The rows in view (a screenful and then some): what is measured is what shows,
  // also after the grid was scrolled far down.
  const int first = std::max(TopRow(), FixedRows());
  // With the view at row 100, rows 100 to 150 are measured.
  const int last = std::min(RowCount() - 1, first + kMeasuredRows - 1);
  const QPaintDevice* device = viewport();
  int total = 0;
  for (int c = 0; c < cols; ++c) {
    if (ColumnHiddenForLayout(c)) continue;
    // The title in the font it is painted in: the cell-format event may change the
    // column's own title font (a zoomed window draws its titles larger).
    DoGetCellFormat(c, t, 0);
    const TFont titleFont = f.Font;
    const QString title = HasCustomColumns() && c >= FFixedCols && ColumnIndex(c) < FColumns.size()
                              ? FColumns[ColumnIndex(c)].Title.Caption
                              : Cells(c, t);
    ++f.VisibleColumns;
    f.LastColumn = c;
    if (FixedRows() > 0)
      f.TitleWidths[size_t(c)] = CellTextWidth(titleFont, title, QStringLiteral(";"), device);
    // The sorted column's title carries the sort arrow at its right edge: a centred
    // title keeps clear of it with as much room on its left.
    if (FixedRows() > 0 && Sortable && c == f.SortedColumn) f.TitleWidths[size_t(c)] += 2 * kSortArrowRoom;
    int content = 0;
    for (int r = first; r <= last; ++r) {
      DoGetCellFormat(c, r, 0);
      // Measured as it will be drawn: in the cell's own font, with the cell's kind
      // of text (suit symbols, thousands separators).
      const QString text = BridgeCellText(Cells(c, r), f);
      content = std::max(content, CellTextWidth(f.Font, text, QStringLiteral(";"), device));
    }
    f.ContentWidths[size_t(c)] = content;
    total += std::max(f.TitleWidths[size_t(c)], content) + kCellPadding;
  }
  return total;
}

// Every visible column gets its natural width. When AFill is set and room is left, that room is
// shared out evenly, and the remainder goes to the last visible column.
void TBridgeGrid::FitColumns(bool AFill) {
  MeasureColumns();
  TFormatOptions& f = *FFormatOptions;
  if (f.VisibleColumns <= 0) return;
  const bool tooTall = RowsTooTall();
  // Room for the vertical scroll bar is counted only when the rows overflow.
  int need = tooTall ? f.ScrollBarWidth : 0;
  const auto natural = [&](int c) { return std::max(f.TitleWidth(c), f.ContentWidth(c)) + kCellPadding; };
  for (int c = 0; c <= f.LastColumn; ++c)
    if (!ColumnHiddenForLayout(c)) need += natural(c);
  const int spare = contentsRect().width() - need;
  // When the columns do not fit they keep their natural widths and the grid
  // scrolls sideways, rather than cutting every text short.
  const int share = AFill && spare > 0 ? spare / f.VisibleColumns : 0;
  for (int c = 0; c < ColCount(); ++c) {
    if (ColumnHiddenForLayout(c)) {
      FHeader->hideSection(c);
      continue;
    }
    if (c > f.LastColumn) continue;
    FHeader->showSection(c);
    setColumnWidth(c, natural(c) + share);
  }
  if (AFill && spare > 0) {
    // A filled grid never scrolls sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(tooTall ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int last = f.LastColumn;
    setColumnWidth(last, columnWidth(last) + spare - share * f.VisibleColumns);
  } else {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(tooTall ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  }
}

// ---- Rows -------------------------------------------------------------------------------------

void TBridgeGrid::SortColumn(int ACol, int AFromRow, int AToRow) {
  if (ACol < FFixedCols || ACol > ColCount() - 1) return;
  if (OnBeginSort) OnBeginSort(this, ACol);
  int first = FixedRows(), last = RowCount() - 1;
  if (AFromRow >= 0 && AToRow >= AFromRow) {
    first = std::max(first, AFromRow);
    last = std::min(last, AToRow);
  }
  if (last > first) {
    std::vector<int> order(size_t(last - first + 1));
    // Rows are sorted as offsets from the first; stable sorting keeps equal cells in their old
    // order.
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    if (OnCompareCells) {
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        int result = 0;
        OnCompareCells(this, ACol, a + first, ACol, b + first, result);
        return result < 0;
      });
    } else {
      const TCellSorter sorter(SortType);
      QStringList texts;
      texts.reserve(qsizetype(order.size()));
      for (int r = first; r <= last; ++r) texts.append(Cells(ACol, r));
      // Sort keys are built once for the whole range rather than on each comparison.
      const std::vector<TCellSortKey> keys = sorter.Keys(texts);
      const bool descending = SortDescending == 1;
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = sorter.Compare(keys[size_t(a)], keys[size_t(b)]);
        return descending ? c > 0 : c < 0;
      });
    }
    FModel->ReorderRows(first, order);
  }
  if (OnEndSort) OnEndSort(this, ACol);
  // Runs even when nothing was reordered. A sort made with SortDescending 0 is ascending;
  // afterwards SortDescending becomes 1 and SortAscending true, so the arrow points up and the
  // next sort runs descending.
  SortDescending = SortDescending == 0 ? 1 : 0;
  FFormatOptions->SortAscending = SortDescending != 0;
  FFormatOptions->SortedColumn = ACol;
  FHeader->viewport()->update();
  viewport()->update();
}

// A handler's result is returned as it is; the built-in comparison is reversed while
// SortDescending is 1.
int TBridgeGrid::CompareCells(int ACol, int ARow, int BCol, int BRow) const {
  if (OnCompareCells) {
    int result = 0;
    OnCompareCells(const_cast<TBridgeGrid*>(this), ACol, ARow, BCol, BRow, result);
    return result;
  }
  const int c = TCellSorter(SortType).CompareTexts(Cells(ACol, ARow), Cells(BCol, BRow));
  return SortDescending == 1 ? -c : c;
}

void TBridgeGrid::ClearCells(int AFromCol) {
  FModel->ClearCells(AFromCol);
  viewport()->update();
}

void TBridgeGrid::ColumnToStrings(int ACol, QStringList& AList) const {
  AList.clear();
  for (int r = 0; r < RowCount(); ++r) AList.append(Cells(ACol, r));
}

// The new row goes below the current one and is labelled with its own grid row number. With one
// fixed row and no current cell, it goes in at row 1 as "(1)".
void TBridgeGrid::InsertNumberedRow() {
  // Without a current row the new row goes first among the data rows.
  const int row = std::max(Row(), FixedRows() - 1);
  FModel->InsertRowAt(row + 1);
  SetCells(0, row + 1, QStringLiteral("(%1)").arg(row + 1));
}

// Key 38 swaps the current row with the one above, any other key with the one below. Row 0 is
// never swapped in, even without fixed rows.
void TBridgeGrid::MoveRow(int Key) {
  const int row = Row();
  if (row < FixedRows()) return;
  if (Key == 38) {
    if (row - 1 >= std::max(1, FixedRows())) FModel->SwapRows(row, row - 1);
  } else if (row + 1 <= RowCount() - 1) {
    FModel->SwapRows(row, row + 1);
  }
  viewport()->update();
}

// ---- Printing ---------------------------------------------------------------------------------

bool TBridgeGrid::PrintAsPicture(QWidget* AForm, const QString& FileName, QString& ErrorText) {
  if (AForm == nullptr) return false;
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setTitle(AForm->windowTitle());
    writer.setCreator(QStringLiteral("Quorbel"));
    const bool inches = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    writer.setPageSize(QPageSize(inches ? QPageSize::Letter : QPageSize::A4));
    if (!PrintPicture(AForm, writer)) {
      ErrorText = Tr("texts.sh_pagenotdrawn");
      return false;
    }
  }
  return SaveBytesWhole(bytes, FileName, ErrorText);
}

// The window is shown white from its first data row, laid out at most 1000 by 850 pixels, grabbed,
// and stretched over a landscape page. Its geometry, colour and scroll position are then restored.
// Returns whether the painter finished.
bool TBridgeGrid::PrintPicture(QWidget* AForm, QPagedPaintDevice& Device) {
  if (AForm == nullptr) return false;
  const TColor oldColor = FColor;
  const QRect oldGeometry = AForm->geometry();
  SetColor(clWhite);
  SetTopRow(FixedRows());
  // The window is laid out at a screen's size (at most 1000 x 850) for the picture.
  QSize size(1000, 850);
  if (const QScreen* screen = AForm->screen()) size = size.boundedTo(screen->size());
  AForm->move(0, 0);
  AForm->resize(size);
  bool printed = false;
  {
    const QPixmap picture = AForm->grab();
    if (auto* printer = dynamic_cast<QPrinter*>(&Device)) printer->setDocName(AForm->windowTitle());
    Device.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (painter.begin(&Device)) {
      const QRect page = Device.pageLayout().paintRectPixels(Device.logicalDpiX());
      painter.drawPixmap(QRect(0, 0, page.width(), page.height()), picture);
      printed = painter.end();
    }
  }
  AForm->setGeometry(oldGeometry);
  SetColor(oldColor);
  SetTopRow(FixedRows());
  return printed;
}

// OnSelectCell can refuse the new cell. The step back is queued, and FRevertingCurrent keeps that
// step from asking the handler again.
void TBridgeGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (FRevertingCurrent || !current.isValid()) {
    QTableView::currentChanged(current, previous);
    return;
  }
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, current.column(), current.row() + FixedRows(), canSelect);
  if (!canSelect) {
    // Put the old cell back; the selection model is in the middle of its change, so
    // the way back waits for it to finish.
    QMetaObject::invokeMethod(
        this,
        [this, previous = QPersistentModelIndex(previous)] {
          FRevertingCurrent = true;
          if (previous.isValid())
            setCurrentIndex(previous);
          else
            ClearSelection();
          FRevertingCurrent = false;
        },
        Qt::QueuedConnection);
    return;
  }
  QTableView::currentChanged(current, previous);
  // OnSelection only runs for a cell that was accepted.
  if (OnSelection) OnSelection(this, current.column(), current.row() + FixedRows());
}

// OnHeaderClick replaces the built-in sort; without it, a click sorts every data row of the
// clicked column.
void TBridgeGrid::HeaderClick(bool IsColumn, int Index) {
  if (!IsColumn || !Sortable) return;
  if (OnHeaderClick)
    OnHeaderClick(this, IsColumn, Index);
  else
    SortColumn(Index, -1, 0);
}
