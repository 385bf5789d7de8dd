/*
 * Tests how TSeat and its TSuitData suits evaluate hands, answer suit queries, pick cards and load
 * deals, mostly through tables of cases checked against values worked by hand. SetHand turns each
 * PBN hand into suit bit masks, then EvaluateHand or a routine runs and its fields or the play
 * globals are checked. Several routines read or write globals such as Seats, PointsShown,
 * ProgramPhase, CardsPlayed and CurrentCard. Tests that change these put them back through a
 * guard, a fixture or a final reset. Tests that need the four global seats create them through
 * HeadlessSeats for their own scope.
 */
#include "deals/seat.h"

#include "core/cards.h"
#include "core/play_state.h"
#include "deals/game_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Fills a seat from a hand written as in PBN: spades.hearts.diamonds.clubs.
void SetHand(TSeat& seat, const char* pbnHand) {
  const QStringList parts = QString::fromLatin1(pbnHand).split(QLatin1Char('.'));
  for (int s = 0; s < 4; ++s) {
    TSuitData& suit = seat.Suits[s];
    suit.Cards = 0;
    suit.SmallToDeal = 0;
    // A string without exactly four parts leaves every suit's card mask empty.
    if (parts.size() != 4) continue;
    // Suit s reads part 3 − s because the seat counts suits from clubs at index 0 up to spades at
    // 3, the reverse of PBN. In "AK.AQJ98765..K2", club index 0 gets "K2".
    for (QChar c : parts[3 - s]) suit.Cards |= RankBit(QString(c));
    // Length is held apart from Cards and has to be recounted after every change of the mask.
    suit.Length = suit.CardCount();
  }
}

// The four global seats for the length of a test.
class HeadlessSeats {
 public:
  HeadlessSeats() {
    for (int p = 0; p < 4; ++p) Seats[p] = new TSeat(uint8_t(p));
  }
  ~HeadlessSeats() {
    for (TSeat*& seat : Seats) {
      // Nulling the pointers lets a later test start with no seats, as
      // HandsDealtNeedsSeatsAndOwnHandFlagsClear asserts.
      delete seat;
      seat = nullptr;
    }
  }
};

// Saves the global PointsShown on construction and restores it on destruction, so a test that
// changes it leaves later tests unaffected.
struct PointsShownGuard {
  int32_t saved = PointsShown;
  ~PointsShownGuard() { PointsShown = saved; }
};

}  // namespace

// K-R values worked by hand. Where a hand has no long suit, no jack beside two
// higher honours and no 9 beside three honours, they agree with the "cccc" of
// Debian's dealer program (10.10, 9.00, 9.55); dealer weighs those cases otherwise.
TEST(HandEvaluation, TableOfHands) {
  struct Case {
    const char* id;
    const char* hand;
    // The shape values fit the four lengths in falling order weighted by 1000, 100, 10 and 1: the
    // ten-card hand's 10, 2, 1, 0 gives 10210, and the one-suit hand gives 13000. Length points
    // fit one per card beyond four in a suit, so 5521 gives 1 + 1.
    int shape, hcp, lengthPoints, controls, zar;
    double ltc, kr;
  } cases[] = {
      {"4432", "AKQ2.J53.T9.8765", 4432, 10, 0, 3, 23, 8, 10.10},
      {"4333 takes off half a point", "AJ3.K74.Q852.T96", 4333, 10, 0, 3, 21, 9.5, 9.00},
      {"ten-card suit", "AKQJT98765.32.4.", 10210, 10, 6, 3, 35, 3, 21.50},
      {"5521 counts the second five", "AKJ97.Q8642.K5.3", 5521, 13, 2, 4, 31, 5.5, 16.10},
      {"queen losers", "Q5.QJ4.Q73.AKQ32", 5332, 16, 1, 3, 30, 6.5, 14.40},
      {"singletons and a void", "K.A.QJT98765432.", 11110, 10, 7, 3, 36, 3, 15.30},
      {"one suit", "AKQJT98765432...", 13000, 10, 9, 3, 39, 0, 27.65},
      {"5431", "T9876.KQ9.8765.A", 5431, 9, 1, 3, 25, 7, 9.55},
      {"no cards", "...", 0, 0, 0, 0, 0, 0, 11.00},
  };
  PointsShownGuard guard;
  // With PointsShown at 1 the shown value is HCP plus length points, which the last check of each
  // case relies on.
  PointsShown = 1;
  // One seat serves every case, since SetHand clears each suit before filling it.
  TSeat seat(South);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SetHand(seat, c.hand);
    seat.EvaluateHand();
    EXPECT_EQ(seat.Shape, c.shape);
    EXPECT_EQ(seat.HCP, c.hcp);
    EXPECT_DOUBLE_EQ(seat.LengthPoints, c.lengthPoints);
    EXPECT_EQ(seat.Controls, c.controls);
    // An ace counts two controls and a king one, so AKQ2 in the 4432 hand gives 2 + 1 = 3.
    EXPECT_EQ(seat.Controls, 2 * seat.Aces + seat.Kings);
    // The 4432 row fits 10 HCP + 3 controls + 4 + 4 for the two longest suits + 4 − 2 for the
    // spread between longest and shortest, which is 23.
    EXPECT_EQ(seat.ZarPoints, c.zar);
    // The 4432 row adds AKQ 0, J53 3, T9 2 and 876 3 losers, which is 8.
    EXPECT_DOUBLE_EQ(seat.LTC, c.ltc);
    EXPECT_NEAR(seat.KRPoints, c.kr, 1e-9);
    EXPECT_DOUBLE_EQ(seat.HCPPlusLength, c.hcp + c.lengthPoints);
    EXPECT_DOUBLE_EQ(seat.ShownPoints, seat.HCPPlusLength);
  }
}

// Qxx counts 2.5 losers, while Q with J or T, or a doubleton queen, counts 2. Only the top three
// cards count, so "98765" gives 3.
TEST(HandEvaluation, LosersOfOneSuit) {
  struct Case {
    const char* suit;
    double losers;
  } cases[] = {{"Q5", 2}, {"QJ4", 2}, {"Q73", 2.5}, {"AKQ", 0}, {"K", 1},   {"A", 0},
               {"", 0},   {"KQ", 1},  {"QT2", 2},   {"K2", 1},  {"AQ3", 1}, {"98765", 3}};
  TSeat seat(North);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suit);
    // The suit under test as spades, the other suits empty (no losers).
    SetHand(seat, (QByteArray(c.suit) + "...").constData());
    // The three empty suits add no losers, so LTC equals the tested suit's losers.
    seat.EvaluateHand();
    EXPECT_DOUBLE_EQ(seat.LTC, c.losers);
  }
}

TEST(HandEvaluation, EvaluationStartsAfresh) {
  TSeat seat(East);
  SetHand(seat, "AKQJT98765432...");
  // The first evaluation fills every field with the one-suit hand's values, so a field that were
  // not recomputed would still show them.
  seat.EvaluateHand();
  SetHand(seat, "...");
  seat.Suits[2].Length = 5;  // a stale length is recounted
  seat.EvaluateHand();
  EXPECT_EQ(seat.Shape, 0);
  EXPECT_EQ(seat.HCP, 0);
  EXPECT_EQ(seat.Aces, 0);
  EXPECT_EQ(seat.Suits[2].Length, 0);
  // An empty hand's K-R value is 11, as in the table's "no cards" row.
  EXPECT_DOUBLE_EQ(seat.KRPoints, 11);
}

TEST(HandEvaluation, PointsShownSelectsTheValue) {
  PointsShownGuard guard;
  TSeat seat(West);
  // This hand has 13 HCP, 2 length points, 16.10 K-R points and 5.5 losers.
  SetHand(seat, "AKJ97.Q8642.K5.3");
  struct Case {
    int32_t choice;
    double shown;
  } cases[] = {{1, 15}, {0, 15}, {5, 15}, {-1, 15}, {2, 16.10}, {3, 13}, {4, 5.5}};
  // Choice 2 shows K-R, 3 shows HCP alone and 4 shows losers. 0, 1, 5 and −1 all show HCP plus
  // length, which is 15.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    PointsShown = c.choice;
    // EvaluateHand is run after each change of PointsShown because ShownPoints is set during the
    // evaluation.
    seat.EvaluateHand();
    EXPECT_NEAR(seat.ShownPoints, c.shown, 1e-9);
  }
}

TEST(SuitData, QueriesIgnoreTheDealersSmallCardBits) {
  TSuitData suit(heart);
  EXPECT_EQ(suit.Letter, "H");
  // On an empty suit both smallest-card queries give 0.
  EXPECT_EQ(suit.SmallestRank(), 0);
  EXPECT_EQ(suit.SmallestCardBit(), 0);
  // Ranks use bits 2 to 14, so bits 0 and 1 are below every rank. Like SmallToDeal, they must not
  // change the counts: only 4, 9, 10, 12 and 14 make up the five cards.
  suit.Cards = (1 << 0) | (1 << 1) | (1 << 4) | (1 << 9) | (1 << 10) | (1 << 12) | (1 << 14);
  suit.SmallToDeal = 2;
  suit.Length = suit.CardCount();
  EXPECT_EQ(suit.CardCount(), 5);
  EXPECT_TRUE(suit.HasCard(12));
  EXPECT_FALSE(suit.HasCard(13));
  // Only the queen (12) and the ace (14) lie above 11.
  EXPECT_EQ(suit.CardsAbove(11), 2);
  EXPECT_EQ(suit.TopCards(), 3);
  EXPECT_EQ(suit.SmallCards(), 4);
  // Ace 4 + queen 2 gives 6 HCP, and five cards give one length point.
  EXPECT_EQ(suit.SuitHCP(), 6);
  EXPECT_EQ(suit.SuitLengthPoints(), 1);
  EXPECT_EQ(suit.SmallestRank(), 4);
  EXPECT_EQ(suit.SmallestCardBit(), 1 << 4);
}

TEST(SeatQueries, CountsOverTheSuits) {
  TSeat seat(North);
  EXPECT_EQ(seat.LongestSuit(), 4);
  SetHand(seat, "AK.AQJ98765..K2");
  seat.Suits[diamond].SmallToDeal = 1;
  seat.Suits[diamond].VoidMark = true;
  seat.Suits[club].VoidMark = true;
  EXPECT_EQ(seat.SuitsHeld(), 3);
  // TotalCards is 13: 2 + 8 + 2 held cards plus the one diamond still to deal. SuitsHeld stays 3
  // because diamonds has no card bit.
  EXPECT_EQ(seat.TotalCards(), 13);
  EXPECT_EQ(seat.VoidMarks(), 2);
  EXPECT_EQ(seat.LongestSuit(), 8);
  // The aces are in spades and hearts, and the kings in spades and clubs.
  EXPECT_EQ(seat.SuitsWithRank(14), 2);
  EXPECT_EQ(seat.SuitsWithRank(13), 2);
  // ClearSuits empties the card masks and the void marks.
  seat.ClearSuits();
  EXPECT_EQ(seat.TotalCards(), 0);
  EXPECT_EQ(seat.VoidMarks(), 0);
  EXPECT_EQ(seat.Suits[spade].Cards, 0);
  EXPECT_EQ(PartnerOf(West), East);
  EXPECT_EQ(PartnerOf(North), South);
}

// In play (kind 2) the trump suit comes first and the colours alternate, with spades first at no
// trump. In the dealer (kind 1) the order is spades, hearts, clubs, diamonds whatever the trump.
TEST(SeatQueries, SuitOrderOnTheTable) {
  struct Case {
    const char* id;
    uint8_t kind, trump;
    std::array<uint8_t, 4> order;
  } cases[] = {
      {"hearts in play", 2, heart, {heart, spade, diamond, club}},
      {"clubs in play", 2, club, {club, heart, spade, diamond}},
      {"diamonds in play", 2, diamond, {diamond, spade, heart, club}},
      {"spades in play", 2, spade, {spade, heart, club, diamond}},
      {"no trump in play", 2, NT, {spade, heart, club, diamond}},
      {"hearts in the dealer", 1, heart, {spade, heart, club, diamond}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    for (uint8_t place = 0; place < 4; ++place)
      EXPECT_EQ(TSeat::SuitAtPosition(place, c.kind, c.trump), c.order[place]);
  }
}

TEST(SeatRoutines, PickLowCardFollowsOrPrefers) {
  TSeat seat(East);
  // Spades K72, no hearts, diamonds J96, clubs A843.
  SetHand(seat, "K72..J96.A843");
  struct Case {
    const char* id;
    uint8_t position, led, winning;
    int32_t played;
    CardCode card;
  } cases[] = {
      {"follows with the lowest of the led suit", 2, spade, spade, 1, MakeCard(2, spade)},
      {"void in the led suit: the winning suit", 2, heart, diamond, 1, MakeCard(6, diamond)},
      {"leads the winning suit of the last trick", 1, club, spade, 4, MakeCard(2, spade)},
      {"winning suit not held: first suit from clubs", 1, spade, heart, 4, MakeCard(3, club)},
      {"first lead of the deal: first suit from clubs", 1, spade, spade, 0, MakeCard(3, club)},
  };
  // Position 1 is a lead. After a trick it is in the winning suit of that trick. When CardsPlayed
  // is 0, or that suit is not held, the search starts from clubs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TrickPosition = c.position;
    LedSuit = c.led;
    WinningSuit = c.winning;
    CardsPlayed = c.played;
    // Cleared so a case in which PickLowCard picks nothing cannot pass on the previous case's
    // card.
    CurrentCard = 0;
    seat.PickLowCard();
    EXPECT_EQ(CurrentCard, c.card);
  }
  SetHand(seat, "...");
  // An empty hand gives no card.
  seat.PickLowCard();
  EXPECT_EQ(CurrentCard, 0);
  // CardsPlayed is a global that other tests read, so it is put back.
  CardsPlayed = 0;
}

TEST(SeatRoutines, SelectSeatToPlaySetsThePlaceInTheTrick) {
  // With 51 cards played, for example, the seat is 3 and the place in the trick is 4.
  for (int played : {0, 5, 6, 51}) {
    SCOPED_TRACE(played);
    CardsPlayed = played;
    EXPECT_EQ(SelectSeatToPlay(), played % 4);
    EXPECT_EQ(TrickPosition, played % 4 + 1);
  }
  CardsPlayed = 0;
}

TEST(SeatRoutines, HandsDealtNeedsSeatsAndOwnHandFlagsClear) {
  // Requires that no earlier test left seats behind.
  ASSERT_EQ(Seats[0], nullptr);
  EXPECT_FALSE(HandsDealt());
  ClearOwnHandFlags();  // no seats: nothing to do
  HeadlessSeats seats;
  for (TSeat* seat : Seats) seat->OwnHand = true;
  ClearOwnHandFlags();
  for (TSeat* seat : Seats) EXPECT_FALSE(seat->OwnHand);
  // Freshly made seats count as dealt.
  EXPECT_TRUE(HandsDealt());
}

TEST(LoadSeats, HeadlessSeatsTakeTheRecordsHands) {
  HeadlessSeats seats;
  TFillRecord game;
  game.DealValid = true;
  game.Strain = heart;
  // Seat p gets all 13 cards of suit index p (0x7FFC sets rank bits 2 to 14) and nothing else.
  for (int p = 0; p < 4; ++p)
    for (int s = 0; s < 4; ++s) game.CardMasks[p][s] = p == s ? 0x7FFC : 0;  // seat p holds suit p
  // Stale trick state and a void mark, all of which loading must clear.
  Seats[2]->TrickCard = MakeCard(5, club);
  Seats[2]->LiftedCard = 3;
  Seats[1]->Suits[0].VoidMark = true;
  LoadSeatsFromGame(game);
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(Seats[p]->Suits[p].Cards, 0x7FFC);
    EXPECT_EQ(Seats[p]->Suits[p].Length, 13);
    EXPECT_EQ(Seats[p]->Suits[(p + 1) & 3].Length, 0);
    EXPECT_EQ(Seats[p]->TrickCard, 0);
    EXPECT_EQ(Seats[p]->LiftedCard, 0);
    // The ace of the held suit sits in the first place.
    EXPECT_EQ(Seats[p]->PanelOfRank(14, uint8_t(p)), 1);
  }
  EXPECT_FALSE(Seats[1]->Suits[0].VoidMark);

  // An invalid deal empties every seat.
  game.DealValid = false;
  LoadSeatsFromGame(game);
  for (int p = 0; p < 4; ++p)
    for (int s = 0; s < 4; ++s) EXPECT_EQ(Seats[p]->Suits[s].Cards, 0);
}

// ---- card places ----

class CardPlaces : public ::testing::Test {
 protected:
  // ProgramPhase is saved because these tests switch between the dealer order and the play order.
  void SetUp() override { savedPhase_ = ProgramPhase; }
  void TearDown() override { ProgramPhase = savedPhase_; }
  HeadlessSeats seats_;
  uint8_t savedPhase_ = 0;
};

// Records what a seat view would be told.
class ObserverRecord final : public TSeatObserver {
 public:
  // Records seat numbers in the order the calls arrive.
  void CardsDealt(const TSeat& seat) override { dealt.push_back(seat.Seat); }
  void CardsPlayed(const TSeat& seat) override { played.push_back(seat.Seat); }
  std::vector<int> dealt, played;
};

TEST_F(CardPlaces, DealShownForPlayPutsTrumpsFirst) {
  TFillRecord game;
  game.DealValid = true;
  game.Strain = heart;
  // North: AK spades, Q2 hearts, J diamonds, 3 clubs.
  game.CardMasks[North] = {1 << 3, 1 << 11, (1 << 12) | (1 << 2), (1 << 14) | (1 << 13)};
  // Phase 2 lays the cards out for play: hearts first as trumps, then spades, diamonds and clubs,
  // each from high to low.
  ProgramPhase = 2;
  LoadSeatsFromGame(game);
  TSeat* north = Seats[North];
  const CardCode expected[] = {MakeCard(12, heart), MakeCard(2, heart),    MakeCard(14, spade),
                               MakeCard(13, spade), MakeCard(11, diamond), MakeCard(3, club)};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(north->CardPlaces[i + 1].Card, expected[i]);
    EXPECT_FALSE(north->CardPlaces[i + 1].Played);
  }
  // Places after the sixth card are marked played and hold no card.
  for (int i = 7; i <= 13; ++i) {
    EXPECT_TRUE(north->CardPlaces[i].Played);
    EXPECT_EQ(north->CardPlaces[i].Card, 0);
  }
  // Places count from 1: the diamond jack is fifth, after QH, 2H, AS and KS.
  EXPECT_EQ(north->PanelOfRank(11, diamond), 5);
  EXPECT_EQ(north->PanelOfRank(2, heart), 2);
  EXPECT_EQ(north->PanelOfRank(2, spade), 0);  // not in the hand
  EXPECT_EQ(north->PanelOfRank(0, spade), 0);  // no card at all

  ProgramPhase = 1;  // the same hand in the custom dealer: spades, hearts, clubs, diamonds
  // DealCards lays the same hand out again in the phase 1 order.
  north->DealCards(heart);
  EXPECT_EQ(north->CardPlaces[1].Card, MakeCard(14, spade));
  EXPECT_EQ(north->CardPlaces[3].Card, MakeCard(12, heart));
  EXPECT_EQ(north->CardPlaces[5].Card, MakeCard(3, club));
  EXPECT_EQ(north->CardPlaces[6].Card, MakeCard(11, diamond));
}

TEST_F(CardPlaces, InvalidDealEmptiesEveryHandAndItsPlaces) {
  TFillRecord game;
  game.DealValid = true;
  for (int p = 0; p < 4; ++p)
    for (int s = 0; s < 4; ++s) game.CardMasks[p][s] = p == s ? 0x7FFC : 0;
  LoadSeatsFromGame(game);
  game.DealValid = false;
  LoadSeatsFromGame(game);
  for (TSeat* seat : Seats) {
    for (const TSuitData& suit : seat->Suits) EXPECT_EQ(suit.Cards, 0);
    for (int i = 1; i <= 13; ++i) {
      EXPECT_TRUE(seat->CardPlaces[i].Played);
      // A card of the deal before is found in no place.
      EXPECT_EQ(seat->CardPlaces[i].Card, 0);
    }
    EXPECT_EQ(seat->PanelOfRank(14, seat->Seat), 0);
  }
}

TEST_F(CardPlaces, HandsNotDealtWhileNorthShowsTwoClubsTwice) {
  // The same card in two places makes HandsDealt false.
  for (int i : {12, 13}) Seats[North]->CardPlaces[i].Card = MakeCard(2, club);
  EXPECT_FALSE(HandsDealt());
  Seats[North]->CardPlaces[13].Card = MakeCard(3, club);
  EXPECT_TRUE(HandsDealt());
}

TEST_F(CardPlaces, TheObserverIsToldOfDealsAndPlays) {
  ObserverRecord record;
  // Only East has an observer, so only East's deal is recorded.
  Seats[East]->Observer = &record;
  TFillRecord game;
  game.DealValid = true;
  for (int p = 0; p < 4; ++p)
    for (int s = 0; s < 4; ++s) game.CardMasks[p][s] = p == s ? 0x7FFC : 0;
  LoadSeatsFromGame(game);
  EXPECT_EQ(record.dealt, std::vector<int>{East});
  EXPECT_TRUE(record.played.empty());
  // A place is marked played before NotifyCardsPlayed reports the seat.
  Seats[East]->CardPlaces[1].Played = true;
  Seats[East]->NotifyCardsPlayed();
  EXPECT_EQ(record.played, std::vector<int>{East});
  Seats[East]->Observer = nullptr;
  Seats[East]->DealCards(NT);  // no one to tell
  EXPECT_EQ(record.dealt.size(), 1u);
}
