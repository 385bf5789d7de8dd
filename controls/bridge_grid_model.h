// The cells of a bridge grid: RowCount rows of ColCount texts, the first FixedRows
// of them title rows. The view sees only the rows below the titles (the grid's
// header paints the titles), so view row r is grid row r + FixedRows.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

class TBridgeGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TBridgeGridModel(QObject* parent = nullptr);

  int ColCount() const { return FColCount; }
  int RowCount() const { return FRowCount; }
  int FixedRows() const { return FFixedRows; }
  void SetColCount(int Value);
  void SetRowCount(int Value);
  void SetFixedRows(int Value);

  // Cells outside the grid read as empty; writes to them are ignored.
  const QString& Cell(int ACol, int ARow) const;
  void SetCell(int ACol, int ARow, const QString& Value);
  // Rows AFirstRow, AFirstRow + 1 ... take the contents of rows AFirstRow + Order[i].
  void ReorderRows(int AFirstRow, const std::vector<int>& Order);
  // Exchanges the contents of two rows.
  void SwapRows(int A, int B);
  // Every cell of the non-fixed rows from column AFromCol on becomes empty.
  void ClearCells(int AFromCol);
  // A new row at grid row ARow (moving it and those below it down).
  void InsertRowAt(int ARow);

  void SetEditable(bool Value) { FEditable = Value; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The view repaints what changed; one signal for many cells.
  void AllChanged();

 private:
  void Resize(int Cols, int Rows);

  int FColCount = 0, FRowCount = 0, FFixedRows = 0;
  bool FEditable = false;
  std::vector<QString> FCells;  // row after row
};
