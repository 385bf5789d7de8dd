// The hand grids beside each seat. For now a plain table widget: the main
// window creates one per hand panel and keeps them by display position.
#pragma once

#include <QTableWidget>

class TBridgeGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit TBridgeGrid(QWidget* AOwner = nullptr) : QTableWidget(AOwner) {}
  // Clears the selection the way the table's designers did: no cell chosen.
  void ClearSelection() {
    setCurrentCell(-1, -1);
    clearSelection();
  }
};
