// The bridge grid of a query's rows: the scoreboard shows a query on the open deal
// file in it. Rows come through a TRowSource a page at a time as they come into
// view, never all at once; titles and cells are painted by the cell painter from
// the grid's format record; sorting rewrites the query's ORDER BY (SetSortSQL),
// the owner runs it again. ExportCSV writes the grid's columns of a query.
#pragma once

#include "controls/format_options.h"
#include "controls/grid_column.h"

#include <QString>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

class TColorProgress;
class TRowPages;
class TRowSource;
class TBridgeGridDBModel;

// A column of the grid: its look and the query column it shows.
struct TDBGridColumn {
  TGridColumn Column;
  QString FieldName;
};

class TBridgeGridDB : public QTableView {
  Q_OBJECT

 public:
  explicit TBridgeGridDB(QWidget* AOwner = nullptr);
  ~TBridgeGridDB() override;

  // The source stays the caller's; it must outlive the grid or be replaced first.
  void SetRowSource(TRowSource* ASource);
  // Shows the rows of ASQL (run again when the text is the same).
  bool SetSQL(const QString& ASQL);
  const QString& SQL() const;
  // Shows rows its owner reads itself (a list whose rows are read by key, a query with
  // bound values); AFields names the columns of each row. The grid keeps the pages.
  bool SetPages(std::unique_ptr<TRowPages> APages, const QStringList& AFields);
  TRowPages* Pages() const;
  // The text of field AField of data row ARow (from 1), empty when there is none.
  QString FieldText(int ARow, const QString& AField) const;
  int64_t RecordCount() const;

  void AddColumn(const TDBGridColumn& AColumn);
  void ClearColumns();
  int ColumnCount() const { return int(FColumns.size()); }
  const TDBGridColumn& Column(int AIndex) const { return FColumns[size_t(AIndex)]; }
  // Changes a column's title, fonts or colours in place; its width and the rows stay.
  void SetColumn(int AIndex, const TDBGridColumn& AColumn);
  // The display text of data row ARow (from 1; row 0 is the title) in column ACol.
  QString CellText(int ACol, int ARow) const;

  uint8_t DefaultHorzAlign = 0;
  uint8_t DefaultVertAlign = 2;
  TFormatOptions FormatOptions;
  TFormatDrawCellEvent OnGetCellFormat;
  // The text a data cell shows in place of its field's text (a painted name that
  // depends on other fields of the row); the CSV export writes the fields as stored.
  std::function<void(int ACol, int ARow, QString& AText)> OnCellText;
  // A title click on a column; sorting is the owner's business through SetSortSQL.
  std::function<void(int AColumn)> OnTitleClick;

  TGridDrawState CellDrawState(int ACol, int ARow) const;
  void DoGetCellFormat(int ACol, int ARow);
  // Sizes the visible columns from the widths measured into FormatOptions: the room
  // left over is shared out; when they need more than the grid's width each keeps its
  // natural width (the wider of title and content) and the result is true.
  bool FitColumns();
  // Stores AColumn as the sorted column and rewrites the ORDER BY of ASQL from
  // FormatOptions' SortColumnName, SortKind and SortAscending. Only a real ORDER BY
  // clause outside quotes and brackets is replaced.
  void SetSortSQL(int AColumn, QString& ASQL);
  // Writes the grid's columns of every row of ASQL to AFileName: the titles, then the
  // values, each followed by ",", lines ending CR LF; "," in a value becomes ":" and
  // CR or LF a blank. The file is replaced only when complete. AProgress may be null.
  bool ExportCSV(const QString& AFileName, const QString& ASQL, TColorProgress* AProgress);
  // The same from rows read page by page (AFields names their columns).
  bool ExportCSV(const QString& AFileName, TRowPages& ARows, const QStringList& AFields,
                 TColorProgress* AProgress);
  // Why the last ExportCSV failed to write its file (the disk full, a folder that
  // cannot be written); empty when it failed for another reason or did not fail.
  QString ExportError;

  // Paints one cell (ARow 0 the title) into Painter: the delegate's and header's work.
  // Nothing reaches outside Shown, the part of the cell its widget shows: a window
  // printed through QWidget::render onto a PDF keeps no widget inside its bounds (the
  // PDF engine ignores the system clip the screen relies on), so a column or row half
  // scrolled out would be drawn whole, over the scroll bars and past the window's edge.
  // The caller sets no clip of its own around this: the painter a widget gets inside
  // such a render puts an outer clip back at the wrong place when a nested one is
  // restored.
  void PaintCell(QPainter& Painter, int ACol, int ARow, const QRect& CellRect, const QRect& Shown);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  std::vector<TDBGridColumn> FColumns;
  std::unique_ptr<TBridgeGridDBModel> FModel;
  TRowSource* FSource = nullptr;
};

// The ORDER BY term the grid sorts by for a column name and sort kind (without the
// direction after the last key).
QString SortTerm(const QString& AName, uint8_t AKind, const QString& ADir);
// ASQL with its ORDER BY clause (one at the top level, outside quotes and brackets)
// replaced by " ORDER BY " + ATerm + ADir; appended when it has none.
QString ReplaceOrderBy(const QString& ASQL, const QString& ATerm, const QString& ADir);
