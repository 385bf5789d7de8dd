/*
 * Draws each data cell by handing it to the grid's cell painter, and manages the inline line
 * editor. A view row becomes a grid row by adding the grid's fixed rows, since the view shows only
 * the rows below the titles.
 */
#include "controls/bridge_grid_delegate.h"

#include "controls/bridge_grid.h"
#include "controls/bridge_grid_model.h"

#include <QLineEdit>
#include <QPainter>

TBridgeGridDelegate::TBridgeGridDelegate(TBridgeGrid* AGrid) : QStyledItemDelegate(AGrid), FGrid(AGrid) {}

void TBridgeGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  painter->save();
  // Only the part of the cell the grid shows: a window printed to PDF has no clip
  // keeping a half-shown column inside the grid (TBridgeGridDB::PaintCell says more).
  painter->setClipRect(option.rect & FGrid->viewport()->rect(), Qt::IntersectClip);
  // With two fixed rows, view row 0 is painted as grid row 2.
  FGrid->PaintCell(*painter, index.column(), index.row() + FGrid->FixedRows(), option.rect);
  painter->restore();
}

QWidget* TBridgeGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex&) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  editor->setFont(FGrid->Font());
  return editor;
}

void TBridgeGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
  QRect r = FGrid->CellOverflowRect(index.column(), index.row() + FGrid->FixedRows());
  if (!r.isValid()) r = option.rect;
  // The editor is four pixels narrower than its room but never under 8: a 100-wide rect gives 96,
  // a 10-wide one gives 8.
  r.setWidth(std::max(8, r.width() - 4));
  editor->setGeometry(r);
  // Cells the moved editor now covers or leaves bare are painted again.
  FGrid->viewport()->update();
}

void TBridgeGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  QStyledItemDelegate::destroyEditor(editor, index);
  FGrid->viewport()->update();
  if (FGrid->OnEditingDone) FGrid->OnEditingDone(FGrid);
}
