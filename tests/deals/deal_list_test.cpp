/*
 * Tests TDealList, a list of game rows loaded from an SQL query over a deal file, with a current
 * row that moves one row at a time, to an ID, or over all tables of a deal. The DealList fixture
 * builds and commits a nine-game file in a temporary folder, so every test loads from a finished
 * file. SteppedDealList builds three thousand games to check that the main query's list is read in
 * steps, with later rows read as moves need them. Each test calls Load or LoadAllGames before any
 * move, then checks CurrentID, CurrentIndex, Count or Row.
 */
#include "deals/deal_list.h"

#include "deals/deal_db.h"
#include "deals/sqlite_db.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace {

// One game of the small file; FP is inserted as text, so the default query's comparison with '0'
// is a text comparison.
struct GameRow {
  int id;
  const char* date;
  const char* deal;
  const char* fp;  // nullptr: no Player row
};

// Games 1-2 and 6-7 are two tables each of one deal; game 4 has no Player row; game
// 5's FP is negative (a text below "0"); game 9 is the last game with a Player row.
const GameRow kGames[] = {
    {1, "2024.01.05", "N:deal-A", "0"},  {2, "2024.01.05", "N:deal-A", "3"},
    {3, "2024.01.06", "N:deal-B", "1"},  {4, "2024.01.07", "N:deal-C", nullptr},
    {5, "2024.01.08", "N:deal-D", "-2"}, {6, "2024.01.09", "N:deal-E", "0"},
    {7, "2024.01.09", "N:deal-E", "0"},  {8, "2024.01.10", "N:deal-F", "2"},
    {9, "2024.01.11", "N:deal-G", "0"},
};

class DealList : public ::testing::Test {
 protected:
  // Each game's Player row is inserted after its Game row through one reused SqlQuery; a failed
  // ASSERT ends SetUp and the test body does not run.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(db_.Open(dir_.filePath(QStringLiteral("list.sql"))));
    ASSERT_TRUE(db_.Execute(GameTableSQL()));
    ASSERT_TRUE(db_.Execute(PlayerTableSQL()));
    SqlQuery insert(db_);
    for (const GameRow& g : kGames) {
      ASSERT_TRUE(
          insert.Exec(QStringLiteral("INSERT INTO Game (ID, Date, Deal) VALUES (?, ?, ?)"),
                      {QString::number(g.id), QString::fromLatin1(g.date), QString::fromLatin1(g.deal)}));
      if (g.fp) {
        ASSERT_TRUE(insert.Exec(QStringLiteral("INSERT INTO Player (IDNo, FP) VALUES (?, ?)"),
                                {QString::number(g.id), QString::fromLatin1(g.fp)}));
      }
    }
    ASSERT_TRUE(db_.Commit());
  }

  QStringList IDs(TDealList& list) {
    QStringList out;
    for (int i = 0; i < list.Count(); ++i) out << list.Row(i).ID;
    return out;
  }

  // dir_ is declared before db_, so db_ is destroyed first and the database goes before the
  // temporary folder that holds it.
  QTemporaryDir dir_;
  SqlDatabase db_;
};

// Trace: FP values '0', '3' and '1' pass FP>='0' as text, '-2' fails because '-' sorts before '0',
// and game 4 has no Player row to join, leaving 1, 2, 3, 6, 7, 8, 9.
TEST_F(DealList, DefaultTextTakesGamesWithAPlayerRowAndFPNotBelowZeroInIDOrder) {
  TDealList list;
  ASSERT_TRUE(list.Load(db_, DefaultDealListSQL())) << qPrintable(list.LastError());
  // "-2" sorts below "0" as text; game 4 has no Player row.
  EXPECT_EQ(IDs(list), QStringList({"1", "2", "3", "6", "7", "8", "9"}));
  EXPECT_EQ(list.CurrentIndex(), 0);
  EXPECT_EQ(list.Current().Date, QStringLiteral("2024.01.05"));
  EXPECT_EQ(list.CurrentDeal(), QStringLiteral("N:deal-A"));
  // The default compares with a text literal in single quotes.
  EXPECT_TRUE(DefaultDealListSQL().contains(QStringLiteral("FP>='0'")));
}

// No game has an ID above 100, so the list is empty: the index is -1, each move returns false and
// the deal steps leave the index at -1.
TEST_F(DealList, EmptyListNeverMovesAndAnswersEmpty) {
  TDealList list;
  ASSERT_TRUE(list.Load(db_, QStringLiteral("SELECT ID,Date,Deal FROM Game WHERE ID > 100")));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.CurrentIndex(), -1);
  EXPECT_EQ(list.CurrentID(), QString());
  EXPECT_FALSE(list.First());
  EXPECT_FALSE(list.Last());
  EXPECT_FALSE(list.Next());
  EXPECT_FALSE(list.Prior());
  EXPECT_FALSE(list.Locate(QStringLiteral("1")));
  list.StepToNextDeal(QStringLiteral("N:deal-A"));
  list.StepToPriorDeal(QStringLiteral("N:deal-A"));
  EXPECT_EQ(list.CurrentIndex(), -1);
}

// Moves return whether the current row changed, so First on the first row and Next on the last row
// return false and leave the row as it was.
TEST_F(DealList, StepsStopAtBothEnds) {
  TDealList list;
  ASSERT_TRUE(list.Load(db_, DefaultDealListSQL()));
  EXPECT_FALSE(list.Prior());
  EXPECT_FALSE(list.First());  // already there
  EXPECT_TRUE(list.Last());
  EXPECT_EQ(list.CurrentID(), QStringLiteral("9"));
  EXPECT_TRUE(list.AtLast());
  EXPECT_FALSE(list.Next());
  EXPECT_EQ(list.CurrentID(), QStringLiteral("9"));
  EXPECT_TRUE(list.Prior());
  EXPECT_EQ(list.CurrentID(), QStringLiteral("8"));
  EXPECT_TRUE(list.First());
  EXPECT_EQ(list.CurrentID(), QStringLiteral("1"));
}

// Each case loads a fresh list and first moves to game 6, so a failed Locate shows up as the
// current ID staying 6.
TEST_F(DealList, LocateFindsListedIDsAndLeavesTheRowForOthers) {
  struct Case {
    const char* id;
    bool found;
    const char* after;  // current ID afterwards, starting from game 6
  };
  // IDs are matched as text: '06' is not '6', and the empty string matches nothing.
  const Case cases[] = {
      {"8", true, "8"},   {"1", true, "1"},
      {"9", true, "9"},   {"4", false, "6"},  // in the file, but no Player row
      {"5", false, "6"},                      // filtered out by FP
      {"42", false, "6"},                     // not in the file
      {"", false, "6"},   {"06", false, "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TDealList list;
    ASSERT_TRUE(list.Load(db_, DefaultDealListSQL()));
    ASSERT_TRUE(list.Locate(QStringLiteral("6")));
    EXPECT_EQ(list.Locate(QString::fromLatin1(c.id)), c.found);
    EXPECT_EQ(list.CurrentID(), QString::fromLatin1(c.after));
  }
}

// Forward steps pass the rows of the current deal and stop on the next row of another deal: from 1
// or 2 (deal A) to 3, from 6 over 7 to 8. Backward steps pass the current deal's rows and land on
// the row before them: from 7 over 6 to 3, from 3 to 2, the last table of A; with no row before,
// the step stops on the first row.
TEST_F(DealList, DealStepsSkipTheOtherTablesOfTheDeal) {
  struct Case {
    const char* name;
    const char* from;
    bool forward;
    const char* to;
  };
  const Case cases[] = {
      {"next from first table of A", "1", true, "3"},
      {"next from second table of A", "2", true, "3"},
      {"next into a two-table deal", "3", true, "6"},
      {"next from first table of E", "6", true, "8"},
      {"next at the last row stays", "9", true, "9"},
      {"prior from second table of E", "7", false, "3"},
      {"prior into a two-table deal", "3", false, "2"},
      {"prior from second table of A stays at the first row", "2", false, "1"},
      {"prior at the first row stays", "1", false, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDealList list;
    ASSERT_TRUE(list.Load(db_, DefaultDealListSQL()));
    ASSERT_TRUE(list.Locate(QString::fromLatin1(c.from)));
    // The deal steps compare rows with the deal passed in, so the current deal is read before
    // stepping.
    const QString previous = list.CurrentDeal();
    if (c.forward)
      list.StepToNextDeal(previous);
    else
      list.StepToPriorDeal(previous);
    EXPECT_EQ(list.CurrentID(), QString::fromLatin1(c.to));
  }
}

// Both rows are deal E, so a forward step finds no other deal and stops on the last row, 7; a
// second step from 7 stays there.
TEST_F(DealList, ListEndingInOneDealStopsAtItsLastTableWithoutHanging) {
  // A filter that leaves only the two tables of deal E.
  TDealList list;
  // Values after the SQL are bound to its ? parameters in order.
  ASSERT_TRUE(list.Load(db_, QStringLiteral("SELECT ID,Date,Deal FROM Game WHERE Deal = ? ORDER BY ID"),
                        {QStringLiteral("N:deal-E")}));
  ASSERT_EQ(list.Count(), 2);
  list.StepToNextDeal(list.CurrentDeal());
  EXPECT_EQ(list.CurrentID(), QStringLiteral("7"));
  list.StepToNextDeal(list.CurrentDeal());
  EXPECT_EQ(list.CurrentID(), QStringLiteral("7"));
}

// Spliced into the quoted SQL, this text would make the WHERE true for every game; bound as one
// value it equals no Deal, so the list is empty.
TEST_F(DealList, ValuesFromOutsideAreBoundNotSpliced) {
  TDealList list;
  const QString hostile = QStringLiteral("x' OR '1'='1");
  ASSERT_TRUE(
      list.Load(db_, QStringLiteral("SELECT ID,Date,Deal FROM Game WHERE Deal = ? ORDER BY ID"), {hostile}));
  EXPECT_TRUE(list.IsEmpty());
}

// UNION ALL keeps the duplicate, giving rows 8, 3, 3. From the last row (index 2), Locate('3')
// lands on index 1: the first match in list order, not the current row.
TEST_F(DealList, OtherOrdersAndRepeatedIDsLocateTheFirstRow) {
  // The order of a scoreboard query, with game 3 yielded twice.
  TDealList list;
  ASSERT_TRUE(list.Load(db_, QStringLiteral("SELECT ID,Date,Deal FROM Game WHERE ID IN (3, 8) "
                                            "UNION ALL SELECT ID,Date,Deal FROM Game WHERE ID = 3 "
                                            "ORDER BY ID DESC")));
  EXPECT_EQ(IDs(list), QStringList({"8", "3", "3"}));
  ASSERT_TRUE(list.Last());
  ASSERT_TRUE(list.Locate(QStringLiteral("3")));
  EXPECT_EQ(list.CurrentIndex(), 1);
}

// A failed Load drops the rows of the earlier successful one and leaves a reason in LastError; a
// query of only two columns also fails.
TEST_F(DealList, FailedQueryLeavesAnEmptyListAndSaysWhy) {
  TDealList list;
  ASSERT_TRUE(list.Load(db_, DefaultDealListSQL()));
  EXPECT_FALSE(list.Load(db_, QStringLiteral("SELECT ID,Date,Deal FROM NoSuchTable")));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_FALSE(list.LastError().isEmpty());
  EXPECT_FALSE(list.Load(db_, QStringLiteral("SELECT Date,Deal FROM Game")));
  EXPECT_TRUE(list.IsEmpty());
}

// Load must be done with its statement before returning; Commit first ends any transaction, inside
// which SQLite also refuses VACUUM.
TEST_F(DealList, LoadingLeavesNoStatementOpenOnTheConnection) {
  TDealList list;
  ASSERT_TRUE(list.Load(db_, DefaultDealListSQL()));
  ASSERT_TRUE(db_.Commit());
  // VACUUM is refused while any statement of the connection stands on a row.
  EXPECT_TRUE(db_.ExecuteDirect(QStringLiteral("VACUUM"))) << qPrintable(db_.LastError());
}

// A file larger than the first step of the main query's list: every seventh game has
// no Player row, every fifth is filtered out by FP (so 2999 is the last listed), games
// 1001-1003 are three tables of one deal.
class SteppedDealList : public ::testing::Test {
 protected:
  static constexpr int kGames = 3000;
  // Game and Player rows go through two SqlQuery objects, each reused with the numbered parameters
  // ?1 and ?2.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(db_.Open(dir_.filePath(QStringLiteral("big.sql"))));
    ASSERT_TRUE(db_.Execute(GameTableSQL()));
    ASSERT_TRUE(db_.Execute(PlayerTableSQL()));
    SqlQuery game(db_), player(db_);
    for (int id = 1; id <= kGames; ++id) {
      // Trace: 1002 gets 'N:shared' and 1004 gets 'N:1004', so each game outside 1001-1003 is a
      // deal of its own.
      const QString deal =
          id >= 1001 && id <= 1003 ? QStringLiteral("N:shared") : QStringLiteral("N:%1").arg(id);
      ASSERT_TRUE(game.Exec(QStringLiteral("INSERT INTO Game (ID, Date, Deal) VALUES (?1, '2024.01.01', ?2)"),
                            {QString::number(id), deal}));
      // Multiples of 7 get no Player row; of the others, multiples of 5 get FP '-1', which fails
      // FP>='0', and the rest '2'. So 2996 (7 × 428) and 2995 are not listed, and 3000 fails on
      // FP.
      if (id % 7 == 0) continue;
      ASSERT_TRUE(
          player.Exec(QStringLiteral("INSERT INTO Player (IDNo, FP) VALUES (?1, ?2)"),
                      {QString::number(id), id % 5 == 0 ? QStringLiteral("-1") : QStringLiteral("2")}));
    }
    ASSERT_TRUE(db_.Commit());
    SqlQuery all(db_);
    // The expected order is the default query read to its end in one pass; Close releases the
    // statement before any test runs VACUUM.
    ASSERT_TRUE(all.Open(DefaultDealListSQL()));
    for (; !all.Eof(); all.Next()) expected_ << all.Text(0);
    all.Close();
  }
  QTemporaryDir dir_;
  SqlDatabase db_;
  QStringList expected_;
};

// After Load only part of the list is read, yet the current row is already the first of the full
// order.
TEST_F(SteppedDealList, ReadsTheFirstRowsFirstAndTheRestAsNeededInTheQueryOrder) {
  TDealList list;
  ASSERT_TRUE(list.Load(db_, TMainQuery()));
  EXPECT_FALSE(list.Complete());
  EXPECT_LT(list.LoadedCount(), int(expected_.size()));
  EXPECT_EQ(list.CurrentID(), expected_.first());
  // Between steps nothing holds the file.
  ASSERT_TRUE(db_.Commit());
  EXPECT_TRUE(db_.ExecuteDirect(QStringLiteral("VACUUM"))) << qPrintable(db_.LastError());
  // Stepping walks over the end of what was read.
  QStringList walked{list.CurrentID()};
  while (list.Next()) walked << list.CurrentID();
  EXPECT_EQ(walked, expected_);
  EXPECT_TRUE(list.Complete());
  EXPECT_EQ(list.Count(), int(expected_.size()));
}

// Each case moves on a fresh list, then checks that the rows read so far are a prefix of the full
// order: reading ahead never skips or reorders rows.
TEST_F(SteppedDealList, MovesReadOnlyAsFarAsTheyNeed) {
  struct Case {
    const char* name;
    std::function<bool(TDealList&)> move;
    const char* current;
  };
  // Cases for a failed Locate negate its result, so every move must return true; a failed Locate
  // leaves the list on its first row, 1.
  const std::vector<Case> cases = {
      {"locate far on", [](TDealList& l) { return l.Locate(QStringLiteral("2999")); }, "2999"},
      {"locate a game without a Player row", [](TDealList& l) { return !l.Locate(QStringLiteral("2996")); },
       "1"},
      {"locate a game filtered out", [](TDealList& l) { return !l.Locate(QStringLiteral("2995")); }, "1"},
      {"locate beyond the file", [](TDealList& l) { return !l.Locate(QStringLiteral("99999")); }, "1"},
      {"last", [](TDealList& l) { return l.Last(); }, "2999"},
      {"next deal over three tables",
       [](TDealList& l) {
         // Trace: 999 is listed, 1000 fails on FP and 1001 has no Player row, so the first step
         // lands on 1002; the second passes 1003, of the same deal, and stops on 1004.
         l.Locate(QStringLiteral("999"));
         l.StepToNextDeal(l.CurrentDeal());  // 1001, the first table of the shared deal
         l.StepToNextDeal(l.CurrentDeal());
         return true;
       },
       "1004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDealList list;
    ASSERT_TRUE(list.Load(db_, TMainQuery()));
    EXPECT_TRUE(c.move(list));
    EXPECT_EQ(list.CurrentID(), QString::fromLatin1(c.current));
    // What was read is the start of the list, in its order.
    QStringList read;
    for (int i = 0; i < list.LoadedCount(); ++i) read << list.Row(i).ID;
    EXPECT_EQ(read, expected_.mid(0, read.size()));
  }
}

// LoadMore returns false once nothing is left to read, which ends the loop; the rows read then
// equal the full default order.
TEST_F(SteppedDealList, IdleStepsCompleteTheListAndEveryGameIsListedWithoutStatistics) {
  TDealList list;
  ASSERT_TRUE(list.Load(db_, TMainQuery()));
  EXPECT_FALSE(list.Complete());
  // However short the budget, each call reads on.
  while (list.LoadMore(std::chrono::milliseconds(0))) {
  }
  EXPECT_TRUE(list.Complete());
  QStringList read;
  for (int i = 0; i < list.LoadedCount(); ++i) read << list.Row(i).ID;
  EXPECT_EQ(read, expected_);
  EXPECT_EQ(list.Row(0).Date, QStringLiteral("2024.01.01"));

  // LoadAllGames lists every Game row, with or without a passing Player row, so all 3000 are
  // counted and 2996 can be located with the deal SetUp gave it.
  TDealList games;
  ASSERT_TRUE(games.LoadAllGames(db_));
  EXPECT_EQ(games.Count(), kGames);
  ASSERT_TRUE(games.Locate(QStringLiteral("2996")));
  EXPECT_EQ(games.Current().Deal, QStringLiteral("N:2996"));
}

}  // namespace
