// The program's string grid. Almost every table on screen is one: auction, double-
// dummy, score and trick grids, the hands of the custom dealer, the file lists of
// dialogs, the statistic grids. Every cell and title is painted by DrawBridgeCell
// from the grid's TFormatOptions, which the grid fills with defaults and hands to
// the owner's OnGetCellFormat. The grid sorts by a column with bridge orderings,
// hides, measures and fits columns, widens its inline editor over empty neighbours,
// and prints its window as one picture.
//
// Rows are counted as the owners count them: rows 0 .. FixedRows - 1 are the title
// rows (painted in the header, so they stay when the rows scroll), the rest the data
// rows. Cells(ACol, ARow) reads any of them.
#pragma once

#include "controls/format_options.h"
#include "controls/grid_column.h"
#include "controls/print_options.h"

#include <QList>
#include <QTableView>
#include <functional>
#include <memory>

class QPainter;
class QPagedPaintDevice;
#include <QStringList>
class TBridgeGridModel;
class TBridgeGridHeader;

class TBridgeGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TBridgeGrid(QWidget* AOwner = nullptr);
  ~TBridgeGrid() override;

  // ---- Shape and contents -----------------------------------------------------
  int ColCount() const;
  void SetColCount(int Value);  // with custom columns the columns decide
  int RowCount() const;
  void SetRowCount(int Value);
  int FixedRows() const;
  void SetFixedRows(int Value);
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int Value);
  const QString& Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const QString& Value);

  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int Value);
  int RowHeights(int ARow) const;
  void SetRowHeights(int ARow, int Value);
  int ColWidths(int ACol) const;
  void SetColWidths(int ACol, int Value);
  int GridLineWidth() const { return showGrid() ? 1 : 0; }

  // Custom columns: when there are any, ColCount is FixedCols plus their number.
  const QList<TGridColumn>& Columns() const { return FColumns; }
  void AddColumn(const TGridColumn& Column);
  void SetColumn(int AIndex, const TGridColumn& Column);
  void ClearColumns();

  // The current cell; -1 when there is none.
  int Col() const;
  int Row() const;
  void SetCurrentCell(int ACol, int ARow);
  // No cell current and none selected.
  void ClearSelection();
  // First data row in view, and how many data rows the view shows whole.
  int TopRow() const;
  void SetTopRow(int Value);
  int VisibleRowCount() const;

  // ---- Look -----------------------------------------------------------------------
  TColor Color() const { return FColor; }
  // The room left between a cell's edges and its text, on each side (3 by default;
  // a grid of many narrow cells, such as a hand written as text, takes less).
  int CellPadding() const { return FCellPadding; }
  void SetCellPadding(int Value);
  void SetColor(TColor Value);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor Value);
  TColor AlternateColor() const { return FAlternateColor; }
  void SetAlternateColor(TColor Value);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& Value);

  // Cells may be edited in place (goEditing).
  bool Editing() const { return FEditing; }
  void SetEditing(bool Value);
  // Puts the text of an open editor into its cell and closes the editor.
  void EndEditing();
  // The current row is painted as highlighted (goRowHighlight).
  bool RowHighlight() const { return FRowHighlight; }
  void SetRowHighlight(bool Value);

  // ---- Formatting and painting ----------------------------------------------------
  TFormatOptions& FormatOptions() { return *FFormatOptions; }
  const TFormatOptions& FormatOptions() const { return *FFormatOptions; }
  TPrintOptions& PrintOptions() { return FPrintOptions; }

  bool Sortable = false;
  bool SelectionAllowed = false;  // kept with the form; nothing reads it
  uint8_t DefaultHorzAlign = 0;
  uint8_t DefaultVertAlign = 2;
  // How the next sort compares cells (see TCellSorter) and in which direction:
  // 0 ascending, 1 descending. Each sort flips the direction for the next one.
  uint8_t SortType = 0;
  int SortDescending = 0;

  TBeginSortEvent OnBeginSort;
  TEndSortEvent OnEndSort;
  TFormatDrawCellEvent OnGetCellFormat;
  // A title click on a sortable grid goes here instead of to the grid's own sort.
  std::function<void(TBridgeGrid* Sender, bool IsColumn, int Index)> OnHeaderClick;
  // Replaces the grid's own comparison; its result is used as it is, whatever the
  // direction.
  std::function<void(TBridgeGrid* Sender, int ACol, int ARow, int BCol, int BRow, int& Result)>
      OnCompareCells;
  // Called after the grid painted a cell, to add to it.
  std::function<void(TBridgeGrid* Sender, int ACol, int ARow, QPainter& Canvas, const QRect& ARect,
                     TGridDrawState AState)>
      OnDrawCell;
  std::function<void(TBridgeGrid* Sender)> OnEditingDone;
  // Asked before a cell becomes current (by click, key or code); clearing CanSelect
  // keeps the current cell where it was.
  std::function<void(TBridgeGrid* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCell;
  // Told after a cell became current.
  std::function<void(TBridgeGrid* Sender, int ACol, int ARow)> OnSelection;

  // Fills FormatOptions with the cell's defaults and fires OnGetCellFormat.
  void DoGetCellFormat(int ACol, int ARow, TGridDrawState AState);
  TGridDrawState CellDrawState(int ACol, int ARow) const;
  // Whether the data cell is left unpainted: its custom column is invisible or the
  // column is in HiddenColumns. Title rows and fixed columns are never hidden.
  bool IsColumnHidden(int ACol, int ARow) const;
  // The rows need more height than the grid has.
  bool RowsTooTall() const;
  // Paints one cell of the grid (title or data) into CellRect.
  void PaintCell(QPainter& Painter, int ACol, int ARow, const QRect& CellRect);
  // The cell's rectangle in the view, widened over the empty cells to its right
  // while its text is wider than the column.
  QRect CellOverflowRect(int ACol, int ARow) const;

  // ---- Columns ------------------------------------------------------------------------
  // Measures titles and contents into FormatOptions; the total of the columns'
  // natural widths (widest text plus the padding round it).
  int MeasureColumns();
  // Measures, then sizes the columns: with AFill the width left over (or missing)
  // is shared out so that the columns fill the grid exactly; without it each column
  // takes its natural width.
  void FitColumns(bool AFill = true);

  // ---- Rows -----------------------------------------------------------------------------
  // Sorts the data rows by column ACol in the direction SortDescending gives, then
  // flips it. Rows whose cells compare equal keep their order.
  void SortColumn(int ACol, int AFromRow = -1, int AToRow = 0);
  // The order of two cells under SortType and SortDescending.
  int CompareCells(int ACol, int ARow, int BCol, int BRow) const;
  void ClearCells(int AFromCol);
  void ColumnToStrings(int ACol, QStringList& AList) const;
  // A new row below the current one, "(n)" in its first cell.
  void InsertNumberedRow();
  // Swaps the current row with the one above (Key 38, up arrow) or below.
  void MoveRow(int Key);

  // ---- Printing ---------------------------------------------------------------------
  // Prints AForm, the window holding the grid, as one landscape picture to the PDF file
  // FileName (A4, or Letter where the locale measures in inches). The page is made in
  // memory and written whole, so a failure leaves an older file as it was. False with
  // ErrorText saying why.
  bool PrintAsPicture(QWidget* AForm, const QString& FileName, QString& ErrorText);
  // The printing itself, on a device not yet painted on. False when nothing was printed.
  bool PrintPicture(QWidget* AForm, QPagedPaintDevice& Device);

  // A click on a title (what the header reports); IsColumn false for row titles.
  void HeaderClick(bool IsColumn, int Index);

  TBridgeGridModel* GridModel() const { return FModel; }

  // A cell's text as painted in a text room Width pixels wide: plain text that does
  // not fit ends in an ellipsis. CellToolTip gives the whole text of such a cell, and
  // nothing for a cell shown whole; resting the mouse on the cell shows it.
  QString FittedCellText(int ACol, int ARow, int Width, const QPaintDevice* Device = nullptr);
  QString CellToolTip(int ACol, int ARow);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool viewportEvent(QEvent* event) override;

 private:
  friend class TBridgeGridDelegate;
  void UpdateHeader();
  // FittedCellText for a cell whose format DoGetCellFormat has just made.
  QString FittedText(int ACol, int ARow, int Width, const QPaintDevice* Device);
  void ApplyColumns();
  int ColumnIndex(int ACol) const { return ACol - FFixedCols; }
  bool HasCustomColumns() const { return !FColumns.isEmpty(); }
  // Hidden for measuring and fitting: whatever the row, so that a hidden column
  // of a grid with titles really disappears.
  bool ColumnHiddenForLayout(int ACol) const;

  TBridgeGridModel* FModel = nullptr;
  TBridgeGridHeader* FHeader = nullptr;
  std::unique_ptr<TFormatOptions> FFormatOptions;
  TPrintOptions FPrintOptions;
  QList<TGridColumn> FColumns;
  std::vector<int> FFixedRowHeights;
  int FFixedCols = 0;
  int FDefaultRowHeight = 20;
  TColor FColor = clWhite, FFixedColor = clBtnFace, FAlternateColor = clWhite;
  int FCellPadding = 3;
  TFont FFont;
  bool FEditing = false, FRowHighlight = false;
  bool FRevertingCurrent = false;
};
