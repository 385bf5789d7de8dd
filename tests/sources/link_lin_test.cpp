/*
 * Tests for ReadLinkLIN, which completes a THistoryGame built from a page row using the row's LIN
 * record: player names, deal, dealer, board, vulnerability, auction with notes, play, and the
 * score once the result is known. Row() builds the few tags the page reader gives before the
 * record is read. Records it cannot read go into the problems list instead of stopping the read.
 */
#include "sources/link_lin.h"

#include <gtest/gtest.h>

namespace {

THistoryGame Row(const char* contract, const char* declarer, const char* result, bool scorePending) {
  THistoryGame game;
  game.ID = QStringLiteral("1");
  game.SetTag(QStringLiteral("Contract"), QString::fromLatin1(contract));
  game.SetTag(QStringLiteral("Declarer"), QString::fromLatin1(declarer));
  game.SetTag(QStringLiteral("Result"), QString::fromLatin1(result));
  game.ScorePending = scorePending;
  return game;
}

}  // namespace

TEST(LinkLin, ARowsRecordFillsItsGame) {
  THistoryGame game = Row("1NT", "S", "7", true);
  QStringList problems;
  // The digit after "md" names the dealer, and 3 gives North here. With "sv|e" the declaring side
  // is not vulnerable, so 1NT making 7 tricks scores 40 + 50 = 90. The "an" after the alerted 1NT
  // becomes Note1, and the Link value runs from "myhand=" to the closing quote.
  ReadLinkLIN(game,
              "https://x/handviewer.html?lin=pn|Sam,Wes,Nat,Eve|st||md|3SAKQ2HAK3DJ54CT98,S9876HQJ2DKQ3C765,"
              "SJT5H987DA987CAKQ,SJT5H987DA987CAKQ|rh||ah|Board 5|sv|e|mb|p|mb|1N!|an|15-17|mb|p|mb|p|mb|p|"
              "pg||pc|D6|pc|DJ|pc|DK|pc|DA|pg||mc|7|&myhand=xyz\"",
              problems);
  EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
  EXPECT_EQ(game.Tag("South"), "Sam");
  EXPECT_EQ(game.Tag("East"), "Eve");
  EXPECT_EQ(game.Tag("Dealer"), "N");
  // East's hand is what the other three leave, not the record's copy of West's.
  EXPECT_EQ(game.Tag("Deal"), "N:JT5.987.A987.AKQ 43.T654.T62.J432 AKQ2.AK3.J54.T98 9876.QJ2.KQ3.765");
  EXPECT_EQ(game.Tag("Board"), "5");
  EXPECT_EQ(game.Tag("Vulnerable"), "EW");
  EXPECT_EQ(game.Tag("Score"), "90");
  EXPECT_EQ(game.Tag("Auction"), "N,Pass,1NT=1=,Pass,Pass,Pass");
  EXPECT_EQ(game.DataValue("Note1"), "15-17");
  EXPECT_EQ(game.DataValue("Link"), "xyz");
  // East opened 1NT: South leads.
  EXPECT_TRUE(game.Tag("Play").startsWith("S,D6,DJ,DK,DA")) << game.Tag("Play").toStdString();
}

TEST(LinkLin, AlertsWithoutTextAndBrokenRecords) {
  THistoryGame game = Row("P", "?", "0", false);
  QStringList problems;
  ReadLinkLIN(game, "pn|a,b,c,d|md|1S2,,,|mb|1N!|mb|p|mb|p|mb|p|", problems);
  // A deal of one card is too short to give a dealer, so the auction has no leading seat. An alert
  // with no "an" text is written as the quoted call with a suffix.
  EXPECT_EQ(game.Tag("Auction"), "\"1NT $15\",Pass,Pass,Pass");  // "md" too short: no dealer
  ReadLinkLIN(
      game,
      "pn|a,b,c,d|md|1SAKQJT98765432HAKQJT98765432DAKQJT98765432CAKQJT98765432,,,|mb|1N!|mb|p|mb|p|mb|p|",
      problems);
  // The same alert now follows the dealer from "md|1", which gives South.
  EXPECT_EQ(game.Tag("Auction"), "S,\"1NT $15\",Pass,Pass,Pass");
  EXPECT_TRUE(problems.isEmpty());

  ReadLinkLIN(game, "pn|a,b,c,d|zz|junk|sv|b|", problems);
  ASSERT_EQ(problems.size(), 1);
  // The unknown key is reported once, with its value and the game's ID, and reading goes on to
  // "sv|b", which gives All.
  EXPECT_TRUE(problems[0].startsWith("Possible data problem: Key =zz; Value=junk; ID=1"));
  EXPECT_EQ(game.Tag("Vulnerable"), "All");
  // Records cut anywhere read without fault.
  const QString full =
      "pn|a,b,c,d|md|3SAKQ2HAK3DJ54CT98,S9876HQJ2DKQ3C765,SJT5H987DA987CAKQ,|mb|1S|an|x|mb|p|pc|SA|mc|1|";
  for (qsizetype n = 0; n <= full.size(); ++n) {
    // A fresh row for each cut keeps one cut's tags from carrying into the next.
    THistoryGame cut = Row("1S", "N", "7", true);
    ReadLinkLIN(cut, full.left(n), problems);
  }
}

TEST(LinkLin, APassedOutRowScoresZero) {
  // The page's result cell of a passed-out deal: contract Pass, no declarer.
  THistoryGame game = Row("Pass", "?", "0", true);
  QStringList problems;
  ReadLinkLIN(game, "pn|a,b,c,d|md|1S2,,,|sv|b|mb|p|mb|p|mb|p|mb|p|", problems);
  // A passed-out deal scores 0 without needing a declarer or trick count, and the pending flag is
  // cleared.
  EXPECT_EQ(game.Tag("Score"), "0");
  EXPECT_FALSE(game.ScorePending);
}
