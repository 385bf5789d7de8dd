// The card controls of one seat of the table: a view of the seat model
// (deals/seat.h) that follows its card places whenever the seat says they
// changed, lays the hand out at its display position (face up, face down, or
// as text in its hand grid in card style 0), moves a played card onto its spot
// of the table and enables the cards that may be played. The arithmetic of
// the layouts is controls/table_layout.h's.
#pragma once

#include "deals/dds_binding.h"
#include "deals/seat.h"

#include <QPointer>
#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

class QObject;
class QVariantAnimation;
class QWidget;
class TBridgeGrid;
class TPanelCard;

// The hand grids of card style 0 by display position (0 top .. 3 left); set by
// the main window, null before.
extern std::array<TBridgeGrid*, 4> SeatGrids;
// The property of a hand grid that says how many points smaller than the usual
// size its cards are written, so that a long suit fits the hand's panel.
inline constexpr char kHandGridPointsLess[] = "PointsLess";
// The smallest type, as painted, that a hand's cards are written in to fit their
// panel, whatever the zoom; a suit that still does not fit goes on to two rows.
inline constexpr double kHandGridLeastPaintedPoints = 7.0;
// The suit a row of a hand grid shows (0 clubs .. 3 spades), -1 for none, and how
// many of that suit's cards stand in rows above it: a long suit in a narrow panel
// takes two rows, so rows and suits do not always pair off.
int HandGridRowSuit(const QObject& Grid, int Row);
int HandGridCardsBefore(const QObject& Grid, int Row);
// How a played card reaches the table: 0 jumps there, any other value slides it
// in 20 steps over 200 ms (never in style 0, where hands are text).
extern int32_t PlayDelay;
inline constexpr int SlideSteps = 20;
inline constexpr int SlideMilliseconds = 200;

class TSeatView final : public TSeatObserver {
 public:
  // cardParent owns the sixteen card controls; handPanel is where the hand lies
  // on screen. When TablePanel is still unset it becomes handPanel (the main
  // window sets it to its table first, so this applies only elsewhere).
  TSeatView(TSeat& seat, QWidget* cardParent, QWidget* handPanel);
  ~TSeatView() override;
  TSeatView(const TSeatView&) = delete;
  TSeatView& operator=(const TSeatView&) = delete;

  TSeat& Model;
  // Card controls 1..16 (entry 0 unused) for the seat's card places 1..16;
  // null once their parent window has deleted them.
  std::array<QPointer<TPanelCard>, 17> Cards;
  QWidget* HandPanel;
  QWidget* CardParent;

  bool HasCardControls() const { return !Cards[1].isNull(); }
  // The control showing that card, null when none does.
  TPanelCard* CardOf(uint8_t rank, uint8_t suit) const;

  // Shows the solver's values for the cards of this seat.
  void MarkCardTricks(const std::vector<TCardTricks>& values);

  void CardsDealt(const TSeat& seat) override;
  void CardsPlayed(const TSeat& seat) override;

  // ---- the hand on the table ----
  // Style 0: the hand grid when face up; picture styles: faces or backs.
  void ShowHand();
  // Face-up layout of the cards not played (the grid in style 0).
  void ShowCardFaces();
  // Face-down layout of the cards not played; in style 0 a face-up hand shows
  // its grid instead.
  void ShowCardBacks();
  // Fills and shows the hand grid of this seat's position; nothing when the
  // hand is face down. The seat to play shows the trick count of each card it
  // may play behind its rank.
  void ShowHandGrid();
  // Where this seat's card lies on the trick (the model's TrickSpotLeft/Top).
  void SetTrickSpot();
  // Plays the control LiftedCard onto the table: jumps or slides (PlayDelay).
  // With Redraw the face-up hand closes up without it.
  void MoveCardToTable(bool Redraw);
  // A card that is sliding lands on its spot at once.
  void FinishSlide();
  bool Sliding() const;
  // Enables exactly the cards this seat may play now, when OnPlay.
  void EnablePlayableCards(bool OnPlay);
  // No trick counts on the cards; every card but the lifted one untinted.
  void ResetCardPanels();
  // Index 1..13 of the control showing Card, 0 when none does (14 is a real
  // control, so it cannot stand for none).
  int PanelOfCard(int Card) const;

  QRect TableRect() const;  // the table panel in the card parent's coordinates
  QRect PanelRect() const;  // the hand panel likewise

 private:
  void HideHandControls();

  QPointer<QVariantAnimation> slide_;
  QPointer<TPanelCard> slidingCard_;
  // The solver marked the cards of this position, so IsBestCard means something.
  bool valuesMarked_ = false;
};

// The views of Seats, by seat; null until the main window creates them.
extern std::array<TSeatView*, 4> SeatViews;

void ResetAllCardPanels();
// Hides cards 1..13 of every seat and repaints the hand panels.
void HideAllCards();
// The partner of Seat takes its OwnHand, turns face up and is shown.
void ShowPartnerHand(uint8_t Seat);
// Index 1..13 of the control of SeatToPlay showing Card; 0 for no card and
// when no such control of the seat to play shows it.
int PanelOfCardToPlay(int Card);
// Every sliding card lands.
void FinishAllSlides();
// A played card is still on its way to the table.
bool AnySliding();
