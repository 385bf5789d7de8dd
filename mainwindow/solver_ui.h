// The main window's controls, menus and commands that its code works with, as typed
// members. They are made once, from the design table (window_design.cpp) and the menu
// table (solver_menus.cpp); their objectNames serve translation, pictures and tests.
#pragma once

#include <array>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QWidget;
class TBridgeGrid;
class TBridgeLab;
class TColorPanel;
class TPanelButton;

struct TSolverControls {
  // The board symbol, upright (North or South at the bottom) and sideways.
  QWidget* DupBd = nullptr;
  QLabel* TableNum = nullptr;
  TColorPanel* Dup = nullptr;
  std::array<QLabel*, 4> Vul{};  // NorthVul, EastVul, SouthVul, WestVul
  QLabel* TheBoardNo = nullptr;
  QLabel* TheVul = nullptr;
  QLabel* TheDealer = nullptr;
  QWidget* DupBdHorz = nullptr;
  QLabel* TableNum1 = nullptr;
  TColorPanel* Dup1 = nullptr;
  std::array<QLabel*, 4> Vul1{};  // NVul, EVul, SVul, WVul
  QLabel* TheBoardNo1 = nullptr;
  QLabel* TheVul1 = nullptr;
  QLabel* TheDealer1 = nullptr;

  QLabel* DateLabel = nullptr;
  TBridgeLab* PlayMsg = nullptr;  // the note on the card just played, with suit symbols
  TColorPanel* ScorePanel = nullptr;

  // On the table: the double-dummy table, the trick grid and the claim note.
  TColorPanel* DDPanel = nullptr;
  QLabel* Label7 = nullptr;
  TBridgeGrid* DDGrid = nullptr;
  TColorPanel* PriorTrkPanel = nullptr;
  TBridgeGrid* TrkGrid = nullptr;
  QLabel* ClaimMsg = nullptr;

  // The file buttons.
  TColorPanel* PanFile = nullptr;
  TPanelButton* OpenFileBtn = nullptr;
  TPanelButton* ButPriorDeal = nullptr;
  TPanelButton* ButNextDeal = nullptr;
  TPanelButton* ButNextTab = nullptr;
  QLabel* TableName = nullptr;
  TPanelButton* DonateButton = nullptr;

  // The play buttons.
  TColorPanel* PanCtls = nullptr;
  TPanelButton* ButResetHand = nullptr;
  TPanelButton* ButActualTrick = nullptr;
  TPanelButton* ButActualPlay = nullptr;
  TPanelButton* ButUndo = nullptr;
  TPanelButton* ButDDPlay = nullptr;
  TPanelButton* ButDDCards = nullptr;

  // The right column: the score panel and the par panel.
  QWidget* BRP = nullptr;
  TColorPanel* QuorbelScorePanel = nullptr;
  QLabel* OtherTable = nullptr;
  QFrame* Line = nullptr;
  QLabel* ScoreLab = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* ActScore = nullptr;
  QLabel* ScoringLab = nullptr;
  QLabel* IMPLab = nullptr;
  QLabel* ActMade = nullptr;
  QLabel* DDResultLab = nullptr;
  QLabel* DDResultTrks = nullptr;
  QLabel* PlayPanelNSTrks = nullptr;
  QLabel* PlayPanelEWTrks = nullptr;
  TPanelButton* ShowTrksBut = nullptr;
  TPanelButton* HideTrkBtn = nullptr;
  TColorPanel* ParPanel = nullptr;
  TPanelButton* ShowDDTableBut = nullptr;
  QLabel* ParNSScore = nullptr;
  QLabel* DDBidding = nullptr;
};

struct TSolverMenus {
  QMenu* File1 = nullptr;
  QMenu* Deal1 = nullptr;
  QMenu* Help1 = nullptr;
  QMenu* miLanguage = nullptr;
  QMenu* Openrecentbridgefile1 = nullptr;
  QMenu* SaveEntireFile1 = nullptr;
  QMenu* SaveFilteredHands1 = nullptr;
  QMenu* SaveOneDeal = nullptr;
  QMenu* SaveNewPlays = nullptr;
};

struct TSolverCommands {
  // File
  QAction* OpenBridgeFile1 = nullptr;
  QAction* Openrecentbridgefile1 = nullptr;  // the submenu's own item
  std::array<QAction*, 8> RecentFiles{};     // F0..F7
  QAction* OpenBBOddb = nullptr;
  QAction* DownloadMenu = nullptr;
  QAction* InputCustomDeal1 = nullptr;
  QAction* SaveEntireFile1 = nullptr;
  QAction* MenuItem14 = nullptr;  // entire file as SQL
  QAction* MenuItem15 = nullptr;  // entire file as PBN
  QAction* SavetoCSV = nullptr;
  QAction* SaveFilteredHands1 = nullptr;
  QAction* MenuItem17 = nullptr;  // filtered file as SQL
  QAction* MenuItem18 = nullptr;  // filtered file as PBN
  QAction* SavetoCSVFilter = nullptr;
  QAction* SavePemmet = nullptr;
  QAction* SaveOneDeal = nullptr;
  QAction* MenuItem16 = nullptr;  // the deal as SQL
  QAction* MenuItem19 = nullptr;  // the deal as PBN
  QAction* SaveNewPlays = nullptr;
  QAction* MenuItem12 = nullptr;  // the double-dummy play
  QAction* MenuItem13 = nullptr;  // the play on screen
  QAction* SortOnDate = nullptr;
  QAction* Print1 = nullptr;
  QAction* PrintOne = nullptr;
  QAction* PrintManyHands1 = nullptr;
  QAction* Copydealtoclipboard1 = nullptr;
  QAction* Exit1 = nullptr;
  // Deal
  QAction* PriorHand1 = nullptr;
  QAction* NextHand1 = nullptr;
  QAction* NextTable = nullptr;
  QAction* Jumptodeal = nullptr;
  QAction* ChangeContract = nullptr;
  QAction* HideshowOppsCards = nullptr;
  QAction* MenuItem4 = nullptr;  // the comment window
  QAction* ShowTotalScores = nullptr;
  // The menu bar's own commands
  QAction* Scoreboard1 = nullptr;
  QAction* TeamScores1 = nullptr;
  QAction* FilterDeals1 = nullptr;
  QAction* BBODownload1 = nullptr;
  QAction* Options = nullptr;
  // Help
  QAction* MenuItem6 = nullptr;  // User Guide
  QAction* MenuItem7 = nullptr;  // DLL Documentation
  QAction* MenuItem8 = nullptr;  // DLL Algorithms
  QAction* RecalcDD = nullptr;
  QAction* MenuItem9 = nullptr;   // Report Problems
  QAction* MenuItem10 = nullptr;  // About
};
