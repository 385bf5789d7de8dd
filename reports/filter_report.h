// The filter report window: the bottom player's deals counted by category on 16 pages
// under two tab strips, rows marked to include or exclude their deals, and the filter
// that becomes the main query of deals when the window closes. The counting and the
// marks are the model's (deals/filter_report_model.h); this window shows them.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <vector>

#include "deals/main_query.h"
#include "deals/report_state.h"

class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class TBridgeGrid;
class TBridgeINI;
class TColorProgress;
class TPanelButton;
class TTabStrip;

class TFilterReport : public QDialog {
  Q_OBJECT

 public:
  TFilterReport(TBridgeINI& AFile, QWidget* AParent = nullptr);
  ~TFilterReport() override;

  TTabStrip *Tab1 = nullptr, *Tab2 = nullptr;
  // Over Tab2 while the Player table is rebuilt.
  TColorProgress* PBar = nullptr;
  TBridgeGrid* Grid = nullptr;
  TPanelButton *ClearPageBtn = nullptr, *ResetAllBtn = nullptr, *RecalculateBtn = nullptr,
               *ScoreboardBtn = nullptr, *OKBtn = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QAction *ActualImps = nullptr, *IMPsVsPar = nullptr, *DecAdv = nullptr;
  QAction *TotPts = nullptr, *KR = nullptr, *HCP = nullptr, *LTCmenu = nullptr;
  QAction* PtsShown = nullptr;  // the menu of the points kinds
  QMenu *FileMenu = nullptr, *CompareMenu = nullptr;
  QAction *HelpItem = nullptr, *CopyCSVItem = nullptr;

  int Page = 0;
  // The measure, kept for the next showing.
  int& Scoring = ReportState().Scoring;
  int OnlyShow = 0;
  TDealFilter FilterWhere;
  bool FilterChanged = false;

  // Recalculates the statistics; AFill also refills the grid with the page.
  void ReCalculate(bool AFill = true);
  void ShowPage(int APage);
  // A click on grid cell (ACol, ARow), ARow counted from the title row 0.
  void GridClick(int ACol, int ARow);
  // A click on the title of column AColumn: on the Partners and Opponents pages the
  // rows are sorted by it, each click the other way round.
  void GridHeaderClick(int AColumn);
  void ClearPageBtnClick();
  void ClearAllBtnClick();
  // The "Scoreboard" (AToScoreBoard) and "OK" buttons.
  void ScoreboardBtnClick(bool AToScoreBoard);
  void ChooseScoring(int AScoring);
  // The point count of the hand categories: 1 total points, 2 K-R, 3 HCP, 4 LTC. A new
  // choice is stored in the file and rebuilds its Player table, which loses the marks.
  void PointClick(int APoints);
  // Writes every page's rows to AFileName; false when it cannot be written, with
  // ErrorText (when given) saying why the file could not be written.
  bool WriteCSV(const QString& AFileName, QString* ErrorText = nullptr);
  void CopyCSVBtnClick();
  // The one-time note on a file with both IMP and matchpoint deals, started 100 ms
  // after the window shows so that the window is on the screen under it.
  QTimer* Timer1 = nullptr;
  void Timer1Timer();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int r) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Every caption of the window's menus and buttons in the language in force.
  void SetCaptions();
  void SetupTabs();
  // Shrinks the tab strips' font until the longest page name fits its tab.
  void FitTabFonts();
  void FormResize();
  void FillGrid();
  void MapNamedRows();
  void GridMouseEnter();
  QString Caption(int AColumn) const;
  QString NumberText(double AValue, int ADecimals, bool APercent) const;

  TBridgeINI& file_;
  TMainQuery savedQuery_;
  QString savedCurrentID_;
  bool busy_ = false;
  bool rebuilding_ = false;  // the Player table is being rebuilt for a new point count
  // Esc stopped the rebuild: its release does not close the window too.
  bool escapeStoppedJob_ = false;
  // Per grid data row (from 1): the category and row index, or -1 for empty rows.
  std::vector<std::pair<int, int>> rowMap_;
  int totalsRow_ = -1;
  int sortedTitle_ = -1;  // the column whose title shows the last sort, -1 none
  QString numberPad_;
  bool relayoutPending_ = false;
  int currentZoom_ = 0;  // the zoom offset the window is laid out for
  double baseFontSize_ = 0;
  QImage checkBoxes_[2];  // the tick boxes at zoom 0
  QString pointsCaption_;
};

// Registers the filter report with the window switch of the main window.
void RegisterFilterReport();
