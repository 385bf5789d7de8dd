// The main window: owns the table, the four hand panels with their seats and
// grids, the progress display of long operations, and takes played cards.
#pragma once

#include "controls/panel_card.h"
#include "mainwindow/main_progress.h"

#include <QMainWindow>
#include <array>

class QLabel;
class TBridgeGrid;
class TColorPanel;
class TColorProgress;

class TSolver : public QMainWindow, public TCardMessageTarget {
  Q_OBJECT

 public:
  explicit TSolver(QWidget* parent = nullptr);
  ~TSolver() override;

  // Rebuilds every translated text and the card deck for the interface language.
  void LanguageChange();
  // Plays CurrentCard from the seat to play: the card goes to the table.
  void MakePlay(int How);
  // Card style of the deck (0..3); recreates the deck and redraws the cards.
  void SetCardStyle(int Style);
  int CardStyle() const { return cardStyle_; }
  // The zoom the window is laid out at, and the way to change it (and the "Main" zoom
  // of the options with it).
  int32_t MainZoom = 0;
  void SetMainZoom(int32_t Zoom);
  // Puts the seats' hands on screen after the seats were dealt.
  void ShowHands();
  // Opens a deal file (".sql", or a PBN or LIN file converted to one) as the
  // open deal file and shows its first deal. False when it could not be opened;
  // the user has been told why.
  bool OpenDealFile(const QString& FileName);

  void CardMessage(int Msg, int WParam, int LParam) override;

  TColorPanel* Table = nullptr;
  std::array<QWidget*, 4> HandPanels{};  // HandNorth, HandEast, HandSouth, HandWest
  std::array<TBridgeGrid*, 4> BG{};      // BG1..BG4
  // True when start-up could not complete (the solver library is missing).
  bool StartupFailed = false;
  TColorProgress* PBar = nullptr;
  QLabel* ConvertLabel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void FormKeyPress(QChar Key);
  void PlaceHandCards(int seat);
  void PlaceTrickCard(int seat, TPanelCard* card);
  void LayoutPanels();

  bool shownOnce_ = false;
  bool destroyed_ = false;
  bool dealShown_ = false;  // the seats' card controls hold the deal on screen
  int cardStyle_ = 0;
  MainWindowProgress progress_;
};

// The main window once created; other windows and services reach it here.
extern TSolver* Solver;
