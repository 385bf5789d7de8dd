/*
 * Keeps a grid's cells as one row-major vector of ColCount texts per row, and shows Qt's views
 * only the rows below the fixed title rows. Every change of size or of the title count is wrapped
 * in the matching begin/end insert or remove calls, given in view rows, so attached views follow
 * without a reset. When the column count changes, Resize keeps the overlapping top-left block of
 * cells.
 */
#include "controls/bridge_grid_model.h"

#include <algorithm>

TBridgeGridModel::TBridgeGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TBridgeGridModel::Resize(int Cols, int Rows) {
  // With the column count unchanged, each row still starts at row × Cols, so growing or shrinking
  // the vector adds or drops whole rows at the end.
  if (Cols == FColCount) {
    FCells.resize(size_t(Cols) * size_t(Rows));
  } else {
    std::vector<QString> cells(size_t(Cols) * size_t(Rows));
    const int keepCols = std::min(Cols, FColCount), keepRows = std::min(Rows, FRowCount);
    for (int r = 0; r < keepRows; ++r)
      for (int c = 0; c < keepCols; ++c)
        cells[size_t(r) * Cols + c] = std::move(FCells[size_t(r) * FColCount + c]);
    FCells.swap(cells);
  }
  FColCount = Cols;
  FRowCount = Rows;
}

void TBridgeGridModel::SetColCount(int Value) {
  Value = std::max(0, Value);
  if (Value == FColCount) return;
  if (Value > FColCount) {
    beginInsertColumns({}, FColCount, Value - 1);
    Resize(Value, FRowCount);
    endInsertColumns();
  } else {
    beginRemoveColumns({}, Value, FColCount - 1);
    Resize(Value, FRowCount);
    endRemoveColumns();
  }
}

void TBridgeGridModel::SetRowCount(int Value) {
  Value = std::max(0, Value);
  if (Value == FRowCount) return;
  // View counts use the current title count: with 2 fixed rows, going from 5 rows to 3 removes
  // view rows 1 to 2.
  const int oldView = rowCount();
  const int newView = std::max(0, Value - FFixedRows);
  if (newView > oldView) {
    beginInsertRows({}, oldView, newView - 1);
    Resize(FColCount, Value);
    endInsertRows();
  } else if (newView < oldView) {
    beginRemoveRows({}, newView, oldView - 1);
    Resize(FColCount, Value);
    endRemoveRows();
  } else {
    Resize(FColCount, Value);  // only title rows came or went
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, FColCount - 1));
  }
  if (FFixedRows > Value) SetFixedRows(Value);
}

void TBridgeGridModel::SetFixedRows(int Value) {
  Value = std::clamp(Value, 0, FRowCount);
  if (Value == FFixedRows) return;
  // Rows move between the titles and the view; a model reset would also throw
  // away the column widths.
  if (Value > FFixedRows) {
    // Raising the fixed rows from 1 to 3 takes view rows 0 and 1 out of the view, and they become
    // title rows.
    beginRemoveRows({}, 0, Value - FFixedRows - 1);
    FFixedRows = Value;
    endRemoveRows();
  } else {
    beginInsertRows({}, 0, FFixedRows - Value - 1);
    FFixedRows = Value;
    endInsertRows();
  }
  emit headerDataChanged(Qt::Horizontal, 0, std::max(0, FColCount - 1));
}

const QString& TBridgeGridModel::Cell(int ACol, int ARow) const {
  // A static empty string lets out-of-range reads still return a reference.
  static const QString empty;
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) return empty;
  return FCells[size_t(ARow) * FColCount + ACol];
}

void TBridgeGridModel::SetCell(int ACol, int ARow, const QString& Value) {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) return;
  FCells[size_t(ARow) * FColCount + ACol] = Value;
}

void TBridgeGridModel::ReorderRows(int AFirstRow, const std::vector<int>& Order) {
  if (AFirstRow < 0 || size_t(AFirstRow) + Order.size() > size_t(FRowCount)) return;
  // Rows go through a separate buffer because moving them in place would overwrite rows still to
  // be read. AFirstRow 2 with Order {1, 0} exchanges rows 2 and 3.
  std::vector<QString> moved(Order.size() * size_t(FColCount));
  for (size_t i = 0; i < Order.size(); ++i) {
    const size_t from = size_t(Order[i] + AFirstRow) * FColCount;
    std::move(FCells.begin() + from, FCells.begin() + from + FColCount, moved.begin() + i * FColCount);
  }
  std::move(moved.begin(), moved.end(), FCells.begin() + size_t(AFirstRow) * FColCount);
  AllChanged();
}

void TBridgeGridModel::SwapRows(int A, int B) {
  if (A < 0 || B < 0 || A >= FRowCount || B >= FRowCount || A == B) return;
  for (int c = 0; c < FColCount; ++c)
    std::swap(FCells[size_t(A) * FColCount + c], FCells[size_t(B) * FColCount + c]);
  AllChanged();
}

void TBridgeGridModel::ClearCells(int AFromCol) {
  // Clearing starts below the title rows, so the titles keep their text.
  for (int r = FFixedRows; r < FRowCount; ++r)
    for (int c = std::max(0, AFromCol); c < FColCount; ++c) FCells[size_t(r) * FColCount + c].clear();
  AllChanged();
}

void TBridgeGridModel::InsertRowAt(int ARow) {
  // A new row never lands among the title rows, and an ARow equal to RowCount appends.
  ARow = std::clamp(ARow, FFixedRows, FRowCount);
  const int viewRow = ARow - FFixedRows;
  beginInsertRows({}, viewRow, viewRow);
  FCells.insert(FCells.begin() + size_t(ARow) * FColCount, size_t(FColCount), QString());
  ++FRowCount;
  endInsertRows();
}

void TBridgeGridModel::AllChanged() {
  // dataChanged is sent only when the view has cells, since index gives invalid indexes on an
  // empty model.
  if (rowCount() > 0 && FColCount > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, FColCount - 1));
  emit headerDataChanged(Qt::Horizontal, 0, std::max(0, FColCount - 1));
}

int TBridgeGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(0, FRowCount - FFixedRows);
}

int TBridgeGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FColCount;
}

QVariant TBridgeGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return Cell(index.column(), index.row() + FFixedRows);
}

bool TBridgeGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  SetCell(index.column(), index.row() + FFixedRows, value.toString());
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags TBridgeGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (FEditable) f |= Qt::ItemIsEditable;
  return f;
}
