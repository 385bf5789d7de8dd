/*
 * Checks the readers of a bridge results service's pages: recovering tricks from a North-South
 * score, reading contract, hand and pair-name cells out of HTML, and finding the board number in a
 * hand-viewer link. Whole pages are built by putting a padded head before a body, because the
 * readers only start looking at a fixed line. The recap tests then check the rows read, the status
 * a partial page earns, and that a page cut at any point is read without a fault.
 */
#include "sources/results_page.h"

#include "common/fixtures.h"
#include "core/bids.h"

#include <gtest/gtest.h>

#include <QFile>
#include <limits>

TEST(ResultsPage, TricksFromScore) {
  struct Case {
    int board;
    const char* contract;
    THand declarer;
    int nsScore;
    int tricks;
  };
  // Scores are North-South's, so an East-West declarer's result is read from the negated score.
  // For example, 4S by South scoring 450 on board 1 is 420 for the contract plus 30 for one
  // overtrick, which gives 11 tricks. 3NX by East scoring +800 for North-South on board 3 is down
  // 3 vulnerable doubled (200+300+300), which gives 9-3=6. Scores that match no result are clamped
  // to 0..13, even at the 32-bit ends.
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
      // The ends of a 32-bit score, such as a pasted address's closing comment may give.
      {1, "4S", East, std::numeric_limits<int32_t>::min(), 13},
      {1, "4S", North, std::numeric_limits<int32_t>::min(), 0},
      {2, "4SXX", North, std::numeric_limits<int32_t>::min(), 0},
      {1, "4S", West, std::numeric_limits<int32_t>::max(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.contract) + " " + std::to_string(c.nsScore));
    EXPECT_EQ(TricksFromScore(c.declarer, c.nsScore, TextToBid(QString::fromLatin1(c.contract)), c.board),
              c.tricks);
  }
  // A passed-out board, or a declarer of nobidder, always gives 0 tricks.
  EXPECT_EQ(TricksFromScore(North, 0, BidPass, 1), 0);
  EXPECT_EQ(TricksFromScore(nobidder, 420, TextToBid("4S"), 1), 0);
}

TEST(ResultsPage, ContractCells) {
  struct Case {
    const char* cell;
    const char* contract;
  };
  // The suit comes from an image name or a class. Only x's after the suit's tag count as doubles,
  // and surrounding spaces are dropped.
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
  // The result is the text between the first '>' and the next '<'. It is empty when either mark is
  // missing.
  EXPECT_EQ(TextOfTag("<h1>Mar 01, 2026 - Club game</h1>"), "Mar 01, 2026 - Club game");
  EXPECT_EQ(TextOfTag("x>inner<"), "inner");
  EXPECT_EQ(TextOfTag("no tag"), "");
  EXPECT_EQ(TextOfTag("<open only"), "");
  EXPECT_EQ(TextOfTag("<b>unclosed"), "");

  auto suit = [](const char* cards) {
    return QStringLiteral("<span class=\"symbol\">&x;</span>") + cards + "<br>";
  };
  // Each suit is a symbol span followed by cards and <br>. Spaces are dropped, 10 becomes T, and a
  // dash becomes a void. Fewer than four suits give an empty hand.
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
  // Names follow the first " - ". They are split at " & " or at the next " - ", and a trailing tag
  // is cut. Without any dash, the whole text is the first name.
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
  // The board number is found in a lin "ah|Board n|" or "bn|n|" entry, even when URL-encoded, or
  // in a b parameter. Neither "nb" nor a missing number counts, and both give 0.
  EXPECT_EQ(BoardOfViewerLink("https://h/handviewer.html?lin=pn|a,b,c,d|md|3SAK|ah|Board 7|"), 7);
  EXPECT_EQ(BoardOfViewerLink("https://h/handviewer.html?bbo=y&lin=bn|12|"), 12);
  EXPECT_EQ(BoardOfViewerLink("https://h/handviewer.html?n=SAK&b=21&d=n"), 21);
  EXPECT_EQ(BoardOfViewerLink("https://h/handviewer.html?lin=ah%7CBoard%209%7C"), 9);
  EXPECT_EQ(BoardOfViewerLink("https://h/handviewer.html?n=SAK&nb=3"), 0);
  EXPECT_EQ(BoardOfViewerLink(""), 0);
}

namespace {

// The service's pages put their content after a long head: the readers look for
// the title only from line 150 on, and the board page's lines from line 100 on.
QString Padded(int lines, const QString& body) {
  QString page;
  // Each pad is one line, so the body begins on line number `lines`, counting from 0.
  for (int i = 0; i < lines; ++i) page += QStringLiteral("<meta name=\"pad%1\">\n").arg(i);
  return page + body;
}

QString HandLine(const char* s, const char* h, const char* d, const char* c) {
  auto suit = [](const char* cards) {
    return QStringLiteral("<span class=\"symbol\">&x;</span>") + cards + "<br>";
  };
  return suit(s) + suit(h) + suit(d) + suit(c) + "\n";
}

QString Hands() {
  // The hands are laid out north, west, east, south, and the reader reorders them to N E S W.
  return "<!-- north hand -->\n" + HandLine("A K Q", "A K Q", "A K Q", "A K Q 2") + "<!-- west hand -->\n" +
         HandLine("J 10 9", "J 10 9", "J 10 9", "J 10 9 3") + "<!-- east hand -->\n" +
         HandLine("8 7 6", "8 7 6", "8 7 6", "8 7 6 4") + "<!-- south hand -->\n" +
         HandLine("5 4 3 2", "5 4 3 2", "5 4 3 2", "&mdash;");
}

// Board 1's viewer link names board 1, but board 2's names board 9, and board 3 has no viewer
// cell. The orange pair line makes the page's pair East-West.
const char* kRecapBody =
    "<table class=\"nav\"><tr><td>menu</td></tr></table>\n"
    "<h1>Mar 01, 2026 - Tuesday Pairs</h1>\n"
    "<h2>Club of Tests</h2>\n"
    "<h3>Open section</h3>\n"
    "<div class=\"orange-text\">Pair 4 - Ann Lee & Bob Ray EW</div>\n"
    "<table class=\"results\">\n"
    "<tr><th>Board</th></tr>\n"
    "<tr><td><a href=\"https://www.bridgebase.com/tools/handviewer.html?lin=ah|Board 1|\">Play</a></td>\n"
    "<td><a href=\"https://elsewhere.example.org/event/1/board/1\">1</a></td><td>4<img "
    "src=\"spade.gif\"></td>\n"
    "<td>N</td><td></td><td>420</td><td>3.5</td><td>70%</td><td>3 - Cy Doe & Di Fox</td></tr>\n"
    "<tr><td><a href=\"https://www.bridgebase.com/tools/handviewer.html?lin=ah|Board 9|\">Play</a></td>\n"
    "<td><a href=\"https://live.example.org/event/1/board/2\">2</a></td><td>PASS</td><td></td><td>PASS</td>\n"
    "<td></td><td>2</td><td>40%</td><td>5 - Ed Gee - Flo Hay</td></tr>\n"
    "<tr><td><a href=\"https://live.example.org/event/1/board/3\">3</a></td><td>3<img "
    "src=\"heart.gif\">x</td>\n"
    "<td>E</td><td>\n-530\n</td><td></td><td>0</td><td>0%</td><td>6 - Gil & Hal</td></tr>\n"
    "</table>\n";

}  // namespace

TEST(ResultsPage, RecapRowsFromTheTable) {
  // The body starts after exactly 150 head lines, where the title is looked for.
  const TResultsPage page = ReadRecapPage(Padded(150, kRecapBody));
  ASSERT_EQ(page.Status, 0) << page.Problem.toStdString();
  EXPECT_EQ(page.Date, "2026.03.01");
  // The event is h2, "  -  ", h3, and then the part of the h1 after its date.
  EXPECT_EQ(page.Event, "Club of Tests  -  Open sectionTuesday Pairs");
  EXPECT_EQ(page.PairDirection, "EW");
  ASSERT_EQ(page.Rows.size(), 3u);

  const TRecapRow& first = page.Rows[0];
  EXPECT_EQ(first.Board, 1);
  EXPECT_EQ(first.Contract, "4S");
  EXPECT_EQ(first.Declarer, "N");
  EXPECT_EQ(first.Score, "420");  // the first score cell is empty: the next one counts
  // The page's pair sits East-West, so its 420 is -420 for North-South.
  EXPECT_EQ(first.ScoreNS, -420);
  EXPECT_EQ(first.MatchPoints, "3.5");
  EXPECT_EQ(first.Percentage, "70%");
  // Players are listed N E S W. Ann and Bob take East and West, and the opponents from the last
  // cell take North and South.
  EXPECT_EQ(first.Players, (std::array<QString, 4>{"Cy Doe", "Ann Lee", "Di Fox", "Bob Ray EW"}));
  EXPECT_TRUE(first.ViewerLink.contains("Board 1"));
  EXPECT_EQ(first.BoardPath, "/event/1/board/1");  // the page's host is not taken

  EXPECT_EQ(page.Rows[1].ScoreNS, 0);      // PASS
  EXPECT_EQ(page.Rows[1].ViewerLink, "");  // its link shows board 9, not 2
  EXPECT_EQ(page.Rows[1].Players[0], "Ed Gee");

  const TRecapRow& third = page.Rows[2];  // no viewer cell; a score cell over lines
  EXPECT_EQ(third.Board, 3);
  EXPECT_EQ(third.Contract, "3HX");
  EXPECT_EQ(third.ScoreNS, 530);
}

TEST(ResultsPage, RecapPagesThatAreNotWhole) {
  struct Case {
    const char* what;
    QString page;
    int status;
  };
  const QString body = QString::fromLatin1(kRecapBody);
  QString noNumber = body;
  noNumber.replace(">3</a>", ">three</a>");
  QString noPair = body;
  noPair.replace("orange-text", "grey-text");
  const Case cases[] = {
      {"149 lines", Padded(149 - int(body.count('\n')) - 1, body), 1},
      {"title before line 150", Padded(100, body + Padded(60, "")), 2},
      {"no pair line", Padded(150, noPair), 2},
      {"table never closed", Padded(150, body.left(body.indexOf("</table>\n", body.indexOf("results")))), 2},
      {"board no number", Padded(150, noNumber), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TResultsPage page = ReadRecapPage(c.page);
    EXPECT_EQ(page.Status, c.status);
    if (c.status != 0) {
      EXPECT_TRUE(page.Rows.empty());
    }
  }
  // Cut anywhere: never a fault.
  const QString full = Padded(150, body);
  // Every third length from the body's start is read, and only the absence of a fault is checked.
  for (qsizetype n = full.size() - body.size(); n < full.size(); n += 3) ReadRecapPage(full.left(n));
}

TEST(ResultsPage, ScoreWithoutNegation) {
  // An East-West pair's score of the lowest 32-bit number: no North-South score stands
  // for it, so the page is refused like one whose score is no number.
  QFile file(FixturePath("fuzz/results_recap/ew_lowest_score.html"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const TResultsPage page = ReadRecapPage(QString::fromUtf8(file.readAll()));
  EXPECT_EQ(page.Status, 3);
  // The problem text quotes the value that could not be read.
  EXPECT_EQ(page.Problem, "'-2147483648' is not a valid integer value");
  EXPECT_TRUE(page.Rows.empty());
}

TEST(ResultsPage, BoardAndHandRecordPages) {
  const TBoardPage board = ReadBoardPage(Padded(100, "<td>Dlr: W</td>\n<td>Vul: N-S</td>\n" + Hands()));
  ASSERT_TRUE(board.Found);
  EXPECT_EQ(board.Dealer, "W");
  EXPECT_EQ(board.Vulnerable, "N-S");
  // East is 876..., South 5432... with a club void, and West JT9..., in N E S W order after the
  // dealer mark.
  EXPECT_EQ(board.Deal, "N:AKQ.AKQ.AKQ.AKQ2 876.876.876.8764 5432.5432.5432. JT9.JT9.JT9.JT93");
  EXPECT_FALSE(ReadBoardPage(Padded(99, "<td>Dlr: W</td>\n")).Found);
  // A page whose hand markers lack hand lines is not found.
  EXPECT_FALSE(
      ReadBoardPage(Padded(100, "<td>Dlr: W</td>\n<td>Vul: None</td>\n<!-- north hand -->\n")).Found);

  // Each board is a dealer cell, a vulnerability cell, an empty cell, a board-num cell whose
  // number is bold on the next line, and then four hand lines.
  const QString records = Padded(150,
                                 "<h1>Mar 02, 2026</h1>\n<h2>Club</h2>\n<h3>Section A</h3>\n"
                                 "<td>Dlr: N</td>\n<td>Vul: None</td>\n<td></td>\n<td class='board-num'>\n"
                                 "<b>1</b>\n" +
                                     Hands() +
                                     "<td>Dlr: E</td>\n<td>Vul: N-S</td>\n<td></td>\n<td class='board-num'>\n"
                                     "<b>2</b>\n" +
                                     Hands());
  const TResultsPage page = ReadHandRecordsPage(records);
  ASSERT_EQ(page.Status, 0);
  EXPECT_EQ(page.Date, "2026.03.02");
  // The h1 has no " - " part, so the event is only h2 and h3.
  EXPECT_EQ(page.Event, "Club  -  Section A");
  ASSERT_EQ(page.Boards.size(), 2u);
  EXPECT_EQ(page.Boards[1].Board, 2);
  EXPECT_EQ(page.Dealers, (std::vector<QString>{"N", "E"}));
  EXPECT_EQ(page.Vulnerabilities, (std::vector<QString>{"None", "N-S"}));
  EXPECT_EQ(page.Deals[0], board.Deal);
  // A board-num cell with nothing after it makes the page status 2.
  EXPECT_EQ(ReadHandRecordsPage(Padded(150, "<h1>Mar 02, 2026</h1>\n\n\n<td class='board-num'>\n")).Status,
            2);
}
