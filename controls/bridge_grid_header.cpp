/*
 * Paints the grid's title rows inside a horizontal header. Each column's section is split top to
 * bottom into one cell per height in FHeights, and each cell is painted by the grid's cell painter
 * as grid row 0, 1 and so on. The header's height is the sum of those heights, and mouse heights
 * map to title rows through the same running sum.
 */
#include "controls/bridge_grid_header.h"

#include "controls/bridge_grid.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <numeric>

TBridgeGridHeader::TBridgeGridHeader(TBridgeGrid* AGrid) : QHeaderView(Qt::Horizontal, AGrid), FGrid(AGrid) {
  setSectionsClickable(true);
  setHighlightSections(false);
  // A minimum of zero lets a column be narrowed to nothing.
  setMinimumSectionSize(0);
}

void TBridgeGridHeader::SetRowHeights(const std::vector<int>& Heights) {
  FHeights = Heights;
  // The view lays out again and takes the new total height from sizeHint.
  updateGeometry();
  viewport()->update();
}

int TBridgeGridHeader::TotalHeight() const { return std::accumulate(FHeights.begin(), FHeights.end(), 0); }

int TBridgeGridHeader::RowAt(int Y) const {
  int top = 0;
  for (size_t r = 0; r < FHeights.size(); ++r) {
    // With heights 20 and 18, Y 25 gives row 1 and Y 38 gives -1.
    if (Y >= top && Y < top + FHeights[r]) return int(r);
    top += FHeights[r];
  }
  return -1;
}

int TBridgeGridHeader::RowTop(int ARow) const {
  int top = 0;
  for (int r = 0; r < ARow && size_t(r) < FHeights.size(); ++r) top += FHeights[size_t(r)];
  return top;
}

QSize TBridgeGridHeader::sizeHint() const { return QSize(length(), TotalHeight()); }

void TBridgeGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  int top = rect.top();
  for (size_t r = 0; r < FHeights.size(); ++r) {
    const QRect cell(rect.left(), top, rect.width(), FHeights[r]);
    top += FHeights[r];
    painter->save();
    painter->setClipRect(cell & viewport()->rect(), Qt::IntersectClip);  // as the grid's cells
    FGrid->PaintCell(*painter, logicalIndex, int(r), cell);
    painter->restore();
  }
}

bool TBridgeGridHeader::viewportEvent(QEvent* event) {
  // A title cut short shows whole where the mouse rests.
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = FGrid->CellToolTip(logicalIndexAt(help->pos().x()), RowAt(help->pos().y()));
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, viewport());
    // The tooltip event is always consumed, even when no tip is shown.
    return true;
  }
  return QHeaderView::viewportEvent(event);
}
