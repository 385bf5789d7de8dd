// The filter report opened from the main window rebuilds table Player for another
// point count: back in the main window the deals are walked on the new table, a
// filter marked after the rebuild in force.
#include "controls/bridge_grid.h"
#include "controls/panel_button.h"
#include "deals/deal_file_globals.h"
#include "deals/filter_report_model.h"
#include "deals/filter_storage.h"
#include "deals/open_deal_file.h"
#include "deals/report_state.h"
#include "deals/seat.h"
#include "deals/sqlite_db.h"
#include "mainwindow/form_switch.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/deal_files_helper.h"
#include "mainwindow/window_on_file.h"
#include "reports/filter_report.h"

#include <QAction>
#include <QFile>
#include <QTest>

namespace {

class FilterRebuildWalk : public MainWindowOnFile {
 protected:
  // The report's choices outlive a window, as they do for the user: the next tests find
  // them as they were.
  void SetUp() override {
    MainWindowOnFile::SetUp();
    savedPoints_ = PointsShown;
    savedState_ = ReportState();
    savedMarks_ = PageHasFilter;
    RegisterFilterReport();
  }
  void TearDown() override {
    RegisterSwitchForm(FilterReportForm, {});
    MainWindowOnFile::TearDown();
    FreeFilterLists();
    PointsShown = savedPoints_;
    ReportState() = savedState_;
    PageHasFilter = savedMarks_;
  }
  int32_t savedPoints_ = 0;
  TReportState savedState_;
  std::array<bool, FilterPageCount> savedMarks_{};
  QAction* Command(const char* Name) { return CommandNamed(*window, QString::fromLatin1(Name)); }
  static void ClickRow(TFilterReport* Report, const QString& Label) {
    TBridgeGrid& grid = *Report->Grid;
    int row = -1;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
      if (grid.Cells(2, r) == Label) row = r;
    ASSERT_GT(row, 0) << Label.toStdString();
    const QRect cell = grid.visualRect(grid.model()->index(row - grid.FixedRows(), 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(grid.Cells(0, row), QStringLiteral("1")) << Label.toStdString();
  }
  QStringList WalkWithF3() {
    QStringList shown{DealFile->CurrentGame.ID};
    for (int k = 0; k < 5 && Command("NextHand1")->isEnabled(); ++k) {
      Key(Qt::Key_F3);
      if (DealFile->CurrentGame.ID == shown.last()) break;
      shown << DealFile->CurrentGame.ID;
    }
    return shown;
  }
};

TEST_F(FilterRebuildWalk, AFilterMarkedAfterAPointCountRebuildWalksTheNewTable) {
  ShowWindow();
  const QString pbn = dir.filePath(QStringLiteral("club.pbn"));
  {
    QFile f(pbn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ClubNight());
  }
  OpenChoosingFirstPlayer(pbn);
  ASSERT_NE(DealFile, nullptr);
  const QString sql = DealFile->FullName;

  // Filter Deals: the deals made.
  WhenModal<TFilterReport>(window.get(), [](TFilterReport* report) {
    ClickRow(report, QStringLiteral("Contract Made"));
    QTest::mouseClick(report->OKBtn, Qt::LeftButton);
  });
  ASSERT_TRUE(Command("FilterDeals1")->isEnabled());
  Command("FilterDeals1")->trigger();
  ASSERT_EQ(WalkWithF3(), (QStringList{"1", "3"}));

  // Filter Deals again: the point count K-R builds table Player anew, which drops the
  // marks; the deals defeated are marked on the new table.
  bool rebuilt = false;
  WhenModal<TFilterReport>(window.get(), [&rebuilt](TFilterReport* report) {
    ASSERT_TRUE(report->KR->isEnabled());
    report->KR->trigger();
    rebuilt = report->KR->isChecked();
    ClickRow(report, QStringLiteral("Contract Defeated"));
    QTest::mouseClick(report->OKBtn, Qt::LeftButton);
  });
  Command("FilterDeals1")->trigger();
  ASSERT_TRUE(rebuilt);
  SqlDatabase db;
  ASSERT_TRUE(db.Open(sql, SqlDatabase::OpenMode::ReadOnly));
  SqlQuery q(db);
  ASSERT_TRUE(q.Open(QStringLiteral("SELECT count(*) FROM Player")));
  EXPECT_EQ(q.Text(0), QStringLiteral("4"));
  q.Close();
  ASSERT_TRUE(q.Open(QStringLiteral("SELECT Value FROM Data WHERE ID=0 AND Key='PtType'")) && !q.Eof());
  EXPECT_EQ(q.Text(0), QStringLiteral("2"));
  q.Close();
  db.Close();
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("2"));
  EXPECT_EQ(WalkWithF3(), (QStringList{"2", "4"}));
  for (const char* name : {"Scoreboard1", "TeamScores1", "FilterDeals1"})
    EXPECT_TRUE(Command(name)->isEnabled()) << name;
}

}  // namespace
