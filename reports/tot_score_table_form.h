// The modeless window of the event's total score table: one sortable grid, a row per
// pair or player, the followed player's row in white. Rebuilt from the open deal file
// each time it shows.
#pragma once

#include "reports/total_score_table.h"

#include <QWidget>

class TBridgeGrid;
class TColorPanel;
class TFormatOptions;

class TTotScoreTableForm : public QWidget {
  Q_OBJECT

 public:
  explicit TTotScoreTableForm(QWidget* parent = nullptr);

  // Fills the grid from game 1's "TotalScoreTable" of the open deal file, and the
  // current game record's pair names and totals with it. No file or no table: an
  // empty grid.
  void DisplayTotalScoreTable();
  void GridGetCellFormat(int ACol, int ARow, TFormatOptions& Format);
  void GridHeaderClick(bool IsColumn, int Index);

  const TTotalScoreTable& Table() const { return table_; }
  TBridgeGrid* Grid = nullptr;
  TColorPanel* ColorPanel1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void FormResize();
  // Beside the main window at the first show, and whenever a kept place lies over it.
  void PlaceBesideOwner(bool FirstShow);
  void StoreRect();

  TTotalScoreTable table_;
  // The column code and direction of the user's last sort, -1 none.
  int keptSortCode_ = -1;
  bool keptSortDescending_ = false;
  bool zoomPending_ = false;
  int appliedZoom_ = 0;
};

// The window, made by the program at start-up; null before.
extern TTotScoreTableForm* TotScoreTableForm;

// As each deal is shown: Show makes the window (with Owner) when it is not made yet and
// shows it, or refills it when it is showing already, without taking the keyboard from
// the main window; otherwise it is hidden.
void ShowTotScoreTableForDeal(QWidget* Owner, bool Show);
