/*
 * Checks card codes, rank masks and deal text. As the tests build them, a card code holds its rank
 * as the bit 1 << rank and its suit as a number in the low bits, so the ace of spades is (1 << 14)
 * | 3 and cards of one suit order by rank. Rank masks use the same bits, where the value 1 stands
 * for a blank or unknown rank. DealToPBN writes a seat letter and then four hands, clockwise from
 * that seat.
 */
#include "core/cards.h"

#include <gtest/gtest.h>

// Every one of the 52 cards must read back from its suit-then-rank text, while CardToText writes
// the rank first. Codes 0 and 1 hold no rank bit and so write nothing.
TEST(Cards, CodeTextsRoundTrip) {
  const CardCode aceOfSpades = (1 << 14) | 3;
  EXPECT_EQ(CardToText(aceOfSpades), "AS");
  EXPECT_EQ(CardToSuitRankText(aceOfSpades), "SA");
  EXPECT_EQ(TextToCard("SA"), aceOfSpades);
  EXPECT_EQ(CardSuit(aceOfSpades), spade);
  EXPECT_EQ(CardRank(aceOfSpades), 14);
  EXPECT_EQ(HighestRank(aceOfSpades), 14);
  for (int suit = club; suit <= spade; ++suit)
    for (int rank = 2; rank <= 14; ++rank) {
      const CardCode card = MakeCard(rank, suit);
      SCOPED_TRACE(CardToText(card).toStdString());
      EXPECT_EQ(TextToCard(CardToSuitRankText(card)), card);
      EXPECT_EQ(CardRank(card), rank);
      EXPECT_EQ(HighestRank(card), rank);
      EXPECT_EQ(LowestRank(card), rank);
    }
  EXPECT_EQ(CardToText(0), "");
  EXPECT_EQ(CardToText(1), "");
  EXPECT_LT(MakeCard(13, heart), MakeCard(14, heart));
}

// A suit letter or digit must come first and a rank second. A lower-case suit is accepted but a
// lower-case rank is not, and characters after the second are ignored.
TEST(Cards, TextToCardRejects) {
  struct Case {
    const char* text;
    CardCode card;
  } cases[] = {{"NA", 0},
               {"S1", 0},
               {"sa", 0},
               {"S", 0},
               {"", 0},
               {"SX", 0},
               {"X5", 0},
               {"s5", MakeCard(5, spade)},
               {"CT", MakeCard(10, club)},
               {"H7x", MakeCard(7, heart)},
               {"0A", MakeCard(14, club)},
               {"S\u00e9", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToCard(QString::fromUtf8(c.text)), c.card);
  }
}

// Bit 1 is no rank: RanksToText leaves it out and LowestRank skips it. On an empty mask
// LowestCardRank gives 14, LowestRank gives 0 and HighestRankBit gives 1.
TEST(RankMasks, QueriesAtTheirEdges) {
  EXPECT_EQ(RanksToText((1 << 1) | (1 << 3) | (1 << 14)), "A3");
  EXPECT_EQ(RanksToText((1 << 14) | (1 << 13) | (1 << 12) | (1 << 2)), "AKQ2");
  EXPECT_EQ(RanksToText(0), "");
  EXPECT_EQ(LowestCardRank(0), 14);
  EXPECT_EQ(LowestCardRank(1 << 14), 14);
  EXPECT_EQ(LowestCardRank((1 << 14) | (1 << 9)), 9);
  EXPECT_EQ(LowestRank(0), 0);
  EXPECT_EQ(LowestRank(1), 0);
  EXPECT_EQ(LowestRank((1 << 1) | (1 << 7)), 7);
  EXPECT_EQ(HighestRankBit(2), 1);
  EXPECT_EQ(HighestRankBit(0), 1);
  EXPECT_EQ(HighestRankBit((1 << 5) | (1 << 11)), 1 << 11);
}

// Digits 2 to 10 and T, J, Q, K, A give their rank bits, - and 0 give the value 1, and an unknown
// letter such as Z gives bit 9.
TEST(RankMasks, RankBitOfDealTexts) {
  struct Case {
    const char* text;
    int32_t bit;
  } cases[] = {{"-", 1},
               {"0", 1},
               {"1", 2},
               {"2", 1 << 2},
               {"9", 1 << 9},
               {"10", 1 << 10},
               {"T", 1 << 10},
               {"J", 1 << 11},
               {"Q", 1 << 12},
               {"K", 1 << 13},
               {"A", 1 << 14},
               {"Z", 1 << 9},
               // Importers hand over whatever a damaged file holds: never a shift past the integer.
               {"", 0},
               {"99", 1 << 9},
               {"40", 0},
               {"15", 0},
               {"-5", 0},
               {"31", 0},
               {"123456789012", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RankBit(c.text), c.bit);
  }
}

TEST(DealTexts, DealToPBN) {
  // An empty deal still writes all four hands as three dots each, with a blank after the last.
  EXPECT_EQ(DealToPBN(East, TDeal{}), "E:... ... ... ... ");
  // A full deal: 70 characters before the cut, so the trailing blank goes.
  TDeal deal{};
  const int suitOf[4] = {spade, heart, diamond, club};
  // Each seat gets all thirteen cards of a different suit, since 0x7ffc sets bits 2 to 14.
  for (int seat = North; seat <= West; ++seat) deal[seat][suitOf[seat]] = 0x7ffc;
  const QString text = DealToPBN(North, deal);
  EXPECT_EQ(text, "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432");
  EXPECT_EQ(DealToPBN(West, deal), "W:...AKQJT98765432 AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432.");
  // Fewer than 52 cards keep the blank at the end.
  deal[West][club] = 1 << 2;
  EXPECT_EQ(DealToPBN(North, deal), "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...2 ");
}
