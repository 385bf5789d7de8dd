/*
 * Tests TTrick's tracking of the trick winner and the reset of the global play state. Each trick
 * case starts at the first card's seat and adds the cards in order, with only the first flagged as
 * the lead. It then checks the leader, the led suit and the winning seat. A card code of 0 never
 * wins; when no card can be read, the leader keeps the trick and the led suit reads as club. The
 * play-state test sets the globals, checks that they are the fields of PlayTrick, then checks that
 * ResetPlayState restores the start values.
 */
#include "core/trick.h"

#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/play_state.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One card of a trick: the seat that played it and its code.
struct Step {
  uint8_t seat;
  CardCode card;  // 0: a card that could not be read
};

}  // namespace

TEST(Trick, WinnerOfFourCards) {
  struct Case {
    const char* id;
    int trump;
    std::vector<Step> cards;
    uint8_t winner;
    uint8_t ledSuit;
  } cases[] = {
      {"highest of the led suit",
       NT,
       {{West, MakeCard(9, heart)},
        {North, MakeCard(14, heart)},
        {East, MakeCard(14, spade)},
        {South, MakeCard(10, heart)}},
       North,
       heart},
      {"ruff and overruff",
       spade,
       {{East, MakeCard(13, diamond)},
        {South, MakeCard(2, spade)},
        {West, MakeCard(3, spade)},
        {North, MakeCard(14, diamond)}},
       West,
       diamond},
      {"unreadable lead loses to the first card read",
       heart,
       {{South, 0}, {West, MakeCard(2, club)}, {North, MakeCard(5, club)}, {East, MakeCard(4, club)}},
       North,
       club},
      {"unreadable card never wins, clubs trumps or not",
       club,
       {{North, MakeCard(2, heart)}, {East, 0}, {South, 0}, {West, MakeCard(3, diamond)}},
       North,
       heart},
      {"no card read: the leader keeps the trick",
       NT,
       {{East, 0}, {South, 0}, {West, 0}, {North, 0}},
       East,
       club},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TTrick trick;
    trick.Start(c.cards.front().seat);
    // i == 0 marks only the first Add as the lead, which fixes LedSuit; every Add gets the same
    // trump.
    for (size_t i = 0; i < c.cards.size(); ++i) trick.Add(c.cards[i].card, c.cards[i].seat, i == 0, c.trump);
    EXPECT_EQ(trick.WinningSeat, c.winner);
    EXPECT_EQ(trick.LedSuit, c.ledSuit);
    EXPECT_EQ(trick.Leader, c.cards.front().seat);
  }
}

TEST(Trick, StartForgetsTheTrickBefore) {
  TTrick trick;
  trick.Start(West);
  trick.Add(MakeCard(14, spade), West, true, NT);
  trick.Start(North);
  // With no card yet, Start leaves WinningCard at 0 and makes the new leader the winner.
  EXPECT_EQ(trick.WinningCard, 0);
  EXPECT_EQ(trick.WinningSeat, North) << "with no card yet the leader holds the trick";
}

TEST(PlayState, ResetPutsBackTheStartValues) {
  CurrentCard = MakeCard(5, heart);
  SeatToPlay = LastSeat = West;
  TrickPosition = 3;
  CardsPlayed = TricksDone = DeclarerTricks = 7;
  // AddCardToTrick is given no card, yet PlayTrick takes CurrentCard, the 5 of hearts, as its
  // winning card.
  AddCardToTrick(East, true, NT);
  EXPECT_EQ(PlayTrick.WinningCard, MakeCard(5, heart)) << "the names are the fields of the trick";
  EXPECT_EQ(WinningSeat, East);
  ResetPlayState();
  EXPECT_EQ(CurrentCard, 0);
  EXPECT_EQ(SeatToPlay, 0);
  // TrickPosition restarts at 1, not 0, while every counter beside it goes back to 0.
  EXPECT_EQ(TrickPosition, 1);
  EXPECT_EQ(CardsPlayed + TricksDone + DeclarerTricks, 0);
  EXPECT_EQ(WinningCard, 0);
  EXPECT_EQ(WinningSeat, 0);
}
