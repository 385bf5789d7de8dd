// The team score card as a user reaches it: a file opened in the main window, the card
// opened with its Team Scores command (Ctrl+T), matches chosen from its match menu and
// with its keys, a board clicked, the sheet printed with F10.
//
// What broke: an online team event holds many tables of each board under one Event and
// Date, each table half of a match; the card took the whole event for one match, set
// one table against an unrelated one, filled cells from a third and named no teams.
// Printing put the window's menu bar on the page, cut the sheet's last columns and a
// name, and left the IMPs where the par column's title stood.
#include "reports/team_score_card.h"

#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/translations.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"
#include "mainwindow/form_switch.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/window_on_file.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <initializer_list>

#include <functional>

namespace {

const char* kEvent = "2026.05.02   -   Online Teams";

// A row of the sheet as the card shows it: columns 0 to 10, then the games of the
// Open and the Closed room (columns 11 and 12).
using TRowCells = std::array<QString, 13>;

TRowCells RowOf(const TTeamScoreCard& card, int row) {
  TRowCells cells;
  for (int c = 0; c < 13; ++c) cells[size_t(c)] = card.TeamGrid->Cells(c, row);
  return cells;
}

QStringList Menu(const TTeamScoreCard& card) {
  QStringList items;
  for (const QAction* a : card.SelectMatch->actions()) items << a->text();
  return items;
}

QWidget* Keyboard(QWidget* fallback) {
  return QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
}

class TeamCardFromMainWindow : public MainWindowOnFile {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainWindowOnFile::SetUp());
    RegisterTeamScoreCard();
    savedDataFolder = DataFolder;
    DataFolder = dir.path();
  }
  void TearDown() override {
    RegisterSwitchForm(TeamScoreCardForm, {});
    DataFolder = savedDataFolder;
    MainWindowOnFile::TearDown();
  }

  // The file opened with Ctrl+B, its first player made the bottom player.
  void Open(const QString& Name) {
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    ASSERT_NO_FATAL_FAILURE(OpenChoosingFirstPlayer(Name));
    ASSERT_NE(DealFile, nullptr);
    ASSERT_FALSE(DealFile->CurrentGame.ID.isEmpty());
  }

  // Team Scores (Ctrl+T) from the main window; Act runs on the card once it is up.
  // The card is closed with Esc afterwards unless Act closed it.
  void WithCard(std::function<void(TTeamScoreCard&)> Act) {
    bool seen = false;
    WhenModal<TTeamScoreCard>(window.get(), [&](TTeamScoreCard* card) {
      seen = true;
      // Keys go where the user types: the card, once it is the active window.
      card->activateWindow();
      // The window may be active before the application has heard of it.
      EXPECT_TRUE(QTest::qWaitFor([card] { return QApplication::activeWindow() == card; }));
      Act(*card);
      if (card->isVisible()) QTest::keyClick(Keyboard(card), Qt::Key_Escape);
    });
    QAction* command = CommandNamed(*window, QStringLiteral("TeamScores1"));
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_T, Qt::ControlModifier));
    ASSERT_TRUE(seen) << "the team score card did not come up";
  }

  // The games of the six-table event played at Tables, as a PBN file of their own.
  QString TablesOfTheEvent(const QString& Name, std::initializer_list<const char*> Tables) {
    QFile source(FixturePath("reports/six_tables.pbn"));
    if (!source.open(QIODevice::ReadOnly)) return {};
    QStringList games;
    for (const QString& game : QString::fromUtf8(source.readAll()).split(QStringLiteral("\n\n")))
      for (const char* table : Tables)
        if (game.contains(QStringLiteral("[Table \"%1\"]").arg(QLatin1String(table)))) games << game;
    const QString name = dir.filePath(Name);
    QFile file(name);
    if (games.size() != 3 * int(Tables.size()) || !file.open(QIODevice::WriteOnly)) return {};
    file.write(games.join(QStringLiteral("\n\n")).toUtf8() + "\n");
    return name;
  }

  QString savedDataFolder;
};

// Six tables under one Event and Date, each naming its home team (North-South there)
// and its visitors: three matches, each of the two tables where the same two teams
// meet the other way round. Worked by hand (Team1 sits North-South in the Open room):
//   Lions - Tigers (tables 1 and 4): board 1 +420 / -50: 470, 10 Lions; board 2
//     +110 / EW 110: 220, 6 Lions; board 3 EW 600 / NS 100: -700, 12 Tigers. 16 - 12.
//   Bears - Wolves (tables 2 and 5): board 1 +400 / +430: -30, 1 Wolves; board 2 EW 100
//     / +620: -720, 12 Wolves; board 3 EW 620 in both rooms: "-". 0 - 13.
//   Eagles - Sharks (tables 3 and 6): board 1 passed out / EW 110: 110, 3 Eagles;
//     board 2 EW 90 / EW 120: 30, 1 Eagles; board 3 +140 / +110: 30, 1 Eagles. 5 - 0.
struct TMatchExpect {
  const char* teams;
  const char* team1;
  const char* team2;
  std::array<const char*, 4> openNames, closedNames;  // N, S, E, W as the card shows them
  std::vector<TRowCells> rows;
  const char* total1;
  const char* total2;
};

const std::vector<TMatchExpect>& SixTableMatches() {
  static const std::vector<TMatchExpect> matches = {
      {"Lions - Tigers",
       "Lions  16",
       "Tigers  12",
       {"N:    Alice", "S:    Bob", "E:    Eve", "W:    Finn"},
       {"N:    Gus", "S:    Hana", "E:    Carl", "W:    Dorothea Dabrowska"},
       {
           {"1", "4!S N =", "420", "", "", "4!S N -1", "", "", "50", "10", "", "1", "4"},
           {"2", "2!H S =", "110", "", "", "", "", "3!C W =", "110", "6", "", "7", "10"},
           {"3", "", "", "3!N E =", "600", "", "100", "3!N E -1", "", "", "12", "13", "16"},
       },
       "16",
       "12"},
      {"Bears - Wolves",
       "Bears  0",
       "Wolves  13",
       {"N:    Ivan", "S:    Jane", "E:    Mark", "W:    Nina"},
       {"N:    Olga", "S:    Pete", "E:    Kurt", "W:    Lena"},
       {
           {"1", "3!N S =", "400", "", "", "3!N S +1", "430", "", "", "", "1", "2", "5"},
           {"2", "4!H N -1", "", "", "100", "4!H N =", "620", "", "", "", "12", "8", "11"},
           {"3", "", "", "4!S W =", "620", "", "", "4!S W =", "620", "-", "-", "14", "17"},
       },
       "0",
       "13"},
      {"Eagles - Sharks",
       "Eagles  5",
       "Sharks  0",
       {"N:    Quinn", "S:    Rosa", "E:    Uma", "W:    Vic"},
       {"N:    Will", "S:    Xena", "E:    Sam", "W:    Tina"},
       {
           {"1", "Pass Out", "", "", "0", "", "", "2!H E =", "110", "3", "", "3", "6"},
           {"2", "", "", "1!N W =", "90", "", "", "1!N W +1", "120", "1", "", "9", "12"},
           {"3", "2!S N +1", "140", "", "", "2!S N =", "110", "", "", "1", "", "15", "18"},
       },
       "5",
       "0"},
  };
  return matches;
}

void ExpectMatch(const TTeamScoreCard& card, const TMatchExpect& e) {
  SCOPED_TRACE(e.teams);
  EXPECT_EQ(card.MatchTitle->text(), QLatin1String(kEvent) + "   -   " + e.teams);
  EXPECT_EQ(card.Team1->text(), QLatin1String(e.team1));
  EXPECT_EQ(card.Team2->text(), QLatin1String(e.team2));
  ASSERT_EQ(card.TeamGrid->RowCount(), int(e.rows.size()) + 1);
  for (size_t r = 0; r < e.rows.size(); ++r) {
    SCOPED_TRACE("board " + e.rows[r][0].toStdString());
    EXPECT_EQ(RowOf(card, int(r)), e.rows[r]);
  }
  const int totals = card.TeamGrid->RowCount() - 1;
  EXPECT_EQ(card.TeamGrid->Cells(0, totals), "Totals");
  EXPECT_EQ(card.TeamGrid->Cells(9, totals), QLatin1String(e.total1));
  EXPECT_EQ(card.TeamGrid->Cells(10, totals), QLatin1String(e.total2));
  const std::array<TBridgeGrid*, 2> names{card.ORNames, card.CRNames};
  for (size_t room = 0; room < 2; ++room) {
    const auto& expected = room == 0 ? e.openNames : e.closedNames;
    EXPECT_EQ(names[room]->Cells(0, 0), QLatin1String(expected[0])) << room;
    EXPECT_EQ(names[room]->Cells(0, 1), QLatin1String(expected[1])) << room;
    EXPECT_EQ(names[room]->Cells(1, 0), QLatin1String(expected[2])) << room;
    EXPECT_EQ(names[room]->Cells(1, 1), QLatin1String(expected[3])) << room;
  }
}

TEST_F(TeamCardFromMainWindow, AnEventOfSixTablesIsThreeMatchesOfTwoTables) {
  ASSERT_NO_FATAL_FAILURE(Open(CopyIn(FixturePath("reports/six_tables.pbn"))));
  ASSERT_EQ(DealFile->CurrentGame.ID, "1");
  const auto& matches = SixTableMatches();
  WithCard([&](TTeamScoreCard& card) {
    QStringList keys;
    for (const TMatchExpect& m : matches) keys << QLatin1String(kEvent) + "   -   " + m.teams;
    ASSERT_EQ(Menu(card), keys);
    ASSERT_TRUE(card.SelectMatch->menuAction()->isVisible());
    ASSERT_TRUE(card.SelectMatch->isEnabled());
    // Opened at the deal shown: table 1's board 1.
    ExpectMatch(card, matches[0]);
    EXPECT_EQ(card.TeamGrid->Row(), 0);

    // The match menu, each match in turn.
    for (int i : {2, 1, 0}) {
      QAction* item = card.SelectMatch->actions().at(i);
      ASSERT_TRUE(item->isEnabled());
      item->trigger();
      ExpectMatch(card, matches[size_t(i)]);
      EXPECT_TRUE(item->isChecked());
    }
    // F3 Next Match, F2 Prior Match.
    QTest::keyClick(Keyboard(&card), Qt::Key_F3);
    ExpectMatch(card, matches[1]);
    QTest::keyClick(Keyboard(&card), Qt::Key_F3);
    ExpectMatch(card, matches[2]);
    QTest::keyClick(Keyboard(&card), Qt::Key_F2);
    ExpectMatch(card, matches[1]);

    // A click on board 2's Closed-room IMPs shows that game: table 5's board 2.
    card.TeamGrid->scrollToTop();
    const QRect cell = card.TeamGrid->visualRect(card.TeamGrid->model()->index(1, 10));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(card.TeamGrid->viewport(), Qt::LeftButton, {}, cell.center());
  });
  EXPECT_EQ(DealFile->CurrentGame.ID, "11");
  EXPECT_TRUE(feedback.texts().isEmpty()) << feedback.texts().join(u'|').toStdString();
}

// The card opens at the match of the deal shown, on the row of its board, wherever
// the user stood: here the other tables of board 2 walked with Next Table (Ctrl+N).
TEST_F(TeamCardFromMainWindow, OpensAtTheMatchOfTheDealShown) {
  ASSERT_NO_FATAL_FAILURE(Open(CopyIn(FixturePath("reports/six_tables.pbn"))));
  ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_F3));
  ASSERT_EQ(DealFile->CurrentGame.ID, "7");
  struct TCase {
    const char* id;  // the table shown after Ctrl+N
    size_t match;
  };
  const TCase cases[] = {{"8", 1}, {"9", 2}, {"10", 0}, {"11", 1}, {"12", 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_N, Qt::ControlModifier));
    ASSERT_EQ(DealFile->CurrentGame.ID, QLatin1String(c.id));
    WithCard([&](TTeamScoreCard& card) {
      ExpectMatch(card, SixTableMatches()[c.match]);
      EXPECT_EQ(card.TeamGrid->Row(), 1);  // board 2
      ASSERT_EQ(card.SelectMatch->actions().size(), 3);
      EXPECT_TRUE(card.SelectMatch->actions().at(int(c.match))->isChecked());
    });
    // Esc leaves the main window at the deal it showed.
    EXPECT_EQ(DealFile->CurrentGame.ID, QLatin1String(c.id));
  }
}

// A size kept from a larger screen (or the default, 1024 wide at 100 from the left)
// would leave the IMPs and the par column beyond the screen's edge: the card opens
// inside the screen, every column shown. Table of kept rectangles on this screen.
TEST_F(TeamCardFromMainWindow, OpensInsideTheScreenWhateverRectangleWasKept) {
  ASSERT_NO_FATAL_FAILURE(Open(CopyIn(FixturePath("reports/six_tables.pbn"))));
  const TRect before = Options.WindowRect(u"TeamScore");
  const QRect kept[] = {QRect(100, 200, 1024, 600), QRect(400, 300, 600, 400), QRect(-50, -20, 1400, 900)};
  for (const QRect& rect : kept) {
    SCOPED_TRACE(rect.x());
    Options.WindowRect(u"TeamScore") = TRect::FromQRect(rect);
    WithCard([&](TTeamScoreCard& card) {
      QApplication::processEvents();
      const QRect room = card.screen()->availableGeometry();
      EXPECT_TRUE(room.contains(card.frameGeometry())) << card.frameGeometry().x() << ","
                                                        << card.frameGeometry().width();
      ExpectMatch(card, SixTableMatches()[0]);
      // The par column, the last, ends inside the sheet shown.
      const QRect par = card.TeamGrid->visualRect(card.TeamGrid->model()->index(0, 13));
      ASSERT_TRUE(par.isValid());
      EXPECT_LE(par.left() + 30, card.TeamGrid->viewport()->width());
    });
  }
  Options.WindowRect(u"TeamScore") = before;
}

// One Event and Date of 30 tables a board whose tables name no teams: they cannot be
// paired. The card says so and sets no table against another.
TEST_F(TeamCardFromMainWindow, TablesThatCannotBePairedGiveAMessageAndNoSheet) {
  ASSERT_NO_FATAL_FAILURE(Open(CopyIn(FixturePath("reports/thirty_tables.pbn"))));
  WithCard([&](TTeamScoreCard& card) {
    EXPECT_EQ(Menu(card), QStringList{"2026.04.10   -   Spring IMPs"});
    EXPECT_EQ(card.MatchTitle->text(), "2026.04.10   -   Spring IMPs");
    EXPECT_EQ(feedback.texts(), QStringList{Tr("texts.sb_unpaired")});
    for (int r = 0; r < card.TeamGrid->RowCount(); ++r)
      for (int c = 0; c < 14; ++c)
        EXPECT_TRUE(card.TeamGrid->Cells(c, r).isEmpty()) << c << "," << r;
    for (TBridgeGrid* names : {card.ORNames, card.CRNames})
      for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r) EXPECT_TRUE(names->Cells(c, r).isEmpty());
    EXPECT_TRUE(card.Team1->text().isEmpty());
    EXPECT_TRUE(card.Team2->text().isEmpty());
  });
}

// A file of one match (two tables a board) keeps the sheet it always had: the whole
// Event and Date, the first table in the Open room.
TEST_F(TeamCardFromMainWindow, AFileOfOneMatchKeepsItsSheet) {
  const QString name = TablesOfTheEvent(QStringLiteral("one_match.pbn"), {"1", "4"});
  ASSERT_FALSE(name.isEmpty());
  ASSERT_NO_FATAL_FAILURE(Open(name));
  WithCard([&](TTeamScoreCard& card) {
    EXPECT_EQ(Menu(card), QStringList{kEvent});
    EXPECT_EQ(card.MatchTitle->text(), kEvent);
    // The same rows as the Lions' match of the event (game IDs of this file), no
    // team names: the file names none for the match.
    const TMatchExpect& lions = SixTableMatches()[0];
    ASSERT_EQ(card.TeamGrid->RowCount(), 4);
    const char* const ids[][2] = {{"1", "2"}, {"3", "4"}, {"5", "6"}};
    for (int r = 0; r < 3; ++r) {
      TRowCells expected = lions.rows[size_t(r)];
      expected[11] = QLatin1String(ids[r][0]);
      expected[12] = QLatin1String(ids[r][1]);
      EXPECT_EQ(RowOf(card, r), expected) << r;
    }
    EXPECT_EQ(card.Team1->text(), "16");
    EXPECT_EQ(card.Team2->text(), "12");
    EXPECT_EQ(card.CRNames->Cells(1, 1), "W:    Dorothea Dabrowska");
  });
  EXPECT_TRUE(feedback.texts().isEmpty()) << feedback.texts().join(u'|').toStdString();
}

// A write-protected file never has its rooms named; the main window still shows the
// two tables of a board as the Open and the Closed room, and so does the card: the
// second game in the Closed room.
TEST_F(TeamCardFromMainWindow, WithoutRoomTagsTheSecondGameIsTheClosedRoom) {
  const QString pbn = TablesOfTheEvent(QStringLiteral("protected.pbn"), {"2", "5"});
  ASSERT_FALSE(pbn.isEmpty());
  // The Player table made once while the file could be written; then the rooms the
  // main window named are taken out again, as a file never opened writable has none,
  // and the file is write-protected.
  ASSERT_NO_FATAL_FAILURE(Open(pbn));
  window.reset();
  const QString sql = dir.filePath(QStringLiteral("protected.sql"));
  {
    SqlDatabase db(sql, SqlDatabase::OpenMode::ReadWrite);
    ASSERT_TRUE(db.ExecuteDirect(QStringLiteral("UPDATE Game SET Room='?'")));
  }
  ASSERT_TRUE(QFile::setPermissions(sql, QFileDevice::ReadOwner | QFileDevice::ReadUser));
  window = std::make_unique<TSolver>();
  ASSERT_NO_FATAL_FAILURE(ShowWindow());
  dialogs.QueueOpen({sql});
  ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_B, Qt::ControlModifier));
  ASSERT_NE(DealFile, nullptr);
  ASSERT_TRUE(DealFile->IsReadOnly());
  ASSERT_EQ(DealFile->CurrentGame.ID, "1");
  feedback.clear();
  WithCard([&](TTeamScoreCard& card) {
    EXPECT_EQ(card.MatchTitle->text(), kEvent);
    const TMatchExpect& bears = SixTableMatches()[1];
    ASSERT_EQ(card.TeamGrid->RowCount(), 4);
    const char* const ids[][2] = {{"1", "2"}, {"3", "4"}, {"5", "6"}};
    for (int r = 0; r < 3; ++r) {
      TRowCells expected = bears.rows[size_t(r)];
      expected[11] = QLatin1String(ids[r][0]);
      expected[12] = QLatin1String(ids[r][1]);
      EXPECT_EQ(RowOf(card, r), expected) << r;
    }
    EXPECT_EQ(card.CRNames->Cells(0, 0), "N:    Olga");
  });
  EXPECT_TRUE(feedback.texts().isEmpty()) << feedback.texts().join(u'|').toStdString();
  {
    // Nothing was written to the file.
    SqlDatabase db(sql, SqlDatabase::OpenMode::ReadOnly);
    SqlQuery q(db);
    ASSERT_TRUE(q.Open(QStringLiteral("SELECT count(*) FROM Game WHERE Room<>'?'")));
    EXPECT_EQ(q.Text(0), "0");
  }
  QFile::setPermissions(sql, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// ---- The printed sheet ------------------------------------------------------------

struct TWord {
  QString text;
  double xMin, yMin, xMax, yMax;
  double xMid() const { return (xMin + xMax) / 2; }
};

// The words of the first page as pdftotext places them.
QList<TWord> PdfWords(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QList<TWord> words;
  static const QRegularExpression word(QStringLiteral(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QString text = m.captured(5);
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    words << TWord{text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                   m.captured(4).toDouble()};
  }
  return words;
}

QString PdfPages(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {file});
  EXPECT_TRUE(p.waitForFinished(60000));
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed();
  return {};
}

// F10 prints the sheet as the card shows it, every column and name whole, on a
// window too narrow for it: the match and the IMP totals above, the captions over
// their columns, the par contracts under "Par" and the IMPs under "IMPs Won", and none
// of the window's menu bar. (A file of one match: the print is the same for all.)
TEST_F(TeamCardFromMainWindow, F10PrintsTheWholeSheetUnderItsTitles) {
  const QString name = TablesOfTheEvent(QStringLiteral("lions.pbn"), {"1", "4"});
  ASSERT_FALSE(name.isEmpty());
  ASSERT_NO_FATAL_FAILURE(Open(name));
  const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
  QStringList parTexts;
  WithCard([&](TTeamScoreCard& card) {
    card.resize(640, 420);
    QApplication::processEvents();
    ASSERT_EQ(card.MatchTitle->text(), kEvent);
    for (int r = 0; r < 3; ++r) {
      parTexts << card.TeamGrid->Cells(13, r);
      ASSERT_FALSE(parTexts.back().isEmpty()) << r;
    }
    dialogs.QueueSave(pdf);
    QTest::keyClick(Keyboard(&card), Qt::Key_F10);
    if (const QString shot = qEnvironmentVariable("QUORBEL_PDF_COPY"); !shot.isEmpty()) {
      QFile::remove(shot);
      QFile::copy(pdf, shot);
    }
  });
  ASSERT_EQ(feedback.texts(), QStringList{"File created: \r\n" + pdf});
  EXPECT_EQ(PdfPages(pdf), "1");
  const QList<TWord> words = PdfWords(pdf);
  ASSERT_FALSE(words.isEmpty()) << "the page holds no text";
  const auto find = [&words](const QString& text) -> const TWord* {
    for (const TWord& w : words)
      if (w.text == text) return &w;
    return nullptr;
  };
  // No menu bar.
  for (const char* menu : {"File", "SELECT", "Actual", "Results"})
    EXPECT_EQ(find(QLatin1String(menu)), nullptr) << menu;
  // The match and both teams' IMPs.
  for (const char* text : {"2026.05.02", "Online", "Teams", "16", "12"})
    EXPECT_NE(find(QLatin1String(text)), nullptr) << text;
  // Every player's name whole.
  for (const char* name : {"Alice", "Bob", "Eve", "Finn", "Gus", "Hana", "Carl", "Dorothea", "Dabrowska"})
    EXPECT_NE(find(QLatin1String(name)), nullptr) << name;

  const TWord* par = find(QStringLiteral("Par"));
  const TWord* won = find(QStringLiteral("Won"));
  ASSERT_NE(par, nullptr);
  ASSERT_NE(won, nullptr);
  EXPECT_LT(won->xMax, par->xMin);
  // Each board's row: its board number leads it; its IMPs stand left of "Par" and its
  // par contract right of "IMPs Won", under "Par".
  const char* const boards[] = {"1", "2", "3"};
  const char* const imps[] = {"10", "6", "12"};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    const TWord* board = nullptr;
    for (const TWord& w : words)
      if (w.text == QLatin1String(boards[r]) && w.xMax < won->xMin && w.yMin > par->yMax &&
          (!board || w.xMin < board->xMin))
        board = &w;
    ASSERT_NE(board, nullptr);
    QList<TWord> line;
    for (const TWord& w : words)
      if (std::abs(w.yMin - board->yMin) < 2) line << w;
    const TWord* imp = nullptr;
    for (const TWord& w : line)
      if (w.text == QLatin1String(imps[r]) && w.xMin > won->xMin - 60) imp = &w;
    ASSERT_NE(imp, nullptr) << imps[r];
    EXPECT_LT(imp->xMax, par->xMin) << "the IMPs stand under Par";
    // The par contract's seat, the last word of the par text, ends the row under Par.
    const QString seat = parTexts[r].section(u' ', -1);
    const TWord* last = nullptr;
    for (const TWord& w : line)
      if (!last || w.xMax > last->xMax) last = &w;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text, seat);
    EXPECT_GT(last->xMin, won->xMax);
    EXPECT_GT(last->xMax, par->xMin);
  }
}

}  // namespace
