// Paints a bridge grid's data cells through the grid's cell painter, and places the
// inline editor over the empty cells to the right while the text needs the room.
#pragma once

#include <QStyledItemDelegate>

class TBridgeGrid;

class TBridgeGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TBridgeGridDelegate(TBridgeGrid* AGrid);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

 private:
  TBridgeGrid* FGrid;
};
