// A worksheet on screen: a table model over the sheet and a delegate that paints its
// cells as the printed page shows them (text runs in their colours, fonts, alignment,
// thick border sides, text running on into empty neighbours).
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

class QTableView;
class Worksheet;

class TWorksheetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Columns shown at least, so the page's width shows even on an empty sheet.
  static constexpr int MinimumColumns = 20;

  explicit TWorksheetModel(const Worksheet& Sheet, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  const Worksheet& Sheet() const { return sheet_; }
  // The sheet changed whole: the view reads it again.
  void Reset();

 private:
  const Worksheet& sheet_;
};

class TWorksheetDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Widths, spans and row heights of View from its model's sheet.
void ApplyWorksheetLayout(QTableView& View, const TWorksheetModel& Model);
