// The total score table: the columns shown and their titles, quoted names, the pair's
// names and totals keyed by the row's own pair ID wherever that column stands, tables
// larger than the old fixed grid, and the window's grid and marked row.
#include "reports/total_score_table.h"

#include "controls/bridge_grid.h"
#include "controls/format_options.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "deals/deal_file_globals.h"
#include "deals/game_record.h"
#include "reports/tot_score_table_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"

namespace {

const QString kHeader = QStringLiteral(
    "Rank\\2R;PairId\\2R;Table\\2R;Direction\\2R;TotalScoreMP\\5R;TotalPercentage\\5R;Names\\40L;"
    "NrBoards\\2R");

QString Table(const QStringList& rows, const QString& header = kHeader) {
  return header + QLatin1Char('\r') + rows.join(QLatin1Char('\r'));
}

TEST(TotalScoreTable, ShowsKnownColumnsAndKeysByThePairID) {
  TFillRecord record;
  const TTotalScoreTable t = ReadTotalScoreTableValue(
      Table({QStringLiteral(" 1  4  3 NS 612.0 63.75 \"Alpha Beta - Gamma Delta\" 26")}), &record);
  EXPECT_EQ(t.Titles, QStringList({"Rnk", "#", "Dir", "Tot_MP", "Tot_%", "Names", "Bds"}));
  EXPECT_EQ(t.PairIDColumn, 1);
  EXPECT_EQ(t.PercentColumn, 4);
  EXPECT_EQ(t.NamesColumn, 5);
  ASSERT_EQ(t.Rows.size(), 1);
  EXPECT_EQ(t.Rows.first(),
            QStringList({"1", "4", "NS", "612.0", "63.75", "Alpha Beta - Gamma Delta", "26"}));
  EXPECT_EQ(record.TotalValues, QStringList({"4=63.75"}));
  EXPECT_EQ(record.SortedParticipantIDs, QStringList({"4=Alpha Beta - Gamma Delta"}));
}

// Where the pair-ID column comes after the names and the percentage, each row still
// keys its own names and percentage, never the row before's.
TEST(TotalScoreTable, APairIDColumnAfterTheNamesKeysTheRowsOwn) {
  TFillRecord record;
  const TTotalScoreTable t = ReadTotalScoreTableValue(
      Table({QStringLiteral("1 \"Ann Lee\" 60.5 7"), QStringLiteral("2 \"Bob Ray\" 55.0 3")},
            QStringLiteral("Rank;Names;TotalPercentage;PairId")),
      &record);
  EXPECT_EQ(t.PairIDColumn, 3);
  EXPECT_EQ(record.SortedParticipantIDs, QStringList({"7=Ann Lee", "3=Bob Ray"}));
  EXPECT_EQ(record.TotalValues, QStringList({"7=60.5", "3=55.0"}));
}

TEST(TotalScoreTable, QuotesCaretsShortLinesAndEmptyLines) {
  struct Case {
    const char* name;
    QString line;
    QStringList cells;
  } cases[] = {
      {"curly quotes keep blanks and stay",
       QStringLiteral("1 4 3 NS 1 2 \u201CAlpha Beta\u201D 26"),
       {"1", "4", "NS", "1", "2", "\u201CAlpha Beta\u201D", "26"}},
      {"a stored caret is a blank",
       QStringLiteral("1 4 3 NS 1 2 Ann^Lee 26"),
       {"1", "4", "NS", "1", "2", "Ann Lee", "26"}},
      {"a short line leaves cells empty", QStringLiteral("1 4"), {"1", "4", "", "", "", "", ""}},
      {"items past the header's are skipped",
       QStringLiteral("1 4 3 NS 1 2 X 26 extra more"),
       {"1", "4", "NS", "1", "2", "X", "26"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TTotalScoreTable t = ReadTotalScoreTableValue(Table({c.line, QString()}), nullptr);
    ASSERT_EQ(t.Rows.size(), 1);  // the empty line is no row
    EXPECT_EQ(t.Rows.first(), c.cells);
  }
}

TEST(TotalScoreTable, NoTableGivesNoColumns) {
  for (const QString& value : {QString(), QStringLiteral("   ")}) {
    const TTotalScoreTable t = ReadTotalScoreTableValue(value, nullptr);
    EXPECT_TRUE(t.Codes.isEmpty());
    EXPECT_TRUE(t.Rows.isEmpty());
    EXPECT_EQ(t.NamesColumn, -1);
  }
}

// The old grid held 31 columns and 499 rows; a table of any size is read whole.
TEST(TotalScoreTable, LargeTablesAreReadWhole) {
  QStringList header, row;
  for (int c = 0; c < 40; ++c) {
    header << QStringLiteral("Club");
    row << QString::number(c);
  }
  QStringList rows;
  for (int r = 0; r < 600; ++r) rows << row.join(QLatin1Char(' '));
  const TTotalScoreTable t = ReadTotalScoreTableValue(Table(rows, header.join(QLatin1Char(';'))), nullptr);
  EXPECT_EQ(t.Codes.size(), 40);
  EXPECT_EQ(t.Rows.size(), 600);
  EXPECT_EQ(t.Rows.last().last(), QStringLiteral("39"));
}

TEST(TotalScoreTable, SortKindsByColumn) {
  EXPECT_EQ(TotalScoreSortKind(tcTotPct), 4);
  EXPECT_EQ(TotalScoreSortKind(tcPairID), 8);
  EXPECT_EQ(TotalScoreSortKind(tcRank), 8);
  EXPECT_EQ(TotalScoreSortKind(tcNames), 1);
  EXPECT_FALSE(IsTotalScoreColumn(tcTable));
  EXPECT_FALSE(IsTotalScoreColumn(tcScore_NS));
}

// The window without a deal file shows an empty grid; with a table, every row, and the
// followed player's row white.
// A file of one board that came with the event's total score table, opened as the
// deal file; null when it cannot be made.
std::unique_ptr<TBridgeINI> OpenEvent(const QTemporaryDir& dir) {
  const QString pbn = dir.filePath(QStringLiteral("event.pbn"));
  QFile file(pbn);
  if (!file.open(QIODevice::WriteOnly)) return nullptr;
  file.write(
      "[Event \"Pairs\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
      "[Deal \"N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765\"]\n"
      "[TotalScoreTable \"Rank\\2R;Names\\40L;TotalPercentage\\5R;PairId\\2R\"]\n"
      " 1 \"Ann Lee - Bob Ray\" 64.58 3\n 2 \"Cid Fox - Dan Orr\" 52.08 4\n");
  file.close();
  auto deals = std::make_unique<TBridgeINI>(pbn, false);
  if (!deals->IsValid()) return nullptr;
  DealFile = deals.get();
  return deals;
}

// A file of two boards whose total score table lists its pairs by rank, the names
// in another order.
std::unique_ptr<TBridgeINI> OpenRankedEvent(const QTemporaryDir& dir) {
  const QString pbn = dir.filePath(QStringLiteral("ranked.pbn"));
  QFile file(pbn);
  if (!file.open(QIODevice::WriteOnly)) return nullptr;
  file.write(
      "[Event \"Pairs\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
      "[Deal \"N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765\"]\n"
      "[TotalScoreTable \"Rank\\2R;Names\\40L;TotalPercentage\\5R;PairId\\2R\"]\n"
      " 1 \"Zed Orr - Yul Fox\" 64.58 3\n 2 \"Amy Lee - Bob Ray\" 58.33 7\n 3 \"Kim Day - Lou Ash\" 52.08 4\n"
      "\n[Event \"Pairs\"]\n[Board \"2\"]\n[Dealer \"E\"]\n[Vulnerable \"NS\"]\n"
      "[Deal \"N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765\"]\n");
  file.close();
  auto deals = std::make_unique<TBridgeINI>(pbn, false);
  if (!deals->IsValid()) return nullptr;
  DealFile = deals.get();
  return deals;
}

QStringList NamesColumn(const TTotScoreTableForm& form) {
  QStringList names;
  for (int r = 1; r < form.Grid->RowCount(); ++r) names << form.Grid->Cells(1, r);
  return names;
}

void ClickTitle(TBridgeGrid* grid, int column) {
  QHeaderView* header = grid->horizontalHeader();
  ASSERT_TRUE(header->isVisible());
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
}

// A sort chosen by the user stays: closed and opened again, and for the next deal, the
// window lists the pairs in the order chosen, with the mark on that column.
TEST(TotScoreTableForm, KeepsTheSortChosenWhenClosedAndOpenedAgain) {
  ASSERT_EQ(TotScoreTableForm, nullptr);
  RecordingFeedback feedback;
  QTemporaryDir dir;
  const auto deals = OpenRankedEvent(dir);
  ASSERT_NE(deals, nullptr);
  QWidget main;
  main.show();
  ShowTotScoreTableForDeal(&main, true);
  ASSERT_NE(TotScoreTableForm, nullptr);
  QApplication::processEvents();
  const QStringList byRank = {"Zed Orr - Yul Fox", "Amy Lee - Bob Ray", "Kim Day - Lou Ash"};
  const QStringList byName = {"Amy Lee - Bob Ray", "Kim Day - Lou Ash", "Zed Orr - Yul Fox"};
  ASSERT_EQ(NamesColumn(*TotScoreTableForm), byRank);
  ClickTitle(TotScoreTableForm->Grid, 1);
  ASSERT_EQ(NamesColumn(*TotScoreTableForm), byName);
  const bool ascending = TotScoreTableForm->Grid->FormatOptions().SortAscending;
  // Closed with its title bar's button, then the next deal shows it again.
  TotScoreTableForm->close();
  ASSERT_FALSE(TotScoreTableForm->isVisible());
  ShowTotScoreTableForDeal(&main, true);
  QApplication::processEvents();
  EXPECT_EQ(NamesColumn(*TotScoreTableForm), byName);
  EXPECT_EQ(TotScoreTableForm->Grid->FormatOptions().SortedColumn, 1);
  EXPECT_EQ(TotScoreTableForm->Grid->FormatOptions().SortAscending, ascending);
  // Refilled for the next deal while it shows.
  ShowTotScoreTableForDeal(&main, true);
  EXPECT_EQ(NamesColumn(*TotScoreTableForm), byName);
  // A second click turns the order, and that is kept too.
  ClickTitle(TotScoreTableForm->Grid, 1);
  const QStringList reversed = {"Zed Orr - Yul Fox", "Kim Day - Lou Ash", "Amy Lee - Bob Ray"};
  ASSERT_EQ(NamesColumn(*TotScoreTableForm), reversed);
  ShowTotScoreTableForDeal(&main, false);
  ShowTotScoreTableForDeal(&main, true);
  EXPECT_EQ(NamesColumn(*TotScoreTableForm), reversed);
  delete TotScoreTableForm;
  TotScoreTableForm = nullptr;
  DealFile = nullptr;
}

// Opened for the first time, or kept over the main window, the table goes beside the
// main window where the screen has room: right, left or below, cut to the room when it
// is not whole there, and always inside the screen.
TEST(TotScoreTableForm, OpensBesideTheMainWindowWhereTheScreenHasRoom) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* id;
    QRect main;
  } cases[] = {
      {"room below only", QRect(screen.left(), screen.top(), screen.width(), screen.height() - 300)},
      {"room on the left only",
       QRect(screen.left() + 560, screen.top(), screen.width() - 560, screen.height())},
      {"room on the right only", QRect(screen.left(), screen.top(), screen.width() - 560, screen.height())},
      {"a little room below", QRect(screen.left(), screen.top(), screen.width(), screen.height() - 140)},
  };
  const TRect before = Options.WindowRect(u"ScoreTable");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_EQ(TotScoreTableForm, nullptr);
    // A first show: the settings hold their default rectangle, no place of the user's.
    Options.WindowRect(u"ScoreTable") = TOption::DefaultWindowRect(u"ScoreTable");
    RecordingFeedback feedback;
    QTemporaryDir dir;
    const auto deals = OpenEvent(dir);
    ASSERT_NE(deals, nullptr);
    QWidget main;
    main.setGeometry(c.main);
    main.show();
    QApplication::processEvents();
    ShowTotScoreTableForDeal(&main, true);
    QApplication::processEvents();
    ASSERT_NE(TotScoreTableForm, nullptr);
    ASSERT_TRUE(TotScoreTableForm->isVisible());
    const QRect table = TotScoreTableForm->frameGeometry();
    EXPECT_FALSE(table.intersects(main.frameGeometry()))
        << table.x() << "," << table.y() << " " << table.width() << "x" << table.height();
    EXPECT_TRUE(screen.contains(table)) << table.x() << "," << table.y();
    EXPECT_GE(table.height(), 60) << "titles and rows still show";
    delete TotScoreTableForm;
    TotScoreTableForm = nullptr;
    DealFile = nullptr;
  }
  Options.WindowRect(u"ScoreTable") = before;
}

TEST(TotScoreTableForm, GridFollowsTheTableAndMarksTheFollowedPlayer) {
  ASSERT_EQ(DealFile, nullptr);
  TTotScoreTableForm form;
  form.DisplayTotalScoreTable();
  EXPECT_EQ(form.Grid->ColCount(), 0);
  EXPECT_LE(form.Grid->RowCount(), 1);

  RecordingFeedback feedback;
  QTemporaryDir dir;
  const auto deals = OpenEvent(dir);
  ASSERT_NE(deals, nullptr);
  Options.FixedPlayer = QStringLiteral("bob");
  form.DisplayTotalScoreTable();
  EXPECT_EQ(form.Grid->ColCount(), 4);
  EXPECT_EQ(form.Grid->RowCount(), 3);
  EXPECT_EQ(form.Grid->Cells(1, 2), QStringLiteral("Cid Fox - Dan Orr"));
  EXPECT_EQ(deals->CurrentGame.SortedParticipantIDs,
            QStringList({"3=Ann Lee - Bob Ray", "4=Cid Fox - Dan Orr"}));
  TFormatOptions format;
  format.CellColor = 0x123456;
  form.GridGetCellFormat(0, 1, format);
  EXPECT_EQ(format.CellColor, clWhite);
  format.CellColor = 0x123456;
  form.GridGetCellFormat(0, 2, format);
  EXPECT_EQ(format.CellColor, 0x123456u);
  form.GridHeaderClick(true, 2);
  EXPECT_EQ(form.Grid->SortType, 4);
  EXPECT_EQ(form.Grid->Cells(2, 1), QStringLiteral("52.08"));
  DealFile = nullptr;
  Options.FixedPlayer.clear();
}

TEST(TotScoreTableForm, ShownRefilledAndHiddenDealByDealWithoutTakingTheKeyboard) {
  ASSERT_EQ(TotScoreTableForm, nullptr);
  RecordingFeedback feedback;
  QTemporaryDir dir;
  const auto deals = OpenEvent(dir);
  ASSERT_NE(deals, nullptr);
  QWidget main;
  main.show();
  main.activateWindow();
  ShowTotScoreTableForDeal(&main, true);
  ASSERT_NE(TotScoreTableForm, nullptr);
  EXPECT_TRUE(TotScoreTableForm->isVisible());
  EXPECT_EQ(TotScoreTableForm->parentWidget(), &main);
  EXPECT_EQ(TotScoreTableForm->Grid->RowCount(), 3);
  EXPECT_FALSE(TotScoreTableForm->testAttribute(Qt::WA_ShowWithoutActivating))
      << "the menu command still brings it up to the front";
  // The next deal's record starts empty; the window showing already fills it again.
  deals->CurrentGame.SortedParticipantIDs.clear();
  deals->CurrentGame.TotalValues.clear();
  ShowTotScoreTableForDeal(&main, true);
  EXPECT_EQ(deals->CurrentGame.SortedParticipantIDs,
            QStringList({"3=Ann Lee - Bob Ray", "4=Cid Fox - Dan Orr"}));
  EXPECT_EQ(deals->CurrentGame.TotalValues, QStringList({"3=64.58", "4=52.08"}));
  ShowTotScoreTableForDeal(&main, false);
  EXPECT_FALSE(TotScoreTableForm->isVisible());
  ShowTotScoreTableForDeal(&main, true);
  EXPECT_TRUE(TotScoreTableForm->isVisible());
  delete TotScoreTableForm;
  TotScoreTableForm = nullptr;
  DealFile = nullptr;
}

// The table accompanies the deal: where it would open over the main window it opens
// beside it, as long as the screen has room there.
TEST(TotScoreTableForm, OpensBesideTheMainWindowNotOverIt) {
  ASSERT_EQ(TotScoreTableForm, nullptr);
  RecordingFeedback feedback;
  QTemporaryDir dir;
  const auto deals = OpenEvent(dir);
  ASSERT_NE(deals, nullptr);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget main;
  main.setGeometry(screen.left() + 10, screen.top() + 40, screen.width() / 3, screen.height() / 2);
  main.show();
  QApplication::processEvents();
  // The kept rectangle lies over the main window.
  const TRect before = Options.WindowRect(u"ScoreTable");
  Options.WindowRect(u"ScoreTable") =
      TRect::FromQRect(QRect(main.x() + 20, main.y() + 20, screen.width() / 3, screen.height() / 3));
  ShowTotScoreTableForDeal(&main, true);
  QApplication::processEvents();
  ASSERT_NE(TotScoreTableForm, nullptr);
  ASSERT_TRUE(TotScoreTableForm->isVisible());
  EXPECT_FALSE(TotScoreTableForm->frameGeometry().intersects(main.frameGeometry()))
      << "table " << TotScoreTableForm->frameGeometry().x() << "," << TotScoreTableForm->frameGeometry().y();
  EXPECT_TRUE(screen.contains(TotScoreTableForm->frameGeometry()));
  delete TotScoreTableForm;
  TotScoreTableForm = nullptr;
  Options.WindowRect(u"ScoreTable") = before;
  DealFile = nullptr;
}

}  // namespace
