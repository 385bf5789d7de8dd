// The main window: owns the table, the four hand panels with their seats and
// grids, the progress display of long operations, and takes played cards.
#pragma once

#include "controls/panel_card.h"
#include "mainwindow/main_progress.h"
#include "mainwindow/solver_ui.h"

#include <QMainWindow>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QLabel;
class QMenu;
class QTextBrowser;
class QTimer;
class TBridgeGrid;
class TBridgeLab;
class TPanelButton;
class TColorPanel;
class TColorProgress;
class TFillRecord;
class TSaveTargetChooser;
class TSolveWorker;
struct TSolveAnswer;

class TSolver : public QMainWindow, public TCardMessageTarget {
  Q_OBJECT

 public:
  explicit TSolver(QWidget* parent = nullptr);
  ~TSolver() override;

  // Rebuilds every translated text and the card deck for the interface language.
  void LanguageChange();
  // A choice in the Language menu: Language becomes the interface language.
  void LanguageClick(TLang Language);
  // A second copy of the program was started with Args; it has ended by now.
  void UniqueInstance1OtherInstance(const QStringList& Args);
  // Plays CurrentCard for the seat to play: the card goes to the table (a
  // card still sliding lands first) and the engine plays it. A card the seat
  // does not hold, or one that does not follow suit, is ignored.
  void MakePlay(int How);
  // Takes back the trick in progress, or the last complete one at the start of
  // a trick; nothing when no card has been played.
  void ButUndoTrick();
  // A click on the table: a finished trick is taken off it.
  void TableClick();
  // A click on a hand grid of card style 0 (display position, cell).
  void LetterMouseUp(int Position, int Col, int Row);
  // The trick just completed still lies on the table.
  bool TrickCompleted = false;
  // Card style of the deck (0..3); recreates the deck and redraws the cards.
  void SetCardStyle(int Style);
  int CardStyle() const { return cardStyle_; }
  // The zoom the window is laid out at, and the way to change it (and the "Main" zoom
  // of the options with it).
  int32_t MainZoom = 0;
  void SetMainZoom(int32_t Zoom);
  // Puts the seats' hands on screen after the seats were dealt.
  void ShowHands();

  // ---- layout and zoom ----
  // Places every control from the design at MainZoom, then the table's own rules:
  // hands against the table, the play buttons in two columns, the trick on its spots.
  void FormResize();
  // Widens (or restores) the West area by 0.7 card widths, then lays out again.
  void AdjustWest(bool WestArea);
  // Sizes the visible one of the auction grid, the score table and the HTML view.
  void SizeGrids(bool Fit);
  // The West area's extra width now applied, in pixels.
  int WestExtra() const { return westExtra_; }
  // The zoom that FormResize applies next (set with ZoomPending).
  bool ZoomPending = false;

  // ---- the current deal ----
  // Loads (unless KeepRecord) and shows the current game of the open deal file.
  void ProcessDeal(bool KeepRecord);
  // The board symbol for ShownBottomSeat, and the date.
  void DupBoard();
  // The board number in the board symbol, in bold at the zoom in force.
  void FitBoardNumberFont();
  // The contract at this table and its score in the score panel.
  void ShowActualContract();
  // Empties the contract and score panel (no deal file open).
  void ClearScorePanel();
  // The window without a deal: no hands, board, auction or score of one.
  void ShowNoDeal();
  // The title: the program, and the open deal file's name when there is one.
  void ShowFileTitle();
  // The contract labels and the auction, score-table or HTML score view.
  void FillBids();
  // Decides which hands lie face up (Options.Show4Hands, the declarer, the
  // opening lead) and shows the four hands.
  void Show4Hands();
  // The button under the par panel: the double-dummy table up or down.
  void ShowDDTable();
  // The par panel of the current deal; WithTable also the double-dummy table.
  void ShowingDDTab(bool WithTable);
  // Takes the double-dummy table off the table; the trick shows again.
  void ClearDDPanel();
  // The double-dummy tricks the file holds for the deal, by side and strain.
  void FillDDGrid(TBridgeGrid* Grid);
  // The double-dummy panel as tall as the table allows, its rows sharing it.
  void SizeDDPanel();
  // The double-dummy table's title: its own, or that the deal shown has no table.
  void ShowDDTableTitle();
  // Paints the window in the colour scheme of Options.BackgroundColor.
  void SetColors();
  // The cards lying on the table shown or hidden.
  void ShowTableCards(bool Visible);
  // A click on a title of the score table sorts by that column, by the kind its
  // column code asks for; a second click reverses the order.
  void ScoreGridHeaderClick(bool IsColumn, int Index);
  // The followed player's row of the score table as the record holds it; empty
  // when the table has none.
  QString FixedScoreRowText() const;
  // The seat drawn at the bottom.
  uint8_t ShownBottomSeat = 2;
  QString LastShownID;
  QString PreviousDeal, TargetDeal;
  bool MovingToDeal = false;
  bool DDTableShown = false;
  // The tricks made by the contract shown; the contract change sets it.
  int32_t ResultTricks = 0;
  std::array<uint8_t, 4> TrickOrder{};
  // Opens a deal file (".sql", or a PBN or LIN file converted to one) as the
  // open deal file and shows its first deal, without asking for a bottom player: a
  // file without statistics is walked game by game. False when it could not be
  // opened; the user has been told why.
  bool OpenDealFile(const QString& FileName);
  // Shows the game with that ID of the open deal file; False when there is none.
  bool ShowGame(const QString& ID);

  // ---- moving between deals and windows (solver_navigate.cpp) ----
  // "Next Deal" / "Prior Deal" (buttons ButNextDeal, ButPriorDeal; menu NextHand1 F3,
  // PriorHand1 F2): steps over the other tables of the deal shown to the next (prior)
  // deal of the deal list; Ctrl held on the button goes to the last (first) row.
  // Without a Sender the list stays and its current row is shown.
  void NextDealClick(QObject* Sender = nullptr);
  // The mouse went down on ButNextDeal or ButPriorDeal with Shift held.
  void NextDealMouseDown(Qt::KeyboardModifiers Shift);
  // The next table of the deal shown, wrapping to the first.
  void NextTableClick();
  // The jump dialog, then the game chosen there.
  void JumptodealClick();
  void ScoreBoardClick();
  void TeamScores1Click();
  void FilterDeals1Click();
  // Shows the report windows one after another as NextForm names them, then returns
  // to the main window at the game the last one chose.
  void SwitchForm();
  void ReturnFromSB();
  // Modifiers of the last mouse press on a deal button; cleared by each move.
  Qt::KeyboardModifiers NavShift;

  // ---- opening deal files (solver_open.cpp) ----
  void OpenBridgeFile1Click();
  // Fills the captions of the recent-file submenu.
  void Openrecentbridgefile1Click();
  // Entry Index (0..7) of the recent files.
  void RecentFileClick(int Index);
  // Replaces the open deal file by the file chosen (one), or by the merge of several.
  // A file that cannot be opened leaves the file open before open again, its deal
  // shown. True when a chosen file is open now.
  bool OpenFiles(const QStringList& Names);
  // Records the open file among the recent ones, runs its deal list and shows its
  // first deal.
  void FileWasOpened();
  // The deal list read again from the open file, after anything that rebuilt table
  // Player or changed the games (a file opened, a bottom player chosen, the double-
  // dummy results recalculated, a report window's work, a contract or a play stored):
  // the list as its text now selects (a filter in force stays), the file's ID range,
  // the deal ShowID, loaded afresh, when the list holds it, else the list's first deal
  // at the bottom player's table, and the commands enabled for it.
  void RereadDealList(const QString& ShowID);
  // Merges several chosen files into a new deal file left open in DealFile; false
  // when that did not happen (the file open before is then as it was).
  bool MergeSelectedFiles(const QStringList& Names);
  // Opens a saved online hand-history page into a new deal file.
  void DownloadBBOddbClick();
  void Reportproblems1Click();
  // Asks for the bottom player of a file without Player statistics (the dialog that
  // builds them); 1 when chosen. Tests answer it.
  std::function<int(TSolver& Main)> AskBottomPlayer;

  // Message 1124 of a card control is posted to this window, so the card's
  // mouse handling ends before the card is played.
  void CardMessage(int Msg, int WParam, int LParam) override;

  // ---- card play with double-dummy guidance (solver_play.cpp, solver_guidance.cpp) ----
  // What waits for the double-dummy answer of the position on the table.
  enum class TAfterSolve { Nothing, AutoPlay, DDPlay, DDTrick, Enter };
  void ButActualPlayClick();
  void ButActualTrickClick();
  // One double-dummy card; with Rest, double-dummy cards to the end of the trick.
  void ButDDResultsClick(bool Rest = false);
  void ButDDCardsClick();
  // F6: the opponents' hands face up or down.
  void Hideshowoppscards1Click();
  // Takes back Count cards (at least one), replaying the ones before them.
  void ButUndoClick(int Count);
  // Undo with the left button (one card) or another (back to the trick's start).
  void ButUndoMouseUp(bool Left);
  void StartNewDealClick();
  // The trick grid with the costly cards of the recorded play.
  void ShowTrkBtnClick();
  void HideTrkBtnClick(bool FromButton);
  // The play keys of the form (key preview); true when the key was a play key.
  bool FormKeyUp(int Key, Qt::KeyboardModifiers Shift);
  // Saves a pending auction edit; false refuses the card about to be played.
  bool BidGridcheck();
  // The window loses the focus to another: an auction edit left open is settled.
  void FormDeactivate();
  // The solver's answer for the position on the table has not come yet.
  bool SolvePending() const;
  // The trick grid's solves are running.
  bool TrickGridBusy() const;
  TSolveWorker* SolveWorker() const { return solveWorker_; }
  // The recorded card of the position, 0 when the play left the record or ended.
  int32_t RecordedCard = 0;
  int32_t ActualPlayMark = -1;
  bool Replaying = false;
  int32_t SelectedPanel = 14;
  bool DDTricksShown = false;
  QString BidGridEdit;
  bool AuctionKeyPressed = false;
  QStringList CostlyCards;

 signals:
  // The double-dummy numbers of the position on the table are on its cards.
  void PositionSolved();
  // The trick grid's costly cards are known and the grid is shown.
  void TrickGridShown();

 public:
  TColorPanel* Table = nullptr;
  std::array<QWidget*, 4> HandPanels{};  // HandNorth, HandEast, HandSouth, HandWest
  std::array<TBridgeGrid*, 4> BG{};      // BG1..BG4
  // True when start-up could not complete (the solver library is missing).
  bool StartupFailed = false;
  TColorProgress* PBar = nullptr;
  QLabel* ConvertLabel = nullptr;
  std::array<QLabel*, 4> RotatedLabels{};  // RotatedNorth, RotatedEast, RotatedSouth, RotatedWest
  std::array<TPanelButton*, 6> PlayButtons{};
  // The design's left edge of the table, before zoom and the West area.
  int TableLeft = 211;
  // The design's other controls, the menus and the commands.
  TSolverControls Controls;
  TSolverMenus Menus;
  TSolverCommands Commands;

  // ---- when each command can be used (solver_enabling.cpp) ----
  // The states of the window that decide which commands and buttons are enabled.
  enum TWindowState : unsigned {
    wsFileOpen = 1u << 0,         // a deal file is open
    wsDealShown = 1u << 1,        // one of its games is loaded and shown
    wsValidDeal = 1u << 2,        // the game shown has a valid deal, dealt on the table
    wsContract = 1u << 3,         // ... with a contract to play (not passed out)
    wsPlayUnderway = 1u << 4,     // cards have been played on the table
    wsCardsLeft = 1u << 5,        // not all 52 cards are played
    wsFollowsRecord = 1u << 6,    // the play so far follows the recorded play, which goes on
    wsRecordedPlay = 1u << 7,     // the game's recorded play can be shown trick by trick
    wsTables = 1u << 8,           // the deal was played at several tables
    wsNotFirst = 1u << 9,         // the deal is not the file's first
    wsNotLast = 1u << 10,         // the deal is not the file's last
    wsListRows = 1u << 11,        // the deal list holds games
    wsRecentChoice = 1u << 12,    // no file open, or the recent list holds another file
    wsPageImport = 1u << 13,      // the program can import a saved hand-history page
    wsDownloadWindow = 1u << 14,  // the program has its download window
    wsReportAddress = 1u << 15,   // the options name where to report problems
    wsDonatePage = 1u << 16,      // the options name a donation page
    wsReportOpen = 1u << 17,      // a report window works on the open file
  };
  // A command, a button or the play buttons' panel: every state it needs, and the
  // states in which it is off whatever else holds.
  struct TEnableRule {
    QAction* TSolverCommands::*Command;
    TPanelButton* TSolverControls::*Button;
    TColorPanel* TSolverControls::*Panel;
    int RecentIndex;  // one of the recent-file items F0..F7, -1 for none
    unsigned Needs;
    unsigned Avoids;
  };
  static std::span<const TEnableRule> EnableRules();
  static bool RuleHolds(const TEnableRule& Rule, unsigned States);
  // The states that hold now (TWindowState bits).
  unsigned WindowStates() const;
  // Enables every command and button as the table says for the states now; run after
  // every change of them.
  void ApplyCommandStates();
  // A report window (the report windows shown in turn, the hand-record formatter)
  // opens on the file or has closed.
  void ReportWindowShown(bool Open);
  TBridgeGrid* BidGrid = nullptr;
  TBridgeGrid* ScoreGrid = nullptr;
  QTextBrowser* HtmlViewer1 = nullptr;
  TBridgeLab* ThisContract = nullptr;
  TBridgeLab* ActualContrk = nullptr;
  TBridgeLab* OtherContractLab = nullptr;
  TBridgeLab* ParContract = nullptr;
  // Where the save commands ask for the target file; made on first use, and replaced
  // by tests.
  std::shared_ptr<TSaveTargetChooser> SaveDialog;

  // ---- print, clipboard, help, About and options (solver_print.cpp, solver_help.cpp,
  // solver_options.cpp) ----
  // The window's picture to a PDF file the user names.
  void Print1Click();
  void Copydealtoclipboard1Click();
  void UserGuide1Click();
  void DLLDocumentationClick();
  void DLLAlgorithms1Click();
  void DonateBtnClick();
  void AboutClick();
  void Options1Click();

 public slots:
  // "Save entire file for Pemmet": the whole file as PBN in export mode.
  void SavePemmetClick();

  // ---- file commands (solver_files.cpp) ----
  // The games of Scope (deals/deal_scope.h) as FileType 0 SQL, 1 PBN, 2 CSV, proposing
  // the open file's name with that extension.
  void SavetoFileType(int Scope, int FileType);
  // "Save entire file": the unfiltered deal list (PBN: every game); the filter stays.
  void SaveEntireFile(int FileType);
  // "Save filtered file": the deal list as it stands.
  void SaveFilteredHands(int FileType);
  // "Save Deal": the current deal, under a dated name.
  void SaveSQLFile();
  void SavePBNFile();
  // "Sort SQL file by Date": the copy by date, which then becomes the open file.
  void SortOnDateClick();
  // "Recalculate DD results": every table and par solved again, then table Player.
  void RecalcDDClick();

  // ---- the contract and the play (solver_contract.cpp) ----
  // "Change Contract": the dialog, then the new contract shown, and stored on request.
  void ChangeContractClick();
  // "Save play in SQL": Tag 0 a double-dummy play of the whole deal, 1 the cards played
  // on screen, stored with their result and score; then table Player is rebuilt.
  void SavePlaysClick(int Tag);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FormCreate();
  void ConnectNavigationCommands();
  void ConnectOpenCommands();
  // The open deal file's name is gone from the disk: says so, closes the file
  // without writing and shows no deal. True then.
  bool DealFileVanished();
  // Frees the open deal file, if any; CommitFirst stores its uncommitted work first.
  void FreeDealFile(bool CommitFirst);
  // Before another file takes the open one's place: the notes of its deal shown go
  // back to it (false, the file still open, when the user keeps them to fix them),
  // its statistics lists go, the file is committed and freed, and the window shows
  // nothing of it: no deal, no name in the title, none of its commands.
  bool CloseDealFile();
  // Sets this window's own texts in the language in force.
  void RetranslateUi();
  void CreateDesign();
  void CreateMenus();
  // The Language menu: one checkable item per language with its flag; a choice switches
  // the language and keeps it in the settings.
  void CreateLanguageMenu();
  // Ticks the Language menu's item of the language in force.
  void ShowLanguageChoice();
  // The captions of the design's controls and of the menu in the language in force.
  void RetranslateDesign();
  // The switches of the command line beside the file (launch_switches.h).
  void ApplyLaunchSwitches();
  void PrepareLaunch();
  void AddSaveCommands();
  // Connects the print, clipboard, help, About and options commands.
  void ConnectPeripheralCommands();
  // The new-version check and the translation hint after the window shows.
  void StartVersionCheck();
  void ShowTranslationHint();
  // Makes the comment window and wires "Hide/Show Bidding Notes" to it.
  void ConnectCommentCommands();
  // Connects the file commands of solver_files.cpp; once, after the menus exist.
  void ConnectFileCommands();
  void ConnectContractCommands();
  // After a play was stored: the bottom-player question, whose choice rebuilds table
  // Player; however it ends, the game's row follows what was stored.
  void RebuildPlayerTable();
  // Whether the open file has its Player table; says why the statistics windows have
  // nothing to show, and how to build them, when it has not.
  bool StatisticsBuilt();
  void PlaceHands();
  void ChooseBottomSeat();
  void ChooseTable();
  void RotateSeats();
  void SetNavigation();
  void FillAuctionGrid();
  // The event's score table of the deal in place of the auction.
  void ShowScoreTable();
  // The deal's double-dummy bidding class from table Player, "-" when none.
  QString DDBiddingText() const;
  void ShowHtmlScores(const QString& Html);
  void FormShow();
  // The two notes of the first start, once.
  void FirstStartNotes();
  void FormDestroy();
  void FormKeyPress(QChar Key);
  void LayoutPanels();
  void SetTrickSpots();
  // Takes the cards of the last trick off the table.
  void CleanTable();
  // Prepares the next card: its place in the trick, the playable cards.
  void BeforeEachPlay();
  void EnableCards();
  // ---- card play with double-dummy guidance ----
  void ConnectPlayCommands();
  void MakePlayNow();
  // True, after landing the sliding card, when a card is still sliding.
  bool ClickComesDuringSlide();
  bool ValidPlay();
  void CheckAutoPlay(bool AfterTableClick);
  void ShowTricksWon();
  void TrickTabCards();
  void ColorCards();
  void SelectNextCard(int Step);
  void RequestPositionSolve(TAfterSolve After);
  void CancelPositionSolve();
  void PositionAnswer(quint64 Sequence, const TSolveAnswer& Answer);
  void ContinueAfterSolve(TAfterSolve After);
  void PlayDDCard(TAfterSolve After);
  void UpdatePlayButtons();
  void ReportBadRecordedCard();
  // The message for a recorded card its seat does not hold, naming the file.
  QString BadRecordText(const QString& card) const;
  void ReportBadDeal(const TFillRecord& game);
  // True the first time the damage of this kind is met in this game of the open file.
  bool FirstReportOfDamage(const char* kind, const QString& id);
  // The name label of the seat to play in its own colour, the others in the form's.
  void ShowSeatToPlay();
  // The play note of the card, under the table.
  void DisplayPlayMsg(int32_t Card);
  void TrickGridAnswer(quint64 Sequence, const TSolveAnswer& Answer);
  void EndTrickGridJob(bool Completed);
  // Another game is shown while the trick grid is solved: its work is dropped.
  void AbortTrickGridJob();
  void FillTrickGrid();
  void ShowTrickGridPanel();

  // Hands a control the design table places (by its objectName) to the layout; a
  // control the table does not know is a programming error and stops the program.
  void Place(QWidget* Widget);
  // The placed controls in the design table's order (null for an entry not made).
  std::vector<QWidget*> designWidgets_;
  // The play on the table follows the recorded play, which goes on from here.
  bool followsRecord_ = false;
  // The recorded play of the game shown can be shown in the trick grid: set for each
  // deal shown, cleared when the record turns out damaged.
  bool trickRecordUsable_ = false;
  // Report windows open over this one (they may open inside one another).
  int reportsOpen_ = 0;
  bool shownOnce_ = false;
  // Keys whose press reached this window, with the modifiers held as each went down:
  // a release whose press went to a dialog (Enter that closed it) is the dialog's,
  // not a play key, and Ctrl+. is Ctrl+. even when Ctrl comes up first.
  QHash<int, Qt::KeyboardModifiers> keysDown_;
  bool westArea_ = false;
  int westExtra_ = 0;
  int laidOutZoom_ = 0;
  bool inResize_ = false;
  bool resizeAgain_ = false;
  bool resizeQueued_ = false;
  QTimer* resizeTimer_ = nullptr;
  // The window as the user left it before the zoom keys changed its size, the zoom it
  // had then, and the geometry the last zoom gave it: a zoom back to that zoom gives
  // the user's window again, and a window moved or resized since starts a new record.
  void FitWindowToZoom(int From, int To);
  // The double-dummy result's label as wide as its text in the language shown.
  void FitScoreLabels();
  // The par lines under the DD Table button, each a whole text line high.
  void FitParLines();
  // The players' names beside the hands, as wide as their text where there is room.
  void FitNameLabels();
  QRect zoomUserGeometry_;
  int zoomUserZoom_ = 0;
  QRect zoomSetGeometry_;
  bool destroyed_ = false;
  bool dealShown_ = false;  // the seats' card controls hold the deal on screen
  int cardStyle_ = 0;
  MainWindowProgress progress_;
  // Card play: the worker that solves the table's positions, the sequence number
  // of the request the table waits for (0 none) and what follows its answer.
  TSolveWorker* solveWorker_ = nullptr;
  quint64 pendingSolve_ = 0;
  struct TPendingPosition {
    const void* File = nullptr;
    QString ID;
    int32_t CardsPlayed = -1;
  } pendingPosition_;
  TAfterSolve afterSolve_ = TAfterSolve::Nothing;
  int chosenPanel_ = -1;
  bool answerIn_ = false;  // the numbers of the position on the table are in
  bool inPlay_ = false;    // a card is being played: a play request now is ignored
  bool solverErrorShown_ = false;
  bool badRecordShown_ = false;
  // The damaged records of the open file already reported ("deal 12", "play 12"):
  // each is said once, not at every step onto its game.
  QSet<QString> damageReported_;
  struct TTrickGridJob;
  std::unique_ptr<TTrickGridJob> trickJob_;
};

// A name label's text: the translated seat, the player's name unless it is the
// seat's own English name ("   " before a name "-", " - " before others), and the
// high-card points when asked for.
QString SeatLabelText(uint8_t Seat, const QString& PlayerName, bool WithHCP, int HCP);
// Whether the hand of Seat, drawn at display Position (0 top .. 3 left), lies face
// up: all do with ShowAll or without a contract; else the bottom hand, the top
// one of the declaring side and dummy at the side, dummy only from the lead on.
bool SeatShownFaceUp(uint8_t Position, uint8_t Seat, uint8_t Declarer, bool ShowAll, bool Contract,
                     int CardsPlayedSoFar);
// A side's cell of the double-dummy table: one number when both players make as
// many tricks, else "10 - 9"; two blanks for a value the file lacks.
QString DDSideCell(int32_t First, int32_t Second);
// The par score seen from North-South as its side and amount ("E-W   420"); "-"
// when the file gives none.
QString ParScoreText(const QString& OptimumScore);
class TFormatOptions;
// A design font size in points at the main window's zoom.
double ZoomedPoints(int Points);
// Cell format of the double-dummy table.
void DDGridGetCellFormat(int ACol, int ARow, TFormatOptions& Format);
// Cell format of the auction grid: the seat titles bold, the players' names in
// Times Roman 10 italic, both centred on the fixed colour; the calls regular, each
// column's calls aligned as one block centred on its widest.
void BidGridGetCellFormat(const TBridgeGrid& Grid, int ACol, int ARow, TFormatOptions& Format);
// How a score-table column sorts (the grid's sort kinds) by its column code:
// 4 scores as numbers with percentages, 12 contracts, 8 plain numbers, 1 text.
int ScoreSortKind(int ColumnCode);
// Colour of a hand-grid cell for a card's double-dummy value; FormColor for a
// card without one.
uint32_t HandCellColor(int Value, uint32_t FormColor);
class TFillRecord;
// Fills Grid with the record's board score rows under its column titles.
void FillScoreTableGrid(TBridgeGrid* Grid, const TFillRecord& Game);
// Cell format of the score table: Times New Roman 9, titles bold on the table
// colour (the sorted one green one way, red the other), the followed player's
// row (by its text FixedRowText) white with his own cell marked.
void ScoreGridGetCellFormat(const TBridgeGrid& Grid, int ACol, int ARow, const QString& FixedRowText,
                            int FixedColumn, TFormatOptions& Format);
// Cell format of the hand grids: card sizes by the longest suit; for the seat
// to play with double-dummy cards on, underlined and coloured by value, the
// recorded card framed while the play follows the record.
void HandGridGetCellFormat(const TBridgeGrid& Grid, int ACol, int ARow, TFormatOptions& Format);
// The design's Windows fonts map to the DejaVu and Liberation fonts.
void InstallFontSubstitutes();

// The main window once created; other windows and services reach it here.
extern TSolver* Solver;
