/*
 * Tests for ReadHandViewerLink, which reads a hand viewer address into a TViewerGame. It either
 * keeps the raw text after "lin=" or reads keys for names, hands, dealer, vulnerability, board,
 * claim, auction and play, gathering notes and Problems as it goes. ViewerHandText, which turns
 * one hand value into four dotted suit groups, is tested on its own. Bad input shows up in
 * Problems or as Valid false, and the cut-address loops require that no input makes the reader
 * fail.
 */
#include "sources/hand_viewer_link.h"

#include <gtest/gtest.h>

// Suits are read in S, H, D, C order. "10" becomes "T", case and dashes are ignored, and a missing
// suit leaves an empty group.
TEST(HandViewerLink, HandValues) {
  struct Case {
    const char* value;
    const char* hand;
  };
  const Case cases[] = {
      {"SAKQHJ109D8765C432", "AKQ.JT9.8765.432"},
      {"SAKQJ10HD98765C5432", "AKQJT..98765.5432"},
      {"sakq-hj109-d8765-c432", "AKQ.JT9.8765.432"},
      {"", "..."},
      {"C2", "...2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ViewerHandText(QString::fromLatin1(c.value)), QString::fromLatin1(c.hand));
  }
}

// "&amp;" separates keys just as "&" does, and spaces around keys and values are dropped. Names
// and hands are stored from North clockwise. A "(...)" note marks its call "=1=" and is uppercased
// after "%2B" decodes to "+". "(lead note)" before the first card marks no card, while "{why}"
// marks H2 "=2=". Play notes keep their case.
TEST(HandViewerLink, KeyFormReadsNamesHandsAuctionAndPlay) {
  const TViewerGame game = ReadHandViewerLink(
      "https://www.bridgebase.com/tools/handviewer.html?sn=Ann&amp;wn=Bob &amp; nn=Cy&en=Di"
      "&s=SAKQHJ109D8765C432&w=S5432HAKQDC98765&n=SJT9HT2DAKQJCAKQ&e=S876H876543D432CJ"
      "&d=n&v=e&b=7&a=1S(5%2B spades)P2SPPP&p=(lead note)HAH2{why}H3H4SAS2S5S6");
  ASSERT_TRUE(game.Valid);
  EXPECT_TRUE(game.LINText.isEmpty());
  EXPECT_EQ(game.Names, (std::array<QString, 4>{"Cy", "Di", "Ann", "Bob"}));
  EXPECT_EQ(game.Deal(), "N:JT9.T2.AKQJ.AKQ 876.876543.432.J AKQ.JT9.8765.432 5432.AKQ..98765");
  EXPECT_EQ(game.Dealer, "N");
  EXPECT_EQ(game.Vulnerable, "EW");
  EXPECT_EQ(game.BoardNumber, 7);
  EXPECT_EQ(game.Claim, -1);
  EXPECT_EQ(game.AuctionCalls, QStringList({"N", "1S=1=", "P", "2S", "P", "P", "P"}));
  EXPECT_EQ(game.AuctionNotes, QStringList({"5+ SPADES"}));
  EXPECT_EQ(game.PlayNotes, QStringList({"lead note", "why"}));
  EXPECT_EQ(game.PlayCards, QStringList({"HA", "H2=2=", "H3", "H4", "SA", "S2", "S5", "S6"}));
  EXPECT_TRUE(game.Problems.isEmpty()) << game.Problems.join('\n').toStdString();
}

// With no "&" in the query, "|" separates the items instead. "v=b" gives Both, and the single
// spade ace leaves three empty groups.
TEST(HandViewerLink, QueriesOfFewItemsSplitAtBars) {
  const TViewerGame game = ReadHandViewerLink("https://x/handviewer.html?d=e|v=b|b=3|c=9|n=SA");
  ASSERT_TRUE(game.Valid);
  EXPECT_EQ(game.Dealer, "E");
  EXPECT_EQ(game.Vulnerable, "Both");
  EXPECT_EQ(game.BoardNumber, 3);
  EXPECT_EQ(game.Claim, 9);
  EXPECT_EQ(game.Hands[0], "A...");
}

// After "lin=" the rest is kept as LINText up to the first ">". Keys before it, such as "bbo=y",
// are not read.
TEST(HandViewerLink, LinFormsAndRawLinkCells) {
  EXPECT_EQ(ReadHandViewerLink("https://x/handviewer.html?lin=pn|a,b,c,d|").LINText, "pn|a,b,c,d|");
  EXPECT_EQ(ReadHandViewerLink("https://x/handviewer.html?bbo=y&lin=md|1SA|").LINText, "md|1SA|");
  // The raw text of a link cell: cut at its first ">".
  const TViewerGame cell = ReadHandViewerLink("https://x/handviewer.html?lin=ah|Board 2|\">Play</a>");
  EXPECT_EQ(cell.LINText, "ah|Board 2|\"");
}

TEST(HandViewerLink, BadAddressesAndValuesAreToldNotFatal) {
  // An address with no query, or with nothing before a ">", gives Valid false.
  EXPECT_FALSE(ReadHandViewerLink("").Valid);
  EXPECT_FALSE(ReadHandViewerLink("https://x/handviewer.html").Valid);
  EXPECT_FALSE(ReadHandViewerLink(">").Valid);

  const TViewerGame game = ReadHandViewerLink("https://x/handviewer.html?a=1S9Z(open&d=q&b=x&c=99&v=zz&p=(x");
  ASSERT_TRUE(game.Valid);
  EXPECT_EQ(game.BoardNumber, 0);
  EXPECT_EQ(game.Claim, -1);
  EXPECT_EQ(game.Vulnerable, "None");
  EXPECT_EQ(game.AuctionCalls, QStringList({"Q", "1S", "??", "??", "??"}));  // an unclosed comment is read on
  EXPECT_TRUE(game.Problems.join('\n').contains("Unknown bids 1S9Z(OPEN"));
  EXPECT_TRUE(game.Problems.join('\n').contains("Unknown BBO comment: (OPEN"));
  // Every cut of a full address reads without fault.
  const QString full =
      "https://x/h.html?sn=A&n=SAK&d=s&v=n&b=1&a=1N(15-17)PP{x}P&p=(n)SA(y)SK{z}(https://r/?Final Contract:";
  // The loop includes the empty and the full string, and the cuts fall inside notes, comments and
  // the closing-results text.
  for (qsizetype n = 0; n <= full.size(); ++n) ReadHandViewerLink(full.left(n));
}

TEST(HandViewerLink, ClosingResultsCommentGivesTheScoreText) {
  // A pasted address carries its markup escaped: a raw ">" ends the address.
  const TViewerGame tagged = ReadHandViewerLink(
      "https://x/h.html?d=s&v=-&b=1&n=SA&p=SASK{https://r/x Final Contract: %3Cb%3E4S= Score: "
      "420**%3C/b%3E}H2H3");
  // The score is taken from the escaped bold text in the "Final Contract" comment, with the
  // trailing "**" dropped. Without that markup, as in the plain case, ScoreText stays empty.
  EXPECT_EQ(tagged.ScoreText, "420");
  EXPECT_EQ(tagged.PlayCards, QStringList({"SA", "SK"}));  // the play ends at the comment
  const TViewerGame plain = ReadHandViewerLink(
      "https://x/h.html?d=s&v=-&b=1&n=SA&p=SA{https://r/x Final Contract: 4S= Score: 420}");
  EXPECT_EQ(plain.ScoreText, "");
}

TEST(HandViewerLink, ACommentEndsAtItsOwnBracket) {
  // With the first "}" ending any comment, "(" would close inside the later "{...}".
  const TViewerGame game =
      ReadHandViewerLink("https://x/h.html?d=w&v=-&b=1&n=SA&a=1S(asks {Stayman})P{alert}PP");
  // "(asks {Stayman})" is a single note on 1S, and "{alert}" is a second note on the pass after
  // it.
  EXPECT_EQ(game.AuctionCalls, QStringList({"W", "1S=1=", "P=2=", "P", "P"}));
  EXPECT_EQ(game.AuctionNotes, QStringList({"ASKS {STAYMAN}", "ALERT"}));
  EXPECT_TRUE(game.Problems.isEmpty());
}
