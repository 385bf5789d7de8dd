// The query grid on a deal file of 3,000 games not yet committed: a jump to the
// middle or the end of the rows, as dragging the scroll bar makes, shows the right
// rows in the query's order, also after a title click has sorted them.
#include "controls/bridge_grid_db.h"
#include "deals/deal_db.h"
#include "deals/deal_file_rows.h"
#include "deals/game_record.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

constexpr int kGames = 3000;
// Game i's South: i * 7 mod 3000 in four digits, an order unlike the IDs'.
int SouthNumber(int id) { return (id * 7) % kGames; }
QString SouthOf(int id) { return QStringLiteral("S%1").arg(SouthNumber(id), 4, 10, QLatin1Char('0')); }

TEST(QueryGridOnDealFile, JumpsShowTheRightRowsInOrder) {
  QTemporaryDir dir;
  TBDB db(dir.filePath(QStringLiteral("grid.sql")), false);
  ASSERT_TRUE(db.IsValid());
  for (int i = 1; i <= kGames; ++i) {
    TFillRecord w;
    ASSERT_TRUE(db.SetTag(QString::number(i), QStringLiteral("South"), w, SouthOf(i)));
    ASSERT_TRUE(db.WriteGame(QString::number(i), w, true));
  }
  std::vector<int> bySouth(kGames);
  for (int i = 1; i <= kGames; ++i) bySouth[size_t(SouthNumber(i))] = i;

  TDealFileRows rows(db.Connection);
  TBridgeGridDB grid;
  grid.resize(400, 300);
  grid.SetRowSource(&rows);
  for (const char* name : {"ID", "South"}) {
    TDBGridColumn c;
    c.Column.Title.Caption = QString::fromLatin1(name);
    c.Column.Width = 120;
    c.FieldName = QString::fromLatin1(name);
    grid.AddColumn(c);
  }
  ASSERT_TRUE(grid.SetSQL(QStringLiteral("SELECT ID, South FROM Game")));
  grid.show();
  QImage shot(grid.size(), QImage::Format_ARGB32);

  // The rows in view after a jump to Value of the scroll bar's maximum (0..1), each
  // against the ID expected at its place.
  auto check = [&](double value, const std::function<int(int)>& idAt) {
    SCOPED_TRACE(value);
    QScrollBar* bar = grid.verticalScrollBar();
    bar->setValue(int(bar->maximum() * value));
    grid.render(&shot);
    const int top = grid.rowAt(0);
    const int bottom = grid.rowAt(grid.viewport()->height() - 1);
    ASSERT_GE(top, 0);
    if (value == 1.0) {
      EXPECT_EQ(bottom, kGames - 1);
    }
    if (value == 0.5) {
      EXPECT_NEAR(top, kGames / 2, 20);
    }
    for (int r = top; r <= (bottom < 0 ? kGames - 1 : bottom); ++r) {
      const int id = idAt(r);
      ASSERT_EQ(grid.CellText(0, r + 1), QString::number(id)) << "row " << r;
      ASSERT_EQ(grid.CellText(1, r + 1), SouthOf(id)) << "row " << r;
    }
  };
  check(0.5, [](int r) { return r + 1; });
  check(1.0, [](int r) { return r + 1; });

  // A title click on South sorts it descending, then ascending.
  for (bool ascending : {false, true}) {
    SCOPED_TRACE(ascending);
    QString sql = grid.SQL();
    grid.FormatOptions.SortColumnName = QStringLiteral("South");
    grid.FormatOptions.SortKind = 3;
    grid.FormatOptions.SortAscending = ascending;
    grid.SetSortSQL(1, sql);
    ASSERT_TRUE(grid.SetSQL(sql));
    EXPECT_EQ(grid.RecordCount(), kGames);
    auto idAt = [&](int r) { return bySouth[size_t(ascending ? r : kGames - 1 - r)]; };
    check(0.0, idAt);
    check(0.5, idAt);
    check(1.0, idAt);
    check(0.25, idAt);
  }
}

}  // namespace
