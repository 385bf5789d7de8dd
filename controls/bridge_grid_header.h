// The title rows of a bridge grid: one header section per column, as tall as the
// grid's fixed rows together, each row's cell painted by the grid's cell painter.
// Titles thus stay in place while the data rows scroll, and move with the columns.
#pragma once

#include <QHeaderView>

class TBridgeGrid;

class TBridgeGridHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit TBridgeGridHeader(TBridgeGrid* AGrid);

  // Heights of the title rows, top to bottom.
  void SetRowHeights(const std::vector<int>& Heights);
  int TotalHeight() const;
  // The title row at a height within the header; -1 below the titles.
  int RowAt(int Y) const;
  int RowTop(int ARow) const;

  QSize sizeHint() const override;

 protected:
  bool viewportEvent(QEvent* event) override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  TBridgeGrid* FGrid;
  std::vector<int> FHeights;
};
