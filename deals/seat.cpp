/*
 * Keeps the four seats of the deal as per-suit rank masks, derives each hand's evaluation from
 * them, and lays each hand onto numbered card places for whoever shows it. LoadSeatsFromGame fills
 * the masks from a game record and calls DealCards. DealCards recounts Length, orders the suits by
 * SuitAtPosition and the ranks from ace down, then tells the observer. EvaluateHand is a separate
 * call and recounts Length itself. The seats share the global Seats array, PointsShown and the
 * trick counters of the play state (CardsPlayed, TrickPosition, LedSuit, CurrentCard).
 */
#include "deals/seat.h"

#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/play_state.h"
#include "deals/game_record.h"

#include <algorithm>

std::array<TSeat*, 4> Seats{};
int32_t PointsShown = 1;

void ResetSeatModel() { PointsShown = 1; }

namespace {

constexpr int kAce = 14, kKing = 13, kQueen = 12, kJack = 11, kTen = 10, kNine = 9, kEight = 8;

// Counts the set bits of mask from bit from through bit to, both inclusive; for bits 2, 5 and 14
// over 2..9 it gives 2.
int Bits(int32_t mask, int from, int to) {
  int n = 0;
  for (int r = from; r <= to; ++r)
    if (mask & (1 << r)) ++n;
  return n;
}

// Losers of one suit: at most three, less the top honours that stop them.
double SuitLosers(const TSuitData& s) {
  // Worked cases: AQx starts at 3, loses 1 for the ace and 1 for the queen (two top cards) = 1;
  // Qxx gives 3 - 0.5 = 2.5; a singleton king stays at 1 because the king only counts beside
  // another card.
  const int len = s.Length;
  double losers = std::min(len, 3);
  if (s.HasCard(kAce)) losers -= 1;
  if (len > 1 && s.HasCard(kKing)) losers -= 1;
  if (len >= 3 && s.HasCard(kQueen)) losers -= s.TopCards() >= 2 ? 1.0 : 0.5;
  return losers;
}

// K-R value of one suit: a quality part scaled by length, honour values and shortness.
double SuitKRPoints(const TSuitData& s) {
  // Example AKJ5: quality 4+3+1 = 8, scaled by length 4 to 3.2, then +3 ace, +2 king, +0.5 jack
  // with two higher honours = 8.7.
  const int len = s.Length;
  const bool a = s.HasCard(kAce), k = s.HasCard(kKing), q = s.HasCard(kQueen), j = s.HasCard(kJack),
             t = s.HasCard(kTen), nine = s.HasCard(kNine), eight = s.HasCard(kEight);
  const int top = s.TopCards();
  double v = 0;
  if (a) v += 4;
  if (k) v += 3;
  if (q) v += 2;
  if (j) v += 1;
  if (t) v += 0.5;
  if (len >= 2 && len <= 6) {
    if (t && (j || s.CardsAbove(kJack) >= 2)) v += 0.5;
    if (nine && (eight || t || top == 2)) v += 0.5;
  }
  if (len >= 4 && len <= 6 && nine && !eight && !t && top == 3) v += 0.5;
  if (len >= 7 && !(q && j)) v += 1;
  if (len >= 8 && !q) v += 1;
  if (len >= 9 && !q && !j) v += 1;
  // Quality is scaled by length in tenths, so 8 quality points in a four-card suit become 3.2.
  v = len * v / 10;

  if (a) v += 3;
  if (k) v += len > 1 ? 2 : 0.5;
  if (q) {
    if (len >= 3)
      v += (a || k) ? 1 : 0.75;
    else if (len == 2)
      v += (a || k) ? 0.5 : 0.25;
  }
  if (j) {
    const int higher = int(q) + int(k) + int(a);
    if (higher == 2)
      v += 0.5;
    else if (higher == 1)
      v += 0.25;
  }
  if (t) {
    if (top == 3)
      v += 0.25;
    else if (nine && top == 2)
      v += 0.25;
  }
  // Shortness adds 3 for a void, 2 for a singleton and 1 for a doubleton.
  if (len == 0)
    v += 3;
  else if (len == 1)
    v += 2;
  else if (len == 2)
    v += 1;
  return v;
}

}  // namespace

// ---- TSuitData ----

TSuitData::TSuitData(uint8_t suit) : Letter(StrainLetters[suit & 3]), Suit(suit) {}

// The rank bound keeps the shift inside a 32-bit int.
bool TSuitData::HasCard(uint8_t rank) const { return rank <= 30 && (Cards & (1 << rank)) != 0; }

// Bits 0 and 1 are left out, so the dealer's small cards never count toward Length.
int TSuitData::CardCount() const { return Bits(Cards, 2, 14); }

int TSuitData::CardsAbove(uint8_t rank) const { return Bits(Cards, rank + 1, 14); }

int TSuitData::TopCards() const { return CardsAbove(kNine); }

int TSuitData::SmallCards() const { return SmallToDeal + Bits(Cards, 2, 9); }

int TSuitData::SuitHCP() const {
  return (HasCard(kAce) ? 4 : 0) + (HasCard(kKing) ? 3 : 0) + (HasCard(kQueen) ? 2 : 0) +
         (HasCard(kJack) ? 1 : 0);
}

// Each card past the fourth is one point: a six-card suit gives 2.
int TSuitData::SuitLengthPoints() const { return Length >= 5 ? Length - 4 : 0; }

uint8_t TSuitData::SmallestRank() const {
  for (int r = 2; r <= 14; ++r)
    if (HasCard(r)) return r;
  return 0;
}

int32_t TSuitData::SmallestCardBit() const {
  const uint8_t r = SmallestRank();
  return r == 0 ? 0 : 1 << r;
}

// ---- TSeat ----

TSeat::TSeat(uint8_t seat)
    : Position(seat), Seat(seat), Suits{TSuitData(0), TSuitData(1), TSuitData(2), TSuitData(3)} {}

TSeat::~TSeat() = default;

// Length of every suit is recounted from Cards here, so callers need not call DealCards first.
void TSeat::EvaluateHand() {
  // Shape: lengths as characters so that a suit of ten or more still sorts first.
  std::array<char, 4> lengths{};
  for (int s = 0; s < 4; ++s) {
    Suits[s].Length = Suits[s].CardCount();
    lengths[s] = char('0' + Suits[s].Length);
  }
  std::sort(lengths.begin(), lengths.end(), [](char a, char b) { return a > b; });
  QString shapeText;
  for (int i = 0; i < 4; ++i) {
    // A length of ten or more sorts above '9' as a character and is written as two digits; lengths
    // 10,2,1,0 give "10210".
    if (i == 0 && lengths[0] > '9') {
      shapeText += QLatin1Char('1');
      shapeText += QLatin1Char(char(lengths[0] - 10));
    } else {
      shapeText += QLatin1Char(lengths[i]);
    }
  }
  Shape = shapeText.toInt();

  HCP = 0;
  LengthPoints = 0;
  KRPoints = 0;
  LTC = 0;
  for (const TSuitData& s : Suits) {
    HCP += s.SuitHCP();
    LengthPoints += s.SuitLengthPoints();
    KRPoints += SuitKRPoints(s);
    LTC += SuitLosers(s);
  }
  Aces = SuitsWithRank(kAce);
  Kings = SuitsWithRank(kKing);
  Controls = 2 * Aces + Kings;
  // The flat 4333 shape loses only half a point; every other shape loses one.
  KRPoints -= Shape == 4333 ? 0.5 : 1.0;

  // Zar points take their two longest lengths from the shape, so equal longest
  // suits count twice; the shortest is the least length below four.
  const int l1 = Shape / 1000;
  const int l2 = (Shape / 100) % 10;
  int shortest = Suits[0].Length;
  int below = 4;
  for (const TSuitData& s : Suits)
    if (s.Length < below) below = shortest = s.Length;
  // For shape 4432, l1 = 4, l2 = 4 and shortest = 2, adding 8 + 4 - 2 = 10 to HCP plus controls.
  ZarPoints = HCP + Controls + 2 * l1 + l2 - shortest;

  HCPPlusLength = HCP + LengthPoints;
  switch (PointsShown) {
    case 2: ShownPoints = KRPoints; break;
    case 3: ShownPoints = HCP; break;
    case 4: ShownPoints = LTC; break;
    default: ShownPoints = HCPPlusLength; break;
  }
}

// Goes by Length, so it reflects the last recount rather than Cards directly.
int TSeat::SuitsHeld() const {
  return int(std::count_if(Suits.begin(), Suits.end(), [](const TSuitData& s) { return s.Length > 0; }));
}

// Adds the dealer's small cards still to be dealt to the counted ranks.
int TSeat::TotalCards() const {
  int n = 0;
  for (const TSuitData& s : Suits) n += s.Length + s.SmallToDeal;
  return n;
}

int TSeat::VoidMarks() const {
  return int(std::count_if(Suits.begin(), Suits.end(), [](const TSuitData& s) { return s.VoidMark; }));
}

int TSeat::LongestSuit() const {
  int n = 4;
  for (const TSuitData& s : Suits) n = std::max(n, int(s.Length));
  return n;
}

int TSeat::SuitsWithRank(uint8_t rank) const {
  return int(
      std::count_if(Suits.begin(), Suits.end(), [rank](const TSuitData& s) { return s.HasCard(rank); }));
}

// Of the evaluation fields only HCP is reset here; the rest keep their values until EvaluateHand
// runs.
void TSeat::ClearSuits() {
  HCP = 0;
  for (TSuitData& s : Suits) {
    s.Cards = s.Length = s.SmallToDeal = s.SavedCards = s.SavedSmall = 0;
    s.VoidMark = false;
  }
}

// After the first card of the trick it keeps to WinningSuit while that suit has a card; otherwise
// it takes the first non-empty suit from clubs upward.
uint8_t TSeat::PreferredSuit() const {
  if (CardsPlayed > 0 && Suits[WinningSuit & 3].CardCount() > 0) return WinningSuit & 3;
  for (uint8_t s = 0; s < 4; ++s)
    if (Suits[s].CardCount() > 0) return s;
  return 0;  // no card at all: callers never ask, and clubs is as good as any
}

void TSeat::PickLowCard() {
  uint8_t suit = LedSuit & 3;
  // Leading, or void in the led suit, frees the choice of suit.
  if (TrickPosition == 1 || Suits[suit].CardCount() == 0) suit = PreferredSuit();
  // An empty hand yields 0, "no card", rather than a code without a rank.
  const int32_t bit = Suits[suit].SmallestCardBit();
  // The rank bit leaves bits 0 and 1 free for the suit: the five of hearts gives 32 | 2 = 34.
  CurrentCard = bit == 0 ? 0 : bit | suit;
}

uint8_t TSeat::SuitAtPosition(uint8_t position, uint8_t orderKind, uint8_t trump) {
  static constexpr uint8_t kRows[4][4] = {{club, heart, spade, diamond},   // clubs trump
                                          {diamond, spade, heart, club},   // diamonds trump
                                          {heart, spade, diamond, club},   // hearts trump
                                          {spade, heart, club, diamond}};  // spades, no trump, other orders
  // With order kind 2 and diamonds trump, row 1 puts spades at place 1.
  const int row = orderKind == 2 && trump <= 2 ? trump : 3;
  return kRows[row][position & 3];
}

// ---- card places ----

void TSeat::DealCards(uint8_t trump) {
  // The lifted and trick cards of the previous hand must not survive a new deal.
  LiftedCard = 0;
  TrickCard = 0;
  int next = 1;
  for (uint8_t place = 0; place < 4; ++place) {
    const uint8_t suit = SuitAtPosition(place, ProgramPhase, trump);
    TSuitData& s = Suits[suit];
    s.Length = s.CardCount();
    // Places are filled suit by suit in display order, ace down, and never beyond place 13.
    for (int rank = 14; rank >= 2 && next <= 13; --rank) {
      if (!s.HasCard(rank)) continue;
      CardPlaces[next++] = {MakeCard(rank, suit), false};
    }
  }
  // Places left after a short hand are marked played with no card; places 14..16 are not touched.
  for (; next <= 13; ++next) CardPlaces[next] = {0, true};
  if (Observer) Observer->CardsDealt(*this);
}

int TSeat::PanelOfRank(uint8_t rank, uint8_t suit) const {
  if (rank < 2 || rank > 14) return 0;
  const int32_t card = MakeCard(rank, suit & 3);
  for (int i = 1; i <= 16; ++i)
    if (CardPlaces[i].Card == card) return i;
  return 0;
}

void TSeat::NotifyCardsPlayed() const {
  if (Observer) Observer->CardsPlayed(*this);
}

bool HandsDealt() {
  TSeat* north = Seats[0];
  if (!north) return false;
  const CardCode twoOfClubs = MakeCard(2, club);
  auto showsTwoOfClubs = [&](int i) { return north->CardPlaces[i].Card == twoOfClubs; };
  // A dealt hand holds each card once, so two places showing the same card are read as no deal.
  if (showsTwoOfClubs(12) && showsTwoOfClubs(13)) return false;
  return true;
}

// ---- seat routines ----

uint8_t PartnerOf(uint8_t seat) { return (seat + 2) & 3; }

int SelectSeatToPlay() {
  // Example: with six cards played the seat is third in the trick, place 2.
  TrickPosition = uint8_t((CardsPlayed & 3) + 1);
  return CardsPlayed & 3;
}

void ClearOwnHandFlags() {
  for (TSeat* seat : Seats)
    if (seat) seat->OwnHand = false;
}

void LoadSeatsFromGame(const TFillRecord& game) {
  for (int p = 0; p < 4; ++p) {
    TSeat* seat = Seats[p];
    if (!seat) continue;
    for (int s = 0; s < 4; ++s) {
      TSuitData& suit = seat->Suits[s];
      // Masks are indexed by seat and suit; an invalid deal gives empty hands, not stale ones.
      suit.Cards = game.DealValid ? game.CardMasks[p][s] : 0;
      suit.SmallToDeal = 0;
      suit.VoidMark = false;
    }
    // DealCards recounts lengths and notifies the view; EvaluateHand is left to the caller.
    seat->DealCards(game.Strain);
  }
}
