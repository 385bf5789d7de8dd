#include "reports/team_score_card.h"

#include "../core/loopback_http_server.h"
#include "common/file_size_limit.h"
#include "common/fixtures.h"
#include "controls/bridge_cell_painter.h"
#include "controls/bridge_grid.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/scripted_file_dialogs.h"
#include "core/translations.h"
#include "core/web_fetch.h"
#include "deals/open_deal_file.h"
#include "sources/team_match.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {

void Wait(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
}

// A command by its name, checked for its key.
void Press(QWidget& w, const char* name, Qt::Key key) {
  auto* action = w.findChild<QAction*>(QLatin1String(name));
  ASSERT_NE(action, nullptr) << name;
  EXPECT_EQ(action->shortcut(), QKeySequence(key)) << name;
  action->trigger();
}

void Click(QWidget* w, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, {}, {});
  QApplication::sendEvent(w, &release);
}

const char* kDeal = "N:AKQ.AKQ.AKQ.AKQ2 876.876.876.8764 5432.5432.5432.5 JT9.JT9.JT9.JT93";

struct TGame {
  const char* id;
  const char* event;
  const char* date;
  const char* board;
  const char* room;
  const char* contract;
  const char* declarer;
  const char* result;
  const char* score;  // "" to be worked out from the contract
  const char* par;
  const char* parScore;
};

// Two matches worked by hand. The Lions (Alice's team) sit North-South in the Open
// room and East-West in the Closed room.
//
// "Lions' Cup" of 2026.03.01, carry-over 0,3:
//   board 1  Open NS +420, Closed NS +50 (3H by E one down): 420 - 50 = 370, 9 IMPs Lions
//   board 2  Open passed out, Closed 3NT by W made, NS -400: 0 + 400 = 400, 9 IMPs Lions
//   board 3  Open 3NT by S made, NS +400, no Closed game: 400, 9 IMPs Lions
//   board 4  4H by N made vulnerable in both rooms (the Closed score worked out): 620 - 620, "-"
//   totals   0 + 9 + 9 + 9 = 27 and 3
// "Lions' Cup" of 2026.02.01:
//   board 2  Open NS +620, Closed EW +100: 720, 12 IMPs Lions
//   board 3  Open NS -630, Closed NS -600: 600 - 630 = -30, 1 IMP Tigers
//   totals   12 and 1
const TGame kGames[] = {
    {"1", "Lions' Cup", "2026.03.01", "1", "Open", "4S", "N", "10", "NS 420", "4S N", "NS 420"},
    {"2", "Lions' Cup", "2026.03.01", "1", "Closed", "3H", "E", "8", "NS 50", "4S N", "NS 420"},
    {"3", "Lions' Cup", "2026.03.01", "2", "Open", "Pass", "", "", "0", "3N W", "EW 400"},
    {"4", "Lions' Cup", "2026.03.01", "2", "Closed", "3NT", "W", "9", "EW 400", "3N W", "EW 400"},
    {"5", "Lions' Cup", "2026.03.01", "3", "Open", "3NT", "S", "9", "NS 400", "3N S", "NS 400"},
    {"6", "Lions' Cup", "2026.03.01", "4", "Open", "4H", "N", "10", "NS 620", "4H N", "NS 620"},
    {"7", "Lions' Cup", "2026.03.01", "4", "Closed", "4H", "N", "10", "", "4H N", "NS 620"},
    {"8", "Lions' Cup", "2026.02.01", "2", "Open", "4S", "N", "10", "NS 620", "4S N", "NS 620"},
    {"9", "Lions' Cup", "2026.02.01", "2", "Closed", "4S", "N", "9", "NS -100", "4S N", "NS 620"},
    {"10", "Lions' Cup", "2026.02.01", "3", "Open", "3NT", "E", "10", "NS -630", "3N E", "EW 600"},
    {"11", "Lions' Cup", "2026.02.01", "3", "Closed", "3NT", "E", "9", "NS -600", "3N E", "EW 600"},
    {"12", "Pairs", "2026.03.05", "1", "Open", "1NT", "S", "7", "NS 90", "", ""},
};

class TeamScoreCard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    SetFeedback(&feedback_);
    SetFileDialogs(&dialogs_);
    FixedPlayerName = QStringLiteral("Alice");
    DataFolder = dir_.path();
    file_ = std::make_unique<TBridgeINI>(dir_.filePath("teams.sql"), false);
    ASSERT_TRUE(file_->IsValid());
    TFillRecord record;
    for (const TGame& g : kGames) {
      const bool open = QLatin1String(g.room) == u"Open";
      auto tag = [&](const char* name, const QString& value) {
        ASSERT_TRUE(file_->SetTag(QLatin1String(g.id), QLatin1String(name), record, value));
      };
      tag("Event", QString::fromUtf8(g.event));
      tag("Date", QLatin1String(g.date));
      tag("Board", QLatin1String(g.board));
      tag("Room", QLatin1String(g.room));
      tag("Scoring", QLatin1String(QLatin1String(g.event) == u"Pairs" ? "MP" : "IMP"));
      tag("North", open ? "Alice" : "Gus");
      tag("South", open ? "Bob" : "Hana");
      tag("East", open ? "Eve" : "Carl");
      tag("West", open ? "Finn" : "Dora");
      tag("Deal", QLatin1String(kDeal));
      tag("Contract", QLatin1String(g.contract));
      tag("Declarer", QLatin1String(g.declarer));
      tag("Result", QLatin1String(g.result));
      tag("Score", QLatin1String(g.score));
      tag("Vulnerable", QLatin1String(QLatin1String(g.board) == u"4" ? "All" : "None"));
      tag("OptimumResult", QLatin1String(g.par));
      tag("OptimumScore", QLatin1String(g.parScore));
    }
    ASSERT_TRUE(file_->WriteGame("12", record, true));
    ASSERT_TRUE(file_->WriteData("1", "TeamNS", "Lions"));
    ASSERT_TRUE(file_->WriteData("1", "TeamEW", "Tigers"));
    ASSERT_TRUE(file_->WriteData("1", "CarryOver", "0,3"));
    ASSERT_TRUE(file_->WriteData("8", "TeamLink", "/x"));
    ASSERT_TRUE(file_->Commit());
  }
  void TearDown() override {
    file_.reset();
    SetFeedback(nullptr);
    SetFileDialogs(nullptr);
    FixedPlayerName.clear();
  }
  QTemporaryDir dir_;
  RecordingFeedback feedback_;
  ScriptedFileDialogs dialogs_;
  std::unique_ptr<TBridgeINI> file_;
};

QStringList Column(const TTeamScoreSheet& sheet, int c) {
  QStringList out;
  for (const auto& row : sheet.Rows) out << row[size_t(c)];
  return out;
}

TEST_F(TeamScoreCard, MatchesAreTheIMPTeamMatchesNewestFirst) {
  EXPECT_EQ(TTeamScoreSheet::MatchList(*file_),
            QStringList({"2026.03.01   -   Lions' Cup", "2026.02.01   -   Lions' Cup"}));
}

TEST_F(TeamScoreCard, SheetsShowTheHandWorkedIMPs) {
  TTeamScoreSheet sheet;
  sheet.Fill(*file_, "2026.03.01   -   Lions' Cup");
  EXPECT_EQ(Column(sheet, 0), QStringList({"***", "1", "2", "3", "4", "Totals"}));
  EXPECT_EQ(Column(sheet, 9), QStringList({"0", "9", "9", "9", "-", "27"}));
  EXPECT_EQ(Column(sheet, 10), QStringList({"3", "", "", "", "-", "3"}));
  // The passed-out board: "0" in the Open room's East-West score column.
  EXPECT_EQ(sheet.Rows[2][1], "Pass out");
  EXPECT_EQ(sheet.Rows[2][4], "0");
  // The board played in the Open room only.
  EXPECT_EQ(sheet.Rows[3][2], "400");
  EXPECT_EQ(sheet.Rows[3][12], "");
  // Scores worked out from the contract where the file has none.
  EXPECT_EQ(sheet.Rows[4][6], "620");
  EXPECT_EQ(sheet.Rows[1][7], "3!H E -1");
  EXPECT_EQ(sheet.TeamNames, (std::array<QString, 2>{"Lions", "Tigers"}));
  EXPECT_EQ(sheet.Names[0][0], "N:    Alice");
  EXPECT_EQ(sheet.Names[1][3], "W:    Dora");

  sheet.Fill(*file_, "2026.02.01   -   Lions' Cup");
  EXPECT_EQ(Column(sheet, 0), QStringList({"2", "3", "Totals"}));
  EXPECT_EQ(Column(sheet, 9), QStringList({"12", "", "12"}));
  EXPECT_EQ(Column(sheet, 10), QStringList({"", "1", "1"}));
}

TEST_F(TeamScoreCard, ParTakesTheReplacedRoomsPlace) {
  TTeamScoreSheet sheet;
  sheet.Fill(*file_, "2026.03.01   -   Lions' Cup");
  sheet.ParResults(*file_, true);
  // Open room against par: board 2's pass-out gains the par 400 of East-West. The
  // match's carry-over is no result against par: the totals start from 0.
  EXPECT_EQ(Column(sheet, 9), QStringList({"", "-", "9", "-", "-", "9"}));
  EXPECT_EQ(Column(sheet, 10), QStringList({"", "-", "", "-", "-", "0"}));
  EXPECT_EQ(sheet.Rows[0][1], "Carry Over");  // the room kept
  EXPECT_EQ(sheet.Rows[2][7], "3!N W");
  EXPECT_EQ(sheet.Rows[2][8], "400");
  EXPECT_EQ(sheet.Names[1][3], "W:    Results");
}

TEST_F(TeamScoreCard, CsvIsGolden) {
  TTeamScoreSheet sheet;
  sheet.Fill(*file_, "2026.03.01   -   Lions' Cup");
  const QString csv = sheet.CsvLines().join("\r\n") + "\r\n";
  QFile golden(FixturePath("reports/team_match.csv"));
  if (qEnvironmentVariableIsSet("QUORBEL_WRITE_GOLDEN")) {
    ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
    golden.write(csv.toUtf8());
    golden.close();
  }
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(golden.readAll()), csv);
  EXPECT_EQ(sheet.CsvFileName(), "2026.03.01  -  Lions' Cup.csv");
}

TEST_F(TeamScoreCard, TheCardShowsTheMatchOfTheDealShown) {
  TTeamScoreCard card;
  card.File = file_.get();
  card.CurrentID = "10";
  card.show();
  Wait(50);
  EXPECT_EQ(card.MatchTitle->text(), "2026.02.01   -   Lions' Cup");
  EXPECT_EQ(card.TeamGrid->RowCount(), 3);  // sized to the match
  // This match names no teams.
  EXPECT_EQ(card.Team1->text(), "12");
  EXPECT_EQ(card.Team2->text(), "1");
  EXPECT_EQ(card.TeamGrid->Row(), 1);  // the deal shown
  // F3 is Next Match, F2 Prior Match; each stays at its end of the list.
  Press(card, "MenuItem4", Qt::Key_F3);
  EXPECT_EQ(card.MatchTitle->text(), "2026.02.01   -   Lions' Cup");
  Press(card, "MenuItem5", Qt::Key_F2);
  EXPECT_EQ(card.MatchTitle->text(), "2026.03.01   -   Lions' Cup");
  EXPECT_EQ(card.TeamGrid->RowCount(), 6);
  EXPECT_EQ(card.Team1->text(), "Lions  27");
  EXPECT_EQ(card.Team2->text(), "Tigers  3");
  Press(card, "MenuItem5", Qt::Key_F2);
  EXPECT_EQ(card.MatchTitle->text(), "2026.03.01   -   Lions' Cup");

  // CSV through the dialog, written whole.
  const QString target = dir_.filePath("out.csv");
  dialogs_.QueueSave(target);
  Press(card, "CopytoCSV1", Qt::Key_F11);
  QFile written(target);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  QFile golden(FixturePath("reports/team_match.csv"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), golden.readAll());
  written.close();
  const auto bytesOf = [](const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };

  // Written again over it on a full disk: the first file stays and the reason is told.
  const QByteArray first = bytesOf(target);
  feedback_.clear();
  feedback_.Script({true});  // replace it
  dialogs_.QueueSave(target);
  {
    FileSizeLimit full(64);
    Press(card, "CopytoCSV1", Qt::Key_F11);
  }
  EXPECT_EQ(bytesOf(target), first);
  ASSERT_FALSE(feedback_.texts().isEmpty());
  EXPECT_TRUE(feedback_.texts().back().startsWith("Cannot write " + target))
      << feedback_.texts().back().toStdString();
  EXPECT_GT(feedback_.texts().back().size(), ("Cannot write " + target + ":\n").size());

  if (const QString shot = qEnvironmentVariable("QUORBEL_SCREENSHOT"); !shot.isEmpty())
    card.grab().save(shot);

  // Narrower than the sheet: the window takes the width asked for, every text stays
  // whole and the sheet scrolls sideways.
  for (int width : {900, 640}) {
    SCOPED_TRACE(width);
    card.resize(width, 640);
    Wait(50);
    EXPECT_EQ(card.width(), width);
    int total = 0;
    for (int c = 0; c < card.TeamGrid->ColCount(); ++c) {
      total += card.TeamGrid->ColWidths(c);
      for (int r = 0; r < card.TeamGrid->RowCount(); ++r) {
        const QString text = card.TeamGrid->Cells(c, r);
        if (c == 11 || c == 12 || text.isEmpty()) continue;
        EXPECT_GT(card.TeamGrid->ColWidths(c), QFontMetrics(card.TeamGrid->Font()).horizontalAdvance(text))
            << c << " " << text.toStdString();
      }
    }
    if (total > card.TeamGrid->viewport()->width()) {
      EXPECT_EQ(card.TeamGrid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    if (const QString shot = qEnvironmentVariable("QUORBEL_SCREENSHOT"); !shot.isEmpty())
      card.grab().save(shot + QStringLiteral("_%1.png").arg(width));
  }
  card.close();
}

QString PdfInfo(const QString& file, const QString& key) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {file});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
    if (line.startsWith(key + u':')) return line.mid(key.size() + 1).trimmed();
  return {};
}

TEST_F(TeamScoreCard, PrintWritesTheCardAsOneLandscapePdfPage) {
  TTeamScoreCard card;
  card.File = file_.get();
  card.CurrentID = "1";
  card.resize(700, 500);
  card.show();
  Wait(50);
  const QSize shown = card.size();
  const auto bytesOf = [](const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };

  // Cancelled: nothing written, nothing said.
  Press(card, "Print2", Qt::Key_F10);
  ASSERT_EQ(dialogs_.Calls().size(), 1);
  EXPECT_EQ(dialogs_.Calls().back().Request.FileName, dir_.filePath("2026.03.01  -  Lions' Cup.pdf"));
  EXPECT_TRUE(feedback_.texts().isEmpty());

  const QString target = dir_.filePath("card.pdf");
  dialogs_.QueueSave(target);
  Press(card, "Print2", Qt::Key_F10);
  ASSERT_FALSE(feedback_.texts().isEmpty());
  EXPECT_EQ(feedback_.texts().back(), "File created: \r\n" + target);
  EXPECT_EQ(PdfInfo(target, "Pages"), "1");
  EXPECT_GT(bytesOf(target).size(), 10000);  // the window's picture, not an empty page
  // "W x H pts (A4)": wider than high.
  const QStringList size = PdfInfo(target, "Page size").split(u' ');
  ASSERT_GE(size.size(), 3);
  EXPECT_GT(size[0].toDouble(), size[2].toDouble()) << size.join(u' ').toStdString();
  EXPECT_EQ(card.size(), shown);  // laid out again as it was
  EXPECT_EQ(card.result(), 0);

  // Printed again over it on a full disk: the first file stays and the reason is told.
  const QByteArray first = bytesOf(target);
  feedback_.clear();
  feedback_.Script({true});  // replace it
  dialogs_.QueueSave(target);
  {
    FileSizeLimit full(64);
    Press(card, "Print2", Qt::Key_F10);
  }
  EXPECT_EQ(bytesOf(target), first);
  ASSERT_EQ(feedback_.texts().size(), 2);  // the overwrite question, then why
  EXPECT_TRUE(feedback_.texts().back().startsWith("Cannot write " + target + ":\n"))
      << feedback_.texts().back().toStdString();
  EXPECT_GT(feedback_.texts().back().size(), ("Cannot write " + target + ":\n").size());
  card.close();
}

TEST_F(TeamScoreCard, AClickOnABoardNamesItsRoomsGame) {
  TTeamScoreCard card;
  card.File = file_.get();
  card.CurrentID = "1";
  card.show();
  Wait(50);
  card.TeamGrid->scrollToTop();
  struct Case {
    int col, row;
    const char* id;
  };
  // Column 9 opens the Open room's game, column 10 the Closed room's; board 3 has
  // no Closed game, so nothing happens there.
  const Case cases[] = {{9, 1, "1"}, {10, 1, "2"}, {10, 3, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col * 100 + c.row);
    card.ChosenID.clear();
    card.setResult(0);
    const QRect cell = card.TeamGrid->visualRect(card.TeamGrid->model()->index(c.row, c.col));
    ASSERT_TRUE(cell.isValid());
    Click(card.TeamGrid->viewport(), cell.center());
    EXPECT_EQ(card.ChosenID, QLatin1String(c.id));
    EXPECT_EQ(card.result(), *c.id ? 1 : 0);
    if (*c.id) {
      EXPECT_EQ(file_->CurrentID, QLatin1String(c.id));  // for the main window
    }
    if (!card.isVisible()) {
      card.show();
      Wait(50);
    }
  }
}

TEST_F(TeamScoreCard, AFileWithoutMatchesSaysSo) {
  TBridgeINI empty(dir_.filePath("empty.sql"), false);
  TTeamScoreCard card;
  card.File = &empty;
  card.show();
  Wait(300);
  EXPECT_EQ(feedback_.texts(), QStringList{"No team matches found in this SQL file."});
  EXPECT_FALSE(card.FileMenu->isEnabled());
}

TEST_F(TeamScoreCard, EscapeStopsTheCompletionWithinASecondAddingNothing) {
  LoopbackHttpServer server;
  ASSERT_TRUE(server.Listening());
  server.On("/trickle", [](LoopbackHttpServer& s, int c) {
    if (!s.Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n")) return;
    for (int i = 0; i < 1000; ++i)
      if (!s.Send(c, "x") || !s.Hold(c, 50)) return;
  });
  SetWebFetchLoopbackOnly("127.0.0.1");
  ASSERT_TRUE(file_->WriteData("1", "TeamLink", "/trickle"));
  ASSERT_TRUE(file_->WriteData("0", "Version", "12.99p"));
  ASSERT_TRUE(file_->Commit());
  const int games = file_->CountRows("Game");
  TTeamScoreCard card;
  card.File = file_.get();
  card.CurrentID = "1";
  card.Complete = [&](TBridgeINI& f) { return CompleteTeamMatch(f, server.Url(QString())); };
  QElapsedTimer escaped;
  bool commandsWaited = false;
  QTimer::singleShot(400, &card, [&] {
    commandsWaited = !card.TeamGrid->isEnabled();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, {});
    QApplication::sendEvent(&card, &press);
    escaped.start();
  });
  card.show();
  EXPECT_TRUE(escaped.isValid());
  EXPECT_LT(escaped.elapsed(), 1000);
  EXPECT_TRUE(commandsWaited);
  EXPECT_TRUE(card.isVisible());  // Esc stopped the fetch, not the card
  EXPECT_TRUE(card.TeamGrid->isEnabled());
  EXPECT_EQ(file_->CountRows("Game"), games);
  ASSERT_FALSE(feedback_.texts().isEmpty());
  EXPECT_TRUE(feedback_.texts().back().startsWith("The download was stopped."))
      << feedback_.texts().back().toStdString();
  card.close();
  server.Stop();
  SetWebFetchLoopbackOnly({});
}

}  // namespace

namespace {

// Against par (the Open room kept) the sheet compares each board with par alone: the
// match's carry-over is no result against par, so the totals start from 0.
TEST_F(TeamScoreCard, ParViewsStartTheirTotalsFromZero) {
  TTeamScoreCard card;
  card.File = file_.get();
  card.CurrentID = "1";
  card.show();
  Wait(50);
  EXPECT_EQ(card.Team2->text(), "Tigers  3");  // the actual results count the carry-over
  auto* openVsPar = card.findChild<QAction*>("ParResultsinClosedRoom1");
  ASSERT_NE(openVsPar, nullptr);
  ASSERT_TRUE(openVsPar->isEnabled());
  openVsPar->trigger();
  EXPECT_EQ(card.Team1->text(), "Lions  [9]");
  EXPECT_EQ(card.Team2->text(), "Vs. Par  [0]");
  card.close();
}

}  // namespace

// The card takes a language chosen while it is open: its menus, its panels and the
// words of its rows; the match's own names stay as the file has them.
// A card last closed smaller than its sheet opens, at zoom 0 and +40, with every row
// down to the totals whole and every player's name whole, as far as the screen has
// room; with too little room the window takes what the screen has.
TEST_F(TeamScoreCard, OpensWithEveryRowAndNameWhole) {
  TFillRecord record;
  const char* const open[] = {"Kowalczyk", "Nowakowski", "Wisniewski", "Lewandowski"};
  const char* const closed[] = {"Zielinski", "Szymanski", "Wozniak", "Dabrowski"};
  for (const TGame& g : kGames) {
    if (QLatin1String(g.date) != u"2026.03.01") continue;
    const auto& names = QLatin1String(g.room) == u"Open" ? open : closed;
    int seat = 0;
    for (const char* tag : {"North", "South", "East", "West"})
      ASSERT_TRUE(
          file_->UpdateGameField(QLatin1String(g.id), QLatin1String(tag), QLatin1String(names[seat++])));
  }
  ASSERT_TRUE(file_->Commit());
  const bool zooming = Options.Zooming;
  const int zoom = Options.Zoom(u"Team");
  const TRect kept = Options.WindowRect(u"TeamScore");
  Options.Zooming = true;
  for (int z : {0, 40}) {
    SCOPED_TRACE(z);
    Options.Zoom(u"Team") = z;
    Options.WindowRect(u"TeamScore") = TRect(10, 10, 510, 270);
    TTeamScoreCard card;
    card.File = file_.get();
    card.CurrentID = "1";
    card.show();
    Wait(50);
    ASSERT_EQ(card.MatchTitle->text(), "2026.03.01   -   Lions' Cup");
    const QRect room = card.screen()->availableGeometry();
    const TBridgeGrid& grid = *card.TeamGrid;
    const int last = grid.RowCount() - 1;
    ASSERT_EQ(grid.Cells(0, last), "Totals");
    EXPECT_LE(grid.rowViewportPosition(last) + grid.rowHeight(last), grid.viewport()->height())
        << "the totals row is cut";
    const bool screenFull = card.frameGeometry().width() + 40 >= room.width();
    for (TBridgeGrid* names : {card.ORNames, card.CRNames})
      for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r)
          EXPECT_TRUE(names->CellToolTip(c, r).isEmpty() || screenFull)
              << names->Cells(c, r).toStdString() << " is cut";
    if (const QString shot = qEnvironmentVariable("QUORBEL_SCREENSHOT"); !shot.isEmpty())
      card.grab().save(shot + QStringLiteral("_names_zoom%1.png").arg(z));
    card.close();
  }
  Options.Zooming = zooming;
  Options.Zoom(u"Team") = zoom;
  Options.WindowRect(u"TeamScore") = kept;
}

// The par column names its declaring side in the seat letters of the language in
// force, as the main window's par does: West is "O" in French.
TEST_F(TeamScoreCard, ParSidesAreInTheLanguagesSeatLetters) {
  const QStringList folders{QStringLiteral(QUORBEL_FIXTURES "/../../languages")};
  // The language as the main window's Language menu puts it in force, seat letters too.
  const auto language = [&folders](int ALanguage) {
    const bool applied = ApplyLanguage(ALanguage, folders);
    TrSeatLetters = {Tr("texts.sb_n"), Tr("texts.sb_e"), Tr("texts.sb_s"), Tr("texts.sb_w")};
    QApplication::processEvents();
    return applied;
  };
  ASSERT_TRUE(language(3));  // French
  TTeamScoreCard card;
  card.File = file_.get();
  card.CurrentID = "3";
  card.show();
  Wait(50);
  ASSERT_EQ(card.MatchTitle->text(), "2026.03.01   -   Lions' Cup");
  // What a cell shows: its text as the grid draws it with the cell's format.
  const auto shown = [&card](int c, int r) {
    card.TeamGrid->DoGetCellFormat(c, r, card.TeamGrid->CellDrawState(c, r));
    return BridgeCellText(card.TeamGrid->Cells(c, r), card.TeamGrid->FormatOptions());
  };
  int board2 = -1;
  for (int r = 0; r < card.TeamGrid->RowCount(); ++r)
    if (card.TeamGrid->Cells(0, r) == u"2") board2 = r;
  ASSERT_GE(board2, 0);
  EXPECT_EQ(shown(13, board2), "3!N O");
  // Par in the Closed room's place: the contract cell and the par column alike.
  auto* openPar = card.findChild<QAction*>("ParResultsinClosedRoom1");
  ASSERT_NE(openPar, nullptr);
  ASSERT_TRUE(openPar->isEnabled());
  openPar->trigger();
  EXPECT_EQ(shown(13, board2), "3!N O");
  EXPECT_EQ(shown(7, board2), "3!N O");
  language(0);
  EXPECT_EQ(shown(13, board2), "3!N W");
  card.close();
}

TEST_F(TeamScoreCard, TakesTheLanguageChosenWhileOpen) {
  const QStringList folders{QStringLiteral(QUORBEL_FIXTURES "/../../languages")};
  TTeamScoreCard card;
  card.File = file_.get();
  card.CurrentID = "10";
  card.show();
  Wait(50);
  auto* room = card.findChild<QLabel*>("ORPanel");
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->text(), "Open Room");
  EXPECT_EQ(card.FileMenu->title(), "File");
  ASSERT_TRUE(ApplyLanguage(3, folders));  // French
  QApplication::processEvents();
  EXPECT_EQ(room->text(), "Salle ouverte");
  EXPECT_EQ(card.FileMenu->title(), "Fichier");
  EXPECT_EQ(card.TeamGrid->Cells(0, card.TeamGrid->RowCount() - 1), "Totaux");
  EXPECT_EQ(card.MatchTitle->text(), "2026.02.01   -   Lions' Cup");
  // The match with a passed-out board: the word in French, the sheet's own text English.
  Press(card, "MenuItem5", Qt::Key_F2);
  EXPECT_EQ(card.TeamGrid->Cells(1, 2), "Donne passée");
  EXPECT_EQ(card.Sheet.Rows[2][1], "Pass out");
  ApplyLanguage(0, folders);
  QApplication::processEvents();
  EXPECT_EQ(room->text(), "Open Room");
  EXPECT_EQ(card.TeamGrid->Cells(0, card.TeamGrid->RowCount() - 1), "Totals");
  card.close();
}
