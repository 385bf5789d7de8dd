// The custom dealer: a modal window in which the user builds deals by hand (deck
// buttons, keys, dragging, pasted records), completes them at random, enters an
// auction with alerts and an opening lead, and saves them into a deal file.
// The hands, the completion and the saving are the model in custom_hands.h,
// random_completion.h and custom_deal_file.h; this window shows and drives them.
#pragma once

#include "controls/panel_card.h"
#include "sources/custom_deal_file.h"
#include "sources/custom_hands.h"

#include <QDialog>
#include <QPoint>
#include <QStringList>
#include <array>
#include <optional>
#include <random>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class TAlertForm;
class TBridgeGrid;
class TBridgeLab;
class TCardButton;
class TCardDeck;
class TCustDealer;
class TPanelButton;

// One card picture of a hand: a click returns it to the deck, a drag moves it to
// another hand, and while the lead is chosen a click leads it.
class TCustCard : public TPanelCard {
  Q_OBJECT

 public:
  TCustCard(QWidget* AOwner, TCustDealer* ADealer);
  int Holder = 0;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TCustDealer* dealer_;
  QPoint pressPoint_{-1, -1};
  QPoint pressPos_;
  qint64 pressTime_ = 0;
};

// The board picture: a shape on each side, red where that side is vulnerable and
// grey where not, the dealer's outlined in blue.
class TDupBoardPicture : public QWidget {
 public:
  explicit TDupBoardPicture(QWidget* AOwner);
  void SetBoard(int dealer, bool nsVulnerable, bool ewVulnerable);
  // The shape of a seat, in the picture's coordinates.
  QRect ShapeRect(int seat) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int dealer_ = 0;
  bool ns_ = false, ew_ = false;
};

class TCustDealer : public QDialog {
  Q_OBJECT

 public:
  // rng: the program's one generator, seeded once per run.
  TCustDealer(QWidget* AOwner, std::mt19937& rng);
  ~TCustDealer() override;

  // What FormShow does before the window can be used: the starting hands, the
  // output file and the first board. False when no output file was chosen.
  bool Prepare(TBridgeINI* openFile, const TCustomDealFile::TNameAsker& askName);

  TCustomHands Hands;
  TCustomDealFile Output;
  QStringList Bids;
  int AlertCount = 0;
  int BoardNumber = 1;
  int OpeningLeader = 0;
  QString Lead;  // "W,SK" once chosen
  // Where the window's own corner goes when it shows; none: where the window system
  // puts it.
  std::optional<QPoint> KeptCorner;

  // --- operations the window's controls and tests use -----------------------------
  void DealClick(int suit, int code);
  void ButClearClick();
  void ButFinishDealing();
  void Pastehandrecord1Click(const QString& text);
  void SetHandNoClick(int board);
  void SwapBtnClick();
  void AddBidBtnClick();
  void BidPadClick(const QString& buttonName);
  void AlertBtnClick();
  void TakeBackBtnClick();
  void ClearBidsClick();
  void TakeBackPassClick();
  bool SaveDealClick();
  void OKBtnClick();
  // A card picture let go: target seat 0..3, 4 outside the hands.
  void CardReleased(TCustCard* card, int target, bool shortPress);
  // The seat whose hand panel holds a point of the window, 4 for none.
  int TargetHand(const QPoint& windowPoint) const;
  int ProgramPhaseNow() const;
  // The program's deck, or the window's own when the program has none yet.
  const TCardDeck* Deck() const;

  // Controls read by tests and screenshots.
  std::array<std::array<TCardButton*, 15>, 4> CardButtons{};
  std::array<QWidget*, 4> DealerHandPanels{};
  std::array<QLabel*, 4> CardCountLabels{};
  std::array<QLabel*, 4> SeatNameLabels{};
  std::array<std::array<TCustCard*, 20>, 4> HandCards{};
  TPanelButton *SaveDealBtn = nullptr, *SaveDealBtn1 = nullptr, *AddBidBtn = nullptr, *OKBtn = nullptr,
               *PasteBtn = nullptr, *FinishDealingBtn = nullptr, *ClearBtn = nullptr, *HelpBtn = nullptr,
               *SwapBtn = nullptr;
  TPanelButton *PassBtn = nullptr, *XDblBtn = nullptr, *RReDblBtn = nullptr, *AlertBtn = nullptr,
               *TakeBackBtn = nullptr, *ClearBids = nullptr, *TakeBackPass = nullptr;
  std::array<std::array<TPanelButton*, 8>, 5> BidButtons{};  // [strain][level 1..7]
  TBridgeGrid* BidReview = nullptr;
  int BidReviewMinWidth = 0;  // four columns of 46, or of 41 beside the scroll bar
  TAlertForm* AlertForm = nullptr;
  QStackedWidget* RightStack = nullptr;  // DealPanel or BidPanel
  QStackedWidget* PadStack = nullptr;    // ActivePad or LeadPanel
  QWidget *DealPanel = nullptr, *BidPanel = nullptr, *LeadPanel = nullptr, *ActivePad = nullptr,
          *TopPanel = nullptr;
  QLabel *Bidder = nullptr, *SaveLab = nullptr, *TheBoardNo = nullptr, *TheDealer = nullptr,
         *TheVul = nullptr;
  TBridgeLab* LeadLab = nullptr;
  // The board number's up-down: two arrows that never take the focus, so the
  // dealer's keys are never typed into a number.
  QWidget* SetHandNo = nullptr;
  QToolButton *BoardUp = nullptr, *BoardDown = nullptr;
  TDupBoardPicture* DupBd = nullptr;
  QButtonGroup *DealerGroup = nullptr, *VulGroup = nullptr, *ScoringGroup = nullptr, *FromHand = nullptr,
               *ToHand = nullptr;
  std::array<QLabel*, 4> SuitPanels{};

 protected:
  // The window's key preview: while the dealer is up, the keys typed into any of
  // its controls are the dealer's (see FormKeyUp).
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  QWidget* MakeLeftPanel();
  QWidget* MakeDealPanel();
  QWidget* MakeBidPanel();
  QWidget* MakeBottomPanel();
  void PrintCustomHand(int seat);
  void ShowState();
  void SaveAble();
  void AddBid();
  void SetupBidReview();
  void AdjustBidBox();
  void DupBoard();
  void EnableHands(bool value);
  void PlaceAlerts();
  int KeyCode(QKeyEvent* event) const;
  void FormKeyUp(QKeyEvent* event);
  // Dealer or vulnerability changed: calls made for the old ones go.
  void BoardChanged();
  // The hands changed while the calls or the lead were entered: back to dealing.
  void LeaveBidding();
  void BackToBidding();
  void PlaceBidBox();
  void FitCallCaptions();
  void SizeHandPanels();
  void PlaceCountLabels();
  void FitBottomButtons();
  void ApplyDealerZoom();
  int Scaled(int pixels) const;

  std::mt19937& rng_;
  TCardDeck* deck_ = nullptr;
  bool bidding_ = false;
  bool leading_ = false;
  int doneOnce_ = 0;
  bool filtering_ = false;
  bool zoomPending_ = true;
  int appliedZoom_ = 0;
  int outerButtonZoom_ = 0;
};

// Shows the dealer modally. Returns 1 after OK, 11 after Esc, 0 when closed
// otherwise. outputFile names the file the main window opens: the dealer's file
// after OK, and the open file when deals were added to it, whatever the result.
int RunCustomDealer(QWidget* AOwner, std::mt19937& rng, QString* outputFile);
