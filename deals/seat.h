// The four hands of the deal on screen: each seat's suits as rank masks, its
// hand evaluation, and which card each of its sixteen card places shows.
//
// This is model only. The card controls that show a seat belong to its seat
// view (mainwindow/seat_view.h), which reads the places here and is told
// through TSeatObserver when they changed; without a view (loaders, play
// engine, solver binding, tests, tools) a seat works the same.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

class TFillRecord;
class TSeat;

// What card place 1..16 of a seat shows, in the order of the hand on screen.
struct TCardPlace {
  int32_t Card = 0;  // card code; 0 for none
  bool Played = false;
};

// Whoever shows a seat: told after the seat's card places changed.
class TSeatObserver {
 public:
  virtual ~TSeatObserver() = default;
  // DealCards put a new hand on the places: every place may show another card.
  virtual void CardsDealt(const TSeat& seat) = 0;
  // Cards left the hand or came back (their places' Played changed).
  virtual void CardsPlayed(const TSeat& seat) = 0;
};

// One suit of one hand.
class TSuitData {
 public:
  explicit TSuitData(uint8_t suit);

  int32_t Cards = 0;   // rank mask: bit r for rank r (2..14); bits 0 and 1 are the dealer's small cards
  int32_t Length = 0;  // ranks 2..14 in Cards; whoever changes Cards keeps it in step
  int32_t SmallToDeal = 0;
  int32_t SavedCards = 0;
  int32_t SavedSmall = 0;
  QString Letter;  // "C", "D", "H" or "S"
  uint8_t Suit;
  bool VoidMark = false;

  bool HasCard(uint8_t rank) const;
  int CardCount() const;
  int CardsAbove(uint8_t rank) const;  // held ranks rank+1 .. 14
  int TopCards() const;                // how many of T, J, Q, K, A
  int SmallCards() const;              // SmallToDeal plus the held ranks 2..9
  int SuitHCP() const;
  int SuitLengthPoints() const;
  uint8_t SmallestRank() const;     // 0 for an empty suit
  int32_t SmallestCardBit() const;  // 0 for an empty suit
};

// One seat of the table.
class TSeat {
 public:
  explicit TSeat(uint8_t seat);
  virtual ~TSeat();
  TSeat(const TSeat&) = delete;
  TSeat& operator=(const TSeat&) = delete;

  int32_t Aces = 0;
  int32_t HCP = 0;
  int32_t Kings = 0;
  int32_t Controls = 0;
  int32_t ZarPoints = 0;
  int32_t Shape = 0;      // lengths sorted descending as decimal digits: 5431, 4333, 10210
  int32_t TrickCard = 0;  // card code this seat put on the current trick, 0 for none
  int32_t TrickSpotLeft = 0;
  int32_t TrickSpotTop = 0;
  double LTC = 0;
  double LengthPoints = 0;
  double HCPPlusLength = 0;
  double ShownPoints = 0;
  double KRPoints = 0;
  bool OwnHand = false;
  bool FaceUp = false;
  // Card places 1..16 (entry 0 unused); DealCards fills 1..13.
  std::array<TCardPlace, 17> CardPlaces{};
  int32_t ChosenCard = 0;  // card place chosen to be played, 0 for none
  uint8_t Position;        // display position: 0 top, 1 right, 2 bottom, 3 left
  uint8_t Seat;
  uint8_t Trump = 4;  // strain of the deal in hand; 4 no trump
  std::array<TSuitData, 4> Suits;
  uint8_t LiftedCard = 0;  // card place chosen to be played next, 0 for none
  // The view told of changes to the card places; null when none shows the seat.
  TSeatObserver* Observer = nullptr;

  // Recomputes every evaluation field from Suits (and Length from Cards).
  void EvaluateHand();

  int SuitsHeld() const;
  int TotalCards() const;
  int VoidMarks() const;
  int LongestSuit() const;  // at least 4
  int SuitsWithRank(uint8_t rank) const;

  void ClearSuits();
  // Puts a legal low card of this seat into CurrentCard. The seat must hold a card.
  void PickLowCard();
  uint8_t PreferredSuit() const;

  // The suit shown at place 0..3 of a hand: with order kind 2 and a suit
  // contract in clubs, diamonds or hearts the trump suit comes first.
  static uint8_t SuitAtPosition(uint8_t position, uint8_t orderKind, uint8_t trump);
  // Recounts the suits' lengths and puts the hand on card places 1..13 (the
  // places after the last card are marked played), then tells the observer.
  void DealCards(uint8_t trump);
  // Index 1..16 of the place showing that card, 0 when none does.
  int PanelOfRank(uint8_t rank, uint8_t suit) const;
  // Tells the observer that places changed their Played.
  void NotifyCardsPlayed() const;
};

// --- module state of the seat model ---
// By seat 0 North .. 3 West; null until the main window creates them, and
// freed by it at shut-down.
extern std::array<TSeat*, 4> Seats;
// 1 HCP plus length points, 2 K-R, 3 HCP, 4 LTC; any other value counts as 1.
extern int32_t PointsShown;
// PointsShown back to its start value. Seats stay: they belong to their creator.
void ResetSeatModel();

uint8_t PartnerOf(uint8_t seat);
// Sets TrickPosition from CardsPlayed and returns the place 0..3 in the trick.
int SelectSeatToPlay();
// Whether the seats' card places hold a deal: false without seats and while
// North's places 12 and 13 both show the two of clubs.
bool HandsDealt();
void ClearOwnHandFlags();
// Deals the record's hands into the four seats (empty hands for an invalid
// deal) and onto their card places. Does not evaluate them.
void LoadSeatsFromGame(const TFillRecord& game);
