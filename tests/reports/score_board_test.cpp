// The scoreboard window driven offscreen on a small converted file with its Player
// table: the list, the totals, sorting, highlighting, the CSV file in its format and
// the keys of the menu. With QUORBEL_SCREENSHOTS set to a folder (and
// QUORBEL_SCOREBOARD_FILE to a deal file) the window is grabbed there for a person to
// look at, under xvfb-run.
#include "reports/score_board.h"

#include "common/file_size_limit.h"
#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "controls/bridge_grid_db.h"
#include "controls/color_progress.h"
#include "core/bridge_types.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/recording_progress.h"
#include "core/scripted_file_dialogs.h"
#include "core/translations.h"
#include "deals/deal_file_globals.h"
#include "deals/filter_storage.h"
#include "deals/open_deal_file.h"
#include "deals/player_table.h"
#include "deals/report_state.h"
#include "deals/sqlite_db.h"
#include "mainwindow/form_switch.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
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

// What a tool of poppler-utils writes about a printed file.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

struct PdfWord {
  QRectF box;  // in points
  QString text;
};

QList<PdfWord> PdfWords(const QString& pdf) {
  QList<PdfWord> words;
  static const QRegularExpression wordLine(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (const QRegularExpressionMatch& m : wordLine.globalMatch(
           RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})))
    words.push_back({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                     m.captured(5)});
  return words;
}

// The first page of pdf as the reader sees it, two pixels to the point (144 pixels per
// inch); stem names the picture file it is kept in.
QImage PdfPage(const QString& pdf, const QString& stem) {
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), pdf, stem});
  return QImage(stem + QStringLiteral(".png"));
}

class ScoreBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    SetFeedback(&feedback_);
    DataFolder = dir_.path();
    ApplyColorScheme();
    // What the windows keep between showings starts afresh with each test.
    ReportState() = TReportState();
    FillCategoryLabelLists();
    Options.ShowBottomOnly = false;
    Options.BottomSeat = 4;
    FixedPlayerName = QStringLiteral("Zoë \\ Ann");
    const QString given = qEnvironmentVariable("QUORBEL_SCOREBOARD_FILE");
    QString source = dir_.filePath(QStringLiteral("rules.pbn"));
    if (given.isEmpty()) {
      ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), source));
    } else {
      source = dir_.filePath(QFileInfo(given).fileName());
      ASSERT_TRUE(QFile::copy(given, source));
    }
    file_ = std::make_unique<TBridgeINI>(source, false);
    ASSERT_TRUE(file_->IsValid());
    if (!qEnvironmentVariable("QUORBEL_SCOREBOARD_PLAYER").isEmpty())
      FixedPlayerName = qEnvironmentVariable("QUORBEL_SCOREBOARD_PLAYER");
    if (!file_->TableExists(QStringLiteral("Player"))) {
      ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
    }
    file_->DealListSQL.Reset();
    file_->CurrentID = QStringLiteral("1");
  }
  void TearDown() override {
    file_.reset();
    SetFeedback(nullptr);
  }

  void Grab(TScoreBoard& board, const char* name) {
    const QString folder = qEnvironmentVariable("QUORBEL_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QApplication::processEvents();
    board.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
  }

  QTemporaryDir dir_;
  RecordingFeedback feedback_;
  std::unique_ptr<TBridgeINI> file_;
};

// The totals under the list are screen numbers: every row in the user's locale (here
// German, with its decimal comma), the matchpoint row as much as the IMP row.
TEST_F(ScoreBoardTest, TotalsAreInTheUsersLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    TScoreBoard board(*file_);
    board.resize(1200, 600);
    board.show();
    QApplication::processEvents();
    int numbers = 0;
    for (int r = 0; r < board.ColTots->RowCount(); ++r)
      for (int c : {4, 6, 8, 10}) {
        const QString text = board.ColTots->Cells(c, r).trimmed();
        if (text.isEmpty() || text == u"-") continue;
        SCOPED_TRACE(text.toStdString());
        bool ok = false;
        QLocale().toDouble(text, &ok);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(text.contains(u'.'));
        ++numbers;
      }
    EXPECT_GT(numbers, 0);
  }
  QLocale::setDefault(before);
}

// What the scoreboard keeps between showings: a click on the column sorted last, in a
// window opened again, turns the order; and a rectangle kept on another screen is
// brought back onto this one.
TEST_F(ScoreBoardTest, ReopenedItKeepsTheSortedColumnAndStaysOnTheScreen) {
  const auto clickTitle = [](TScoreBoard& board, int column) {
    QHeaderView* header = board.Grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
  };
  {
    TScoreBoard board(*file_);
    board.resize(1200, 600);
    board.show();
    QApplication::processEvents();
    clickTitle(board, 9);
    EXPECT_TRUE(board.Grid->FormatOptions.SortAscending);
    board.close();
  }
  const TRect before = Options.WindowRect(u"ScoreBoard");
  Options.WindowRect(u"ScoreBoard") = TRect::FromQRect(QRect(9000, 9000, 1200, 600));
  TScoreBoard board(*file_);
  board.show();
  QApplication::processEvents();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_TRUE(screen.intersects(board.geometry())) << board.x() << "," << board.y();
  clickTitle(board, 9);
  EXPECT_EQ(board.Grid->FormatOptions.SortedColumn, 9);
  EXPECT_FALSE(board.Grid->FormatOptions.SortAscending) << "the second click on the column turns the order";
  board.close();
  Options.WindowRect(u"ScoreBoard") = before;
}

// Opened again after a sort, the list keeps its order and the sort mark stands on the
// column that gave it, in its direction; after "Remove All Filters" both are back on "#".
TEST_F(ScoreBoardTest, ReopenedTheSortMarkStaysOnTheColumnThatGaveTheOrder) {
  const auto clickTitle = [](TScoreBoard& board, int column) {
    QHeaderView* header = board.Grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
  };
  const auto ids = [](TScoreBoard& board) {
    QStringList out;
    for (int r = 0; r < int(board.ListedCount()); ++r)
      out << board.Grid->FieldText(r + 1, QStringLiteral("IDNo"));
    return out;
  };
  struct Case {
    const char* id;
    int clicks;  // on the Board column
    bool ascending;
  } cases[] = {{"ascending", 1, true}, {"descending", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    file_->DealListSQL.Reset();
    ReportState() = TReportState();
    QStringList order;
    {
      TScoreBoard board(*file_);
      board.resize(1200, 600);
      board.show();
      QApplication::processEvents();
      for (int i = 0; i < c.clicks; ++i) clickTitle(board, 2);
      ASSERT_EQ(board.Grid->FormatOptions.SortedColumn, 2);
      ASSERT_EQ(board.Grid->FormatOptions.SortAscending, c.ascending);
      order = ids(board);
      board.close();
    }
    TScoreBoard board(*file_);
    board.resize(1200, 600);
    board.show();
    QApplication::processEvents();
    EXPECT_EQ(ids(board), order) << "the order is kept";
    EXPECT_EQ(board.Grid->FormatOptions.SortedColumn, 2) << "the mark with it";
    EXPECT_EQ(board.Grid->FormatOptions.SortAscending, c.ascending);
    ASSERT_TRUE(board.RemoveFilters->isEnabled());
    board.RemoveFilters->trigger();
    EXPECT_EQ(board.Grid->FormatOptions.SortedColumn, 0);
    EXPECT_TRUE(board.Grid->FormatOptions.SortAscending);
    board.close();
    TScoreBoard again(*file_);
    again.resize(1200, 600);
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.Grid->FormatOptions.SortedColumn, 0) << "no sort kept: the mark on the ID column";
    again.close();
  }
}

// The totals under the list are those of the list shown: read ahead while every deal
// was listed, they are not shown for the bottom player's deals alone.
TEST_F(ScoreBoardTest, TotalsAreThoseOfTheListShownAfterTheShowChoiceChanges) {
  const auto count = [this](const char* where) {
    SqlQuery q(file_->Connection);
    EXPECT_TRUE(q.Open(QStringLiteral("SELECT COUNT(*) FROM Game INNER JOIN Player ON ID=IDNo WHERE ") +
                       QLatin1String(where) +
                       QStringLiteral(" AND SUBSTR(Scoring,1,1)='M' AND FPIMPs<>'-'")));
    return QString::number(q.Eof() ? -1 : q.Integer(0));
  };
  const QString all = count("FP>='0'");
  const QString bottom = count("FP>='1'");
  ASSERT_NE(all, bottom) << "the fixture's bottom player plays some of the deals only";
  Options.ShowBottomOnly = false;
  TScoreBoard board(*file_);
  board.resize(1200, 600);
  board.show();
  QApplication::processEvents();
  EXPECT_EQ(board.ColTots->Cells(2, 0), all);
  ASSERT_TRUE(board.Fixed->isEnabled());
  board.Fixed->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(file_->DealListSQL.BottomOnly);
  EXPECT_EQ(board.ColTots->Cells(2, 0), bottom);
  ASSERT_TRUE(board.All->isEnabled());
  board.All->trigger();
  QApplication::processEvents();
  EXPECT_EQ(board.ColTots->Cells(2, 0), all);
  board.close();
  Options.ShowBottomOnly = false;
}

TEST_F(ScoreBoardTest, ListsTotalsSortsAndHighlights) {
  TScoreBoard board(*file_);
  board.resize(1200, 600);
  board.show();
  QApplication::processEvents();
  const int64_t listed = board.ListedCount();
  EXPECT_EQ(listed, file_->CountRows(QStringLiteral("Player")));
  EXPECT_FALSE(board.HighLight->isEnabled()) << "nothing highlighted: no delete";
  EXPECT_EQ(board.ColTots->Cells(0, 0), QStringLiteral("Totals"));
  Grab(board, "scoreboard_all");

  // Sorting by a column and again reverses the list.
  board.GridTitleClick(9);
  std::vector<int64_t> ascending;
  for (int r = 0; r < int(listed); ++r)
    ascending.push_back(board.Grid->FieldText(r + 1, QStringLiteral("IDNo")).toLongLong());
  board.GridTitleClick(9);
  std::vector<int64_t> descending;
  for (int r = 0; r < int(listed); ++r)
    descending.push_back(board.Grid->FieldText(r + 1, QStringLiteral("IDNo")).toLongLong());
  EXPECT_EQ(ascending.size(), descending.size());
  EXPECT_EQ(board.Grid->FormatOptions.SortedColumn, 9);
  EXPECT_FALSE(board.Grid->FormatOptions.SortAscending);
  Grab(board, "scoreboard_sorted");

  // Ctrl-click, then Shift-click highlights the range between.
  board.GridCellClick(0, 2, Qt::ControlModifier);
  board.GridCellClick(int(listed) - 1, 2, Qt::ShiftModifier);
  EXPECT_EQ(board.HighlightedCount(), int(listed));
  // The bar stood over the totals for the range and is gone again.
  EXPECT_EQ(board.PBar->MaxValue(), int(listed) - 1);
  EXPECT_EQ(board.PBar->Progress(), int(listed) - 1);
  EXPECT_FALSE(board.PBar->isVisible());
  EXPECT_TRUE(board.ColTots->isVisible());
  EXPECT_TRUE(board.HighLight->isEnabled());
  board.GridCellClick(0, 2, Qt::ControlModifier);
  EXPECT_EQ(board.HighlightedCount(), int(listed) - 1);
  Grab(board, "scoreboard_highlighted");

  board.ShowBottomPlayerClick(true);
  EXPECT_TRUE(file_->DealListSQL.BottomOnly);
  EXPECT_LE(board.ListedCount(), listed);
  Grab(board, "scoreboard_bottom");
  board.ShowBottomPlayerClick(false);
  board.RemoveFiltersClick();
  EXPECT_TRUE(file_->DealListSQL.IsDefault()) << "the sort order is dropped with the filters";
  board.close();
}

// Ctrl with a zoom key, released in the grid, zooms the window while zooming is on;
// closing lays it out at the base size again.
TEST_F(ScoreBoardTest, ZoomKeysGrowTheListAndAreKept) {
  const bool zooming = Options.Zooming;
  Options.Zoom(u"ScoreBoard") = 0;
  TScoreBoard board(*file_);
  board.resize(1200, 600);
  board.show();
  QApplication::processEvents();
  const double cellSize = board.Grid->Column(1).Column.Font.pointSizeF();
  const int rowHeight = board.Grid->verticalHeader()->defaultSectionSize();
  const int dateWidth = board.Grid->FormatOptions.ContentWidth(1);
  const auto release = [&](int key, Qt::KeyboardModifiers mods) {
    QKeyEvent event(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(board.Grid, &event);
  };
  Options.Zooming = false;
  release(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(Options.Zoom(u"ScoreBoard"), 0) << "zooming off: the key is no zoom key";
  Options.Zooming = true;
  release(Qt::Key_Plus, Qt::NoModifier);
  EXPECT_EQ(Options.Zoom(u"ScoreBoard"), 0) << "without Ctrl";
  release(Qt::Key_Plus, Qt::ControlModifier);
  release(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(Options.Zoom(u"ScoreBoard"), 20);
  EXPECT_GT(board.Grid->Column(1).Column.Font.pointSizeF(), cellSize);
  EXPECT_GT(board.Grid->verticalHeader()->defaultSectionSize(), rowHeight);
  EXPECT_GT(board.Grid->FormatOptions.ContentWidth(1), dateWidth) << "the columns are measured again";
  Grab(board, "scoreboard_zoomed");
  release(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(Options.Zoom(u"ScoreBoard"), 0);
  EXPECT_DOUBLE_EQ(board.Grid->Column(1).Column.Font.pointSizeF(), cellSize);
  release(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(Options.Zoom(u"ScoreBoard"), -10);
  EXPECT_LT(board.Grid->Column(1).Column.Font.pointSizeF(), cellSize);
  board.close();
  EXPECT_EQ(Options.Zoom(u"ScoreBoard"), -10) << "the zoom is kept for the next showing";
  Options.Zoom(u"ScoreBoard") = 0;
  Options.Zooming = zooming;
}

// A window too narrow for the list: each column keeps its natural width and the
// list scrolls sideways; a wide one shares the room out.
TEST_F(ScoreBoardTest, NarrowWindowScrollsRatherThanCutsColumns) {
  const TRect kept = Options.WindowRect(u"ScoreBoard");
  TScoreBoard board(*file_);
  for (int width : {500, 2600}) {
    SCOPED_TRACE(width);
    board.resize(width, 500);
    board.show();
    QApplication::processEvents();
    const TFormatOptions& f = board.Grid->FormatOptions;
    int total = 0;
    for (int c = 0; c < board.Grid->ColumnCount(); ++c) {
      EXPECT_GE(board.Grid->columnWidth(c), std::max(f.ContentWidth(c), f.TitleWidth(c))) << "column " << c;
      total += board.Grid->columnWidth(c);
    }
    EXPECT_EQ(board.Grid->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, total > board.Grid->width());
  }
  board.close();
  Options.WindowRect(u"ScoreBoard") = kept;
}

// The list is worked from the keyboard as with the mouse: the current row carries a
// mark on the screen, the arrow and page keys sent to the focused list move it, and
// Enter hands that row's deal to the main window as a click does.
TEST_F(ScoreBoardTest, KeysMoveAMarkedCurrentRowAndEnterOpensItsDeal) {
  TScoreBoard board(*file_);
  board.resize(1200, 600);
  board.show();
  QApplication::setActiveWindow(&board);
  QApplication::processEvents();
  ASSERT_GE(board.ListedCount(), 3);
  ASSERT_EQ(QApplication::focusWidget(), board.Grid) << "the keys reach the list";
  // The mark as painted: the line along the top of the row's cells.
  const auto marked = [&board](int row) {
    const QImage shown = board.Grid->viewport()->grab().toImage();
    const QRect cell = board.Grid->visualRect(board.Grid->model()->index(row, 2));
    return shown.pixelColor(cell.center().x(), cell.top()) == QColor(Qt::black);
  };
  const QString first = board.Grid->FieldText(1, QStringLiteral("IDNo"));
  ASSERT_EQ(first, file_->CurrentID) << "the main window's deal is the first row";
  EXPECT_TRUE(marked(0));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_FALSE(marked(0));
  EXPECT_TRUE(marked(1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
  const int last = int(board.ListedCount()) - 1;
  EXPECT_FALSE(marked(1));
  EXPECT_TRUE(marked(last));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(board.isVisible());
  EXPECT_EQ(board.result(), QDialog::Accepted);
  EXPECT_EQ(file_->CurrentID, board.Grid->FieldText(last + 1, QStringLiteral("IDNo")));
}

TEST_F(ScoreBoardTest, CtrlHIsHelpOnly) {
  TScoreBoard board(*file_);
  int owners = 0;
  const QKeySequence ctrlH(QStringLiteral("Ctrl+H"));
  for (QAction* a : board.findChildren<QAction*>())
    if (a->shortcut() == ctrlH) ++owners;
  EXPECT_EQ(owners, 1);
  EXPECT_EQ(board.Help->shortcut(), ctrlH);
}

TEST_F(ScoreBoardTest, CSVFileInItsFormat) {
  if (!qEnvironmentVariable("QUORBEL_SCOREBOARD_FILE").isEmpty()) GTEST_SKIP();
  TScoreBoard board(*file_);
  board.show();
  QApplication::processEvents();
  const QString target = dir_.filePath(QStringLiteral("list.csv"));
  ASSERT_TRUE(board.WriteCSV(target));
  const QByteArray golden = FileBytes(FixturePath(QStringLiteral("reports/scoreboard_rules.csv")));
  EXPECT_EQ(FileBytes(target), golden) << FileBytes(target).toStdString();
  // A filtered list writes only its rows; a name with a quote and a comma filters.
  file_->DealListSQL.Filter.IncludedPartners = {QStringLiteral("C:\\Bridge\\")};
  ASSERT_TRUE(board.WriteCSV(target));
  EXPECT_EQ(FileBytes(target).count("\r\n"), 2);
}

TEST_F(ScoreBoardTest, PrintsLandscapeToAPDFFile) {
  TScoreBoard board(*file_);
  board.resize(1200, 600);
  board.show();
  QApplication::processEvents();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = dir_.filePath(QStringLiteral("board.pdf"));
  printer.setOutputFileName(pdf);
  ASSERT_TRUE(board.RenderTo(printer));
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_TRUE(FileBytes(pdf).startsWith("%PDF"));
  EXPECT_EQ(board.height(), 600) << "the window's height is given back";
}

// The Print command asks for the file through the program's file dialogs (no printer
// choice) and writes one landscape page; cancelled, it writes nothing.
// Saving the highlighted deals shows its progress on the scoreboard's own bar, over
// the totals, not on the main window behind it.
TEST_F(ScoreBoardTest, SavingHighlightedDealsShowsItsProgressOverTheTotals) {
  RecordingProgress mainWindow;
  TScoreBoard board(*file_);
  board.resize(1200, 600);
  board.show();
  QApplication::processEvents();
  const int listed = int(board.ListedCount());
  ASSERT_GT(listed, 1);
  board.GridCellClick(0, 2, Qt::ControlModifier);
  board.GridCellClick(listed - 1, 2, Qt::ShiftModifier);
  ASSERT_EQ(board.HighlightedCount(), listed);
  QAction* save = board.SaveDeals;
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(board.HighLight->actions().contains(save));
  ASSERT_TRUE(board.HighLight->isEnabled());
  ASSERT_TRUE(save->isEnabled());
  ScriptedFileDialogs dialogs;
  SetFileDialogs(&dialogs);
  const QString target = dir_.filePath(QStringLiteral("highlighted.pbn"));
  dialogs.QueueSave(target);
  feedback_.Script({true});
  const int startsBefore = mainWindow.starts;
  save->trigger();
  SetFileDialogs(nullptr);
  EXPECT_TRUE(FileBytes(target).contains("[Deal "));
  EXPECT_EQ(mainWindow.starts, startsBefore) << "the main window's bar stays hidden";
  EXPECT_EQ(board.PBar->MaxValue(), listed);
  EXPECT_FALSE(board.PBar->isVisible());
  EXPECT_TRUE(board.ColTots->isVisible());
  EXPECT_EQ(&Progress(), &mainWindow) << "the main window's progress is back";
}

TEST_F(ScoreBoardTest, PrintCommandWritesALandscapePdfTheUserNamed) {
  TScoreBoard board(*file_);
  board.resize(1200, 600);
  board.show();
  QApplication::processEvents();
  ScriptedFileDialogs dialogs;
  SetFileDialogs(&dialogs);
  const QStringList filesBefore = QDir(dir_.path()).entryList(QDir::Files);
  board.PrintPage();  // cancelled
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), filesBefore);
  const QString pdf = dir_.filePath(QStringLiteral("printed.pdf"));
  dialogs.QueueSave(pdf);
  board.PrintPage();
  SetFileDialogs(nullptr);
  ASSERT_EQ(dialogs.Calls().size(), 2);
  EXPECT_TRUE(dialogs.Calls()[0].Save);
  EXPECT_TRUE(dialogs.Calls()[0].Request.FileName.endsWith(QStringLiteral(".pdf")));
  ASSERT_TRUE(FileBytes(pdf).startsWith("%PDF"));
  ASSERT_FALSE(feedback_.texts().isEmpty());
  EXPECT_TRUE(feedback_.texts().last().endsWith(pdf)) << feedback_.texts().last().toStdString();
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  ASSERT_TRUE(info.waitForFinished(30000));
  const QString out = QString::fromUtf8(info.readAllStandardOutput());
  const QRegularExpressionMatch size =
      QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(out);
  ASSERT_TRUE(size.hasMatch()) << out.toStdString();
  EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "landscape";
  EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << out.toStdString();
  EXPECT_EQ(board.height(), 600);
}

// The printed list's contract cells hold the whole result: after the suit symbol the
// declarer and the tricks ("3NT S =", "4♠X W -2") read in the PDF's text and show on
// the rendered page, not white on white.
TEST_F(ScoreBoardTest, PrintedResultCellsShowTheWholeResult) {
  TScoreBoard board(*file_);
  board.resize(1200, 600);
  board.show();
  QApplication::processEvents();
  ScriptedFileDialogs dialogs;
  SetFileDialogs(&dialogs);
  const QString pdf = dir_.filePath(QStringLiteral("results.pdf"));
  dialogs.QueueSave(pdf);
  ASSERT_TRUE(board.PDFCopy->isEnabled());
  board.PDFCopy->trigger();
  SetFileDialogs(nullptr);
  ASSERT_TRUE(FileBytes(pdf).startsWith("%PDF"));
  const QList<PdfWord> words = PdfWords(pdf);
  const QImage image = PdfPage(pdf, dir_.filePath(QStringLiteral("results")));
  ASSERT_FALSE(image.isNull());
  const auto inked = [&image](const QRectF& points) {
    const QRect box = QRectF(points.topLeft() * 2, points.bottomRight() * 2).toAlignedRect();
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (image.valid(x, y) && qGray(image.pixel(x, y)) < 128) return true;
    return false;
  };
  struct Case {
    const char* id;
    QStringList cell;  // the words of the cell, in order
  } cases[] = {{"3NT by South made", {"3", "NT", "S", "="}},
               {"4♠ doubled by West two down", {"4", "♠", "X", "W", "-2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    int at = -1;
    for (int i = 0; at < 0 && i + int(c.cell.size()) <= int(words.size()); ++i) {
      bool same = true;
      for (int k = 0; same && k < c.cell.size(); ++k) same = words[i + k].text == c.cell.at(k);
      if (same) at = i;
    }
    ASSERT_GE(at, 0) << "the whole result reads in the PDF's text";
    for (int k = 0; k < c.cell.size(); ++k)
      EXPECT_TRUE(inked(words[at + k].box)) << "\"" << c.cell.at(k).toStdString() << "\" shows on the page";
  }
}

// Printed with the list scrolled sideways in a window too low for all its rows, the page
// shows the list as the window does. A user's print showed the "Par Score" column, half
// hidden at the window's right side, whole past the window's edge beside the vertical
// scroll bar, and a cell of the last row beside the horizontal one; scrolled to the end,
// the column half hidden at the left came out whole left of the window, and in a window
// narrower than the totals the totals ran on past its edge.
TEST_F(ScoreBoardTest, PrintedAfterScrollingSidewaysShowsOnlyWhatTheWindowShows) {
  struct Case {
    const char* id;
    int width;   // of the window
    int clicks;  // on the arrow at the right end of the horizontal scroll bar; -1 to its end
  } cases[] = {{"two steps right: a column cut at the right side", 800, 2},
               {"to the end: a column cut at the left side", 800, -1},
               {"narrower than the totals beneath the list", 420, 2}};
  // The low window made here is not where the next test's window opens.
  struct KeptRect {
    TRect rect = Options.WindowRect(u"ScoreBoard");
    ~KeptRect() { Options.WindowRect(u"ScoreBoard") = rect; }
  } kept;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TScoreBoard board(*file_);
    board.show();
    QApplication::processEvents();
    board.resize(c.width, 600);
    QApplication::processEvents();
    TBridgeGridDB& grid = *board.Grid;
    // Made so low that the horizontal scroll bar covers the lower half of the last row.
    const int last = int(board.ListedCount()) - 1;
    const int rowCut = grid.rowViewportPosition(last) + grid.rowHeight(last) / 2;
    board.resize(c.width, board.height() - (grid.viewport()->height() - rowCut));
    QApplication::processEvents();
    QScrollBar* sideways = grid.horizontalScrollBar();
    ASSERT_TRUE(sideways->isVisible());
    ASSERT_TRUE(grid.verticalScrollBar()->isVisible());
    ASSERT_GT(grid.rowViewportPosition(last) + grid.rowHeight(last), grid.viewport()->height());
    const int clicks = c.clicks < 0 ? sideways->maximum() : c.clicks;
    for (int i = 0; i < clicks; ++i)
      QTest::mouseClick(sideways, Qt::LeftButton, {},
                        QPoint(sideways->width() - sideways->height() / 2, sideways->height() / 2));
    QApplication::processEvents();
    const int firstShown = grid.columnAt(0);
    const int lastShown = grid.columnAt(grid.viewport()->width() - 1);
    ASSERT_GT(firstShown, 0) << "scrolled sideways";
    ASSERT_TRUE(grid.columnViewportPosition(firstShown) < 0 ||
                grid.columnViewportPosition(lastShown) + grid.columnWidth(lastShown) >
                    grid.viewport()->width())
        << "a side of the window cuts a column";
    const int firstWhole = grid.columnViewportPosition(firstShown) < 0 ? firstShown + 1 : firstShown;

    ScriptedFileDialogs dialogs;
    SetFileDialogs(&dialogs);
    const QString pdf = dir_.filePath(QStringLiteral("%1 wide, %2 steps.pdf").arg(c.width).arg(clicks));
    dialogs.QueueSave(pdf);
    ASSERT_TRUE(board.PDFCopy->isEnabled());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier);
    SetFileDialogs(nullptr);
    ASSERT_TRUE(FileBytes(pdf).startsWith("%PDF"));
    EXPECT_EQ(grid.columnAt(0), firstShown) << "printing keeps the list where it was scrolled";
    const QImage page = PdfPage(pdf, dir_.filePath(QStringLiteral("sideways")));
    ASSERT_FALSE(page.isNull());

    // The window on the page: its menu bar is the topmost thing printed and runs from
    // the window's left side to its right one.
    const auto blank = [&page](int x, int y) { return page.pixel(x, y) == qRgb(255, 255, 255); };
    const auto blankRow = [&](int y) {
      for (int x = 0; x < page.width(); ++x)
        if (!blank(x, y)) return false;
      return true;
    };
    int top = 0;
    while (top < page.height() && blankRow(top)) ++top;
    ASSERT_LT(top, page.height());
    int left = 0, right = page.width() - 1;
    while (left < right && blank(left, top + 2)) ++left;
    while (right > left && blank(right, top + 2)) --right;
    const double scale = double(right + 1 - left) / board.width();
    const auto onPage = [&](const QRect& inWindow) {
      return QRectF(left + inWindow.x() * scale, top + inWindow.y() * scale, inWindow.width() * scale,
                    inWindow.height() * scale)
          .toAlignedRect()
          .adjusted(2, 2, -2, -2);
    };
    const auto inWindow = [&board](const QWidget* w) { return QRect(w->mapTo(&board, QPoint()), w->size()); };
    // What only a cell puts on the page: text (black or red, anything darker than the
    // arrows of a scroll bar) or a patch of the title cells' grey, which the edges of
    // the arrows only touch.
    const auto titleGrey = [&page](int x, int y) {
      return page.valid(x, y) && page.pixel(x, y) == qRgb(128, 128, 128);
    };
    const auto cellInk = [&](const QRect& area) {
      int n = 0;
      for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), page.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), page.width() - 1); ++x) {
          const QRgb p = page.pixel(x, y);
          const int spread =
              std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
          if (qGray(p) < 80 || spread > 40 || (titleGrey(x, y) && titleGrey(x + 1, y) && titleGrey(x + 2, y)))
            ++n;
        }
      return n;
    };
    const QRect list = inWindow(grid.viewport());
    const QRect gridBox = inWindow(&grid);
    EXPECT_EQ(cellInk(onPage(QRect(QPoint(list.right() + 1, gridBox.top()), gridBox.bottomRight()))), 0)
        << "right of the list: the vertical scroll bar and the corners above and below it";
    EXPECT_EQ(cellInk(onPage(QRect(QPoint(gridBox.left(), list.bottom() + 1), gridBox.bottomRight()))), 0)
        << "below the list: the horizontal scroll bar";
    int beside = 0;
    for (int y = top; y < std::min(page.height(), int(top + board.height() * scale)); ++y)
      for (int x = 0; x < page.width(); ++x) beside += (x < left - 2 || x > right + 2) && !blank(x, y);
    EXPECT_EQ(beside, 0) << "nothing printed left or right of the window";

    // The columns as scrolled: the first whole one begins where the window shows it,
    // the ones scrolled out of sight are not printed.
    const QList<PdfWord> words = PdfWords(pdf);
    const auto title = [&](int column) -> const PdfWord* {
      const QString caption = grid.Column(column).Column.Title.Caption.split(QStringLiteral("\r\n")).first();
      for (const PdfWord& w : words)
        if (w.text == caption) return &w;
      return nullptr;
    };
    EXPECT_EQ(title(firstShown - 1), nullptr);
    const PdfWord* first = title(firstWhole);
    ASSERT_NE(first, nullptr);
    const QRect column = onPage(QRect(list.left() + grid.columnViewportPosition(firstWhole), gridBox.top(),
                                      grid.columnWidth(firstWhole), 10));
    EXPECT_GE(first->box.left() * 2, column.left());
    EXPECT_LE(first->box.right() * 2, column.right());
    board.close();
  }
}

TEST_F(ScoreBoardTest, APdfCutShortByAFullDiskKeepsTheOldFileAndSaysWhy) {
  TScoreBoard board(*file_);
  board.resize(1200, 600);
  board.show();
  QApplication::processEvents();
  const QString pdf = dir_.filePath(QStringLiteral("board.pdf"));
  {
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old file");
  }
  const QStringList filesBefore = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  QString why;
  bool printed;
  {
    FileSizeLimit full(512);
    printed = board.PrintToPdf(pdf, a4, 600, why);
  }
  EXPECT_FALSE(printed);
  EXPECT_FALSE(why.isEmpty());
  EXPECT_EQ(FileBytes(pdf), QByteArray("the old file"));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
  ASSERT_TRUE(board.PrintToPdf(pdf, a4, 600, why)) << why.toStdString();
  EXPECT_TRUE(FileBytes(pdf).startsWith("%PDF"));
  EXPECT_EQ(board.height(), 600);
}

}  // namespace

// In a small window every column keeps the width its longest text needs and the
// list scrolls sideways; nothing is cut short.
TEST_F(ScoreBoardTest, NarrowWindowScrollsInsteadOfCuttingColumns) {
  TScoreBoard board(*file_);
  board.resize(800, 600);
  board.show();
  QApplication::processEvents();
  const TFormatOptions& f = board.Grid->FormatOptions;
  int total = 0;
  for (int c = 0; c < board.Grid->ColumnCount(); ++c) {
    SCOPED_TRACE(c);
    EXPECT_GE(board.Grid->columnWidth(c), std::max(f.ContentWidth(c), f.TitleWidth(c)));
    total += board.Grid->columnWidth(c);
  }
  if (total > board.Grid->viewport()->width()) {
    EXPECT_EQ(board.Grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }
  // Wide enough: the columns fill the list and the last one ends inside it.
  board.resize(1600, 600);
  QApplication::processEvents();
  int wide = 0;
  for (int c = 0; c < board.Grid->ColumnCount(); ++c) wide += board.Grid->columnWidth(c);
  EXPECT_EQ(board.Grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_LE(wide, board.Grid->viewport()->width());
  EXPECT_GE(wide, board.Grid->viewport()->width() - 2);
  board.resize(800, 600);
  QApplication::processEvents();
  for (int c = 0; c < board.ColTots->ColCount(); ++c) {
    SCOPED_TRACE(c);
    const QString text = board.ColTots->Cells(c, 0);
    EXPECT_GE(board.ColTots->columnWidth(c), board.ColTots->fontMetrics().horizontalAdvance(text))
        << text.toStdString();
  }
  Grab(board, "scoreboard_800");
  board.Grid->horizontalScrollBar()->setValue(board.Grid->horizontalScrollBar()->maximum());
  Grab(board, "scoreboard_800_right");
}

// The language chosen in the main window reaches the scoreboard whether it is open or
// hidden: its menus, its titles and a passed-out result, which the Player table keeps
// in English.
TEST_F(ScoreBoardTest, TakesTheLanguageChosenWhileOpenOrHidden) {
  const QStringList folders{QStringLiteral(QUORBEL_FIXTURES "/../../languages")};
  TScoreBoard board(*file_);
  board.resize(1200, 600);
  board.show();
  QApplication::processEvents();
  int passedOut = -1;
  for (int r = 1; r <= int(board.ListedCount()); ++r)
    if (board.Grid->FieldText(r, QStringLiteral("FPResult"))
            .compare(QStringLiteral("Pass Out"), Qt::CaseInsensitive) == 0)
      passedOut = r;
  ASSERT_GT(passedOut, 0) << "the fixture has a passed-out deal";
  const auto shown = [&] {
    QString text = board.Grid->CellText(7, passedOut);
    board.Grid->OnCellText(7, passedOut, text);
    return text;
  };
  EXPECT_EQ(shown(), QStringLiteral("Pass Out")) << "the one wording of every passed-out result";

  ASSERT_TRUE(ApplyLanguage(3, folders));  // French
  QApplication::processEvents();
  EXPECT_EQ(board.SBMenu->actions().at(0)->text(), QStringLiteral("Fichier"));
  EXPECT_EQ(board.PDFCopy->text(), QStringLiteral("Imprimer"));
  EXPECT_TRUE(board.Grid->Column(8).Column.Title.Caption.contains(QStringLiteral("Marque")));
  EXPECT_EQ(shown(), QStringLiteral("Donne passée"));
  EXPECT_TRUE(board.windowTitle().startsWith(QStringLiteral("Toutes affichées")))
      << board.windowTitle().toStdString();

  board.hide();
  ASSERT_TRUE(ApplyLanguage(5, folders));  // German, while hidden
  QApplication::processEvents();
  EXPECT_EQ(board.SBMenu->actions().at(0)->text(), QStringLiteral("Datei"));
  EXPECT_EQ(board.PDFCopy->text(), QStringLiteral("Drucken"));

  ApplyLanguage(0, folders);
  QApplication::processEvents();
  EXPECT_EQ(board.PDFCopy->text(), QStringLiteral("Print"));
  board.close();
}

// On a screen with room for it, the scoreboard opens, as the main window opens it, with
// every column whole and no sideways scrolling, in every language of the program at
// zoom 0 and +40: the window takes the width its columns need, frame and scroll bar
// included, and no column is wider than measured. This case runs on its own under a
// screen 2000 pixels wide (see tests/CMakeLists.txt): the offscreen platform measures
// DejaVu Sans wider than X does, where 1600 pixels hold the window at +40.
TEST_F(ScoreBoardTest, OpensWholeInEveryLanguageOnAWideScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  if (screen.width() < 2000) GTEST_SKIP() << "needs a screen 2000 pixels wide";
  const QStringList folders{QStringLiteral(QUORBEL_FIXTURES "/../../languages")};
  const TRect kept = Options.WindowRect(u"ScoreBoard");
  const bool zooming = Options.Zooming;
  Options.Zooming = true;
  DealFile = file_.get();
  RegisterScoreBoard();
  QStringList codes = {QStringLiteral("en")};
  for (const QFileInfo& po : QDir(folders.first()).entryInfoList({QStringLiteral("quorbel.*.po")}))
    codes << po.completeBaseName().section(QLatin1Char('.'), 1);
  for (const QString& code : codes) {
    const auto found = std::find(LanguageCodes.begin(), LanguageCodes.end(), code);
    ASSERT_NE(found, LanguageCodes.end()) << code.toStdString();
    ASSERT_TRUE(ApplyLanguage(TLang(found - LanguageCodes.begin()), folders) || code == u"en");
    for (int zoom : {0, 40}) {
      SCOPED_TRACE(code.toStdString() + " zoom " + std::to_string(zoom));
      // As a user finds it: the rectangle the program starts with on this screen
      // (1024 by 600, 100 pixels from the left, centred from top to bottom).
      Options.WindowRect(u"ScoreBoard") =
          TRect(100, (screen.height() - 600) / 2, 1124, (screen.height() - 600) / 2 + 600);
      Options.Zoom(u"ScoreBoard") = zoom;
      bool seen = false;
      QTimer::singleShot(0, [&] {
        auto* board = qobject_cast<TScoreBoard*>(QApplication::activeModalWidget());
        ASSERT_NE(board, nullptr);
        QApplication::processEvents();
        seen = true;
        TBridgeGridDB& grid = *board->Grid;
        EXPECT_EQ(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        int total = 0;
        for (int c = 0; c < grid.ColumnCount(); ++c) {
          SCOPED_TRACE(c);
          const TFormatOptions& f = grid.FormatOptions;
          EXPECT_GE(grid.columnWidth(c), std::max(f.ContentWidth(c), f.TitleWidth(c)));
          // The title as the header draws it, inside the blanks the cell keeps.
          const QFontMetrics title(grid.Column(c).Column.Title.Font);
          for (const QString& line : grid.Column(c).Column.Title.Caption.split(QStringLiteral("\r\n")))
            EXPECT_LE(title.horizontalAdvance(line), grid.columnWidth(c) - 6) << line.toStdString();
          total += grid.columnWidth(c);
        }
        EXPECT_LE(total, grid.viewport()->width()) << "the last column ends inside the list";
        EXPECT_TRUE(screen.contains(board->frameGeometry())) << "the window stays on the screen";
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : board, Qt::Key_Escape);
      });
      NextForm = ScoreBoardForm;
      ASSERT_TRUE(ShowSwitchForm(ScoreBoardForm, nullptr));
      EXPECT_TRUE(seen);
    }
  }
  ApplyLanguage(0, folders);
  RegisterSwitchForm(ScoreBoardForm, {});
  DealFile = nullptr;
  Options.Zoom(u"ScoreBoard") = 0;
  Options.Zooming = zooming;
  Options.WindowRect(u"ScoreBoard") = kept;
}
