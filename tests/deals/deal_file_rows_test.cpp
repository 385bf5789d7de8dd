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
