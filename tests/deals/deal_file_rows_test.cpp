// Query rows read on the deal file's own connection, for the query grid.
#include "deals/deal_file_rows.h"

#include "deals/deal_db.h"
#include "deals/game_record.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

TEST(DealFileRows, PagesCountsAndRowsNotYetCommitted) {
  QTemporaryDir dir;
  TBDB db(dir.filePath(QStringLiteral("rows.sql")), false);
  ASSERT_TRUE(db.IsValid());
  for (int i = 1; i <= 10; ++i) {
    TFillRecord w;
    ASSERT_TRUE(db.SetTag(QString::number(i), QStringLiteral("South"), w,
                          i == 3 ? QStringLiteral("O'Neil \"Jr\"") : QStringLiteral("S%1").arg(i)));
    ASSERT_TRUE(db.WriteGame(QString::number(i), w, true));
  }
  // Nothing committed: the grid still sees every row.
  TDealFileRows rows(db.Connection);
  const QString sql = QStringLiteral("SELECT ID, South FROM Game ORDER BY ID DESC;");
  QStringList names;
  ASSERT_TRUE(rows.ColumnNames(sql, names));
  EXPECT_EQ(names, (QStringList{QStringLiteral("ID"), QStringLiteral("South")}));
  EXPECT_EQ(rows.RowCount(sql), 10);
  std::vector<QStringList> page;
  ASSERT_TRUE(rows.FetchRows(sql, 6, 4, page));
  ASSERT_EQ(page.size(), 4u);
  EXPECT_EQ(page[0], (QStringList{QStringLiteral("4"), QStringLiteral("S4")}));
  EXPECT_EQ(page[1][1], QStringLiteral("O'Neil \"Jr\""));
  ASSERT_TRUE(rows.FetchRows(sql, 9, 4, page));
  EXPECT_EQ(page.size(), 1u);
  int seen = 0;
  EXPECT_TRUE(rows.ForEachRow(sql, [&](const QStringList&) { return ++seen < 5; }));
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(rows.RowCount(QStringLiteral("SELECT nothing FROM nowhere")), -1);
}

// 700 games not yet committed; game i has South "P" + (i * 37 mod 700) in three
// digits, so sorting by South puts the games in an order unlike their IDs.
constexpr int kGames = 700;
QString SouthOf(int id) { return QStringLiteral("P%1").arg((id * 37) % kGames, 3, 10, QLatin1Char('0')); }

void WriteGames(TBDB& db) {
  for (int i = 1; i <= kGames; ++i) {
    TFillRecord w;
    ASSERT_TRUE(db.SetTag(QString::number(i), QStringLiteral("South"), w, SouthOf(i)));
    ASSERT_TRUE(db.SetTag(QString::number(i), QStringLiteral("North"), w, QStringLiteral("N%1").arg(i % 5)));
    ASSERT_TRUE(db.WriteGame(QString::number(i), w, true));
  }
}

TEST(DealFileRows, PagesFarDownShowTheRowsInTheQueryOrder) {
  QTemporaryDir dir;
  TBDB db(dir.filePath(QStringLiteral("pages.sql")), false);
  ASSERT_TRUE(db.IsValid());
  WriteGames(db);
  TDealFileRows rows(db.Connection);
  // The ID of the game at each place of "ORDER BY South", worked out from the names.
  std::vector<int> bySouth(kGames);
  for (int i = 1; i <= kGames; ++i) bySouth[size_t((i * 37) % kGames)] = i;
  struct Case {
    const char* sql;
    bool descending;
    bool byID;
  } cases[] = {
      {"SELECT ID, South FROM Game", false, true},
      {"SELECT ID, South FROM Game ORDER BY South COLLATE NOCASE ASC", false, false},
      {"SELECT ID, South FROM Game ORDER BY South DESC;", true, false},
      {"SELECT g.ID, g.South FROM Game AS g ORDER BY 2 DESC", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    auto pages = rows.OpenPages(QString::fromLatin1(c.sql));
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->Count(), kGames);
    auto expectedAt = [&](int place) {
      const int p = c.descending ? kGames - 1 - place : place;
      const int id = c.byID ? p + 1 : bySouth[size_t(p)];
      return QStringList{QString::number(id), SouthOf(id)};
    };
    for (int first : {kGames / 2, kGames - 3, 0}) {
      SCOPED_TRACE(first);
      std::vector<QStringList> page;
      ASSERT_TRUE(pages->Fetch(first, 5, page));
      ASSERT_EQ(page.size(), size_t(std::min(5, kGames - first)));
      for (size_t i = 0; i < page.size(); ++i) EXPECT_EQ(page[i], expectedAt(first + int(i)));
    }
    std::vector<QStringList> none;
    EXPECT_TRUE(pages->Fetch(kGames, 5, none));
    EXPECT_TRUE(none.empty());
  }
}

// The pages keep the order the query had when it was opened; a row changed since
// shows its new values, one deleted since shows empty in its place.
TEST(DealFileRows, PagesAfterRowsChangedOrDeleted) {
  QTemporaryDir dir;
  TBDB db(dir.filePath(QStringLiteral("later.sql")), false);
  ASSERT_TRUE(db.IsValid());
  WriteGames(db);
  TDealFileRows rows(db.Connection);
  auto pages = rows.OpenPages(QStringLiteral("SELECT ID, South FROM Game ORDER BY ID DESC"));
  ASSERT_EQ(pages->Count(), kGames);
  ASSERT_TRUE(db.DeleteGames({QStringLiteral("400")}));
  TFillRecord w;
  ASSERT_TRUE(db.SetTag(QStringLiteral("399"), QStringLiteral("South"), w, QStringLiteral("Later")));
  ASSERT_TRUE(db.WriteGame(QStringLiteral("399"), w, false));
  std::vector<QStringList> page;
  ASSERT_TRUE(pages->Fetch(kGames - 401, 3, page));
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page[0], (QStringList{QStringLiteral("401"), SouthOf(401)}));
  EXPECT_EQ(page[1], (QStringList{QString(), QString()}));
  EXPECT_EQ(page[2], (QStringList{QStringLiteral("399"), QStringLiteral("Later")}));
}

// Every page of a query read through its pages equals the query's rows read in one
// pass, for queries that page by key and those that cannot.
TEST(DealFileRows, PagesEqualTheQueryReadInOnePass) {
  QTemporaryDir dir;
  TBDB db(dir.filePath(QStringLiteral("same.sql")), false);
  ASSERT_TRUE(db.IsValid());
  WriteGames(db);
  // Tables keyed by rowid alone and by a text primary key.
  ASSERT_TRUE(db.Connection.Execute(QStringLiteral(
      "CREATE TABLE Loose (Name TEXT, Score INT); CREATE TABLE Named (Name TEXT PRIMARY KEY, Score INT);"
      "INSERT INTO Loose SELECT South, ID % 7 FROM Game; INSERT INTO Named SELECT South, ID % 7 FROM "
      "Game;")));
  TDealFileRows rows(db.Connection);
  const char* queries[] = {
      "SELECT * FROM Loose ORDER BY Score, Name DESC",
      "SELECT Name, Score FROM main.Named n WHERE n.Score > 2 ORDER BY n.Score DESC, 1",
      "SELECT South AS North, ID FROM Game ORDER BY North DESC",
      "SELECT North, South, ID FROM Game ORDER BY 1, 2 DESC",
      "SELECT * FROM Game WHERE ID > 100 AND South <> 'O''Neil' ORDER BY North, ID DESC LIMIT 300 OFFSET 7",
      "select 'a FROM b, c' AS t, ID from Game g where g.ID in (SELECT ID FROM Game WHERE ID % 3 = 0) "
      "order by g.South",
      "SELECT DISTINCT North FROM Game ORDER BY North",
      "SELECT North, count(*) FROM Game GROUP BY North ORDER BY 2 DESC",
      "SELECT a.ID, b.South FROM Game a JOIN Game b ON b.ID = a.ID + 1 ORDER BY b.South",
      "SELECT a.ID, b.ID FROM Game a, Game b WHERE a.ID = b.ID * 2 ORDER BY a.South",
      "SELECT ID, max(South, North) AS m FROM Game ORDER BY m, ID",
      "SELECT ID, South FROM Game ORDER BY Case SUBSTR(South,1,1) WHEN '' then -2 ELSE Substr(South,2,1) END "
      "DESC, Substr(South,3,9)",
      "SELECT ID FROM Game -- the IDs\nORDER BY South",
  };
  for (const char* sql : queries) {
    const QString q = QString::fromUtf8(sql);
    SCOPED_TRACE(sql);
    std::vector<QStringList> whole;
    ASSERT_TRUE(rows.ForEachRow(q, [&](const QStringList& r) {
      whole.push_back(r);
      return true;
    }));
    ASSERT_FALSE(whole.empty());
    auto pages = rows.OpenPages(q);
    ASSERT_EQ(pages->Count(), int64_t(whole.size()));
    std::vector<QStringList> paged, page;
    for (int64_t first = 0; first < pages->Count(); first += 97) {
      ASSERT_TRUE(pages->Fetch(first, 97, page));
      paged.insert(paged.end(), page.begin(), page.end());
    }
    EXPECT_EQ(paged, whole);
  }
  // A query that cannot run counts -1.
  EXPECT_EQ(rows.OpenPages(QStringLiteral("SELECT nothing FROM nowhere"))->Count(), -1);
}

}  // namespace

namespace {

// ReadData ran on WorkQuery and so closed the row LoadGame leaves there for its
// caller.
TEST(ReadDataStatement, LeavesTheRowLoadGameLeftOnWorkQuery) {
  QTemporaryDir dir;
  TBDB db(dir.filePath(QStringLiteral("work.sql")), false);
  ASSERT_TRUE(db.IsValid());
  TFillRecord w;
  ASSERT_TRUE(db.SetTag(QStringLiteral("7"), QStringLiteral("Event"), w, QStringLiteral("Club")));
  ASSERT_TRUE(db.SetTag(QStringLiteral("7"), QStringLiteral("Note"), w, QStringLiteral("well played")));
  ASSERT_TRUE(db.WriteGame(QStringLiteral("7"), w, true));
  TFillRecord g;
  db.LoadGame(QStringLiteral("7"), g, false);
  ASSERT_FALSE(db.WorkQuery.Eof());
  EXPECT_EQ(db.ReadData(QStringLiteral("7"), QStringLiteral("note"), QString()),
            QStringLiteral("well played"));
  ASSERT_FALSE(db.WorkQuery.Eof());
  EXPECT_EQ(db.WorkQuery.Text(QStringLiteral("Event")), QStringLiteral("Club"));
}

}  // namespace
