#include "sources/results_import.h"

#include "../core/loopback_http_server.h"
#include "core/bridge_types.h"
#include "core/progress_feedback.h"
#include "core/recording_feedback.h"
#include "core/web_fetch.h"
#include "deals/open_deal_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

namespace {

// The service's pages put their content after a long head: the readers look for
// the title only from line 150 on, and the board page's lines from line 100 on.
QByteArray Padded(int lines, const QString& body) {
  // Each filler line is a numbered meta tag, so Padded(150, body) puts the body's first line after
  // 150 lines, and Padded(20, ...) puts a title too early for the readers to find.
  QString page;
  for (int i = 0; i < lines; ++i) page += QStringLiteral("<meta name=\"pad%1\">\n").arg(i);
  return (page + body).toUtf8();
}

// One hand on one line: each suit is a symbol span, its ranks as written (a ten as "10") and a
// <br>, in the order the arguments come: spades, hearts, diamonds, clubs.
QString HandLine(const char* s, const char* h, const char* d, const char* c) {
  auto suit = [](const char* cards) {
    return QStringLiteral("<span class=\"symbol\">&x;</span>") + cards + "<br>";
  };
  return suit(s) + suit(h) + suit(d) + suit(c) + "\n";
}

QString Hands() {
  // The page gives the hands north, west, east, south, each after its comment marker, while kDeal
  // lists North, East, South, West, so the reader must map the page's order to the seats.
  return "<!-- north hand -->\n" + HandLine("A K Q", "A K Q", "A K Q", "A K Q 2") + "<!-- west hand -->\n" +
         HandLine("J 10 9", "J 10 9", "J 10 9", "J 10 9 3") + "<!-- east hand -->\n" +
         HandLine("8 7 6", "8 7 6", "8 7 6", "8 7 6 4") + "<!-- south hand -->\n" +
         HandLine("5 4 3 2", "5 4 3 2", "5 4 3 2", "5");
}
// The same deal as Hands() in PBN form: "N:", four hands of 13 cards in spade, heart, diamond,
// club order with a ten as T, 69 characters in all.
const char* kDeal = "N:AKQ.AKQ.AKQ.AKQ2 876.876.876.8764 5432.5432.5432.5 JT9.JT9.JT9.JT93";

// Row 1 links to the key form of the hand viewer, row 2 to its LIN form, row 3 has
// only its board page.
const char* kRecapBody =
    "<table class=\"nav\"><tr><td>menu</td></tr></table>\n"
    "<h1>Mar 01, 2026 - Tuesday Pairs</h1>\n"
    "<h2>Club of Tests</h2>\n"
    "<h3>Open section</h3>\n"
    "<div class=\"orange-text\">Pair 4 - Ann Lee & Bob Ray NS</div>\n"
    "<table class=\"results\">\n"
    "<tr><th>Board</th></tr>\n"
    "<tr><td><a href=\"https://www.bridgebase.com/tools/handviewer.html?b=1&d=n&v=-&nn=Ann&sn=Bob"
    "&n=SAKQHAKQDAKQCAKQ2&e=S876H876D876C8764&s=S5432H5432D5432C5&w=SJ109HJ109DJ109CJ1093"
    "&a=1NP3NPPP&p=S6S2SJSA\">Play</a></td>\n"
    "<td><a href=\"https://live.example.org/event/1/board/1\">1</a></td><td>3NT</td>\n"
    "<td>N</td><td>460</td><td></td><td>3.5</td><td>70%</td><td>3 - Cy Doe & Di Fox</td></tr>\n"
    "<tr><td><a href=\"https://www.bridgebase.com/tools/handviewer.html?lin=pn|Bob,Gil,Ann,Hal|"
    "md|3S5432H5432D5432C5,SJT9HJT9DJT9CJT93,SAKQHAKQDAKQCAKQ2,|sv|n|ah|Board 2|"
    "mb|1S|mb|p|mb|4S|mb|p|mb|p|mb|p|\">Play</a></td>\n"
    "<td><a href=\"https://live.example.org/event/1/board/2\">2</a></td><td>4<img src=\"spade.gif\"></td>"
    "<td>N</td><td>650</td><td></td><td>2</td><td>40%</td><td>5 - Gil Ho - Hal Ives</td></tr>\n"
    "<tr><td><a href=\"https://live.example.org/event/1/board/3\">3</a></td><td>3<img "
    "src=\"heart.gif\">x</td>\n"
    "<td>E</td><td></td><td>\n-530\n</td><td>0</td><td>0%</td><td>6 - Ida & Jo</td></tr>\n"
    "</table>\n";

// The dealer and vulnerability cells the board reader takes; they come before the hands and after
// 100 lines of padding.
const char* kBoardBody = "<td>Dlr: S</td>\n<td>Vul: E-W</td>\n";

using S = LoopbackHttpServer;

class ResultsImport : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT in SetUp ends the test at once if the server did not bind or the temporary folder was
    // not made.
    ASSERT_TRUE(server_.Listening());
    ASSERT_TRUE(dir_.isValid());
    SetWebFetchLoopbackOnly(QStringLiteral("127.0.0.1"));
    // The 3000 ms total limit is the bound the stall test measures against.
    SetDefaultWebFetchTotalTimeoutMs(3000);
    SetFeedback(&feedback_);
    const QByteArray recap = Padded(150, kRecapBody);
    const QByteArray board = Padded(100, QString::fromLatin1(kBoardBody) + Hands());
    server_.On("/recap", [recap](S& s, int c) { s.Send(c, S::Response(200, "OK", recap)); });
    server_.On("/event/1/board/3", [board](S& s, int c) { s.Send(c, S::Response(200, "OK", board)); });
    server_.On("/short", [](S& s, int c) { s.Send(c, S::Response(200, "OK", Padded(20, kRecapBody))); });
    server_.On("/missing", [](S& s, int c) { s.Send(c, S::Response(404, "Not Found", "gone")); });
    server_.On("/broken", [](S& s, int c) { s.Send(c, S::Response(500, "Internal Server Error", "x")); });
    server_.On("/to-file", [](S& s, int c) {
      // A redirect to a file: address must not be followed; the import reports that it cannot open
      // the URL.
      s.Send(c, S::Response(302, "Found", "", "Location: file:///etc/hostname\r\n"));
    });
    server_.On("/moved",
               [](S& s, int c) { s.Send(c, S::Response(302, "Found", "", "Location: /recap\r\n")); });
    // Content-Length announces the whole recap but only half is sent before the connection closes,
    // so a short body has to count as a failed download, not half a page.
    server_.On("/cut-short", [recap](S& s, int c) {
      s.Send(c, "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(recap.size()) +
                    "\r\nConnection: close\r\n\r\n" + recap.left(recap.size() / 2));
    });
    // Holds the connection 30 seconds, far past the 3-second total limit.
    server_.On("/stall", [](S& s, int c) { s.Hold(c, 30000); });
    // Sends the recap one byte at a time with 50 ms between bytes, so thousands of bytes would
    // take minutes; the loop stops as soon as a Send or Hold reports failure.
    server_.On("/trickle", [recap](S& s, int c) {
      if (!s.Send(c, "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(recap.size()) +
                         "\r\nConnection: close\r\n\r\n"))
        return;
      for (char ch : recap)
        if (!s.Send(c, QByteArray(1, ch)) || !s.Hold(c, 50)) return;
    });
    // The only file an import may leave in the folder.
    target_ = dir_.filePath(QStringLiteral("ACBLLiveTest.sql"));
  }
  void TearDown() override {
    // Restores the defaults SetUp changed: no loopback restriction, a 60000 ms limit, no feedback
    // sink, and EscapePressed, which EscapeAfter sets, cleared for the next test.
    server_.Stop();
    SetWebFetchLoopbackOnly({});
    SetDefaultWebFetchTotalTimeoutMs(60000);
    SetFeedback(nullptr);
    EscapePressed = false;
  }
  TResultsImport Import(TResultsMode mode, const QString& url) {
    // The server's root stands as the services host, and the fixed date is the one a single-game
    // import writes as Date when the address gives none.
    return ImportACBLLive(mode, url, target_, server_.Url(QString()), QStringLiteral("2026.04.05"));
  }
  // Only the target may be left in the folder.
  QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

  S server_;
  QTemporaryDir dir_;
  RecordingFeedback feedback_;
  QString target_;
};

QString Field(TBridgeINI& db, const char* id, const char* column) {
  // "(none)" as default tells a field that was never written apart from one written empty.
  return db.ReadGameField(QLatin1String(id), QLatin1String(column), QStringLiteral("(none)"));
}

TEST_F(ResultsImport, RecapRowsTakeTheirDealsFromLinksAndBoardPages) {
  // Three recap rows, each taking its deal from a different source: the key-form viewer link, the
  // LIN link, and for row 3 a fetch of its board page.
  const TResultsImport r = Import(TResultsMode::Recap, server_.Url("/recap"));
  ASSERT_EQ(r.Answer, 1) << r.Message.toStdString();
  EXPECT_TRUE(r.Problems.isEmpty()) << r.Problems.join('\n').toStdString();
  EXPECT_EQ(Files(), QStringList{"ACBLLiveTest.sql"});
  // Opened with false as second argument, as in every read-back here.
  TBridgeINI db(target_, false);
  ASSERT_TRUE(db.IsValid());
  EXPECT_EQ(db.CountRows("Game"), 3);
  struct Expect {
    const char* id;
    const char* column;
    const char* value;
  };
  // Contracts drawn as images read as letters: "4" and a spade image give 4S, "3", a heart image
  // and "x" give 3HX; 3NT by North for 460 is five over, 11 tricks.
  const Expect cases[] = {
      // key form: deal, auction and play from the link, the row's tags on top
      {"1", "Deal", kDeal},
      {"1", "Contract", "3NT"},
      {"1", "Declarer", "N"},
      {"1", "Result", "11"},
      {"1", "Score", "NS 460"},
      {"1", "Event", "Club of Tests  -  Open sectionTuesday Pairs"},
      {"1", "Date", "2026.03.01"},
      {"1", "North", "Ann"},  // the viewer's name
      {"1", "South", "Bob"},
      {"1", "East", "Cy Doe"},  // a seat the viewer leaves empty: the recap's name
      {"1", "Play", "E,S6,S2,SJ,SA"},
      // LIN form: the LIN reader's game under the row's own ID, the row's tags on top
      {"2", "Board", "2"},
      {"2", "Deal", kDeal},
      {"2", "Contract", "4S"},
      {"2", "Result", "11"},
      {"2", "Score", "NS 650"},
      {"2", "ScorePercentage", "NS 40%"},
      {"2", "Vulnerable", "NS"},
      {"2", "North", "Ann"},  // the LIN record's players
      {"2", "West", "Gil"},
      {"2", "East", "Hal"},
      {"3", "North", "Ann Lee"},  // the recap's pair and opponents
      {"3", "East", "Ida"},
      // board page only
      {"3", "Deal", kDeal},
      {"3", "Dealer", "S"},
      {"3", "Vulnerable", "E-W"},
      {"3", "Contract", "3HX"},
      {"3", "Result", "7"},  // 3HX by East, North-South +530 vulnerable: three down
      {"3", "Score", "NS -530"},
  };
  // Each field is traced by row and column, so a failure names the one wrong value.
  for (const Expect& e : cases) {
    SCOPED_TRACE(std::string(e.id) + " " + e.column);
    EXPECT_EQ(Field(db, e.id, e.column), QString::fromLatin1(e.value));
  }
  // The board page's address on the service's host: the scoreboard's Date click opens it.
  EXPECT_EQ(db.ReadData("3", "Link", ""), server_.Url(QString()) + "/event/1/board/3");
}

TEST_F(ResultsImport, FailedOrPartialDownloadsWriteNothingAndSayWhy) {
  // A target already holding other text must come through every failed import byte for byte.
  QFile old(target_);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("the open file");
  old.close();
  struct Case {
    const char* path;
    const char* says;
  };
  // The 404 and 500 cases must carry the status code in their message; the others give fixed
  // texts.
  const Case cases[] = {
      {"/missing", "404"},
      {"/broken", "500"},
      {"/to-file", "Cannot open URL"},
      {"/cut-short", "Cannot open URL"},
      {"/short", "Unable to access this web site"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const TResultsImport r = Import(TResultsMode::Recap, server_.Url(QLatin1String(c.path)));
    EXPECT_EQ(r.Answer, 0);
    EXPECT_TRUE(r.Message.contains(QLatin1String(c.says))) << r.Message.toStdString();
    EXPECT_EQ(Files(), QStringList{"ACBLLiveTest.sql"});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the open file");
    old.close();
  }
  // A redirect to a page of the same server is followed.
  EXPECT_EQ(Import(TResultsMode::Recap, server_.Url("/moved")).Answer, 1);
}

// HandRecords mode against the stall: the import must end within the 3-second limit plus one
// second of slack, answer 0 and create no file.
TEST_F(ResultsImport, AStallEndsWithinTheTotalTimeOut) {
  const auto start = std::chrono::steady_clock::now();
  const TResultsImport r = Import(TResultsMode::HandRecords, server_.Url("/stall"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000 + 1000));
  EXPECT_EQ(r.Answer, 0);
  EXPECT_TRUE(Files().isEmpty());
}

// Presses Esc for the user once the fetch has pumped events for a while.
class EscapeAfter final : public ProgressFeedback {
 public:
  // Registers itself as the progress feedback for its lifetime and unregisters in its destructor,
  // so the import's progress calls reach it only inside the test.
  EscapeAfter() { SetProgressFeedback(this); }
  ~EscapeAfter() override { SetProgressFeedback(nullptr); }
  void Start(int, const QString&) override {}
  void SetProgress(int) override {}
  void Finish() override {}
  void SetBusy(bool) override {}
  void ProcessEvents() override {
    // Esc is pressed on the sixth ProcessEvents call only, and the time is kept so the test can
    // measure how fast the import stops after it.
    if (++calls_ == 6 && !pressed_) {
      EscapePressed = true;
      pressed_ = std::chrono::steady_clock::now();
    }
  }
  std::optional<std::chrono::steady_clock::time_point> pressed_;

 private:
  int calls_ = 0;
};

// The trickle keeps the fetch pumping events long past six calls; after Esc the import must return
// Aborted within a second and leave no target file.
TEST_F(ResultsImport, EscapeEndsATrickleWithinASecondWritingNothing) {
  EscapeAfter escape;
  const TResultsImport r = Import(TResultsMode::Recap, server_.Url("/trickle"));
  // If the sixth call never came there is no press time to measure from, so the test stops here.
  ASSERT_TRUE(escape.pressed_);
  EXPECT_LT(std::chrono::steady_clock::now() - *escape.pressed_, std::chrono::seconds(1));
  EXPECT_TRUE(r.Aborted);
  EXPECT_EQ(r.Answer, 0);
  EXPECT_TRUE(Files().isEmpty());
}

TEST_F(ResultsImport, ASingleAddressWithoutAClaimTakesTheClosingScore) {
  const QString base =
      "https://www.bridgebase.com/tools/handviewer.html?b=4&d=s&v=b&n=SAKQHAKQDAKQCAKQ2&e=S876H876D876C8764"
      "&s=S5432H5432D5432C5&w=SJ109HJ109DJ109CJ1093&a=2HXPPP";
  struct Case {
    const char* what;
    QString tail;
    const char* result;
    const char* score;
  };
  // With a claim of 8 the score is worked out: 2HX vulnerable made exactly is 120 for tricks, 500
  // for game and 50 for the double, 670; with neither claim nor closing score, Result and Score
  // are left out and read back as "?".
  const Case cases[] = {
      // 2H doubled by South, vulnerable, +870: nine tricks
      {"closing score", "&p=(https://x Final Contract: %3Cb%3E2HX by S Score: 870%3C/b%3E)", "9", "NS 870"},
      {"claim", "&c=8", "8", "NS 670"},
      {"neither", "", "?", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TResultsImport r = Import(TResultsMode::SingleGame, base + c.tail);
    ASSERT_EQ(r.Answer, 1) << r.Message.toStdString();
    TBridgeINI db(target_, false);
    EXPECT_EQ(Field(db, "1", "Contract"), "2HX");
    EXPECT_EQ(Field(db, "1", "Declarer"), "S");
    EXPECT_EQ(db.ReadGameField("1", "Result", "?"), QString::fromLatin1(c.result));
    EXPECT_EQ(db.ReadGameField("1", "Score", "?"), QString::fromLatin1(c.score));
    // The date comes from the import's own argument, since the address carries none.
    EXPECT_EQ(Field(db, "1", "Date"), "2026.04.05");
  }
  // Text with no query string is refused with answer 0.
  EXPECT_EQ(Import(TResultsMode::SingleGame, "no query here").Answer, 0);
}

TEST_F(ResultsImport, HandRecordsOfASession) {
  // Two boards, each opened by its dealer and vulnerability cells and a board-num cell with its
  // number in bold, then the hands.
  const QByteArray records =
      Padded(150,
             "<h1>Mar 02, 2026</h1>\n<h2>Club</h2>\n<h3>Section A</h3>\n"
             "<td>Dlr: N</td>\n<td>Vul: None</td>\n<td></td>\n<td class='board-num'>\n"
             "<b>1</b>\n" +
                 Hands() +
                 "<td>Dlr: E</td>\n<td>Vul: N-S</td>\n<td></td>\n<td class='board-num'>\n"
                 "<b>2</b>\n" +
                 Hands());
  server_.On("/records", [records](S& s, int c) { s.Send(c, S::Response(200, "OK", records)); });
  const TResultsImport r = Import(TResultsMode::HandRecords, server_.Url("/records"));
  ASSERT_EQ(r.Answer, 1) << r.Message.toStdString();
  TBridgeINI db(target_, false);
  EXPECT_EQ(db.CountRows("Game"), 2);
  EXPECT_EQ(Field(db, "2", "Dealer"), "E");
  EXPECT_EQ(Field(db, "2", "Vulnerable"), "N-S");
  EXPECT_EQ(Field(db, "2", "Deal"), kDeal);
  // Site is the fixed text "ACBL Live", not taken from the page.
  EXPECT_EQ(Field(db, "1", "Site"), "ACBL Live");
}

// A page with headings but no boards is a successful import of zero games, not a failed download:
// the file is valid and its Game table empty.
TEST_F(ResultsImport, AHandRecordPageWithoutBoardsGivesAFileWithoutGames) {
  const QByteArray records = Padded(150, "<h1>Mar 02, 2026</h1>\n<h2>Club</h2>\n<h3>Section A</h3>\n");
  server_.On("/records", [records](S& s, int c) { s.Send(c, S::Response(200, "OK", records)); });
  const TResultsImport r = Import(TResultsMode::HandRecords, server_.Url("/records"));
  EXPECT_EQ(r.Answer, 1) << r.Message.toStdString();
  EXPECT_NE(r.Message, "Web file not downloaded.");
  EXPECT_EQ(r.Games, 0);
  TBridgeINI db(target_, false);
  ASSERT_TRUE(db.IsValid());
  EXPECT_EQ(db.CountRows("Game"), 0);
}

}  // namespace

namespace {

// Records of other producers (QUORBEL_CORPUS, read where they lie) as pasted
// hand-viewer addresses: each line with a deal becomes one game, whatever else it
// holds, and nothing fails.
TEST(ResultsImportCorpus, LinRecordsOfOtherProducersReadAsSingleGames) {
  const QString corpus = qEnvironmentVariable("QUORBEL_CORPUS");
  // The corpus is read from the folder the variable names; without it the test is skipped, not
  // failed.
  if (corpus.isEmpty()) GTEST_SKIP() << "QUORBEL_CORPUS not set";
  RecordingFeedback feedback;
  QTemporaryDir dir;
  int games = 0;
  for (const QString& name : QDir(corpus).entryList({"*.lin"}, QDir::Files)) {
    QFile file(QDir(corpus).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (const QString& line : lines) {
      // Only lines holding "md|", the tag that carries the deal in the recap's LIN link, are
      // tried.
      if (!line.contains("md|")) continue;
      SCOPED_TRACE((name + ": " + line.left(60)).toStdString());
      // Each line gets its own target g0.sql, g1.sql and so on, numbered by games imported so far,
      // so a failed line's name is taken again by the next.
      const QString target = dir.filePath(QStringLiteral("g%1.sql").arg(games));
      const TResultsImport r = ImportACBLLive(
          TResultsMode::SingleGame, "https://www.bridgebase.com/tools/handviewer.html?lin=" + line.trimmed(),
          target, "https://live.example", "2026.01.01");
      EXPECT_EQ(r.Answer, 1) << r.Message.toStdString();
      if (r.Answer != 1) continue;
      TBridgeINI db(target, false);
      EXPECT_EQ(db.CountRows("Game"), 1);
      EXPECT_EQ(db.ReadGameField("1", "Deal", "").size(), 69);  // "N:" and four hands of 13 cards
      ++games;
    }
  }
  // At least one line must import, so an empty or LIN-free corpus folder fails instead of passing
  // unnoticed.
  EXPECT_GT(games, 0);
}

}  // namespace
