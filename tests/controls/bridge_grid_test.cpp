/*
 * These tests exercise TBridgeGrid as a real widget: they build grids, send synthetic mouse clicks
 * to the header, grab rendered images to check colours and the sort arrow, and check row
 * operations, column fitting, editor extents, printing and the veto on the current cell. Widths
 * and positions come from the laid-out viewport, so many tests must show the grid and process
 * events before they measure or grab. FormatOptions() returns a reference that DoGetCellFormat,
 * FitColumns and MeasureColumns fill in. Tests therefore read it after those calls, and a held
 * reference sees each later update.
 */
#include "controls/bridge_grid.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// Passes a TColor through ToQColor so grabbed pixels can be compared with the values given to the
// grid's colour setters.
QRgb Rgb(TColor c) { return ToQColor(c).rgb(); }

// A grid of Cols columns with one title row and Rows data rows "rN cM".
std::unique_ptr<TBridgeGrid> MakeGrid(int Cols, int Rows) {
  auto grid = std::make_unique<TBridgeGrid>();
  grid->SetColCount(Cols);
  // One extra row holds the titles. With the default single fixed row, data starts at row 1, so
  // cell (1, 2) reads "r2 c1".
  grid->SetRowCount(Rows + 1);
  for (int c = 0; c < Cols; ++c) {
    grid->SetCells(c, 0, QStringLiteral("T%1").arg(c));
    for (int r = 1; r <= Rows; ++r) grid->SetCells(c, r, QStringLiteral("r%1 c%2").arg(r).arg(c));
  }
  return grid;
}

// Presses and then releases the left button 5 pixels inside the section's left edge and 5 pixels
// down, in the header viewport's coordinates. The press-and-release pair is what QHeaderView
// treats as a section click. On release the button state is NoButton because the button is already
// up.
void ClickTitle(TBridgeGrid& grid, int col) {
  QHeaderView* header = grid.horizontalHeader();
  const QPoint at(header->sectionViewportPosition(col) + 5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(header->viewport(), &press);
  QApplication::sendEvent(header->viewport(), &release);
}

// Starts at FixedRows() so the title row is left out: MakeGrid(2, 3) gives three entries per
// column.
QStringList Column(const TBridgeGrid& grid, int col) {
  QStringList list;
  for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) list.append(grid.Cells(col, r));
  return list;
}

}  // namespace

// Expected defaults: one fixed title row, no fixed column, not sortable, no sorted column (-1),
// and a cell colour that starts as the grid colour.
TEST(BridgeGrid, StartsAsTheFormsExpect) {
  TBridgeGrid grid;
  EXPECT_EQ(grid.FixedCols(), 0);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.DefaultVertAlign, 2);
  EXPECT_EQ(grid.DefaultHorzAlign, 0);
  EXPECT_FALSE(grid.Sortable);
  EXPECT_EQ(grid.SortType, 0);
  EXPECT_EQ(grid.SortDescending, 0);
  EXPECT_EQ(grid.FormatOptions().CellColor, grid.Color());
  EXPECT_FALSE(grid.PrintOptions().Center);
  EXPECT_EQ(grid.FormatOptions().SortedColumn, -1);
}

TEST(BridgeGrid, TitleClicksSortOnlyASortableGridAndAlternate) {
  auto grid = MakeGrid(2, 3);
  grid->SetCells(0, 1, "b");
  grid->SetCells(0, 2, "c");
  grid->SetCells(0, 3, "a");
  grid->SetCells(1, 1, "2");
  grid->SetCells(1, 2, "10");
  grid->SetCells(1, 3, "1");
  grid->resize(300, 200);
  grid->show();
  QApplication::processEvents();

  // Sortable is still false, so this click must leave b, c, a as set.
  ClickTitle(*grid, 0);
  EXPECT_EQ(Column(*grid, 0), (QStringList{"b", "c", "a"}));

  grid->Sortable = true;
  std::vector<std::pair<char, int>> events;
  grid->OnBeginSort = [&](QObject*, int col) { events.push_back({'b', col}); };
  grid->OnEndSort = [&](QObject*, int col) { events.push_back({'e', col}); };
  // Once sortable, a click sorts ascending as text. The begin handler and then the end handler
  // each fire once with the column index.
  ClickTitle(*grid, 0);
  EXPECT_EQ(Column(*grid, 0), (QStringList{"a", "b", "c"}));
  EXPECT_TRUE(grid->FormatOptions().SortAscending);
  EXPECT_EQ(grid->FormatOptions().SortedColumn, 0);
  EXPECT_EQ(events, (std::vector<std::pair<char, int>>{{'b', 0}, {'e', 0}}));

  // The next click runs the other way, also on another column.
  grid->SortType = 8;
  // The expected 10, 2, 1 is descending by numeric value; descending text order would give "2",
  // "10", "1".
  ClickTitle(*grid, 1);
  EXPECT_EQ(Column(*grid, 1), (QStringList{"10", "2", "1"}));
  EXPECT_FALSE(grid->FormatOptions().SortAscending);
  EXPECT_EQ(grid->FormatOptions().SortedColumn, 1);

  // An owner's header handler takes the click instead.
  int clicked = -1;
  // With OnHeaderClick set, the click reaches the handler with isColumn true. Column 1 keeps its
  // last order, which shows that no sort ran.
  grid->OnHeaderClick = [&](TBridgeGrid*, bool isColumn, int index) { clicked = isColumn ? index : -2; };
  ClickTitle(*grid, 0);
  EXPECT_EQ(clicked, 0);
  EXPECT_EQ(Column(*grid, 1), (QStringList{"10", "2", "1"}));
}

// The title colour is set to dark grey so that only the arrow counts as yellowish. A pixel counts
// when its red and its green each exceed its blue by more than 50. Every such pixel must lie
// within 14 pixels left of section 1's right edge.
TEST(BridgeGrid, SortedTitleShowsTheArrowInThePicture) {
  auto grid = MakeGrid(2, 3);
  grid->SetFixedColor(0x404040);
  grid->resize(200, 120);
  grid->show();
  grid->SortColumn(1);
  QApplication::processEvents();
  const QImage image = grid->grab().toImage();
  const int sectionRight = grid->horizontalHeader()->sectionViewportPosition(1) + grid->columnWidth(1);
  int yellow = 0, yellowElsewhere = 0;
  // Only the header band is scanned, so data cells cannot add to either count.
  for (int y = 0; y < grid->horizontalHeader()->height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qRed(image.pixel(x, y)) - qBlue(image.pixel(x, y)) > 50 &&
          qGreen(image.pixel(x, y)) - qBlue(image.pixel(x, y)) > 50)
        (x > sectionRight - 14 ? yellow : yellowElsewhere)++;
  EXPECT_GT(yellow, 4);
  EXPECT_EQ(yellowElsewhere, 0);
}

TEST(BridgeGrid, CellDefaultsWithAndWithoutCustomColumns) {
  auto grid = MakeGrid(3, 4);
  grid->SetColor(0x111111);
  grid->SetFixedColor(0x222222);
  grid->SetAlternateColor(0x333333);
  grid->DefaultHorzAlign = 2;
  TFormatOptions& f = grid->FormatOptions();
  // Without custom columns column 0 takes the fixed colour, like the titles.
  grid->DoGetCellFormat(0, 2, 0);
  EXPECT_EQ(f.CellColor, 0x222222u);
  EXPECT_EQ(f.HorzAlign, 0);
  grid->DoGetCellFormat(1, 2, 0);
  EXPECT_EQ(f.CellColor, 0x111111u);
  grid->DoGetCellFormat(1, 0, gdFixed);
  EXPECT_EQ(f.CellColor, 0x222222u);
  // FixedRowCount mirrors the grid's single fixed row.
  EXPECT_EQ(f.FixedRowCount, 1);

  // The owner's handler sees the defaults and has the last word.
  grid->OnGetCellFormat = [](QObject*, int col, int row, TGridDrawState, TFormatOptions& format) {
    if (col == 1 && row == 2) format.CellColor = 0x00FF00;
  };
  // The handler runs after the defaults are filled in, so its green replaces 0x111111 for this one
  // cell.
  grid->DoGetCellFormat(1, 2, 0);
  EXPECT_EQ(f.CellColor, 0x00FF00u);
  grid->OnGetCellFormat = nullptr;

  // Each AddColumn call adds one column. Title cells take the column title's colour, alignment and
  // font; data cells take the column font, the default alignment and alternating row colours.
  TBridgeGrid custom;
  custom.SetRowCount(5);
  custom.SetColor(0x111111);
  custom.SetAlternateColor(0x333333);
  custom.DefaultHorzAlign = 3;
  TGridColumn column;
  column.Title.Caption = "Score";
  column.Title.Alignment = 2;
  column.Title.Color = 0x445566;
  column.Title.Font = TFont(QFont("DejaVu Sans", 9), clWhite);
  column.Title.Font.setBold(true);
  column.Font = TFont(QFont("DejaVu Serif", 11), 0x000080);
  custom.AddColumn(column);
  custom.AddColumn(column);
  EXPECT_EQ(custom.ColCount(), 2);
  TFormatOptions& g = custom.FormatOptions();
  custom.DoGetCellFormat(1, 0, gdFixed);
  EXPECT_EQ(g.CellColor, 0x445566u);
  EXPECT_EQ(g.HorzAlign, 2);
  EXPECT_TRUE(g.Font.bold());
  EXPECT_EQ(g.Font.Color, clWhite);
  // Row 1 gets Color; row 2, below, gets AlternateColor.
  custom.DoGetCellFormat(1, 1, 0);
  EXPECT_EQ(g.CellColor, 0x111111u);  // odd rows
  EXPECT_EQ(g.HorzAlign, 3);
  EXPECT_EQ(g.Font.family(), "DejaVu Serif");
  custom.DoGetCellFormat(1, 2, 0);
  EXPECT_EQ(g.CellColor, 0x333333u);  // even rows
}

TEST(BridgeGrid, TitlesAndCellsArePaintedByTheCellPainter) {
  auto grid = MakeGrid(2, 3);
  grid->SetFixedColor(0x00FF00);
  grid->SetColor(0xFF0000);
  grid->SetColWidths(0, 80);
  grid->SetColWidths(1, 80);
  grid->resize(200, 140);
  grid->show();
  QApplication::processEvents();
  const QImage image = grid->grab().toImage();
  // The grab covers the whole widget, frame and header included, so viewport and header points are
  // mapped into grid coordinates first. With 80-pixel columns, x 40 falls in column 0 and x 120 in
  // column 1.
  const QPoint origin = grid->viewport()->mapTo(grid.get(), QPoint(0, 0));
  const int headerTop = grid->horizontalHeader()->mapTo(grid.get(), QPoint(0, 0)).y();
  // Column 0 of a grid without custom columns is fixed-coloured; column 1 is not.
  EXPECT_EQ(image.pixel(origin.x() + 120, origin.y() + 30), Rgb(0xFF0000));
  EXPECT_EQ(image.pixel(origin.x() + 40, origin.y() + 30), Rgb(0x00FF00));
  EXPECT_EQ(image.pixel(origin.x() + 120, headerTop + 10), Rgb(0x00FF00));
}

TEST(BridgeGrid, RowOperations) {
  auto grid = MakeGrid(2, 5);
  grid->SetCurrentCell(1, 3);
  // The new row goes in below current row 3, at row 4. Its first cell holds its number in
  // parentheses, its other cells are empty, and the rows after it move down by one, giving 7 rows.
  grid->InsertNumberedRow();
  EXPECT_EQ(grid->RowCount(), 7);
  EXPECT_EQ(grid->Cells(0, 4), "(4)");
  EXPECT_EQ(grid->Cells(1, 4), "");
  EXPECT_EQ(grid->Cells(0, 3), "r3 c0");
  EXPECT_EQ(grid->Cells(0, 5), "r4 c0");
  EXPECT_EQ(grid->Cells(0, 6), "r5 c0");

  QStringList list{"stale"};
  // The list's old contents are replaced, and the title row is included.
  grid->ColumnToStrings(0, list);
  EXPECT_EQ(list, (QStringList{"T0", "r1 c0", "r2 c0", "r3 c0", "(4)", "r4 c0", "r5 c0"}));

  grid->SetCurrentCell(0, 2);
  // With the current row at 2, MoveRow(38) swaps rows 2 and 1 while Row() stays 2. On row 1 the
  // same call does nothing, and MoveRow(40) does nothing on the last row.
  grid->MoveRow(38);
  EXPECT_EQ(grid->Cells(0, 1), "r2 c0");
  EXPECT_EQ(grid->Cells(0, 2), "r1 c0");
  EXPECT_EQ(grid->Row(), 2);  // the current row stays where it was
  grid->SetCurrentCell(0, 1);
  grid->MoveRow(38);  // never above row 1
  EXPECT_EQ(grid->Cells(0, 1), "r2 c0");
  grid->SetCurrentCell(0, 6);
  grid->MoveRow(40);  // never below the last row
  EXPECT_EQ(grid->Cells(0, 6), "r5 c0");

  // ClearCells(1) empties column 1's data cells only; its title T1 and column 0 are kept.
  grid->ClearCells(1);
  EXPECT_EQ(grid->Cells(0, 1), "r2 c0");
  EXPECT_EQ(grid->Cells(1, 1), "");
  EXPECT_EQ(grid->Cells(1, 0), "T1");
}

TEST(BridgeGrid, FitColumnsFillsTheWidthExactly) {
  auto grid = MakeGrid(3, 4);
  grid->SetCells(2, 2, "a much longer text here");
  grid->resize(500, 200);
  grid->show();
  QApplication::processEvents();
  // Column widths must add up to exactly the contents width, and the widest text gets the widest
  // column, at least 8 pixels more than its measured content. Since everything fits, the
  // horizontal scroll bar is turned off.
  grid->FitColumns();
  const TFormatOptions& f = grid->FormatOptions();
  EXPECT_EQ(f.VisibleColumns, 3);
  EXPECT_EQ(f.LastColumn, 2);
  int total = 0;
  for (int c = 0; c < 3; ++c) total += grid->ColWidths(c);
  EXPECT_EQ(total, grid->contentsRect().width());
  // The widest text decides its column, and it fits.
  EXPECT_GT(grid->ColWidths(2), grid->ColWidths(0));
  EXPECT_GE(grid->ColWidths(2), f.ContentWidths[2] + 8);
  EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

  // Without filling every column takes its natural width.
  grid->FitColumns(false);
  // Unfilled, a column is 8 pixels wider than the larger of its content width and its title width.
  EXPECT_EQ(grid->ColWidths(0), std::max(f.ContentWidths[0], f.TitleWidths[0]) + 8);
}

TEST(BridgeGrid, ColumnsWiderThanTheGridKeepTheirWidthAndScroll) {
  auto grid = MakeGrid(4, 3);
  // Four texts of 30 "W" characters exceed 200 pixels together. The columns keep their content
  // widths and the scroll bar goes back to as-needed.
  for (int c = 0; c < 4; ++c) grid->SetCells(c, 1, QString(30, u'W'));
  grid->resize(200, 150);
  grid->show();
  QApplication::processEvents();
  grid->FitColumns();
  const TFormatOptions& f = grid->FormatOptions();
  for (int c = 0; c < 4; ++c) EXPECT_GE(grid->ColWidths(c), f.ContentWidths[size_t(c)]);
  EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST(BridgeGrid, HiddenColumnsDisappearAlsoWithTitles) {
  auto grid = MakeGrid(4, 3);
  grid->SetCells(3, 1, QStringLiteral("/home/someone/Bridge/a very long file name.sql"));
  // A hidden column gets width 0, and the three visible ones share the whole contents width.
  grid->FormatOptions().HiddenColumns.insert(3);
  grid->resize(400, 150);
  grid->show();
  QApplication::processEvents();
  grid->FitColumns();
  EXPECT_EQ(grid->FormatOptions().VisibleColumns, 3);
  EXPECT_EQ(grid->ColWidths(3), 0);
  EXPECT_EQ(grid->ColWidths(0) + grid->ColWidths(1) + grid->ColWidths(2), grid->contentsRect().width());
  // Title rows are never hidden for painting; data cells of the column are.
  EXPECT_FALSE(grid->IsColumnHidden(3, 0));
  EXPECT_TRUE(grid->IsColumnHidden(3, 1));
}

TEST(BridgeGrid, MeasuringReadsTheRowsInViewAfterScrolling) {
  auto grid = MakeGrid(2, 200);
  // Rows 1 to 100 hold "x" and rows 101 to 200 hold 40 "x" characters. The first measure sees only
  // the narrow rows at the top, and after scrolling to row 150 it must see the wide ones.
  for (int r = 1; r <= 200; ++r) grid->SetCells(1, r, r > 100 ? QString(40, u'x') : QStringLiteral("x"));
  grid->resize(300, 200);
  grid->show();
  QApplication::processEvents();
  grid->MeasureColumns();
  const int narrow = grid->FormatOptions().ContentWidths[1];
  grid->SetTopRow(150);
  QApplication::processEvents();
  // At least 140 rather than 150 allows for the view clamping the top row near the end.
  EXPECT_GE(grid->TopRow(), 140);
  grid->MeasureColumns();
  EXPECT_GT(grid->FormatOptions().ContentWidths[1], narrow * 10);
  EXPECT_TRUE(grid->RowsTooTall());
}

TEST(BridgeGrid, EditorWidensOverEmptyNeighbours) {
  auto grid = MakeGrid(4, 3);
  for (int c = 0; c < 4; ++c) grid->SetColWidths(c, 50);
  grid->SetCells(0, 1, QString(20, u'W'));
  grid->SetCells(1, 1, "");
  grid->SetCells(2, 1, "");
  grid->SetCells(3, 1, "full");
  grid->resize(300, 150);
  grid->show();
  QApplication::processEvents();
  // Cell (0, 1) has text and spreads over empty columns 1 and 2, stopping at column 3: three
  // 50-pixel columns give 150, and the rectangle is one pixel less, 149. A cell with no overflow
  // gets 50 minus 1.
  const QRect wide = grid->CellOverflowRect(0, 1);
  EXPECT_EQ(wide.width(), 149);  // over columns 1 and 2, stopping before column 3
  const QRect plain = grid->CellOverflowRect(1, 2);
  EXPECT_EQ(plain.width(), 49);
}

// PrintPicture renders the whole form to the printer. A PDF over 1000 bytes shows that something
// was drawn, and the page is left in landscape. The form's size and the grid's colour must come
// back unchanged.
TEST(BridgeGrid, PrintsItsWindowAsOnePicture) {
  QTemporaryDir dir;
  QWidget form;
  form.setWindowTitle("Team score card");
  form.resize(400, 300);
  TBridgeGrid* grid = new TBridgeGrid(&form);
  grid->SetColor(0x00FFFF);
  grid->setGeometry(10, 10, 300, 200);
  form.show();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString file = dir.filePath("card.pdf");
  printer.setOutputFileName(file);
  EXPECT_TRUE(grid->PrintPicture(&form, printer));
  EXPECT_GT(QFileInfo(file).size(), 1000);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  // The window and the grid are as they were.
  EXPECT_EQ(form.size(), QSize(400, 300));
  EXPECT_EQ(grid->Color(), 0x00FFFFu);
}

TEST(BridgeGrid, ChangingShapeKeepsContents) {
  auto grid = MakeGrid(3, 3);
  // Growing keeps existing cells and adds empty ones. Shrinking drops cells, reads outside the
  // grid return empty, and writes outside the grid are ignored.
  grid->SetColCount(5);
  EXPECT_EQ(grid->Cells(2, 3), "r3 c2");
  EXPECT_EQ(grid->Cells(4, 3), "");
  grid->SetColCount(2);
  grid->SetRowCount(3);
  EXPECT_EQ(grid->Cells(1, 2), "r2 c1");
  EXPECT_EQ(grid->Cells(2, 2), "");  // outside: empty, no crash
  grid->SetCells(9, 9, "ignored");
  grid->SetFixedRows(2);
  // The model holds only non-fixed rows: 3 rows minus 2 fixed rows leaves 1.
  EXPECT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(grid->Cells(0, 1), "r1 c0");
  grid->SetRowCount(0);
  // Dropping to zero rows also drops the fixed rows to zero, and sorting the empty grid must not
  // crash.
  EXPECT_EQ(grid->FixedRows(), 0);
  grid->SortColumn(0);  // nothing to sort
}

TEST(BridgeGrid, InlineEditorCoversTheEmptyCellsToTheRight) {
  auto grid = MakeGrid(4, 3);
  for (int c = 0; c < 4; ++c) grid->SetColWidths(c, 50);
  grid->SetCells(0, 2, QString(20, u'W'));
  grid->SetCells(1, 2, "");
  grid->SetCells(2, 2, "");
  grid->SetCells(3, 2, "x");
  grid->SetEditing(true);
  int done = 0;
  grid->OnEditingDone = [&](TBridgeGrid*) { ++done; };
  grid->resize(300, 150);
  grid->show();
  QApplication::processEvents();
  // The model row is the grid row minus the fixed rows, so grid row 2 is model row 1.
  const QModelIndex index = grid->model()->index(2 - grid->FixedRows(), 0);
  grid->setCurrentIndex(index);
  grid->edit(index);
  QApplication::processEvents();
  QWidget* editor = grid->indexWidget(index);
  // The editor may not be registered as an index widget, so the first widget child of the viewport
  // is taken instead.
  if (editor == nullptr) editor = grid->viewport()->findChild<QWidget*>();
  ASSERT_NE(editor, nullptr);
  // The overflow rectangle over columns 0 to 2 is 150 minus 1; the editor is 4 pixels narrower
  // still.
  EXPECT_EQ(editor->width(), 150 - 1 - 4);
  grid->setFocus();
  grid->closePersistentEditor(index);
  QApplication::processEvents();
  // Closing the editor the ordinary way: commit and close.
  grid->edit(index);
  QApplication::processEvents();
  // Calling the delegate's closeEditor slot is the ordinary way an editor closes, and it must
  // reach OnEditingDone.
  QMetaObject::invokeMethod(grid->itemDelegate(), "closeEditor",
                            Q_ARG(QWidget*, grid->viewport()->findChild<QWidget*>()));
  QApplication::processEvents();
  EXPECT_GE(done, 1);
}

TEST(BridgeGrid, OwnerFormattingIsAskedOnlyForCellsInsideTheGrid) {
  auto grid = MakeGrid(2, 2);
  std::vector<std::pair<int, int>> asked;
  grid->OnGetCellFormat = [&](QObject*, int col, int row, TGridDrawState, TFormatOptions&) {
    asked.push_back({col, row});
  };
  // Column 5 and row 9 lie outside the 2 by 3 grid, so the owner's handler is not called.
  grid->DoGetCellFormat(5, 1, 0);
  grid->DoGetCellFormat(1, 9, 0);
  EXPECT_TRUE(asked.empty());
  // Measuring formats 2 columns times 3 rows, one title row and two data rows, which gives 6
  // calls.
  grid->MeasureColumns();
  // Each column's title and both data rows were formatted for measuring.
  EXPECT_EQ(asked.size(), 6u);
}

TEST(BridgeGrid, OwnerMayRefuseACellBecomingCurrent) {
  auto grid = MakeGrid(3, 3);
  std::vector<std::pair<int, int>> selected;
  // The veto refuses any cell in column 2. A refused move leaves the current cell at (1, 2), and
  // OnSelection fires only for the accepted move.
  grid->OnSelectCell = [](TBridgeGrid*, int col, int, bool& canSelect) { canSelect = col != 2; };
  grid->OnSelection = [&](TBridgeGrid*, int col, int row) { selected.push_back({col, row}); };
  grid->SetCurrentCell(1, 2);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 2);
  grid->SetCurrentCell(2, 3);
  QApplication::processEvents();
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{1, 2}}));
}
