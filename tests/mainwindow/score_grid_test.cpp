/*
 * Tests the score grid that lists a traveller's results. It covers how a column code picks its
 * sort kind and how a double dummy value picks a hand cell colour. On a file with four results, it
 * checks that the score panel shows in place of the bidding grid and the HTML viewer, and that a
 * title click sorts and a second click reverses. Before each test the fixture writes the traveller
 * to a temporary file, shows the window and opens the file, so every test starts with a filled,
 * unsorted grid; row 0 holds the titles and rows 1 to 4 the results.
 */
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"

#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "controls/color_panel.h"
#include "controls/format_options.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace {

// Percentage and IMP codes share one kind, contracts another, and numbers, pair IDs and ranks a
// third. The NS score's 8 here is the SortType a click on that title gives below.
TEST(ScoreSortKind, ByColumnCode) {
  struct Case {
    int code;
    int kind;
  } cases[] = {{tcMP_NS, 4},  {tcIMP_EW, 4},   {tcMP, 4},        {tcTotPct, 4}, {tcContract, 12},
               {tcResult, 8}, {tcScore_NS, 8}, {tcPairID_EW, 8}, {tcRank, 8},   {tcDec, 1},
               {tcLead, 1},   {tcNames_NS, 1}, {tcEnd, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ScoreSortKind(c.code), c.kind);
  }
}

// Values 3 and above share one colour, as do -4 and below. A value outside -13..13, such as 14,
// -14 or 99, gets the form colour passed in.
TEST(HandCellColor, ByDoubleDummyValue) {
  const uint32_t form = 0xC0C0C0;
  struct Case {
    int value;
    uint32_t colour;
  } cases[] = {{13, 0x6EC801}, {3, 0x6EC801},  {2, 0x808040},  {1, 0xB9CFB6},  {0, 0xE6C3AA},
               {-1, 0xDDDDFB}, {-2, 0xB7B7FB}, {-3, 0xA5A5FF}, {-4, 0x4B32FF}, {-13, 0x4B32FF},
               {99, form},     {14, form},     {-14, form}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(HandCellColor(c.value, form), c.colour);
  }
  // A form of the first green keeps the value 1 apart from it.
  EXPECT_EQ(HandCellColor(1, 0xB9CFB6), 0xB2EED1u);
}

// Four results of board 4, with NS scores 620, 600, -100 and 790 in no sorted order, so either
// sort direction visibly moves rows.
const char* kTraveller =
    "[Event \"Pairs\"]\n[Board \"4\"]\n[Dealer \"W\"]\n[Vulnerable \"All\"]\n"
    "[North \"Anna\"]\n[South \"Bob\"]\n[East \"Cid\"]\n[West \"Dee\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
    "[ScoreTable "
    "\"PairId_NS\\2R;PairId_EW\\2R;Contract\\4L;Declarer\\1R;Result\\2R;Score_NS\\5R;MP_NS\\4R\"]\n"
    " 1  2 4S   S 10   620 3.0\n"
    " 3  4 3NT  N  9   600 1.0\n"
    " 5  6 4S   S  9  -100 0.0\n"
    " 7  8 4SX  S 10   790 4.0\n"
    "\n";

class ScoreGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<TSolver>();
    // Options is global, so this setting stays for any later test in the same run.
    Options.AskFileEXT = false;
    ASSERT_FALSE(window->StartupFailed);
    const QString name = dir.filePath("traveller.pbn");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kTraveller);
    f.close();
    window->show();
    ASSERT_TRUE(window->OpenDealFile(name));
  }
  void TearDown() override { window.reset(); }
  QStringList Column(int c) const {
    QStringList texts;
    // Starts at row 1 to skip the title row and returns the texts in display order, so a sort
    // shows up as a changed list.
    for (int r = 1; r < window->ScoreGrid->RowCount(); ++r) texts << window->ScoreGrid->Cells(c, r);
    return texts;
  }
  // Returns -1 when no title matches; the tests catch that with ASSERT_GE before using the column.
  int ColumnOf(const QString& title) const {
    for (int c = 0; c < window->ScoreGrid->ColCount(); ++c)
      if (window->ScoreGrid->Cells(c, 0) == title) return c;
    return -1;
  }
  TFormatOptions FormatOf(int c, int r) const {
    TFormatOptions format;
    // Calls the grid's own format callback for the cell and returns what it filled in.
    window->ScoreGrid->OnGetCellFormat(window->ScoreGrid, c, r, 0, format);
    return format;
  }

  RecordingFeedback feedback;
  QTemporaryDir dir;
  std::unique_ptr<TSolver> window;
};

}  // namespace

TEST_F(ScoreGridTest, TheTravellerTakesTheAuctionsPlace) {
  EXPECT_TRUE(ControlNamed(*window, "ScorePanel")->isVisible());
  EXPECT_FALSE(window->BidGrid->isVisible());
  EXPECT_FALSE(window->HtmlViewer1->isVisible());
  TBridgeGrid* grid = window->ScoreGrid;
  // Four results plus the title row.
  EXPECT_EQ(grid->RowCount(), 5);
  const int contract = ColumnOf(ScoreColumnTitles[tcContract]);
  ASSERT_GE(contract, 0);
  // The grid puts a '!' before the strain. Rows stay in the file's order until a title is clicked.
  EXPECT_EQ(Column(contract), QStringList({"4!S", "3!NT", "4!S", "4!SX"}));
  // The panel stays above the table.
  EXPECT_LE(ControlNamed(*window, "ScorePanel")->geometry().bottom(), window->Table->geometry().top());
  // Titles: bold Times New Roman on the table colour, white until sorted.
  const TFormatOptions title = FormatOf(contract, 0);
  EXPECT_TRUE(title.Font.bold());
  EXPECT_EQ(title.Font.Color, clWhite);
  EXPECT_EQ(title.HorzAlign, 2);
  EXPECT_EQ(FormatOf(0, 1).HorzAlign, 4);
  EXPECT_EQ(FormatOf(1, 1).HorzAlign, 3);
}

TEST_F(ScoreGridTest, AClickOnATitleSortsByItsKindAndAgainReverses) {
  TBridgeGrid* grid = window->ScoreGrid;
  const int score = ColumnOf(ScoreColumnTitles[tcScore_NS]);
  ASSERT_GE(score, 0);
  // The first click sorts ascending: -100, 600, 620, 790.
  window->ScoreGridHeaderClick(true, score);
  EXPECT_EQ(grid->SortType, 8);
  EXPECT_EQ(Column(score), QStringList({"-100", "600", "620", "790"}));
  const uint32_t first = FormatOf(score, 0).Font.Color;
  window->ScoreGridHeaderClick(true, score);
  EXPECT_EQ(Column(score), QStringList({"790", "620", "600", "-100"}));
  const uint32_t second = FormatOf(score, 0).Font.Color;
  EXPECT_NE(first, second);
  // The test does not fix which colour means ascending, only that the two clicks use these two
  // colours and differ.
  EXPECT_TRUE((first == 0x00FF00 && second == 0x0000FF) || (first == 0x0000FF && second == 0x00FF00));
  // Other titles stay white.
  EXPECT_EQ(FormatOf(score == 0 ? 1 : 0, 0).Font.Color, clWhite);
}
