// The scoreboard's model: rows read by ID in the main query's order, seats of the
// players, dates, averages over no deals, and the delete behind a checked backup.
// Regression: a delete went ahead after a backup that was never checked, and a
// backup could replace a file of the same name.
#include "deals/scoreboard_rows.h"

#include "common/fixtures.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"
#include "deals/player_table.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

QByteArray FileBytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ScoreBoardRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    SetFeedback(&feedback_);
    const QString source = dir_.filePath(QStringLiteral("rules.pbn"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), source));
    file_ = std::make_unique<TBridgeINI>(source, false);
    ASSERT_TRUE(file_->IsValid());
    if (!file_->TableExists(QStringLiteral("Player"))) {
      ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
    }
    ASSERT_TRUE(file_->Commit());
  }
  void TearDown() override {
    file_.reset();
    SetFeedback(nullptr);
  }

  QTemporaryDir dir_;
  RecordingFeedback feedback_;
  std::unique_ptr<TBridgeINI> file_;
};

TEST_F(ScoreBoardRowsTest, RowsFollowTheQueryAndAreReadByID) {
  TMainQuery q;
  q.OrderBy = QStringLiteral("ID DESC");
  TScoreBoardRows rows(file_->Connection, q);
  ASSERT_TRUE(rows.IsValid()) << rows.LastError().toStdString();
  ASSERT_EQ(rows.Count(), 3);
  EXPECT_EQ(rows.IDAt(0), 3);
  EXPECT_EQ(rows.IndexOf(1), 2);
  EXPECT_EQ(rows.IndexOf(99), -1);
  std::vector<QStringList> page;
  ASSERT_TRUE(rows.Fetch(1, 5, page));
  ASSERT_EQ(page.size(), 2u);
  const int board = int(TScoreBoardRows::Fields().indexOf(QStringLiteral("Board")));
  EXPECT_EQ(page[0].at(board), QStringLiteral("2"));
  EXPECT_EQ(page[1].at(board), QStringLiteral("1"));
  // A partner's name with a quote filters through its bound value.
  q.Filter.ExcludedPartners = {QStringLiteral("N2")};
  TScoreBoardRows filtered(file_->Connection, q);
  EXPECT_EQ(filtered.Count(), 2);
}

TEST(ScoreBoardSeats, EachSeatColumnShowsItsPlayer) {
  struct Case {
    int fp;
    std::array<const char*, 4> nsew;
  } cases[] = {{0, {"P", "B", "O1", "O2"}},
               {1, {"B", "P", "O1", "O2"}},
               {2, {"O2", "O1", "B", "P"}},
               {3, {"P", "B", "O2", "O1"}},
               {4, {"O1", "O2", "P", "B"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fp);
    const auto seats = AssignSeatNames(c.fp, QStringLiteral("B"), QStringLiteral("P"), QStringLiteral("O1"),
                                       QStringLiteral("O2"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(seats[size_t(i)], QString::fromLatin1(c.nsew[size_t(i)]));
  }
}

TEST(ScoreBoardSeats, BottomNameByNameOrBySeat) {
  EXPECT_TRUE(IsBottomName(QStringLiteral("ZOË"), 3, QStringLiteral("Zoë")));
  EXPECT_TRUE(IsBottomName(QStringLiteral("ann"), 5, QStringLiteral("Ann")));
  EXPECT_FALSE(IsBottomName(QString(), 3, QString()));
  EXPECT_TRUE(IsBottomName(QStringLiteral("Bob"), 4, QStringLiteral("**South**")));
  EXPECT_FALSE(IsBottomName(QStringLiteral("Bob"), 3, QStringLiteral("**South**")));
}

TEST(ScoreBoardDates, ReadsTheFileFormatItself) {
  EXPECT_EQ(DateTextToDate(QStringLiteral("2024.03.07")), QDate(2024, 3, 7));
  EXPECT_EQ(DateTextToDate(QStringLiteral("2024-03-07")), QDate(2024, 3, 7));
  EXPECT_FALSE(DateTextToDate(QStringLiteral("2024.3.7")).isValid());
  EXPECT_FALSE(DateTextToDate(QStringLiteral("2024.13.01")).isValid());
  const QDate today(2024, 6, 1);
  const QString live = QStringLiteral("https://live.acbl.org");
  EXPECT_TRUE(IsLiveLink(QStringLiteral("x"), live, today.addDays(-90), today));
  EXPECT_FALSE(IsLiveLink(QStringLiteral("x"), live, today.addDays(-91), today));
  EXPECT_FALSE(IsLiveLink(QStringLiteral("x"), live, QDate(), today));
  EXPECT_TRUE(IsLiveLink(QStringLiteral("https://live.acbl.org/event/1"), live, QDate(), today));
  EXPECT_FALSE(IsLiveLink(QString(), live, today, today));
}

TEST(ScoreBoardTotals, AnAverageOverNoDealsIsADash) {
  EXPECT_EQ(AverageText(0, 0), QStringLiteral("-"));
  EXPECT_EQ(AverageText(5, 2), QStringLiteral("2.50"));
  EXPECT_EQ(AverageText(-1, 3), QStringLiteral("-0.33"));
}

TEST_F(ScoreBoardRowsTest, DeleteGoesOnlyAfterACheckedBackup) {
  const QString backup = dir_.filePath(QStringLiteral("rules [Backup 1-1].sql"));
  QString error;
  ASSERT_TRUE(BackupAndDeleteGames(*file_, backup, {QStringLiteral("000002")}, error)) << error.toStdString();
  EXPECT_EQ(file_->CountRows(QStringLiteral("Game")), 2);
  EXPECT_EQ(file_->CountRows(QStringLiteral("Player")), 2);
  TBDB copy(backup, false);
  EXPECT_EQ(copy.CountRows(QStringLiteral("Game")), 3);
}

TEST_F(ScoreBoardRowsTest, AFailedBackupLeavesTheFileByteIdentical) {
  const QString name = file_->FullName;
  ASSERT_TRUE(file_->Commit());
  const QByteArray before = FileBytes(name);
  struct Case {
    const char* id;
    QString target;
  } cases[] = {
      {"folder missing", dir_.filePath(QStringLiteral("no such folder/b.sql"))},
      {"an existing file is never replaced", dir_.filePath(QStringLiteral("taken.sql"))},
  };
  {
    QFile taken(cases[1].target);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("mine");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QString error;
    EXPECT_FALSE(BackupAndDeleteGames(*file_, c.target, {QStringLiteral("1"), QStringLiteral("2")}, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(file_->CountRows(QStringLiteral("Game")), 3);
  }
  EXPECT_EQ(FileBytes(cases[1].target), QByteArray("mine"));
  file_.reset();
  EXPECT_EQ(FileBytes(name), before);
}

}  // namespace

namespace {

// The column widths' values: the 20 longest distinct values of a column (distinct as
// its NOCASE collation compares), as the statement of one column gives them; a change
// to the table is seen at the next call.
TEST(ScoreBoardWidths, LongestValuesAreTheDistinctLongestAndFollowChanges) {
  QTemporaryDir dir;
  SqlDatabase db(dir.filePath(QStringLiteral("widths.sql")));
  ASSERT_TRUE(db.Execute(GameTableSQL()));
  ASSERT_TRUE(db.Execute(PlayerTableSQL()));
  SqlQuery insert(db);
  for (int id = 1; id <= 60; ++id) {
    // Names of 1 to 30 characters, each twice with another case; boards up to "60".
    const QString name = QString(1 + (id - 1) % 30, QLatin1Char(id > 30 ? 'A' : 'a'));
    ASSERT_TRUE(
        insert.Exec(QStringLiteral("INSERT INTO Game (ID, Board, Date) VALUES (?1, ?1, '2024.01.02')"),
                    {QString::number(id)}));
    ASSERT_TRUE(
        insert.Exec(QStringLiteral("INSERT INTO Player (IDNo, Bottom, FPResult) VALUES (?1, ?2, '3N')"),
                    {QString::number(id), name}));
  }
  ASSERT_TRUE(db.Commit());
  // What one statement per column answers, as the lengths of its values (among values
  // of equal length at the cut the statement may take any).
  const auto lengths = [](const QStringList& values) {
    std::vector<qsizetype> n;
    for (const QString& v : values) n.push_back(v.size());
    std::sort(n.begin(), n.end());
    return n;
  };
  const auto bySQL = [&db, &lengths](const QString& field, const QString& table) {
    QStringList values;
    SqlQuery q(db);
    q.Open(QStringLiteral("SELECT DISTINCT %1, length(%1) AS LEN FROM %2 ORDER BY LEN DESC LIMIT 20")
               .arg(field, table));
    for (; !q.Eof(); q.Next()) values << q.Text(0);
    return lengths(values);
  };
  const auto lower = [](QStringList values) {
    for (QString& v : values) v = v.toLower();
    values.sort();
    return values;
  };
  struct Case {
    const char* field;
    const char* table;
  };
  for (const Case c : {Case{"Bottom", "Player"}, Case{"FPResult", "Player"}, Case{"IDNo", "Player"},
                       Case{"Board", "Game"}, Case{"Date", "Game"}}) {
    SCOPED_TRACE(c.field);
    const QString field = QString::fromLatin1(c.field);
    EXPECT_EQ(lengths(LongestFieldValues(db, field)), bySQL(field, QString::fromLatin1(c.table)));
  }
  EXPECT_EQ(LongestFieldValues(db, QStringLiteral("Bottom")).first().size(), 30);
  ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE Player SET Bottom='Zed' WHERE length(Bottom) > 3")));
  EXPECT_EQ(lower(LongestFieldValues(db, QStringLiteral("Bottom"))), (QStringList{"a", "aa", "aaa", "zed"}));
}

}  // namespace

namespace {

// What the scoreboard reads of the whole file besides its list, read ahead on other
// connections: the same totals, longest values and DD-bidding classes as statements on
// the file's own connection give; writes not yet committed (which other connections
// cannot see) and changes made while a read ran are never answered from a read ahead.
TEST(ScoreBoardReadAhead, GivesWhatTheFileHoldsNowThroughItsOwnConnection) {
  QTemporaryDir dir;
  SqlDatabase db(dir.filePath(QStringLiteral("ahead.sql")));
  ASSERT_TRUE(db.Execute(GameTableSQL()));
  ASSERT_TRUE(db.Execute(PlayerTableSQL()));
  SqlQuery insert(db);
  static const QStringList classes = {"3", "12", "x", "3", "0"};
  for (int id = 1; id <= 40; ++id) {
    ASSERT_TRUE(
        insert.Exec(QStringLiteral("INSERT INTO Game (ID, Board, Date, Scoring) VALUES (?1, ?1, "
                                   "'2024.01.02', ?2)"),
                    {QString::number(id), id % 3 == 0 ? QStringLiteral("MP") : QStringLiteral("IMP")}));
    ASSERT_TRUE(insert.Exec(
        QStringLiteral("INSERT INTO Player (IDNo, Bottom, FPResult, FPIMPs, FPVsPar, DDBidding, FP) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
        {QString::number(id), QString(1 + id % 7, QLatin1Char('b')),
         id % 5 == 0 ? QStringLiteral("-") : QStringLiteral("3N"),
         id % 4 == 0 ? QStringLiteral("-") : QString::number(id % 9 - 4) + (id % 3 == 0 ? ".5" : ""),
         QString::number(id % 11 - 5), classes.at(id % classes.size()), QString::number(id % 3)}));
  }
  ASSERT_TRUE(db.Commit());

  // The answers of plain statements on the file's own connection.
  const auto expectedTotals = [&db](const TMainQuery& query) {
    QStringList values;
    SqlQuery q(db);
    EXPECT_TRUE(q.Open(query.SQL(TMainQuery::fmTotals, values), values));
    return std::vector<double>{double(q.Integer(QStringLiteral("C1"))),
                               q.Real(1),
                               double(q.Integer(2)),
                               q.Real(3),
                               double(q.Integer(4)),
                               q.Real(5),
                               double(q.Integer(6)),
                               q.Real(7)};
  };
  const auto totalsOf = [](const TScoreTotals& t) {
    return std::vector<double>{double(t.c1), t.t1, double(t.c2), t.t2,
                               double(t.c3), t.t3, double(t.c4), t.t4};
  };
  const auto expectedClasses = [&db] {
    QList<int> used;
    SqlQuery q(db);
    EXPECT_TRUE(
        q.Open(QStringLiteral("SELECT DISTINCT CAST(DDBidding AS INTEGER) FROM Player WHERE "
                              "DDBidding GLOB '[0-9]*' ORDER BY 1")));
    for (; !q.Eof(); q.Next()) used << int(q.Integer(0));
    return used;
  };
  const auto longest = [&db](const QString& field) {
    SqlQuery q(db);
    EXPECT_TRUE(q.Open(QStringLiteral("SELECT max(length(%1)) FROM Player").arg(field)));
    return q.Integer(0);
  };

  for (const bool bottomOnly : {false, true}) {
    SCOPED_TRACE(bottomOnly);
    TMainQuery query;
    query.BottomOnly = bottomOnly;
    PrefetchScoreBoardReads(db, query, true);
    TScoreTotals totals;
    ASSERT_TRUE(ReadScoreTotals(db, query, totals));
    EXPECT_EQ(totalsOf(totals), expectedTotals(query));
    EXPECT_EQ(UsedDDBiddingClasses(db), expectedClasses());
    EXPECT_EQ(LongestFieldValues(db, QStringLiteral("Bottom")).first().size(),
              longest(QStringLiteral("Bottom")));
  }

  // Changed and committed while the reads ahead run: what they read is not taken.
  TMainQuery all;
  PrefetchScoreBoardReads(db, all, true);
  ASSERT_TRUE(
      db.Execute(QStringLiteral("UPDATE Player SET DDBidding='21', FPIMPs='7', Bottom='bbbbbbbbbbbb' "
                                "WHERE IDNo=4")));
  ASSERT_TRUE(db.Commit());
  TScoreTotals totals;
  ASSERT_TRUE(ReadScoreTotals(db, all, totals));
  EXPECT_EQ(totalsOf(totals), expectedTotals(all));
  EXPECT_EQ(UsedDDBiddingClasses(db), expectedClasses());
  EXPECT_EQ(LongestFieldValues(db, QStringLiteral("Bottom")).first().size(), 12);

  // Written but not committed: only the file's own connection sees it.
  ASSERT_TRUE(
      db.Execute(QStringLiteral("UPDATE Player SET DDBidding='17', FPIMPs='-9', Bottom='b' "
                                "WHERE IDNo=4")));
  PrefetchScoreBoardReads(db, all, true);
  ASSERT_TRUE(ReadScoreTotals(db, all, totals));
  EXPECT_EQ(totalsOf(totals), expectedTotals(all));
  EXPECT_TRUE(UsedDDBiddingClasses(db).contains(17));
  EXPECT_EQ(UsedDDBiddingClasses(db), expectedClasses());
  EXPECT_EQ(LongestFieldValues(db, QStringLiteral("Bottom")).first().size(),
            longest(QStringLiteral("Bottom")));
}

// Totals read ahead for one list are the totals of that list only: asked for another
// (read ahead while every deal was listed, then read for the bottom player's deals
// alone, or the other way round) the read ahead is let go and the list asked for is
// read; the first list, asked again, is read afresh too.
TEST(ScoreBoardReadAhead, TotalsReadAheadForOneListAreNeverGivenForAnother) {
  QTemporaryDir dir;
  SqlDatabase db(dir.filePath(QStringLiteral("other.sql")));
  ASSERT_TRUE(db.Execute(GameTableSQL()));
  ASSERT_TRUE(db.Execute(PlayerTableSQL()));
  SqlQuery insert(db);
  // Twelve IMP deals; the bottom player (FP above 0) plays every third one only.
  for (int id = 1; id <= 12; ++id) {
    ASSERT_TRUE(insert.Exec(QStringLiteral("INSERT INTO Game (ID, Board, Date, Scoring) VALUES (?1, ?1, "
                                           "'2024.01.02', 'IMP')"),
                            {QString::number(id)}));
    ASSERT_TRUE(insert.Exec(QStringLiteral("INSERT INTO Player (IDNo, Bottom, FPResult, FPIMPs, FPVsPar, FP) "
                                           "VALUES (?1, 'b', '3N', ?2, '1', ?3)"),
                            {QString::number(id), QString::number(id), id % 3 == 0 ? QStringLiteral("2")
                                                                                    : QStringLiteral("0")}));
  }
  ASSERT_TRUE(db.Commit());
  TMainQuery all;
  TMainQuery bottom;
  bottom.BottomOnly = true;
  // By hand: all twelve deals with IMPs 1 + 2 + ... + 12; the bottom player's four
  // (3, 6, 9, 12).
  struct Case {
    const char* id;
    const TMainQuery* ahead;
    const TMainQuery* asked;
    int64_t count;
    double imps;
  } cases[] = {{"all read ahead, bottom asked", &all, &bottom, 4, 30},
               {"bottom read ahead, all asked", &bottom, &all, 12, 78}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    PrefetchScoreBoardReads(db, *c.ahead, false);
    TScoreTotals totals;
    ASSERT_TRUE(ReadScoreTotals(db, *c.asked, totals));
    EXPECT_EQ(totals.c1, c.count);
    EXPECT_EQ(totals.t1, c.imps);
    TScoreTotals again;
    ASSERT_TRUE(ReadScoreTotals(db, *c.ahead, again));
    EXPECT_EQ(again.c1, 16 - c.count);
    EXPECT_EQ(again.t1, 108 - c.imps);
  }
}

}  // namespace
