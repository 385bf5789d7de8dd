/*
 * Tests reading a team match's contract cells, and completing a stored team match from the match
 * page. The fixture writes four open-room games of one match into a game file, with a link to the
 * match page on game 1. A loopback server serves that page, and CompleteTeamMatch fetches it and
 * adds the other room's games after the existing ones. The checks cover players taken from the
 * table rows or the header, new game numbering, what a failed fetch or foreign link does, the
 * Version mark that decides whether a match is fetched again, and that any cut of the page parses
 * without a fault.
 */
#include "sources/team_match.h"

#include "../core/loopback_http_server.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "core/web_fetch.h"
#include "deals/open_deal_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(TeamContractCell, Readings) {
  struct Case {
    const char* cell;
    bool ok;
    const char* contract;
    const char* declarer;
    int result;
  };
  // A cell is level, strain, declarer, optional x or xx, and then =, +n or -n. Tricks are 6 plus
  // the level, adjusted by n, so 4HNx-2 gives 10-2=8. Anything else is refused, including a
  // leading X, a missing or non-digit count, an unknown strain or seat, and more than 13 tricks,
  // as in 7NN+3.
  const Case cases[] = {
      {"4HNx-2", true, "4HX", "N", 8}, {"3NS=", true, "3N", "S", 9}, {"6SExx+1", true, "6SXX", "E", 13},
      {"1CW+2", true, "1C", "W", 9},   {"X4HN=", false, "", "", 0},  {"4HN", false, "", "", 0},
      {"4HN+", false, "", "", 0},      {"4HN-x", false, "", "", 0},  {"4QN=", false, "", "", 0},
      {"4HZ=", false, "", "", 0},      {"7NN+3", false, "", "", 0},  {"", false, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    QString contract, declarer;
    int32_t result = 0;
    EXPECT_EQ(ReadTeamContractCell(QLatin1String(c.cell), contract, declarer, result), c.ok);
    if (c.ok) {
      EXPECT_EQ(contract, QLatin1String(c.contract));
      EXPECT_EQ(declarer, QLatin1String(c.declarer));
      EXPECT_EQ(result, c.result);
    }
  }
}

const char* kDeal = "N:AKQ.AKQ.AKQ.AKQ2 876.876.876.8764 5432.5432.5432.5 JT9.JT9.JT9.JT93";

// The match page: two header lines, the tables' players, then the other table's
// rows (five and six runs of text), with links to the deals.
QString TeamPage(bool withTables, const char* secondTeamPlayers = "Eve - Finn - Gus - Hana") {
  // The page has a header naming each team's four players, an optional block of the other table's
  // seats, and then one row per board. Board 2's row has an extra cell, board 4's contract is
  // unreadable, and board 9 has no game in the file.
  QString page =
      "<html><head><script>var x = '<td>1</td>';</script></head><body>\n"
      "<div><a href=\"/myhands/x.php?username=alice\">me</a></div>\n<table>\n"
      "<tr><td>Lions:</td><td>Alice - Bob - Carl - Dora</td></tr>\n"
      "<tr><td>Tigers:</td><td>" +
      QString::fromLatin1(secondTeamPlayers) + "</td></tr>\n";
  if (withTables)
    page +=
        "<tr><td>Other Table</td></tr>\n<tr><td>Zed</td></tr>\n<tr><td>Wes</td></tr>\n<tr><td>-</td></tr>\n"
        "<tr><td>-</td></tr>\n<tr><td>Ed</td><td>Sam</td></tr>\n";
  page +=
      "<tr><td>1</td><td>x</td><td>y</td><td>4HNx-2</td><td>-500</td></tr>\n"
      "<tr><td>2</td><td>x</td><td>y</td><td>z</td><td>3NS=</td><td>420</td></tr>\n"
      "<tr><td>3</td><td>x</td><td>y</td><td>PASS</td><td>0</td></tr>\n"
      "<tr><td>4</td><td>x</td><td>y</td><td>4</td><td>10</td></tr>\n"
      "<tr><td>9</td><td>x</td><td>y</td><td>1NN=</td><td>90</td></tr>\n"
      "</table>\n"
      "<a href=\"https://h/handviewer.html?bbo=y&lin=pn|ALICE,a,b,c|md|1|ah|Board 1|\">ours</a>\n"
      "<a href=\"https://h/handviewer.html?bbo=y&lin=pn|Sam,Wes,Zed,Ed|"
      "md|3S5432H5432D5432C5,SJT9HJT9DJT9CJT93,SAKQHAKQDAKQCAKQ2,|sv|b|ah|Board 1|"
      "mb|4H|mb|x|mb|p|mb|p|mb|p|\">theirs</a>\n"
      "</body></html>\n";
  return page;
}

using S = LoopbackHttpServer;

class TeamMatch : public ::testing::Test {
 protected:
  // Fetches are limited to the loopback address with a short timeout. The match's event and date
  // are set to match the games written below.
  void SetUp() override {
    ASSERT_TRUE(server_.Listening());
    ASSERT_TRUE(dir_.isValid());
    SetWebFetchLoopbackOnly(QStringLiteral("127.0.0.1"));
    SetDefaultWebFetchTotalTimeoutMs(3000);
    SetFeedback(&feedback_);
    TeamMatchEvent = QStringLiteral("Lions v Tigers");
    TeamMatchDate = QStringLiteral("2026.03.01");
    file_ = std::make_unique<TBridgeINI>(dir_.filePath("match.sql"), false);
    ASSERT_TRUE(file_->IsValid());
    TFillRecord record;
    // Alice sits North on boards 1, 3, 4 and 9 of another match; East on board 2.
    struct Game {
      const char* id;
      const char* board;
      std::array<const char*, 4> players;  // N E S W
    };
    const Game games[] = {{"1", "1", {"Alice", "Eve", "Bob", "Finn"}},
                          {"2", "2", {"Gus", "Alice", "Hana", "Bob"}},
                          {"3", "3", {"Alice", "Eve", "Bob", "Finn"}},
                          {"4", "4", {"Alice", "Eve", "Bob", "Finn"}}};
    for (const Game& g : games) {
      // The lambda's ASSERT returns only from the lambda, so a failed tag does not stop the
      // fixture.
      auto tag = [&](const char* name, const QString& value) {
        ASSERT_TRUE(file_->SetTag(QLatin1String(g.id), QLatin1String(name), record, value));
      };
      tag("Event", TeamMatchEvent);
      tag("Date", TeamMatchDate);
      tag("Board", QLatin1String(g.board));
      tag("Scoring", "IMP");
      tag("Room", "Open");
      tag("North", QLatin1String(g.players[0]));
      tag("East", QLatin1String(g.players[1]));
      tag("South", QLatin1String(g.players[2]));
      tag("West", QLatin1String(g.players[3]));
      tag("Deal", QLatin1String(kDeal));
      tag("Contract", "4S");
      tag("Declarer", "N");
      tag("Result", "10");
      tag("ScoreIMP", "3.5");
      tag("Auction", "N,4S,Pass,Pass,Pass");
      tag("Play", "E,H2,H3,H4,HA");
    }
    // The record is written once, as game 4, after every tag is set.
    ASSERT_TRUE(file_->WriteGame("4", record, true));
    // The link on game 1 is the path the server answers.
    ASSERT_TRUE(file_->WriteData("1", "TeamLink", "/team/match.php?id=1"));
    ASSERT_TRUE(file_->Commit());
  }
  void TearDown() override {
    // The game file is closed before the server stops. The global fetch, timeout and feedback
    // settings are then put back so later tests see the defaults.
    file_.reset();
    server_.Stop();
    SetWebFetchLoopbackOnly({});
    SetDefaultWebFetchTotalTimeoutMs(60000);
    SetFeedback(nullptr);
  }
  void Serve(const QString& page) {
    const QByteArray body = page.toUtf8();
    server_.On("/team/match.php?id=1", [body](S& s, int c) { s.Send(c, S::Response(200, "OK", body)); });
  }
  QString Field(const QString& id, const char* column) {
    // Returns "(none)" when the game or column is absent.
    return file_->ReadGameField(id, QLatin1String(column), QStringLiteral("(none)"));
  }

  S server_;
  QTemporaryDir dir_;
  RecordingFeedback feedback_;
  std::unique_ptr<TBridgeINI> file_;
};

TEST_F(TeamMatch, TheOtherTablesGamesJoinTheMatch) {
  Serve(TeamPage(true));
  // The server's base URL is joined with the stored link's path.
  const TTeamCompletion done = CompleteTeamMatch(*file_, server_.Url(QString()));
  ASSERT_EQ(done.Result, 0) << done.Reason.toStdString();
  EXPECT_TRUE(done.Fetched);
  // IDs 5.. in row order; board 4's contract is unreadable and board 9 is not in the
  // file: neither gets a game, each uses up its number.
  struct Expect {
    const char* id;
    const char* column;
    const char* value;
  };
  const Expect cases[] = {
      {"5", "Room", "Closed"},
      {"5", "Board", "1"},
      {"5", "Contract", "4HX"},
      {"5", "Declarer", "N"},
      {"5", "Result", "8"},
      {"5", "Score", "-500"},
      {"5", "ScoreIMP", "-3.5"},
      {"5", "Event", "Lions v Tigers"},
      {"5", "Deal", kDeal},  // from the other table's link
      {"5", "North", "Zed"},
      {"5", "South", "Sam"},
      {"5", "West", "Wes"},
      {"5", "East", "Ed"},
      {"5", "Auction", "N,4H,X,Pass,Pass,Pass"},
      {"5", "Play", "(none)"},
      // No link for boards 2 and 3: the open room's auction and play do not fit the
      // other table's contract, so the games have none.
      {"6", "Auction", "(none)"},
      {"6", "Play", "(none)"},
      {"7", "Auction", "(none)"},
      {"6", "Contract", "3N"},
      {"6", "Result", "9"},
      {"6", "Score", "-420"},  // Alice sat East
      {"7", "Contract", "Pass"},
      {"8", "Room", "(none)"},
      {"9", "Room", "(none)"},
  };
  for (const Expect& e : cases) {
    SCOPED_TRACE(std::string(e.id) + " " + e.column);
    EXPECT_EQ(Field(QLatin1String(e.id), e.column), QString::fromLatin1(e.value));
  }
  // The unreadable board 4 is reported once among the problems, without stopping the rest.
  EXPECT_EQ(done.Problems.filter("Board 4").size(), 1);
  EXPECT_EQ(file_->ReadData("1", "TeamNS", ""), "Lions");
  EXPECT_EQ(file_->ReadData("1", "TeamEW", ""), "Tigers");
  // In the closed room, the Tigers sit North-South where the Lions did in the open room.
  EXPECT_EQ(file_->ReadData("5", "TeamNS", ""), "Tigers");
  EXPECT_EQ(file_->ReadData("5", "TeamEW", ""), "Lions");
  // The Version mark in game 0 records that this match has been completed.
  EXPECT_EQ(file_->ReadData("0", "Version", ""), ProgramVersion);

  // Complete now: nothing is fetched again.
  const int requests = server_.Requests();
  EXPECT_EQ(CompleteTeamMatch(*file_, server_.Url(QString())).Result, 0);
  // A current Version mark means no new request is made.
  EXPECT_EQ(server_.Requests(), requests);
  // A file last completed by 12.99p is completed again, after the games it has.
  ASSERT_TRUE(file_->WriteData("0", "Version", "12.99p"));
  EXPECT_EQ(CompleteTeamMatch(*file_, server_.Url(QString())).Result, 0);
  EXPECT_EQ(server_.Requests(), requests + 1);
  // Numbered on from the highest game, 7: the unused numbers were never written.
  EXPECT_EQ(Field("8", "Room"), "Closed");
  EXPECT_EQ(Field("8", "Board"), "1");
}

TEST_F(TeamMatch, WithoutTheTablesThePlayersComeFromTheHeader) {
  QString page = TeamPage(false);
  // Removing pn leaves the link without names, so only the header can seat the other table.
  page.replace("pn|Sam,Wes,Zed,Ed|", "");
  Serve(page);
  ASSERT_EQ(CompleteTeamMatch(*file_, server_.Url(QString())).Result, 0);
  // Board 1: Alice and Bob sat North-South for the Lions; at the other table the
  // Lions' other pair sat East-West, the Tigers' other pair North-South.
  EXPECT_EQ(Field("5", "North"), "Gus");
  EXPECT_EQ(Field("5", "South"), "Hana");
  EXPECT_EQ(Field("5", "East"), "Carl");
  EXPECT_EQ(Field("5", "West"), "Dora");
}

TEST_F(TeamMatch, AHeaderOfThreePlayersStopsTheReading) {
  Serve(TeamPage(true, "Eve - Finn - Gus"));
  const TTeamCompletion done = CompleteTeamMatch(*file_, server_.Url(QString()));
  // Result 2 adds no games, yet the Version mark is still written.
  EXPECT_EQ(done.Result, 2);
  EXPECT_EQ(Field("5", "Room"), "(none)");
  EXPECT_EQ(file_->ReadData("0", "Version", ""), ProgramVersion);
}

TEST_F(TeamMatch, AFailedFetchAddsNothing) {
  server_.On("/team/match.php?id=1", [](S& s, int c) { s.Send(c, S::Response(404, "Not Found", "")); });
  const TTeamCompletion done = CompleteTeamMatch(*file_, server_.Url(QString()));
  // A failed fetch gives Result 4 with the HTTP status in its reason. No Version is written, so a
  // later run fetches again.
  EXPECT_EQ(done.Result, 4);
  EXPECT_TRUE(done.Reason.contains("404")) << done.Reason.toStdString();
  EXPECT_EQ(Field("5", "Room"), "(none)");
  EXPECT_EQ(file_->ReadData("0", "Version", "none"), "none");
  // A link that is no path on the service is no link: nothing is fetched.
  const int requests = server_.Requests();
  // A link that is a full URL elsewhere, or that starts with '|', is treated as no link and makes
  // no request.
  ASSERT_TRUE(file_->WriteData("1", "TeamLink", "https://elsewhere.example/x"));
  EXPECT_EQ(CompleteTeamMatch(*file_, server_.Url(QString())).Result, 0);
  ASSERT_TRUE(file_->WriteData("1", "TeamLink", "|https://elsewhere.example/x"));
  EXPECT_EQ(CompleteTeamMatch(*file_, server_.Url(QString())).Result, 0);
  EXPECT_EQ(server_.Requests(), requests);
  // A match without a link needs nothing.
  TeamMatchEvent = "Other";
  EXPECT_EQ(CompleteTeamMatch(*file_, server_.Url(QString())).Result, 0);
}

TEST_F(TeamMatch, EveryCutOfThePageReadsWithoutFault) {
  const QString page = TeamPage(true);
  for (qsizetype n = 0; n < page.size(); n += 7) {
    // Each cut gets its own file, so games parsed from one cut cannot affect another.
    TBridgeINI scratch(dir_.filePath(QStringLiteral("cut%1.sql").arg(n)), false);
    ParseTeamPage(scratch, page.left(n), "1");
  }
}

}  // namespace
