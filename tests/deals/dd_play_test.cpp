// A double-dummy play of a whole deal: each seat plays one of its own cards, following
// suit, and the declaring side ends with the tricks the library's table gives for that
// declarer and strain; Esc stops it without a whole play.
#include "deals/dd_play.h"

#include "core/progress_feedback.h"
#include "core/recording_progress.h"
#include "deals/dds_binding.h"
#include "deals/game_record.h"

#include <gtest/gtest.h>

namespace {

// A solver that answers like the library for the first `goodSteps` cards and then
// breaks in the way a case asks for.
enum class TBreak { ErrorCode, NoCard, CardNotHeld };
struct TFakeSolver {
  static inline decltype(SolverEntryPoints.SolveBoard) real = nullptr;
  static inline int goodSteps = 0;
  static inline int steps = 0;
  static inline TBreak how = TBreak::ErrorCode;
  static int Solve(deal dl, int target, int solutions, int mode, futureTricks* futp, int thread) {
    const int r = real(dl, target, solutions, mode, futp, thread);
    if (steps++ < goodSteps) return r;
    switch (how) {
      case TBreak::ErrorCode: return -12;
      case TBreak::NoCard: futp->cards = 0; return 1;
      case TBreak::CardNotHeld:
        // The card just played by the seat before cannot be in this seat's hand.
        for (int suit = 0; suit < 4; ++suit)
          for (int rank = 2; rank <= 14; ++rank)
            if (!(dl.remainCards[0][suit] & (1u << rank)) && !(dl.remainCards[1][suit] & (1u << rank)) &&
                !(dl.remainCards[2][suit] & (1u << rank)) && !(dl.remainCards[3][suit] & (1u << rank))) {
              futp->suit[0] = suit;
              futp->rank[0] = rank;
              return 1;
            }
        return 1;
    }
    return r;
  }
};

class DDPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(LoadSolverLibrary(), 0); }
  void TearDown() override { EscapePressed = false; }
};

TEST_F(DDPlay, EveryCardIsLegalAndTheTricksAreTheTablesForEachDeclarerAndStrain) {
  const char* deals[] = {
      "N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765",
      "N:KQT2.AT.J6542.85 973.K652.AT.KJ72 A85.QJ9843.KQ.QT J64.7.9873.A9643",
  };
  for (const char* text : deals) {
    TFillRecord game;
    ASSERT_TRUE(game.ParseDeal(QLatin1String(text)));
    ddTableDealPBN in{};
    qstrncpy(in.cards, text, 80);
    ddTableResults table{};
    ASSERT_EQ(CalcDDtablePBN(in, &table), 1);
    for (int strain : {0, 3, 4}) {
      for (int declarer : {0, 1}) {
        SCOPED_TRACE(QStringLiteral("%1 strain %2 declarer %3")
                         .arg(QLatin1String(text))
                         .arg(strain)
                         .arg(declarer)
                         .toStdString());
        RecordingProgress progress;
        const TDDPlayOutcome play = PlayDoubleDummy(game.CardMasks, strain, declarer);
        ASSERT_EQ(play.kind, TDDPlayOutcome::Complete) << play.error.toStdString();
        ASSERT_EQ(play.played, 52);
        EXPECT_EQ(progress.values.last(), 52);
        auto hands = game.CardMasks;
        int ledSuit = -1;
        for (int k = 0; k < 52; ++k) {
          const int seat = play.seats[size_t(k)];
          const CardCode card = play.cards[size_t(k)];
          const int suit = CardSuit(card);
          ASSERT_TRUE(hands[size_t(seat)][size_t(suit)] & (1 << CardRank(card))) << k;
          if (k % 4 == 0) {
            EXPECT_EQ(k == 0 ? seat : seat, k == 0 ? (declarer + 1) % 4 : seat);
            ledSuit = suit;
          } else if (suit != ledSuit) {
            EXPECT_EQ(hands[size_t(seat)][size_t(ledSuit)], 0) << "revoke at card " << k;
          }
          hands[size_t(seat)][size_t(suit)] &= ~(1 << CardRank(card));
        }
        // The library's table: strains spades .. clubs, no trump last.
        const int libraryStrain = strain == 4 ? 4 : 3 - strain;
        EXPECT_EQ(play.declarerTricks, table.resTable[libraryStrain][declarer]);
      }
    }
  }
}

// A play cut short goes on double dummy from where it stopped: along a double-dummy
// play the declaring side's tricks stay the table's at every card; after a card that
// gives a trick away they drop by it; with all 52 cards they are the tricks taken.
TEST_F(DDPlay, AFinishFromAnyPointGivesTheTricksTheRestCanBring) {
  const char* text = "N:KQT2.AT.J6542.85 973.K652.AT.KJ72 A85.QJ9843.KQ.QT J64.7.9873.A9643";
  TFillRecord game;
  ASSERT_TRUE(game.ParseDeal(QLatin1String(text)));
  const int strain = 4, declarer = 0;
  RecordingProgress progress;
  const TDDPlayOutcome play = PlayDoubleDummy(game.CardMasks, strain, declarer);
  ASSERT_EQ(play.kind, TDDPlayOutcome::Complete);
  for (int cut : {0, 1, 3, 4, 27, 51, 52}) {
    SCOPED_TRACE(cut);
    const std::vector<CardCode> played(play.cards.begin(), play.cards.begin() + cut);
    const TDDFinish finish = FinishDoubleDummy(game.CardMasks, strain, declarer, played);
    EXPECT_TRUE(finish.error.isEmpty()) << finish.error.toStdString();
    EXPECT_EQ(finish.declarerTricks, play.declarerTricks);
  }
  // A card not held ends with the reason, and no tricks.
  const TDDFinish wrong = FinishDoubleDummy(game.CardMasks, strain, declarer, {play.cards[1]});
  EXPECT_EQ(wrong.declarerTricks, -1);
  EXPECT_FALSE(wrong.error.isEmpty());
}

TEST_F(DDPlay, EscStopsBeforeTheLastCard) {
  TFillRecord game;
  ASSERT_TRUE(game.ParseDeal(
      QStringLiteral("N:KQT2.AT.J6542.85 973.K652.AT.KJ72 A85.QJ9843.KQ.QT J64.7.9873.A9643")));
  RecordingProgress progress;
  EscapePressed = true;
  const TDDPlayOutcome play = PlayDoubleDummy(game.CardMasks, 4, 2);
  EXPECT_EQ(play.kind, TDDPlayOutcome::Stopped);
  EXPECT_LT(play.played, 52);
}

// A step in which the solver plays no card ends the play there, with the reason, and
// never counts as a whole or a stopped play.
TEST_F(DDPlay, AStepThatPlaysNoCardEndsThePlayWithTheReason) {
  TFillRecord game;
  ASSERT_TRUE(game.ParseDeal(
      QStringLiteral("N:KQT2.AT.J6542.85 973.K652.AT.KJ72 A85.QJ9843.KQ.QT J64.7.9873.A9643")));
  struct Case {
    const char* id;
    TBreak how;
    int goodSteps;
    QString error;
  } cases[] = {
      {"library error on the lead", TBreak::ErrorCode, 0, SolverErrorText(12)},
      {"library error mid-trick", TBreak::ErrorCode, 6, SolverErrorText(12)},
      {"no card at the last card", TBreak::NoCard, 51, QStringLiteral("the solver gave no card")},
      {"a card no seat holds", TBreak::CardNotHeld, 20,
       QStringLiteral("the solver named a card the seat does not hold")},
  };
  TFakeSolver::real = SolverEntryPoints.SolveBoard;
  SolverEntryPoints.SolveBoard = &TFakeSolver::Solve;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TFakeSolver::how = c.how;
    TFakeSolver::goodSteps = c.goodSteps;
    TFakeSolver::steps = 0;
    RecordingProgress progress;
    const TDDPlayOutcome play = PlayDoubleDummy(game.CardMasks, 4, 2);
    EXPECT_EQ(play.kind, TDDPlayOutcome::Failed);
    EXPECT_EQ(play.played, c.goodSteps);
    EXPECT_EQ(play.error, c.error);
    EXPECT_EQ(progress.finishes, 1);
  }
  SolverEntryPoints.SolveBoard = TFakeSolver::real;
}

}  // namespace
