// The score card of a team match: the sheet of one match of the open deal file,
// the match menu, the par views, CSV export and printing; a click on a board names
// the game the main window shows next.
#pragma once

#include "controls/control_font.h"
#include "core/progress_feedback.h"
#include "reports/team_score_sheet.h"

#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QPainter;
class QMenu;
class QAction;
class QTimer;
class QWidget;
class TBridgeGrid;
class TBridgeINI;
struct TTeamCompletion;

class TTeamScoreCard : public QDialog, private ProgressFeedback {
  Q_OBJECT

 public:
  explicit TTeamScoreCard(QWidget* AOwner = nullptr);

  // The deal file shown (DealFile when not set) and the game of the main window (the
  // file's CurrentID when not set). A board picked becomes the file's CurrentID.
  TBridgeINI* File = nullptr;
  QString CurrentID;
  // The game picked with a click (modal result 1).
  QString ChosenID;
  // Completes the match from the online service before it is shown; the program
  // sets it (tests replace it). Empty: nothing is completed.
  std::function<TTeamCompletion(TBridgeINI&)> Complete;
  // Rebuilds the Player table after games were added.
  std::function<void(TBridgeINI&)> GamesAdded;

  void SelectMatches();
  void FillGrid();
  void Change(int AStep);
  void MatchClick(int AIndex);
  void ParResultBtnClick(bool AKeepOpen);
  void CopytoCSV1Click();
  void Print1Click();
  // The sheet as the card shows it, every row and column whole, to the PDF file
  // FileName on one landscape page; written whole. False with ErrorText saying why.
  bool PrintSheet(const QString& FileName, QString& ErrorText);

  TTeamScoreSheet Sheet;
  // The matches of the menu, and their keys (the menu's captions).
  std::vector<TTeamMatch> Matches;
  QStringList MatchList;
  TBridgeGrid* TeamGrid = nullptr;
  TBridgeGrid* ORNames = nullptr;
  TBridgeGrid* CRNames = nullptr;
  QLabel* MatchTitle = nullptr;
  QLabel* Team1 = nullptr;
  QLabel* Team2 = nullptr;
  QMenu* FileMenu = nullptr;
  QMenu* SelectMatch = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int r) override;
  void reject() override;

 private:
  void SetCaptions();
  TBridgeINI* Db() const;
  void ShowSheet();
  void FormResize();
  // The grids' own fonts, their rows and the panels' heights for the zoom applied.
  void ZoomSheet();
  // Grows the window, where the screen has room, until every row and every player's
  // name shows whole; on a smaller screen the sheet shows whole rows only.
  void FitWindowToSheet();
  void Timer1Timer();
  // The printed sheet: its columns (those the card hides at 0), its size in the
  // card's pixels, and its painting from (0, 0).
  std::array<int, TTeamScoreSheet::ColumnCount> PrintedColumns() const;
  QSize SheetPictureSize() const;
  void PaintSheet(QPainter& Painter);

  // While the match page is fetched: the window stays painted, its commands wait,
  // and Esc stops the fetch.
  void Start(int maxValue, const QString& caption) override;
  void SetProgress(int value) override;
  void Finish() override;
  void ProcessEvents() override;
  void SetBusy(bool busy) override;
  bool Working = false;

  QWidget* PanelLeft = nullptr;
  QWidget* PanOR = nullptr;
  QWidget* PanCR = nullptr;
  QWidget* PanelIMP = nullptr;
  QWidget* PanelPar = nullptr;
  QLabel* IMPLab = nullptr;
  QWidget* PanTop = nullptr;
  QWidget* PanMid = nullptr;
  std::array<QLabel*, 2> RoomTitles{};
  // The grids' fonts at zoom 0.
  TFont SheetFont, NamesFont;
  // The width the sheet's columns need, every text and name whole (FormResize).
  int SheetWidth = 0;
  bool CellClicked = false;
  int AppliedZoom = 0;
};

// Makes the card the main window's window switch shows for the team scores.
void RegisterTeamScoreCard();
