#include "core/play_state.h"

#include "core/cards.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Plays `card` onto the trick the way the trick-play engine does: the first
// card wins by being led, each later one only when it beats the winner.
bool PlayCard(CardCode card, int trump) {
  CurrentCard = card;
  const int suit = CardSuit(card);
  if (TrickPosition == 1) {
    LedSuit = uint8_t(suit);
  } else if (!BeatsWinningCard(suit, trump)) {
    TrickPosition = uint8_t(TrickPosition % 4 + 1);
    return false;
  }
  WinningCard = card;
  WinningSuit = uint8_t(suit);
  TrickPosition = uint8_t(TrickPosition % 4 + 1);
  return true;
}

void StartTrick() {
  TrickPosition = 1;
  WinningCard = 0;
  CurrentCard = 0;
}

}  // namespace

TEST(PlayState, BeatsWinningCardFollowsTheTrick) {
  struct Step {
    CardCode card;
    bool wins;
  };
  struct Case {
    const char* id;
    int trump;
    std::vector<Step> steps;
  } cases[] = {
      {"higher card of the led suit wins",
       spade,
       {{MakeCard(7, club), true},
        {MakeCard(9, club), true},
        {MakeCard(8, club), false},
        {MakeCard(14, club), true}}},
      {"lower card and discard leave the lead",
       heart,
       {{MakeCard(10, diamond), true},
        {MakeCard(2, diamond), false},
        {MakeCard(14, club), false},
        {MakeCard(14, spade), false}}},
      {"ruff, overruff, then a high card of the led suit",
       heart,
       {{MakeCard(9, spade), true},
        {MakeCard(2, heart), true},
        {MakeCard(3, heart), true},
        {MakeCard(14, spade), false}}},
      {"lower trump does not underruff",
       heart,
       {{MakeCard(9, spade), true},
        {MakeCard(5, heart), true},
        {MakeCard(4, heart), false},
        {MakeCard(13, spade), false}}},
      {"trump lead is beaten only by a higher trump",
       diamond,
       {{MakeCard(8, diamond), true},
        {MakeCard(14, club), false},
        {MakeCard(12, diamond), true},
        {MakeCard(11, diamond), false}}},
      {"no trump: another suit never wins",
       NT,
       {{MakeCard(3, club), true},
        {MakeCard(14, spade), false},
        {MakeCard(14, heart), false},
        {MakeCard(14, diamond), false}}},
      {"no trump: the ace of the led suit wins",
       NT,
       {{MakeCard(13, heart), true},
        {MakeCard(2, heart), false},
        {MakeCard(14, heart), true},
        {MakeCard(14, spade), false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    StartTrick();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(PlayCard(c.steps[i].card, c.trump), c.steps[i].wins);
    }
  }
}

TEST(PlayState, BeatsWinningCardReadsTheGlobals) {
  // The function itself is the rule, independent of any trick bookkeeping.
  WinningCard = MakeCard(12, spade);
  WinningSuit = spade;
  CurrentCard = MakeCard(13, spade);
  EXPECT_TRUE(BeatsWinningCard(spade, NT));
  CurrentCard = MakeCard(11, spade);
  EXPECT_FALSE(BeatsWinningCard(spade, NT));
  CurrentCard = MakeCard(2, club);
  EXPECT_TRUE(BeatsWinningCard(club, club));
  EXPECT_FALSE(BeatsWinningCard(club, NT));
  WinningSuit = club;  // already ruffed with the club king
  WinningCard = MakeCard(13, club);
  EXPECT_FALSE(BeatsWinningCard(club, club));
}

TEST(PlayState, AddCardToTrickKeepsTheWinnerAndTheLedSuit) {
  // Hearts trumps. West leads the spade king, North follows low, East ruffs,
  // South overruffs: South wins; a discard after a lead leaves the leader winning.
  struct Play {
    uint8_t seat;
    CardCode card;
    uint8_t winner;
  };
  const Play ruffed[] = {{West, MakeCard(13, spade), West},
                         {North, MakeCard(4, spade), West},
                         {East, MakeCard(3, heart), East},
                         {South, MakeCard(9, heart), South}};
  for (size_t i = 0; i < std::size(ruffed); ++i) {
    SCOPED_TRACE(i);
    CurrentCard = ruffed[i].card;
    AddCardToTrick(ruffed[i].seat, i == 0, heart);
    EXPECT_EQ(WinningSeat, ruffed[i].winner);
    EXPECT_EQ(LedSuit, spade);
  }
  EXPECT_EQ(WinningCard, MakeCard(9, heart));
  CurrentCard = MakeCard(2, diamond);
  AddCardToTrick(East, true, NT);
  CurrentCard = MakeCard(14, club);
  AddCardToTrick(South, false, NT);
  EXPECT_EQ(WinningSeat, East);
  EXPECT_EQ(LedSuit, diamond);
}
