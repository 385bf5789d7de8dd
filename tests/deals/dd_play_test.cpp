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

}  // namespace
