/*
 * Checks how a grid orders one column for each sort kind. Each test fills a TBridgeGrid, sets
 * SortType and SortDescending, calls SortColumn and reads the cells back. SortedByGrid wraps that
 * round trip for a list of texts. The EnglishLocale fixture pins the default locale so that number
 * parsing does not depend on the machine. The cases cover each kind's order, an order that does
 * not depend on the input order, stability for equal texts, an owner's OnCompareCells handler, and
 * the sign of CompareCells.
 */
#include "controls/cell_sorter.h"
#include "controls/bridge_grid.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <algorithm>
#include <random>

namespace {

// Sorts Texts ascending with SortType through a grid, as a title click would.
QStringList SortedByGrid(int SortType, const QStringList& Texts, bool Descending = false) {
  TBridgeGrid grid;
  grid.SetColCount(2);
  // Row 0 holds no data, so n texts need n + 1 rows and are read back from row 1.
  grid.SetRowCount(int(Texts.size()) + 1);
  for (int i = 0; i < Texts.size(); ++i) {
    grid.SetCells(0, i + 1, Texts[i]);
    grid.SetCells(1, i + 1, QString::number(i));
  }
  grid.SortType = uint8_t(SortType);
  grid.SortDescending = Descending ? 1 : 0;
  grid.SortColumn(0, -1, 0);
  QStringList result;
  for (int r = 1; r < grid.RowCount(); ++r) result.append(grid.Cells(0, r));
  return result;
}

class EnglishLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current default is saved and put back in TearDown, so no later test sees English; under
    // it the comma in "1,250" reads as a thousands separator.
    saved_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override { QLocale::setDefault(saved_); }
  QLocale saved_;
};

using CellSorter = EnglishLocale;

}  // namespace

TEST_F(CellSorter, EachKindOrdersItsTexts) {
  struct Case {
    const char* id;
    int kind;
    QStringList input, expected;
  } cases[] = {
      {"text ignores case, ties by characters", 1, {"b", "A", "a", "B"}, {"A", "a", "B", "b"}},
      {"numbers drop thousands commas, unreadable is 0",
       4,
       {"1,250", "980", "abc", "-3", "12.5"},
       {"-3", "abc", "12.5", "980", "1,250"}},
      {"integers as numbers", 8, {"10", "9", "100"}, {"9", "10", "100"}},
      {"percentages", 6, {"50%", "7.5%", "100%", "x%"}, {"x%", "7.5%", "50%", "100%"}},
      {"texts with numbers",
       9,
       {"Board 12", "Board 3", "", "Board 3a"},
       {"", "Board 3", "Board 3a", "Board 12"}},
      {"dates: unreadable first",
       10,
       {"2024.05.01", "bad", "2023.12.31", "", "2024-01-15"},
       {"", "bad", "2023.12.31", "2024-01-15", "2024.05.01"}},
      {"dates with times; no such day",
       10,
       {"2024.05.01 10:30", "2024.05.01", "2024.02.30", "2024.05.01 09:15:30"},
       {"2024.02.30", "2024.05.01", "2024.05.01 09:15:30", "2024.05.01 10:30"}},
      {"times of day", 11, {"13:05", "9:30", "x", "0:00"}, {"x", "0:00", "9:30", "13:05"}},
      {"contracts",
       12,
       {"4!HXX", "1!S", "Pass", "4!H", "1!N", "4!HX", "1!C", "garbage"},
       {"Pass", "garbage", "1!C", "1!S", "1!N", "4!H", "4!HX", "4!HXX"}},
      {"contracts: same bid, rest of the text decides",
       12,
       {"3!N W", "3!N E", "3NT"},
       {"3NT", "3!N E", "3!N W"}},
      {"markup ignored", 13, {"~b", "!a", "c"}, {"!a", "~b", "c"}},
      {"holdings by length", 14, {"AKQ", "2", "KJ"}, {"2", "KJ", "AKQ"}},
      {"holdings by rank", 15, {"AK", "KQ", "T9", "JT"}, {"T9", "JT", "KQ", "AK"}},
      {"no order keeps the rows", 16, {"b", "c", "a"}, {"b", "c", "a"}},
      {"numbered pairs", 17, {"12-3", "12-10", "3", "12-x", "2-1"}, {"12-x", "2-1", "3", "12-3", "12-10"}},
      {"number-prefixed texts", 18, {"12-B", "3-A", "12-A", "x"}, {"x", "3-A", "12-A", "12-B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(SortedByGrid(c.kind, c.input), c.expected);
  }
}

TEST_F(CellSorter, ShuffledInputGivesOneOrderForEveryKind) {
  // Readable and unreadable values of every kind side by side, with ties in value
  // (1,250 and 1250) and in case.
  const QStringList texts = {"",     " ",   "abc",  "ABC",        "1,250", "1250",       "980",   "-3",
                             "12.5", "50%", "x%",   "2024.05.01", "bad",   "2023.12.31", "13:05", "9:30",
                             "4!HX", "4!H", "Pass", "1!N",        "X",     "AKQ",        "KJ",    "12-3",
                             "12-x", "3-A", "~b",   "!a",         "nan",   "inf"};
  // A fixed seed makes every run draw the same twelve shuffles for each kind, so a failure can be
  // repeated.
  std::mt19937 random(7);
  for (int kind = 0; kind <= 18; ++kind) {
    if (kind == 16) continue;  // keeps whatever order it was given
    SCOPED_TRACE(kind);
    // The unshuffled list's order is the reference and every shuffle must give exactly it, so
    // texts whose values tie (1,250 and 1250, abc and ABC) must be ordered by something other than
    // their starting row.
    const QStringList first = SortedByGrid(kind, texts);
    QStringList shuffled = texts;
    for (int round = 0; round < 12; ++round) {
      std::shuffle(shuffled.begin(), shuffled.end(), random);
      ASSERT_EQ(SortedByGrid(kind, shuffled), first) << "round " << round;
    }
    // Descending is the exact reverse: the texts are all different.
    QStringList reversed = first;
    std::reverse(reversed.begin(), reversed.end());
    // All the texts differ and the comparison leaves no ties, so descending can only be the mirror
    // of ascending.
    EXPECT_EQ(SortedByGrid(kind, texts, true), reversed);
  }
}

TEST_F(CellSorter, RowsEqualInTheColumnKeepTheirOrder) {
  TBridgeGrid grid;
  grid.SetColCount(2);
  grid.SetRowCount(5);
  const char* rows[4][2] = {{"2", "a"}, {"1", "b"}, {"2", "c"}, {"1", "d"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) grid.SetCells(c, r + 1, rows[r][c]);
  // The rows hold 2, 1, 2, 1 beside a, b, c, d. The expected b, d, a, c shows that both 1s and
  // both 2s keep their first order and that each row's second cell moves with it.
  grid.SortType = 8;
  grid.SortColumn(0);
  QStringList second;
  for (int r = 1; r < 5; ++r) second.append(grid.Cells(1, r));
  EXPECT_EQ(second, (QStringList{"b", "d", "a", "c"}));
}

TEST_F(CellSorter, OwnersComparisonReplacesTheBuiltInOneWithoutDirection) {
  TBridgeGrid grid;
  grid.SetColCount(1);
  grid.SetRowCount(4);
  grid.SetCells(0, 1, "bb");
  grid.SetCells(0, 2, "a");
  grid.SetCells(0, 3, "ccc");
  int calls = 0;
  // A positive result means the second cell's text is longer, so longer texts come first.
  grid.OnCompareCells = [&](TBridgeGrid* g, int ac, int ar, int bc, int br, int& result) {
    ++calls;
    result = int(g->Cells(bc, br).size() - g->Cells(ac, ar).size());  // longest first
  };
  grid.SortDescending = 1;
  // SortDescending is set, yet the order stays longest first: the handler's result is used as it
  // is, with no reversal.
  grid.SortColumn(0);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(grid.Cells(0, 1), "ccc");
  EXPECT_EQ(grid.Cells(0, 3), "a");
  // Row 1 now holds ccc and row 3 holds a, so the handler gives 1 - 3 = -2, and CompareCells
  // returns it unnegated.
  EXPECT_EQ(grid.CompareCells(0, 1, 0, 3), -2);
}

TEST_F(CellSorter, CompareCellsFollowsTheDirectionFlag) {
  TBridgeGrid grid;
  grid.SetColCount(1);
  grid.SetRowCount(3);
  grid.SetCells(0, 1, "980");
  grid.SetCells(0, 2, "1,250");
  grid.SortType = 4;
  // Kind 4 reads 1,250 as 1250, which is above 980; SortDescending only flips the sign.
  EXPECT_LT(grid.CompareCells(0, 1, 0, 2), 0);
  grid.SortDescending = 1;
  EXPECT_GT(grid.CompareCells(0, 1, 0, 2), 0);
}
