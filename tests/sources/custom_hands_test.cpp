// Placing, returning, moving and undoing cards in the custom dealer's hands.
#include "sources/custom_hands.h"

#include "core/recording_feedback.h"
#include "platform/sound.h"

#include <gtest/gtest.h>

namespace {

// Seat and suit numbers as DealCard takes them; spades are Sp because S already names South.
constexpr int N = 0, E = 1, S = 2, W = 3;
constexpr int C = 0, D = 1, H = 2, Sp = 3;

// Records every (f, d) pair sent to the beep handler while in scope; the destructor installs an
// empty handler.
struct Beeps {
  Beeps() {
    platform::SetBeepHandler([this](int f, int d) { heard.push_back({f, d}); });
  }
  ~Beeps() { platform::SetBeepHandler({}); }
  std::vector<std::pair<int, int>> heard;
};

}  // namespace

// DealCard returns 0 when the card is placed, 3 for a card another hand holds, 2 for a third void
// mark, and 1 for a hand with no room. Each refusal except the quiet case below shows its message.
TEST(CustomHands, RefusalsAndTheirMessages) {
  RecordingFeedback feedback;
  TCustomHands hands;
  EXPECT_EQ(hands.DealCard(N, Sp, 14), 0);
  EXPECT_EQ(hands.DealCard(E, Sp, 14), 3);  // already dealt
  EXPECT_EQ(hands.DealCard(E, C, 0), 0);
  EXPECT_EQ(hands.DealCard(E, D, 0), 0);
  EXPECT_EQ(hands.DealCard(E, H, 0), 2);  // a third void mark
  EXPECT_EQ(feedback.texts(), QStringList({QStringLiteral("This card has already been dealt!"),
                                           QStringLiteral("Dealing problem!")}));
  // A hand over 13 takes a card until its count less its marks reaches 14.
  TCustomHands full;
  for (int r = 2; r <= 14; ++r) {
    ASSERT_EQ(full.DealCard(S, H, r), 0);
  }
  EXPECT_EQ(full.DealCard(S, D, 5), 0);  // the 14th
  EXPECT_EQ(full.DealCard(S, D, 6), 1);
  EXPECT_EQ(feedback.texts().last(),
            QStringLiteral("You must delete some cards from this hand before adding another"));
}

// QuietDealing keeps the return codes but silences messages and beeps. This includes the beep
// North's thirteenth card, the last heart, would otherwise give.
TEST(CustomHands, QuietDealingSaysNothing) {
  RecordingFeedback feedback;
  Beeps beeps;
  TCustomHands hands;
  hands.QuietDealing = true;
  hands.DealCard(N, Sp, 14);
  EXPECT_EQ(hands.DealCard(E, Sp, 14), 3);
  for (int r = 2; r <= 13; ++r) {
    hands.DealCard(N, H, r);
  }
  EXPECT_TRUE(feedback.texts().isEmpty());
  EXPECT_TRUE(beeps.heard.empty());
}

// A void mark sends the suit's placed cards and small cards back to the deck, so the ace button is
// free again with Holder 4, no hand. Afterwards an honour leaves the mark in place, while a small
// card clears it.
TEST(CustomHands, VoidMarkReturnsTheSuitAndSmallCardsClearIt) {
  TCustomHands hands;
  hands.DealCard(W, D, 14);
  hands.DealCard(W, D, 3);
  hands.DealCard(W, D, kSmallCode);
  hands.DealCard(W, D, kVoidCode);
  EXPECT_EQ(hands.Hands[W].Suits[D], (TSuitPattern{0, 0, true}));
  EXPECT_FALSE(hands.Buttons[D][14].Dealt);
  EXPECT_EQ(hands.Buttons[D][14].Holder, 4);
  hands.DealCard(W, D, 13);  // an honour leaves the mark
  EXPECT_TRUE(hands.Hands[W].Suits[D].Void);
  hands.DealCard(W, D, 4);  // a small card clears it
  EXPECT_FALSE(hands.Hands[W].Suits[D].Void);
}

// Eight ranks, 2 to 9, count as small. Five x, East's 2 and 3 and South's 9 make eight, so the x
// button and the free small ranks 4 to 8 close, while the 10 stays open. Taking back the 9 reopens
// them.
TEST(CustomHands, EightSmallCardsCloseTheSmallButtons) {
  TCustomHands hands;
  for (int i = 0; i < 5; ++i) {
    hands.DealCard(N, C, kSmallCode);
  }
  hands.DealCard(E, C, 2);
  hands.DealCard(E, C, 3);
  EXPECT_FALSE(hands.Buttons[C][kSmallCode].Dealt);
  hands.DealCard(S, C, 9);
  EXPECT_EQ(hands.SmallCardCount(C), 8);
  EXPECT_TRUE(hands.Buttons[C][kSmallCode].Dealt);
  for (int r = 4; r <= 8; ++r) {
    EXPECT_TRUE(hands.Buttons[C][r].Dealt) << r;
  }
  EXPECT_FALSE(hands.Buttons[C][10].Dealt);
  hands.UnDealCard(S, C, 9);
  EXPECT_FALSE(hands.Buttons[C][kSmallCode].Dealt);
  EXPECT_FALSE(hands.Buttons[C][5].Dealt);  // free small cards can be placed again
}

// With diamonds active, North's thirteenth heart moves dealing on to East and spades and gives one
// beep. Keying the ace of hearts, already held, gives a different beep.
TEST(CustomHands, ThirteenthCardMovesOnAndBeeps) {
  Beeps beeps;
  TCustomHands hands;
  hands.NewSuitActive(D);
  for (int r = 2; r <= 14; ++r) {
    hands.DealCard(N, H, r);
  }
  EXPECT_EQ(hands.CurrentHand, E);
  EXPECT_EQ(hands.CurrentSuit, Sp);
  EXPECT_EQ(beeps.heard, (std::vector<std::pair<int, int>>{{275, 120}}));
  hands.SetCurrHand(N);
  hands.NewSuitActive(H);
  hands.KeyDeal(14);  // its button is out of the deck
  EXPECT_EQ(beeps.heard.back(), std::make_pair(475, 160));
}

// Each Undo restores the state before one step. The fourth one, unlike the first three, makes the
// handler record {0, 0}.
TEST(CustomHands, UndoTakesBackEveryKindOfStep) {
  Beeps beeps;
  TCustomHands hands;
  hands.DealCard(N, Sp, 14);
  hands.DealCard(E, H, kSmallCode);
  hands.DealCard(S, C, kVoidCode);
  hands.MoveCard(N, W, Sp, 14);
  hands.Undo();
  EXPECT_FALSE(hands.Hands[S].Suits[C].Void);
  hands.Undo();
  EXPECT_EQ(hands.Hands[E].Suits[H].Small, 0);
  hands.Undo();
  EXPECT_EQ(hands.Hands[W].Suits[Sp].Cards, 0);
  EXPECT_FALSE(hands.Buttons[Sp][14].Dealt);
  EXPECT_TRUE(beeps.heard.empty());
  hands.Undo();
  EXPECT_EQ(beeps.heard, (std::vector<std::pair<int, int>>{{0, 0}}));
}

// Four whole suits and four small cards make 4 × 13 + 4 = 56 steps, and all are kept. Undoing
// until the history is empty leaves an empty TDealPattern.
TEST(CustomHands, HistoryKeepsEveryStepPastFiftyTwo) {
  // Four hands of a whole suit and one "x" each: 56 steps outstanding.
  TCustomHands hands;
  hands.QuietDealing = true;
  for (int h = 0; h < 4; ++h) {
    for (int r = 2; r <= 14; ++r) {
      ASSERT_EQ(hands.DealCard(h, 3 - h, r), 0);
    }
    ASSERT_EQ(hands.DealCard(h, h, kSmallCode), 0);
  }
  EXPECT_EQ(hands.DealHistory.size(), 56u);
  while (!hands.DealHistory.empty()) {
    hands.Undo();
  }
  EXPECT_EQ(hands.Hands, TDealPattern{});
}

// Placed cards and small counts change hands, while South's club void mark stays with South. Cards
// holds one bit per rank, bit 12 for rank 12.
TEST(CustomHands, SwapExchangesPlacedCardsOnly) {
  TCustomHands hands;
  hands.DealCard(N, Sp, 14);
  hands.DealCard(N, H, kSmallCode);
  hands.DealCard(S, C, kVoidCode);
  hands.DealCard(S, D, 12);
  hands.Swap(N, S);
  EXPECT_EQ(hands.Hands[N].Suits[D].Cards, 1 << 12);
  EXPECT_EQ(hands.Hands[S].Suits[Sp].Cards, 1 << 14);
  EXPECT_EQ(hands.Hands[N].Suits[H].Small, 1);
  EXPECT_TRUE(hands.Hands[S].Suits[C].Void);
}

TEST(CustomHands, FinishDealingFillsOrSaysWhy) {
  RecordingFeedback feedback;
  // A fixed seed makes the random completion repeat from run to run.
  std::mt19937 rng(7);
  TCustomHands hands;
  hands.DealCard(N, Sp, 14);
  hands.DealCard(N, Sp, 13);
  hands.DealCard(N, Sp, kSmallCode);
  hands.DealCard(N, Sp, kSmallCode);
  // North's placed ace, king and two small spades stay, so the completed hand has exactly four
  // spades, and void marks are hidden afterwards.
  ASSERT_TRUE(hands.FinishDealing(rng));
  EXPECT_TRUE(hands.Complete());
  EXPECT_FALSE(hands.ShowVoidMarks);
  EXPECT_EQ(hands.Hands[N].Suits[Sp].Length(), 4);

  TCustomHands impossible;
  // North, East and West are void in clubs and diamonds, so all 26 of those cards would have to go
  // to South, which holds 13. FinishDealing fails and leaves Hands as they were.
  for (int h : {N, E, W}) {
    impossible.DealCard(h, C, kVoidCode);
    impossible.DealCard(h, D, kVoidCode);
  }
  const TDealPattern before = impossible.Hands;
  EXPECT_FALSE(impossible.FinishDealing(rng));
  EXPECT_EQ(impossible.Hands, before);
  EXPECT_EQ(feedback.texts().last(), QStringLiteral("Use a less restrictive hand pattern"));

  TCustomHands longHand;
  for (int r = 2; r <= 14; ++r) {
    longHand.DealCard(E, H, r);
  }
  // Thirteen hearts plus the club 5 give East 14 cards; the expected message keeps its double
  // space.
  longHand.DealCard(E, C, 5);
  EXPECT_FALSE(longHand.FinishDealing(rng));
  EXPECT_EQ(feedback.texts().last(), QStringLiteral("Error: More than 13 cards dealt to  East"));
}
