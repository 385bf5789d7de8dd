// The filter report window driven offscreen: pages, marks, the grid as long as its
// page (it had a fixed 5,000 rows), the CSV file of all pages without thousands
// separators, and closing that hands the filter to the main query of deals. With
// QUORBEL_SCREENSHOTS (and QUORBEL_SCOREBOARD_FILE) the pages are grabbed for a
// person to look at.
#include "reports/filter_report.h"

#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "controls/color_progress.h"
#include "controls/panel_button.h"
#include "controls/tab_strip.h"
#include "core/bridge_types.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/recording_progress.h"
#include "core/translations.h"
#include "deals/filter_report_model.h"
#include "deals/filter_storage.h"
#include "deals/open_deal_file.h"
#include "deals/player_table.h"
#include "deals/report_state.h"
#include "deals/seat.h"
#include "mainwindow/form_switch.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

QByteArray FileBytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FilterReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    SetFeedback(&feedback_);
    DataFolder = dir_.path();
    ApplyColorScheme();
    ReportState() = TReportState();
    FillCategoryLabelLists();
    FreeFilterLists();
    const QString given = qEnvironmentVariable("QUORBEL_SCOREBOARD_FILE");
    QString source = dir_.filePath(QStringLiteral("rules.pbn"));
    if (given.isEmpty()) {
      ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), source));
    } else {
      source = dir_.filePath(QFileInfo(given).fileName());
      ASSERT_TRUE(QFile::copy(given, source));
    }
    FixedPlayerName = qEnvironmentVariable("QUORBEL_SCOREBOARD_PLAYER");
    if (FixedPlayerName.isEmpty()) FixedPlayerName = QStringLiteral("**South**");
    file_ = std::make_unique<TBridgeINI>(source, false);
    ASSERT_TRUE(file_->IsValid());
    if (!file_->TableExists(QStringLiteral("Player"))) {
      ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
    }
    // The one-time note is not this test's business.
    file_->WriteData(QStringLiteral("0"), QStringLiteral("FilterNote"), QStringLiteral("No"));
  }
  void TearDown() override {
    file_.reset();
    FreeFilterLists();
    SetFeedback(nullptr);
  }
  void Grab(QWidget& w, const char* name) {
    const QString folder = qEnvironmentVariable("QUORBEL_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QApplication::processEvents();
    w.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
  }
  int RowOf(TFilterReport& r, const QString& label) {
    for (int row = 1; row < r.Grid->RowCount(); ++row)
      if (r.Grid->Cells(2, row) == label) return row;
    return -1;
  }

  QTemporaryDir dir_;
  RecordingFeedback feedback_;
  std::unique_ptr<TBridgeINI> file_;
};

TEST_F(FilterReportTest, MarksFilterThePagesAndTheMainQuery) {
  TFilterReport report(*file_);
  report.show();
  QApplication::processEvents();
  EXPECT_TRUE(Options.ShowBottomOnly);
  EXPECT_EQ(report.Grid->Cells(2, 0), QStringLiteral("Summary"));
  // The Summary page: 8 categories, each followed by an empty row, the last the Totals.
  EXPECT_EQ(report.Grid->RowCount(), 1 + 3 + 2 + 2 + 3 + 2 + 4 + 2 + 4 + 8);
  EXPECT_EQ(report.Grid->Cells(2, report.Grid->RowCount() - 1), QStringLiteral("Totals"));
  const int all = report.Grid->Cells(3, report.Grid->RowCount() - 1).toInt();
  EXPECT_EQ(all, 3);

  // Including "Contract Made" excludes "Pass Out" (grid row 3).
  const int made = RowOf(report, QStringLiteral("Contract Made"));
  ASSERT_GT(made, 0);
  report.GridClick(0, made);
  EXPECT_EQ(report.Grid->Cells(0, made), QStringLiteral("1"));
  EXPECT_EQ(report.Grid->Cells(1, 3), QStringLiteral("1"));
  EXPECT_LT(report.Grid->Cells(3, report.Grid->RowCount() - 1).toInt(), all);
  EXPECT_TRUE(PageHasFilter[0]);
  Grab(report, "filter_summary");

  report.ShowPage(2);
  EXPECT_EQ(report.Grid->Cells(2, 0), QStringLiteral("Opponents"));
  ASSERT_GT(report.Grid->RowCount(), 1);
  report.GridClick(1, 1);
  EXPECT_EQ(report.Grid->Cells(1, 1), QStringLiteral("1"));
  Grab(report, "filter_opponents");
  report.ScoreboardBtnClick(false);
  EXPECT_FALSE(file_->DealListSQL.Filter.IsEmpty());
  EXPECT_TRUE(file_->DealListSQL.BottomOnly);
  EXPECT_EQ(NextForm, MainForm);
  EXPECT_EQ(ReportState().FilterPage, 2);
}

TEST_F(FilterReportTest, ZoomKeysGrowTheReport) {
  const bool zooming = Options.Zooming;
  Options.Zooming = true;
  Options.Zoom(u"Filter") = 0;
  TFilterReport report(*file_);
  report.resize(900, 700);
  report.show();
  QApplication::processEvents();
  const double size = report.Grid->Font().pointSizeF();
  const int rowHeight = report.Grid->DefaultRowHeight();
  const int tabHeight = report.Tab1->height();
  const auto release = [&](int key) {
    QKeyEvent event(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(report.Grid, &event);
  };
  release(Qt::Key_Equal);
  release(Qt::Key_Equal);
  EXPECT_EQ(Options.Zoom(u"Filter"), 20);
  EXPECT_GT(report.Grid->Font().pointSizeF(), size);
  EXPECT_GT(report.Grid->DefaultRowHeight(), rowHeight);
  EXPECT_GT(report.Tab1->height(), tabHeight);
  Grab(report, "filter_zoomed");
  release(Qt::Key_0);
  EXPECT_EQ(Options.Zoom(u"Filter"), 0);
  EXPECT_DOUBLE_EQ(report.Grid->Font().pointSizeF(), size);
  EXPECT_EQ(report.Grid->DefaultRowHeight(), rowHeight);
  report.close();
  Options.Zooming = zooming;
}

// A title click sorts the Partners and Opponents pages, each click the other way, the
// first after filling ascending; a mark then lands on the name clicked, wherever the
// sort put it. Other pages keep their order.
TEST_F(FilterReportTest, TitleClicksSortTheNamePages) {
  TFilterReport report(*file_);
  report.show();
  QApplication::processEvents();
  const auto column = [&](int c) {
    QStringList cells;
    for (int r = 1; r < report.Grid->RowCount(); ++r) cells << report.Grid->Cells(c, r);
    return cells;
  };
  const QStringList summary = column(2);
  report.GridHeaderClick(2);
  EXPECT_EQ(column(2), summary) << "the Summary page is not sorted";

  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    report.ShowPage(page);
    QStringList names = column(2);
    ASSERT_GE(names.size(), 2) << "the fixture has at least two names on the page";
    report.GridHeaderClick(2);
    QStringList ascending = names;
    std::sort(ascending.begin(), ascending.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(column(2), ascending);
    EXPECT_TRUE(report.Grid->FormatOptions().SortAscending);
    EXPECT_EQ(report.Grid->FormatOptions().SortedColumn, 2);
    report.GridHeaderClick(2);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(column(2), descending);
    EXPECT_FALSE(report.Grid->FormatOptions().SortAscending);
    Grab(report, page == 1 ? "filter_partners_sorted" : "filter_opponents_sorted");

    // Excl on the last row: that name's record, and only it, is excluded.
    const int last = report.Grid->RowCount() - 1;
    const QString name = report.Grid->Cells(2, last);
    report.GridClick(1, last);
    EXPECT_EQ(report.Grid->Cells(1, last), QStringLiteral("1"));
    const int code = page == 1 ? tfcPartners : tfcOpponents;
    for (const auto& rec : *FilterStorage[size_t(code)])
      EXPECT_EQ(rec->Exclude, rec->Label == name) << rec->Label.toStdString();
    report.GridClick(1, last);
  }
  report.close();
}

// The note on a file holding both IMP and matchpoint deals comes 100 ms after the
// window shows, not while it is being shown, and once per file.
TEST_F(FilterReportTest, MixedScoringNoteComesAfterShowingOnce) {
  if (!qEnvironmentVariable("QUORBEL_SCOREBOARD_FILE").isEmpty()) GTEST_SKIP();
  file_->WriteData(QStringLiteral("0"), QStringLiteral("FilterNote"), QString());
  const auto wait = [](int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  {
    // Matchpoint deals only: no note.
    TFilterReport report(*file_);
    report.show();
    QApplication::processEvents();
    EXPECT_FALSE(report.Timer1->isActive());
    wait(200);
    EXPECT_TRUE(feedback_.messages().isEmpty());
    report.close();
  }
  // One deal scored by IMPs (its letter for the scoring category).
  ASSERT_TRUE(
      file_->Connection.Execute(QStringLiteral("UPDATE Player SET FilterCodes = substr(FilterCodes,1,6) || "
                                               "'A' || substr(FilterCodes,8) WHERE IDNo = 1")));
  file_->Commit();
  FreeFilterLists();
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    TFilterReport report(*file_);
    report.show();
    QApplication::processEvents();
    EXPECT_EQ(feedback_.messages().size(), showing) << "not while the window is being shown";
    EXPECT_EQ(report.Timer1->isActive(), showing == 0);
    wait(300);
    ASSERT_EQ(feedback_.messages().size(), 1) << "once per file";
    EXPECT_EQ(feedback_.messages().at(0).text, Tr("texts.sb_mixture"));
    EXPECT_EQ(file_->ReadData(QStringLiteral("0"), QStringLiteral("FilterNote"), QString()),
              QStringLiteral("No"));
    report.close();
  }
}

// The row above the Totals is underlined across the widest number: its numbers are
// padded with one blank per digit of the file's number of games.
TEST_F(FilterReportTest, RowAboveTotalsIsPaddedForTheUnderline) {
  TFilterReport report(*file_);
  report.show();
  QApplication::processEvents();
  const int above = report.Grid->RowCount() - 2;
  const QString pad(QString::number(file_->GameCount).size(), QLatin1Char(' '));
  const QString deals = report.Grid->Cells(3, above);
  EXPECT_TRUE(deals.startsWith(pad)) << deals.toStdString();
  EXPECT_FALSE(deals.trimmed().isEmpty());
  if (deals.trimmed() != QStringLiteral("0")) {
    EXPECT_TRUE(report.Grid->Cells(4, above).startsWith(pad + QLatin1Char(' ')));
    EXPECT_TRUE(report.Grid->Cells(5, above).startsWith(pad + QStringLiteral("  ")));
  } else {
    EXPECT_TRUE(report.Grid->Cells(4, above).isEmpty()) << "a row without deals shows no measure";
  }
  EXPECT_FALSE(report.Grid->Cells(3, above - 1).startsWith(QLatin1Char(' '))) << "only that row";
  EXPECT_FALSE(report.Grid->Cells(3, above + 1).startsWith(QLatin1Char(' '))) << "nor the Totals";
  report.Grid->scrollToBottom();
  Grab(report, "filter_totals_underline");
  report.close();
}

// The grid's hint, set as the mouse comes in: the measure's meaning while declarer
// advantage is shown, else how to sort on the name pages, else none.
TEST_F(FilterReportTest, GridHintFollowsPageAndMeasure) {
  TFilterReport report(*file_);
  report.show();
  QApplication::processEvents();
  struct Case {
    int page, scoring;
    const char* hint;
  };
  for (const Case& c : {Case{0, 0, nullptr}, Case{1, 0, "texts.sb_clickcol"}, Case{2, 1, "texts.sb_clickcol"},
                        Case{2, 2, "texts.sb_decadv"}, Case{5, 2, "texts.sb_decadv"}, Case{5, 1, nullptr}}) {
    SCOPED_TRACE(c.page * 10 + c.scoring);
    report.ShowPage(c.page);
    report.ChooseScoring(c.scoring);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(report.Grid, &enter);
    EXPECT_EQ(report.Grid->toolTip(), c.hint ? Tr(c.hint) : QString());
  }
  report.close();
}

// The measure chosen stays for the next showing; the measures' items read as the
// columns they give are titled, and the window comes back onto the screen.
TEST_F(FilterReportTest, TheMeasureStaysChosenAndItsItemsReadAsItsColumns) {
  {
    TFilterReport report(*file_);
    report.show();
    QApplication::processEvents();
    EXPECT_EQ(report.ActualImps->text(), Tr("texts.sb_actimps"));
    EXPECT_EQ(report.IMPsVsPar->text(), Tr("texts.sb_aveimpsvspar"));
    EXPECT_EQ(report.PtsShown->text(), Tr("texts.sb_points"));
    ASSERT_TRUE(report.IMPsVsPar->isEnabled());
    report.IMPsVsPar->trigger();
    EXPECT_EQ(report.Grid->Cells(4, 0), report.IMPsVsPar->text());
    report.close();
  }
  const TRect before = Options.WindowRect(u"FilterRept");
  Options.WindowRect(u"FilterRept") = TRect::FromQRect(QRect(9000, 9000, 900, 700));
  TFilterReport again(*file_);
  again.show();
  QApplication::processEvents();
  EXPECT_TRUE(again.IMPsVsPar->isChecked());
  EXPECT_EQ(again.Grid->Cells(4, 0), Tr("texts.sb_aveimpsvspar"));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_TRUE(screen.intersects(again.geometry())) << again.x() << "," << again.y();
  again.close();
  Options.WindowRect(u"FilterRept") = before;
}

TEST_F(FilterReportTest, CSVOfAllPagesHasNoThousandsSeparators) {
  if (!qEnvironmentVariable("QUORBEL_SCOREBOARD_FILE").isEmpty()) GTEST_SKIP();
  TFilterReport report(*file_);
  report.show();
  QApplication::processEvents();
  const QString target = dir_.filePath(QStringLiteral("filter.csv"));
  ASSERT_TRUE(report.WriteCSV(target));
  if (qEnvironmentVariableIsSet("QUORBEL_WRITE_GOLDEN")) {
    QFile::remove(FixturePath(QStringLiteral("reports/filter_rules.csv")));
    ASSERT_TRUE(QFile::copy(target, FixturePath(QStringLiteral("reports/filter_rules.csv"))));
  }
  const QByteArray golden = FileBytes(FixturePath(QStringLiteral("reports/filter_rules.csv")));
  EXPECT_EQ(FileBytes(target), golden) << FileBytes(target).toStdString();
}

TEST_F(FilterReportTest, AFilterWithoutDealsKeepsTheWindowOpen) {
  TFilterReport report(*file_);
  report.show();
  QApplication::processEvents();
  // "We Open" and "They Open" and "Pass Out" all excluded: no deal is left.
  for (const char* label : {"We Open", "They Open", "Pass Out"})
    report.GridClick(1, RowOf(report, QString::fromLatin1(label)));
  const TMainQuery before = file_->DealListSQL;
  report.ScoreboardBtnClick(true);
  EXPECT_TRUE(report.isVisible());
  EXPECT_FALSE(feedback_.messages().isEmpty());
  report.reject();
  EXPECT_TRUE(file_->DealListSQL == before) << "the close box restores the main query";
}

}  // namespace

namespace {

// Regression: the CSV file dropped only the first thousands separator of a number, so
// a total past a million reached the file as "1234,567.0", two fields apart.
TEST_F(FilterReportTest, CSVNumbersCarryNoThousandsSeparator) {
  ASSERT_TRUE(file_->Connection.Execute(QStringLiteral("UPDATE Player SET FPIMPs='1234567'")));
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  TFilterReport report(*file_);
  const QString target = dir_.filePath(QStringLiteral("big.csv"));
  const bool written = report.WriteCSV(target);
  QLocale::setDefault(before);
  ASSERT_TRUE(written);
  const QByteArray text = FileBytes(target);
  EXPECT_TRUE(text.contains("1234567.0")) << text.toStdString();
  EXPECT_FALSE(text.contains("234,567"));
  EXPECT_FALSE(text.contains("234:567"));
}

}  // namespace

// Another point count rebuilds the Player table; its progress shows over the report's
// tabs, not on the main window behind the report.
TEST(FilterReportRebuild, ShowsItsProgressOverTheTabs) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  RecordingFeedback feedback;
  SetFeedback(&feedback);
  ApplyColorScheme();
  ReportState().FilterPage = 0;
  FillCategoryLabelLists();
  FreeFilterLists();
  const QString source = dir.filePath(QStringLiteral("rules.pbn"));
  ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), source));
  FixedPlayerName = QStringLiteral("**South**");
  {
    TBridgeINI file(source, false);
    ASSERT_TRUE(file.IsValid());
    ASSERT_EQ(BuildPlayerTable(file), TBuildResult::Done);
    file.WriteData(QStringLiteral("0"), QStringLiteral("FilterNote"), QStringLiteral("No"));
    PointsShown = 1;
    RecordingProgress mainWindow;
    TFilterReport report(file);
    report.show();
    QApplication::processEvents();
    ASSERT_TRUE(report.HCP->isEnabled());
    const int startsBefore = mainWindow.starts;
    report.HCP->trigger();
    EXPECT_EQ(PointsShown, 3);
    EXPECT_EQ(mainWindow.starts, startsBefore) << "the main window's bar stays hidden";
    EXPECT_EQ(report.PBar->MaxValue(), file.CountRows(QStringLiteral("Game")));
    EXPECT_EQ(report.PBar->Progress(), report.PBar->MaxValue());
    EXPECT_FALSE(report.PBar->isVisible());
    EXPECT_EQ(&Progress(), &mainWindow);
    report.close();
  }
  FreeFilterLists();
  SetFeedback(nullptr);
}

// A language chosen while the report is open renames its menus, buttons, page and rows
// at once; back in English they read as before.
TEST_F(FilterReportTest, TakesTheLanguageChosenWhileOpen) {
  const QStringList folders{QStringLiteral(QUORBEL_FIXTURES "/../../languages")};
  // What the main window does on a language change, after the catalogue is in force.
  const auto choose = [&](TLang language) {
    ApplyLanguage(language, folders);
    FreeFilterLists();
    FillCategoryLabelLists([](const QString& english) { return TrEnglish(english); });
    QApplication::processEvents();
  };
  TFilterReport report(*file_);
  report.show();
  QApplication::processEvents();
  EXPECT_EQ(report.ClearPageBtn->Caption(), QStringLiteral("Clear Page"));
  ASSERT_GT(RowOf(report, QStringLiteral("Contract Made")), 0);

  choose(3);  // French
  EXPECT_EQ(report.ClearPageBtn->Caption(), QStringLiteral("Effacer la page"));
  EXPECT_EQ(report.CompareMenu->title(), QStringLiteral("Comparé à"));
  EXPECT_EQ(report.Grid->Cells(2, 0), QStringLiteral("Résumé"));
  EXPECT_GT(RowOf(report, QStringLiteral("Contrat réussi")), 0);
  EXPECT_EQ(report.Grid->Cells(2, report.Grid->RowCount() - 1), QStringLiteral("Totaux"));

  choose(0);
  EXPECT_EQ(report.ClearPageBtn->Caption(), QStringLiteral("Clear Page"));
  EXPECT_GT(RowOf(report, QStringLiteral("Contract Made")), 0);
  report.close();
}

// The point count chosen names the three hand-points pages in every language, also
// where the page names write the word for high-card points in lower case.
TEST_F(FilterReportTest, HandPointsPagesNameThePointCountChosen) {
  const QStringList folders{QStringLiteral(QUORBEL_FIXTURES "/../../languages")};
  struct Case {
    const char* name;
    TLang language;
  } cases[] = {{"English", 0},   {"Danish", 1},     {"Norwegian", 2}, {"Swedish", 4},
               {"Hungarian", 22}, {"German", 5},     {"Bulgarian", 15}, {"Serbian", 20}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ApplyLanguage(k.language, folders);
    FreeFilterLists();
    FillCategoryLabelLists([](const QString& english) { return TrEnglish(english); });
    PointsShown = 3;
    TFilterReport report(*file_);
    report.show();
    QApplication::processEvents();
    for (QAction* item : {report.KR, report.TotPts}) {
      ASSERT_TRUE(item->isEnabled());
      item->trigger();
      QApplication::processEvents();
      ASSERT_TRUE(item->isChecked());
      // Pages 0 to 8 are the first strip's tabs, the others the second's.
      for (const auto& [strip, tab] : {std::pair{report.Tab1, 7}, std::pair{report.Tab2, 0}, std::pair{report.Tab2, 3}}) {
        ASSERT_NE(strip->GetTabData(tab), nullptr);
        const QString caption = strip->GetTabData(tab)->Caption;
        EXPECT_TRUE(caption.contains(Tr(item == report.KR ? "texts.sb_kr" : "texts.sb_totpts")))
            << caption.toStdString();
        EXPECT_FALSE(caption.contains(Tr("texts.sb_hcp"), Qt::CaseInsensitive)) << caption.toStdString();
      }
    }
    report.close();
  }
  ApplyLanguage(0);
  FreeFilterLists();
  FillCategoryLabelLists([](const QString& english) { return TrEnglish(english); });
  PointsShown = 1;
}

namespace {

// The box drawn in check cell (ACol, ARow): the bounds of its non-white pixels inside
// the cell, which the painter fills white.
QRect TickBoxIn(TFilterReport& report, int ACol, int ARow) {
  const QRect cell =
      report.Grid->visualRect(report.Grid->model()->index(ARow - report.Grid->FixedRows(), ACol));
  const QImage shot = report.Grid->viewport()->grab().toImage();
  QRect box;
  for (int y = cell.top() + 1; y < cell.bottom(); ++y)
    for (int x = cell.left() + 1; x < cell.right(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.red() + c.green() + c.blue() < 3 * 230) box |= QRect(x, y, 1, 1);
    }
  return box.translated(-cell.topLeft());
}

}  // namespace

// Zoomed with Ctrl and "+", the tick boxes grow with the text beside them, each still
// inside its cell and level with its row; back at zoom 0 they are the designed size.
TEST_F(FilterReportTest, TickBoxesGrowWithTheZoom) {
  const bool zooming = Options.Zooming;
  Options.Zooming = true;
  Options.Zoom(u"Filter") = 0;
  TFilterReport report(*file_);
  report.resize(1000, 760);
  report.show();
  report.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
  const int row = RowOf(report, QStringLiteral("Contract Made"));
  ASSERT_GT(row, 0);
  const auto zoomKey = [](int key) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, Qt::ControlModifier);
    QApplication::processEvents();
  };
  // The designed box is 13 pixels; its lightest edge reads as the white cell.
  const QRect plain = TickBoxIn(report, 0, row);
  EXPECT_GE(plain.height(), 12);
  EXPECT_LE(plain.height(), 13);
  for (int i = 0; i < 4; ++i) zoomKey(Qt::Key_Equal);
  ASSERT_EQ(Options.Zoom(u"Filter"), 40);
  for (int col : {0, 1}) {
    SCOPED_TRACE(col);
    const QRect cell = report.Grid->visualRect(report.Grid->model()->index(row - 1, col));
    const QRect box = TickBoxIn(report, col, row);
    const int side = qRound(plain.height() * double(ScreenDPI + 40) / ScreenDPI);
    EXPECT_GE(box.height(), side - 1);
    EXPECT_GE(box.width(), side - 1);
    EXPECT_TRUE(QRect(QPoint(0, 0), cell.size()).contains(box));
    EXPECT_LE(std::abs(box.center().y() - cell.height() / 2), 2) << "level with the row's text";
  }
  Grab(report, "filter_zoom40");
  zoomKey(Qt::Key_0);
  EXPECT_EQ(TickBoxIn(report, 0, row).size(), plain.size());
  report.close();
  Options.Zoom(u"Filter") = 0;
  Options.Zooming = zooming;
}

// Esc pressed while a new point count rebuilds the Player table stops that rebuild
// only: the window stays, the file keeps its table and point count and says so; the
// next choice rebuilds in full, the earlier Esc long forgotten.
TEST_F(FilterReportTest, EscStopsOneRebuildAndNotTheNext) {
  PointsShown = 1;
  file_->WriteData(QStringLiteral("0"), QStringLiteral("PtType"), QStringLiteral("1"));
  RecordingProgress mainWindow;
  TFilterReport report(*file_);
  report.show();
  report.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  // Typed while the rebuild runs: the rebuild lets the events through before each deal.
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
  ASSERT_TRUE(report.KR->isEnabled());
  report.KR->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(report.isVisible()) << "Esc stopped the rebuild, not the window";
  EXPECT_EQ(feedback_.texts().value(0), QStringLiteral("The Player table could not be rebuilt."));
  EXPECT_EQ(PointsShown, 1);
  EXPECT_TRUE(report.TotPts->isChecked());
  EXPECT_EQ(file_->ReadData(QStringLiteral("0"), QStringLiteral("PtType"), QString()), QStringLiteral("1"));
  EXPECT_LT(report.PBar->Progress(), report.PBar->MaxValue());

  // Esc left over from any earlier job, as the main window's keys leave it.
  EscapePressed = true;
  const auto messages = feedback_.texts().size();
  ASSERT_TRUE(report.HCP->isEnabled());
  report.HCP->trigger();
  EXPECT_EQ(feedback_.texts().size(), messages) << feedback_.texts().join(u'\n').toStdString();
  EXPECT_EQ(PointsShown, 3);
  EXPECT_TRUE(report.HCP->isChecked());
  EXPECT_EQ(report.PBar->Progress(), file_->CountRows(QStringLiteral("Game")));
  EXPECT_EQ(file_->ReadData(QStringLiteral("0"), QStringLiteral("PtType"), QString()), QStringLiteral("3"));
  EXPECT_EQ(report.Tab1->GetTabData(7)->Caption.contains(QStringLiteral("HCP")), true);
  report.close();
  PointsShown = 1;
}

// Esc closes the report with the filter of the last calculation (a partner marked
// since is not yet in it); the close box leaves the main query as it was.
TEST_F(FilterReportTest, EscClosesWithTheFilterOfTheLastCalculation) {
  TFilterReport report(*file_);
  report.show();
  report.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
  const int made = RowOf(report, QStringLiteral("Contract Made"));
  ASSERT_GT(made, 0);
  report.GridClick(0, made);
  const TDealFilter filter = report.FilterWhere;
  ASSERT_FALSE(filter.IsEmpty());
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, Qt::Key_Escape);
  EXPECT_FALSE(report.isVisible());
  EXPECT_EQ(report.result(), 11);
  EXPECT_EQ(file_->DealListSQL.Filter, filter);
}
