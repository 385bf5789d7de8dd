#include "sources/results_page.h"

#include "core/bids.h"

#include <gtest/gtest.h>

TEST(ResultsPage, TricksFromScore) {
  struct Case {
    int board;
    const char* contract;
    THand declarer;
    int nsScore;
    int tricks;
  };
  const Case cases[] = {
      {1, "4S", South, 450, 11},
      {3, "3NX", East, 800, 6},
      {1, "2H", North, -100, 6},
      {2, "2HX", North, 870, 9},  // vulnerable doubled overtrick: the rule alone says 10
      {2, "2HX", North, 670, 8},
      {4, "7NXX", West, -2980, 13},
      {4, "7NXX", West, -2980 + 1, 13},  // no exact match: the rule, kept in range
      {1, "1C", East, 1400, 0},          // nonsense score: kept in range
      {1, "3NX", South, -1400, 3},       // down 6 not vulnerable, doubled
      {4, "3NX", South, -1700, 3},       // down 6 vulnerable, doubled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.contract) + " " + std::to_string(c.nsScore));
    EXPECT_EQ(TricksFromScore(c.declarer, c.nsScore, TextToBid(QString::fromLatin1(c.contract)), c.board),
              c.tricks);
  }
  EXPECT_EQ(TricksFromScore(North, 0, BidPass, 1), 0);
  EXPECT_EQ(TricksFromScore(nobidder, 420, TextToBid("4S"), 1), 0);
}

TEST(ResultsPage, ContractCells) {
  struct Case {
    const char* cell;
    const char* contract;
  };
  const Case cases[] = {
      {"4<img src=\"spade.gif\">x", "4SX"},
      {" 2<span class=\"heart\">&hearts;</span>xx ", "2HXX"},
      {"3<img src=\"box-nt.png\">", "3N"},             // the x of the file name doubles nothing
      {"6<img src=\"diamond.gif\" alt=\"x\">", "6D"},  // nor one inside the tag
      {"1<i class=\"club\"></i>", "1C"},
      {"4S", "4S"},
      {"  PASS ", "PASS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(ContractFromCell(QString::fromLatin1(c.cell)), QString::fromLatin1(c.contract));
  }
}

TEST(ResultsPage, TextOfTagAndHandLines) {
  EXPECT_EQ(TextOfTag("<h1>Mar 01, 2026 - Club game</h1>"), "Mar 01, 2026 - Club game");
  EXPECT_EQ(TextOfTag("x>inner<"), "inner");
  EXPECT_EQ(TextOfTag("no tag"), "");
  EXPECT_EQ(TextOfTag("<open only"), "");
  EXPECT_EQ(TextOfTag("<b>unclosed"), "");

  auto suit = [](const char* cards) {
    return QStringLiteral("<span class=\"symbol\">&x;</span>") + cards + "<br>";
  };
  EXPECT_EQ(HandFromPageLine(suit("A K 10 3") + suit("Q J") + suit("&mdash;") + suit("9 8 7 6 5 4 3 2")),
            "AKT3.QJ..98765432");
  EXPECT_EQ(HandFromPageLine(suit("A") + suit("K")), "");  // a line cut short
  EXPECT_EQ(HandFromPageLine(""), "");
}

TEST(ResultsPage, PairNames) {
  struct Case {
    const char* text;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"3 - A & B", "A", "B"},
      {"Pair 5 - Ann Lee - Bob Ray NS", "Ann Lee", "Bob Ray NS"},
      {"7 - Ann - Bob</span>", "Ann", "Bob"},
      {"no dash at all", "no dash at all", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto names = PairNamesFromText(QString::fromLatin1(c.text));
    EXPECT_EQ(names[0], QString::fromLatin1(c.first));
    EXPECT_EQ(names[1], QString::fromLatin1(c.second));
  }
}

TEST(ResultsPage, BoardOfAViewerLinkIsCheckedAgainstItsRow) {
  EXPECT_EQ(BoardOfViewerLink("https://h/handviewer.html?lin=pn|a,b,c,d|md|3SAK|ah|Board 7|"), 7);
  EXPECT_EQ(BoardOfViewerLink("https://h/handviewer.html?bbo=y&lin=bn|12|"), 12);
  EXPECT_EQ(BoardOfViewerLink("https://h/handviewer.html?n=SAK&b=21&d=n"), 21);
  EXPECT_EQ(BoardOfViewerLink("https://h/handviewer.html?lin=ah%7CBoard%209%7C"), 9);
  EXPECT_EQ(BoardOfViewerLink("https://h/handviewer.html?n=SAK&nb=3"), 0);
  EXPECT_EQ(BoardOfViewerLink(""), 0);
}
