// The LIN import writing into a real deal file: boards, names, auctions with alerts,
// play and claims, vugraph files of two rooms, and messy files from the wild.
#include "deals/lin_import.h"

#include "common/fixtures.h"
#include "core/bids.h"
#include "core/bridge_types.h"
#include "core/file_helpers.h"
#include "core/recording_feedback.h"
#include "deals/deal_db.h"
#include "deals/deal_file_probes.h"
#include "deals/game_record.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace {

// South, West and North of one deal; East holds SAK87 HQT4 DAK98 C95.
const QString kDeal = QStringLiteral("SJT9H982DQ532CQ83,SQ432HKJ76D64CJT4,S65HA53DJT7CAK762,");
const QString kDealPBN =
    QStringLiteral("N:65.A53.JT7.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83 Q432.KJ76.64.JT4");
// South holds the spades, West the hearts, North the diamonds, East the clubs.
const QString kSuitsDeal = QStringLiteral("SAKQJT98765432HDC,SHAKQJT98765432DC,SHDAKQJT98765432C,");

// The 52 cards of 7S by South on kSuitsDeal: West leads, South ruffs, then runs spades.
QString GrandSlamPlay(int cards) {
  static const QString ranks = QStringLiteral("AKQJT98765432");
  QStringList keys;
  for (int t = 0; t < 13; ++t) {
    const QString r = ranks.at(12 - t);
    QStringList trick = {QStringLiteral("H"), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("S")};
    if (t > 0) trick = {QStringLiteral("S"), QStringLiteral("H"), QStringLiteral("D"), QStringLiteral("C")};
    for (const QString& s : trick) keys.append(QStringLiteral("pc|") + s + r + QLatin1Char('|'));
  }
  return keys.mid(0, cards).join(QString());
}

class LinImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_ = std::make_unique<TBDB>(dir_.filePath(QStringLiteral("t.lin")), false);
    ASSERT_TRUE(db_->IsValid());
    LinFileName = QStringLiteral("t.lin");
  }

  TLinImportResult Import(const QString& text, const QString& date = QStringLiteral("2026.01.02")) {
    return ImportLines(SplitLines(text), date);
  }
  TLinImportResult ImportFixture(const QString& name) {
    QStringList lines;
    EXPECT_TRUE(LoadTextFileUTF8(lines, FixturePath(QStringLiteral("lin/") + name)));
    return ImportLines(lines, QString());
  }
  TLinImportResult ImportLines(const QStringList& lines, const QString& date) {
    const TLinImportResult r = ImportLIN(lines, *db_, date, record_);
    EXPECT_FALSE(r.WriteFailed);
    return r;
  }
  int Games() { return db_->CountRows(QStringLiteral("Game")); }
  QString Column(int id, const QString& column) { return StoredColumn(*db_, id, column); }
  QString Data(int id, const QString& key) { return StoredData(*db_, id, key); }

  QTemporaryDir dir_;
  std::unique_ptr<TBDB> db_;
  TFillRecord record_;
  RecordingFeedback feedback_;
};

TEST_F(LinImportTest, BoardWithDealVulnerabilityAndAuction) {
  const auto r =
      Import(QStringLiteral("qx|o1|md|3") + kDeal + QStringLiteral("|sv|b|mb|1N|mb|p|mb|p|mb|p|pg||"));
  EXPECT_EQ(r.Games, 1);
  EXPECT_TRUE(r.Problems.isEmpty()) << r.Problems.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(Games(), 1);
  EXPECT_EQ(Column(1, QStringLiteral("Board")), QStringLiteral("1"));
  EXPECT_EQ(Column(1, QStringLiteral("Room")), QStringLiteral("Open"));
  EXPECT_EQ(Column(1, QStringLiteral("Dealer")), QStringLiteral("N"));
  EXPECT_EQ(Column(1, QStringLiteral("Vulnerable")), QStringLiteral("All"));
  EXPECT_EQ(Column(1, QStringLiteral("Deal")), kDealPBN);
  EXPECT_EQ(Column(1, QStringLiteral("Auction")), QStringLiteral("N,1NT,Pass,Pass,Pass"));
  EXPECT_EQ(Column(1, QStringLiteral("Contract")), QStringLiteral("1NT"));
  EXPECT_EQ(Column(1, QStringLiteral("Declarer")), QStringLiteral("N"));
  EXPECT_EQ(Column(1, QStringLiteral("Event")), QStringLiteral("Bridge Base Online"));
  EXPECT_EQ(Column(1, QStringLiteral("Site")), QStringLiteral("BBO"));
  EXPECT_EQ(Column(1, QStringLiteral("Date")), QStringLiteral("2026.01.02"));
  // Neither played nor claimed nor in a result list: the result is unknown, not 0.
  EXPECT_EQ(Column(1, QStringLiteral("Result")), QString());
  EXPECT_EQ(Column(1, QStringLiteral("Score")), QStringLiteral("?"));
}

// The closed room of a board is scored against its open room; boards that only share a
// vulnerability are not compared, nor is a game that was in the file before.
TEST_F(LinImportTest, TwoRoomsOfOneBoardAreScoredAgainstEachOther) {
  const QString md = QStringLiteral("|md|3") + kDeal + QStringLiteral("|sv|b|");
  Import(QStringLiteral("qx|o1") + md + QStringLiteral("mb|1N|mb|p|mb|p|mb|p|mc|9|") +
         QStringLiteral("qx|c1") + md + QStringLiteral("mb|3N|mb|p|mb|p|mb|p|mc|9|"));
  ASSERT_EQ(Games(), 2);
  EXPECT_EQ(Column(1, QStringLiteral("Score")), QStringLiteral("150"));
  EXPECT_EQ(Column(2, QStringLiteral("Score")), QStringLiteral("600"));
  EXPECT_EQ(Column(2, QStringLiteral("Room")), QStringLiteral("Closed"));
  EXPECT_EQ(Column(2, QStringLiteral("ScoreIMP")), QStringLiteral("10"));
  EXPECT_EQ(Column(1, QStringLiteral("ScoreIMP")), QStringLiteral("-10"));

  // A second file: board 2 of another deal with the same vulnerability follows.
  const auto r =
      Import(QStringLiteral("qx|o1|md|3") + kSuitsDeal + QStringLiteral("|sv|b|mb|1N|mb|p|mb|p|mb|p|mc|7|") +
             QStringLiteral("qx|o2") + md + QStringLiteral("mb|2N|mb|p|mb|p|mb|p|mc|8|"));
  EXPECT_EQ(r.FirstID, QStringLiteral("3"));
  ASSERT_EQ(Games(), 4);
  EXPECT_EQ(Column(2, QStringLiteral("ScoreIMP")), QStringLiteral("10"));
  EXPECT_EQ(Column(3, QStringLiteral("ScoreIMP")), QStringLiteral("?"));
  EXPECT_EQ(Column(4, QStringLiteral("ScoreIMP")), QStringLiteral("?"));
}

TEST_F(LinImportTest, AlertsBecomeNotesOfTheirCalls) {
  Import(QStringLiteral("qx|o1|md|3") + kDeal +
         QStringLiteral("|mb|1C!|an|strong|mb|p|mb|1D|an|say \"relay\"\\, it\\'s \\ art|mb|p|mb|p|mb|p|"));
  EXPECT_EQ(Column(1, QStringLiteral("Auction")),
            QStringLiteral("N,\"1C =1=\",Pass,\"1D =2=\",Pass,Pass,Pass"));
  EXPECT_EQ(Data(1, QStringLiteral("Note1")), QStringLiteral("strong"));
  EXPECT_EQ(Data(1, QStringLiteral("Note2")), QStringLiteral("say \\\"relay\\\"\\\\, it's \\\\ art"));
  EXPECT_EQ(Column(1, QStringLiteral("Contract")), QStringLiteral("1D"));
  EXPECT_EQ(Column(1, QStringLiteral("Declarer")), QStringLiteral("S"));
}

TEST_F(LinImportTest, CallForms) {
  struct Case {
    const char* id;
    const char* calls;
    const char* auction;
    const char* contract;
  };
  const Case cases[] = {
      {"compressed", "mb|1SPPP|", "N,1S,Pass,Pass,Pass", "1S"},
      {"compressed with noise", "mb|1s-p?d-r!ppp|", "N,1S,Pass,X,XX,Pass,Pass,Pass", "1SXX"},
      {"doubled", "mb|1H|mb|d|mb|p|mb|p|mb|p|", "N,1H,X,Pass,Pass,Pass", "1HX"},
      {"1NT written out", "mb|1NT|mb|p|mb|p|mb|PASS|", "N,1NT,Pass,Pass,Pass", "1NT"},
      {"passed out", "mb|p|mb|p|mb|p|mb|p|", "N,Pass,Pass,Pass,Pass", "P"},
      {"dash dropped", "mb|-|mb|2S|mb|p|mb|p|mb|p|", "N,2S,Pass,Pass,Pass", "2S"},
  };
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Import(QStringLiteral("qx|o1|md|3") + kDeal + QStringLiteral("|") + QString::fromLatin1(c.calls));
    ++id;
    EXPECT_EQ(Column(id, QStringLiteral("Auction")), QString::fromLatin1(c.auction));
    EXPECT_EQ(Column(id, QStringLiteral("Contract")), QString::fromLatin1(c.contract));
  }
}

TEST_F(LinImportTest, BadVulnerabilityIsReportedAndNone) {
  const auto r = Import(QStringLiteral("qx|o1|md|3") + kDeal + QStringLiteral("|sv|x|"));
  EXPECT_EQ(r.Problems, QStringList{QStringLiteral("Bad Vulnerability: x")});
  EXPECT_EQ(feedback_.texts(), QStringList{QStringLiteral("Bad Vulnerability: x")});
  EXPECT_EQ(Column(1, QStringLiteral("Vulnerable")), QStringLiteral("None"));
}

// A record without qx is one board; in a file that holds games it is a new game, never
// a replacement of the file's last one.
TEST_F(LinImportTest, RecordWithoutBoardKeyIsANewGame) {
  Import(QStringLiteral("pn|s1,w1,n1,e1|md|3") + kDeal + QStringLiteral("|sv|o|mb|1N|mb|p|mb|p|mb|p|"));
  ASSERT_EQ(Games(), 1);
  EXPECT_EQ(Column(1, QStringLiteral("Board")), QStringLiteral("1"));
  EXPECT_EQ(Column(1, QStringLiteral("Room")), QStringLiteral("Open"));
  EXPECT_EQ(Column(1, QStringLiteral("South")), QStringLiteral("s1"));
  EXPECT_EQ(Column(1, QStringLiteral("East")), QStringLiteral("e1"));

  // Names after the deal still belong to the record's board.
  const auto r =
      Import(QStringLiteral("md|1") + kSuitsDeal + QStringLiteral("|pn|s2,w2,n2,e2|sv|n|ah|Board 5|"));
  EXPECT_EQ(r.Games, 1);
  ASSERT_EQ(Games(), 2);
  EXPECT_EQ(Column(1, QStringLiteral("South")), QStringLiteral("s1"));
  EXPECT_EQ(Column(1, QStringLiteral("Deal")), kDealPBN);
  EXPECT_EQ(Column(2, QStringLiteral("South")), QStringLiteral("s2"));
  EXPECT_EQ(Column(2, QStringLiteral("Board")), QStringLiteral("5"));
}

TEST_F(LinImportTest, ClaimsAndCountedPlay) {
  const QString head = QStringLiteral("|md|1") + kSuitsDeal + QStringLiteral("|sv|o|mb|7S|mb|p|mb|p|mb|p|");
  Import(QStringLiteral("qx|o1") + head + GrandSlamPlay(8) + QStringLiteral("mc|10|") +
         QStringLiteral("qx|o2") + head + GrandSlamPlay(52) + QStringLiteral("qx|o3") + head +
         GrandSlamPlay(18));
  EXPECT_EQ(Column(1, QStringLiteral("Result")), QStringLiteral("10"));
  EXPECT_EQ(Column(2, QStringLiteral("Result")), QStringLiteral("13"));
  EXPECT_EQ(Column(2, QStringLiteral("Score")), QStringLiteral("1510"));
  // An abandoned play neither claimed nor finished has no result.
  EXPECT_EQ(Column(3, QStringLiteral("Result")), QString());
  EXPECT_EQ(Column(3, QStringLiteral("Play")),
            QStringLiteral("W,H2,D2,C2,S2,H3,D3,C3,S3,H4,D4,C4,S4,H5,D5,C5,S5,H6,-,-,S6,*"));
}

TEST_F(LinImportTest, NamesRoomsAndSitouts) {
  const auto r = Import(QStringLiteral("pn|Ann,SITOUT,Cid,Dan,Eve,Fay,sitout 2,Hal|qx|o1|md|3") + kDeal +
                        QStringLiteral("|qx|c1|md|3") + kDeal + QStringLiteral("|"));
  EXPECT_TRUE(r.Problems.isEmpty());
  EXPECT_EQ(Column(1, QStringLiteral("South")), QStringLiteral("Ann"));
  EXPECT_EQ(Column(1, QStringLiteral("West")), QStringLiteral("Robot"));
  EXPECT_EQ(Column(2, QStringLiteral("South")), QStringLiteral("Eve"));
  EXPECT_EQ(Column(2, QStringLiteral("North")), QStringLiteral("Robot"));
  EXPECT_EQ(Column(2, QStringLiteral("East")), QStringLiteral("Hal"));

  feedback_.clear();
  LinFileName = QStringLiteral("names.lin");
  Import(QStringLiteral("pn|Tamsk, R,b,c,d,e,f,g,h|qx|o1|md|3") + kDeal + QStringLiteral("|"));
  ASSERT_EQ(feedback_.texts().size(), 1);
  EXPECT_TRUE(feedback_.texts().first().startsWith(QStringLiteral("Comma problem with player names.")));
  EXPECT_TRUE(feedback_.texts().first().contains(QStringLiteral("\r\nFile: names.lin\r\nNames: Tamsk, R,b")));
  EXPECT_EQ(Column(3, QStringLiteral("South")), QStringLiteral("Tamsk"));
}

TEST_F(LinImportTest, ValuesBrokenByLineEnds) {
  Import(
      QStringLiteral("qx|o1|md|3SJT9H982DQ532CQ83,SQ432HKJ76D64CJT4,\nS65HA53DJT7CAK762,|nt|first line\n"
                     "second line|mb|1N|mb|p|mb|p|mb|p|pc|D5|nt|after the lead|"));
  EXPECT_EQ(Column(1, QStringLiteral("Deal")), kDealPBN);
  EXPECT_EQ(Data(1, QStringLiteral("_Auction")), QStringLiteral("\"{first line}\",\"{second line}\""));
  EXPECT_EQ(Data(1, QStringLiteral("_Play")), QStringLiteral("\"{after the lead}\""));
}

// Event, teams, scoring and carry-over of one vugraph file are not those of the next.
TEST_F(LinImportTest, NothingCarriesOverToTheNextImport) {
  const auto first = ImportFixture(QStringLiteral("vugraph_bom_crlf.lin"));
  EXPECT_EQ(first.Games, 3);
  EXPECT_EQ(Column(1, QStringLiteral("Event")), QStringLiteral("Spring Cup"));
  EXPECT_EQ(Data(1, QStringLiteral("Round")), QStringLiteral("Final"));
  EXPECT_EQ(Data(1, QStringLiteral("TeamNS")), QStringLiteral("Lions"));
  EXPECT_EQ(Data(1, QStringLiteral("CarryOver")), QStringLiteral("3,1"));
  EXPECT_EQ(Column(1, QStringLiteral("Result")), QStringLiteral("10"));
  EXPECT_EQ(Column(2, QStringLiteral("Result")), QStringLiteral("9"));
  EXPECT_EQ(Column(2, QStringLiteral("North")), QStringLiteral("Gus"));
  EXPECT_EQ(Column(2, QStringLiteral("ScoreIMP")), QStringLiteral("-10"));
  // The board cut off in its auction keeps its deal and the call it had.
  EXPECT_EQ(Column(3, QStringLiteral("Vulnerable")), QStringLiteral("NS"));
  EXPECT_EQ(Column(3, QStringLiteral("Auction")), QStringLiteral("E,1"));

  Import(QStringLiteral("qx|c1|md|3") + kDeal + QStringLiteral("|sv|o|mb|1N|mb|p|mb|p|mb|p|mc|7|"));
  ASSERT_EQ(Games(), 4);
  EXPECT_EQ(Column(4, QStringLiteral("Event")), QStringLiteral("Bridge Base Online"));
  EXPECT_EQ(Data(4, QStringLiteral("TeamNS")), QStringLiteral("<none>"));
  EXPECT_EQ(Data(4, QStringLiteral("CarryOver")), QStringLiteral("<none>"));
  EXPECT_EQ(Column(4, QStringLiteral("North")), QString());
  EXPECT_EQ(Column(4, QStringLiteral("ScoreIMP")), QStringLiteral("?"));
  EXPECT_EQ(Column(3, QStringLiteral("ScoreIMP")), QStringLiteral("?"));
}

// An auction that names no contract leaves the play's leader to the board itself,
// whoever declared the board imported before it.
TEST_F(LinImportTest, AuctionWithoutAContractTakesNoDeclarerFromTheBoardBefore) {
  const QString noContract = QStringLiteral("|sv|o|mb|d|mb|d|mb|d|mb|d|pc|HA|pc|H2|pc|H3|pc|H4|");
  QStringList plays;
  int id = 0;
  for (const char* before : {"mb|p|mb|1S|mb|p|mb|p|mb|p|", "mb|p|mb|p|mb|p|mb|1S|mb|p|mb|p|mb|p|"}) {
    SCOPED_TRACE(before);
    Import(QStringLiteral("qx|o1|md|3") + kDeal + QStringLiteral("|sv|o|") + QString::fromLatin1(before));
    Import(QStringLiteral("qx|o1|md|3") + kDeal + noContract);
    id += 2;
    ASSERT_EQ(Games(), id);
    plays << Column(id, QStringLiteral("Play"));
  }
  EXPECT_NE(Column(1, QStringLiteral("Declarer")), Column(3, QStringLiteral("Declarer")));
  EXPECT_EQ(plays[0], plays[1]);
}

// A hand history holds one record per line without qx: each is a game of its own, with
// its own players and board number.
TEST_F(LinImportTest, HandHistoryRecordsAreSeparateGames) {
  const auto r = ImportFixture(QStringLiteral("hand_history.lin"));
  EXPECT_EQ(r.Games, 3);
  EXPECT_TRUE(r.Problems.isEmpty()) << r.Problems.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(Games(), 3);
  EXPECT_EQ(Column(1, QStringLiteral("South")), QStringLiteral("Ann"));
  EXPECT_EQ(Column(2, QStringLiteral("South")), QStringLiteral("Eve"));
  EXPECT_EQ(Column(2, QStringLiteral("West")), QStringLiteral("Robot"));
  EXPECT_EQ(Column(3, QStringLiteral("East")), QStringLiteral("Lou"));
  EXPECT_EQ(Column(1, QStringLiteral("Board")), QStringLiteral("7"));
  EXPECT_EQ(Column(3, QStringLiteral("Board")), QStringLiteral("123"));
  EXPECT_EQ(Column(1, QStringLiteral("Result")), QStringLiteral("8"));
  EXPECT_EQ(Column(1, QStringLiteral("Auction")),
            QStringLiteral("S,\"1S =1=\",Pass,\"2S =2=\",Pass,Pass,Pass"));
  EXPECT_EQ(Data(1, QStringLiteral("Note2")), QStringLiteral("\\\"constructive\\\" raise"));
  EXPECT_EQ(Column(2, QStringLiteral("Contract")), QStringLiteral("3NT"));
  EXPECT_EQ(Column(2, QStringLiteral("Auction")), QStringLiteral("W,Pass,1NT,Pass,3NT,Pass,Pass,Pass"));
  EXPECT_EQ(Column(2, QStringLiteral("Declarer")), QStringLiteral("N"));
  EXPECT_EQ(Column(3, QStringLiteral("Contract")), QStringLiteral("P"));
  EXPECT_EQ(Column(3, QStringLiteral("Score")), QStringLiteral("0"));
  // Notes of one board are not those of the next.
  EXPECT_EQ(Data(2, QStringLiteral("Note1")), QStringLiteral("<none>"));
}

// Damaged files keep their readable boards and report what they could not read.
TEST_F(LinImportTest, MessyInputKeepsReadableBoards) {
  struct Case {
    const char* id;
    QString text;
    int games;
    int problems;
    const char* result = nullptr;  // of the last game, when given
  };
  const QString board = QStringLiteral("qx|o1|md|3") + kDeal + QStringLiteral("|sv|0|mb|1N|mb|p|mb|p|mb|p|");
  const QString spades = QStringLiteral("|md|3SAKQJHAKQDAKQCAKQ,S432H432D432C5432,S765H765D765C876,|");
  const Case cases[] = {
      {"empty", QString(), 0, 1},
      {"no bars at all", QStringLiteral("just some text\nover lines"), 0, 1},
      {"only bars", QStringLiteral("||||||||"), 0, 1},
      {"key without value at end", board + QStringLiteral("mb"), 1, 0},
      {"truncated md", board + QStringLiteral("qx|o2|md|3SAK"), 2, 0},
      {"nul and noise", QStringLiteral("\x01\x02|zz|") + QString(QChar(0)) + QStringLiteral("|") + board, 1,
       0},
      {"illegal cards", board + QStringLiteral("pc|X9|pc|S1|pc|S10|pc|s9|"), 1, 2},
      {"huge board number", QStringLiteral("qx|o99999999999999|md|3") + kDeal + QStringLiteral("|"), 1, 0},
      {"bad numbers", board + QStringLiteral("mc|lots|rs|zz,|mp|a,b|"), 1, 0},
      {"vg too long", QStringLiteral("vg|a,b,I,1,2,c,x,d,y,extra|") + board, 1, 1},
      {"alert before calls", QStringLiteral("qx|o1|an|lonely|md|3") + kDeal + QStringLiteral("|"), 1, 0},
      // Over- and undertricks no deal allows read as no number: made exactly.
      {"overtricks past int", QStringLiteral("rs|4SN+2147483647") + spades, 1, 0, "10"},
      {"undertricks past int", QStringLiteral("rs|4SN--2147483648") + spades, 1, 0, "10"},
      {"fourteen down", QStringLiteral("rs|4SN-14") + spades, 1, 0, "10"},
      {"thirteen down", QStringLiteral("rs|4SN-13") + spades, 1, 0, "0"},
      {"overtricks past the last trick", QStringLiteral("rs|4SN+9") + spades, 1, 0, "13"},
  };
  int games = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    feedback_.clear();
    const auto r = Import(c.text);
    games += c.games;
    EXPECT_EQ(r.Games, c.games);
    EXPECT_EQ(Games(), games);
    EXPECT_EQ(r.Problems.size(), c.problems) << r.Problems.join(QLatin1Char('|')).toStdString();
    if (c.result) {
      EXPECT_EQ(Column(games, QStringLiteral("Result")), QString::fromUtf8(c.result));
    }
  }
  EXPECT_EQ(Column(7, QStringLiteral("ScoreIMP")), QStringLiteral("?"));
}

// The two rooms of one board with results whose over- and undertricks are past int.
TEST_F(LinImportTest, ResultNumbersPastIntReadAsNoNumber) {
  const auto r = ImportFixture(QStringLiteral("numbers_out_of_range.lin"));
  EXPECT_EQ(r.Games, 2);
  EXPECT_TRUE(r.Problems.isEmpty()) << r.Problems.join(QLatin1Char('|')).toStdString();
  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Column(id, QStringLiteral("Contract")), QStringLiteral("4S"));
    EXPECT_EQ(Column(id, QStringLiteral("Result")), QStringLiteral("10"));
    EXPECT_EQ(Column(id, QStringLiteral("Score")), QStringLiteral("420"));
  }
}

TEST_F(LinImportTest, GarbageFileFromTheWild) {
  const auto r = ImportFixture(QStringLiteral("garbage.lin"));
  ASSERT_EQ(Games(), r.Games);
  EXPECT_EQ(r.Games, 2);
  // The Windows-1252 names are read as such.
  EXPECT_EQ(Column(2, QStringLiteral("South")), QStringLiteral("Jos\u00e9"));
  EXPECT_EQ(Column(2, QStringLiteral("West")), QStringLiteral("M\u00fcller"));
  EXPECT_EQ(Column(2, QStringLiteral("North")), QStringLiteral("Tamsk, R"));
  EXPECT_EQ(Column(2, QStringLiteral("Auction")), QStringLiteral("S,1C,Pass,Pass,Pass"));
  EXPECT_TRUE(r.Problems.contains(QStringLiteral("Bad Vulnerability: q")));
}

// Past five problems the rest are counted in one message instead of a box each.
TEST_F(LinImportTest, ManyProblemsShowFiveAndACount) {
  QString text = QStringLiteral("qx|o1|md|3") + kDeal + QStringLiteral("|");
  for (int k = 0; k < 200; ++k) text += QStringLiteral("sv|?|");
  const auto r = Import(text);
  EXPECT_EQ(r.Problems.size(), 200);
  ASSERT_EQ(feedback_.texts().size(), 6);
  EXPECT_EQ(feedback_.texts().last(), QStringLiteral("195 further problems in the LIN text were not shown."));
}

TEST_F(LinImportTest, ManyBoardsOnOneLine) {
  QString text = QStringLiteral("pn|a,b,c,d|");
  for (int b = 1; b <= 2000; ++b)
    text += QStringLiteral("qx|o%1|md|3").arg(b) + kDeal + QStringLiteral("|sv|n|mb|1N|mb|p|mb|p|mb|p|mc|7|");
  const auto r = Import(text);
  EXPECT_EQ(r.Games, 2000);
  ASSERT_EQ(Games(), 2000);
  EXPECT_EQ(Column(2000, QStringLiteral("Board")), QStringLiteral("2000"));
  EXPECT_EQ(Column(2000, QStringLiteral("Score")), QStringLiteral("90"));
}

TEST_F(LinImportTest, ScoresFromTheScoreList) {
  Import(QStringLiteral("mp|3,,,5|qx|o1|md|3") + kDeal + QStringLiteral("|qx|o2|md|3") + kDeal +
         QStringLiteral("|"));
  EXPECT_EQ(Column(1, QStringLiteral("ScoreIMP")), QStringLiteral("3"));
  EXPECT_EQ(Column(2, QStringLiteral("ScoreIMP")), QStringLiteral("-5"));
}

// Commentary and unexplained alerts are kept as a PBN file keeps them, so that a PBN
// export of the game reads back the same: each commentary line a comment (in braces,
// or to the end of the line when it holds a closing brace), the alert as the NAG 15 of
// its call, listed in the game's NAGs.
TEST_F(LinImportTest, CommentaryAndUnexplainedAlertsInThePBNReadersForm) {
  Import(QStringLiteral("qx|o1|md|3") + kDeal +
         QStringLiteral("|nt|plain words|nt|a } inside|mb|1C!|mb|p|mb|1D!|an|relay|mb|p|mb|p|mb|p|"
                        "pc|D5|nt|{braced} already|"));
  EXPECT_EQ(Data(1, QStringLiteral("_Auction")), QStringLiteral("\"{plain words}\",\";a } inside\""));
  EXPECT_EQ(Data(1, QStringLiteral("_Play")), QStringLiteral("\";{braced} already\""));
  EXPECT_EQ(Column(1, QStringLiteral("Auction")),
            QStringLiteral("N,\"1C $15\",Pass,\"1D =1=\",Pass,Pass,Pass"));
  EXPECT_EQ(Data(1, QStringLiteral("NAGs")), QStringLiteral("15"));

  // Every alert explained: no NAG is left on a call, and the game lists none.
  Import(QStringLiteral("qx|o2|md|3") + kDeal + QStringLiteral("|mb|1C!|an|strong|mb|p|mb|p|mb|p|"));
  EXPECT_EQ(Data(2, QStringLiteral("NAGs")), QStringLiteral("<none>"));
}

TEST(LinRoutines, SplitLinList) {
  EXPECT_EQ(SplitLinList(QStringLiteral("a,b,,")), (QStringList{"a", "b", ""}));
  EXPECT_EQ(SplitLinList(QStringLiteral("h x,\"Tamsk, R\" junk,c")), (QStringList{"x", "Tamsk, R", "c"}));
  EXPECT_EQ(SplitLinList(QStringLiteral("\"open")), (QStringList{"open"}));
  EXPECT_TRUE(SplitLinList(QString()).isEmpty());
}

TEST(LinRoutines, ContractFromCallsFindsTheFirstOfTheSide) {
  RecordingFeedback feedback;
  TFillRecord record;
  QString contract;
  // Dealer East: E 1H, S p, W 2H, N X, E 4H, S p, W p, N X, then passes.
  EXPECT_EQ(ContractFromCalls(
                QStringList{"1H", "Pass", "2H", "X", "4H", "Pass", "Pass", "X", "Pass", "Pass", "Pass"}, East,
                record, contract),
            East);
  EXPECT_EQ(contract, QStringLiteral("4HX"));
  EXPECT_EQ(record.DoubledState, 1);
  EXPECT_EQ(ContractFromCalls(QStringList{"S", "Pass", "1S", "Pass", "2S", "XX", "Pass", "Pass", "Pass"},
                              North, record, contract),
            West);
  EXPECT_EQ(contract, QStringLiteral("2SXX"));
  // Passed out: the seat before the dealer, as the deal file records it.
  EXPECT_EQ(ContractFromCalls(QStringList{"Pass", "Pass", "Pass", "Pass"}, South, record, contract), East);
  EXPECT_EQ(record.ContractCode, BidPass);
  // No call that can be read: no contract, and a declarer of this auction, never one
  // left from the auction before.
  EXPECT_EQ(ContractFromCalls(QStringList{"?", "??"}, South, record, contract), South);
  EXPECT_EQ(record.ContractCode, BidNoBid);
}

TEST(LinRoutines, ConvertLINPlayWritesRowsBySeat) {
  RecordingFeedback feedback;
  TFillRecord record;
  record.ContractCode = 27;  // 5H
  record.DeclarerSeat = South;
  record.PlayItems = QStringList{"SA", "S2", "SK", "S3", "x", "HQ"};
  EXPECT_EQ(ConvertLINPlay(-1, record), 0);
  EXPECT_EQ(record.PlayItems, (QStringList{"W", "SA", "S2", "SK", "S3", "-", "HQ", "-", "-", "*"}));
  record.PlayItems = QStringList{"ZZ"};
  EXPECT_EQ(ConvertLINPlay(11, record), 11);
  EXPECT_EQ(feedback.texts(), QStringList{QStringLiteral("Illegal card")});
}

TEST(LinRoutines, ConvertLINPlayCountsPastUnreadableCards) {
  // Damaged files hold cards that cannot be read. Each keeps its place in the
  // trick; it never wins, and an unreadable lead loses to the first card that
  // can be read. Clubs as trumps: an unreadable card must not pass for a club ruff.
  struct Case {
    const char* id;
    uint8_t contract;
    uint8_t declarer;
    QStringList items;
    int tricks;
    QStringList grid;
    qsizetype unreadable;
  } cases[] = {
      {"unreadable lead, then a ruff; unreadable card under the ace",
       21,  // 4S
       South,
       {"SZ", "H2", "S3", "C4", "D5", "xx", "D9", "DA"},
       1,
       {"W", "-", "H2", "S3", "C4", "D9", "DA", "D5", "-", "*"},
       2},
      {"unreadable card in a club contract",
       18,  // 4C
       North,
       {"HK", "H1", "H3", "H4", "C2", "C3", "C4", "C5"},
       1,
       {"E", "HK", "-", "H3", "H4", "C2", "C3", "C4", "C5", "*"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    RecordingFeedback feedback;
    TFillRecord record;
    record.ContractCode = c.contract;
    record.DeclarerSeat = c.declarer;
    record.PlayItems = c.items;
    EXPECT_EQ(ConvertLINPlay(-1, record), c.tricks);
    EXPECT_EQ(record.PlayItems, c.grid);
    EXPECT_EQ(feedback.texts().size(), c.unreadable) << "each unreadable card is reported";
  }
}

}  // namespace

namespace {

// Every Game and Data row of a deal file as text, in order.
QStringList AllRows(TBDB& db) {
  QStringList rows;
  SqlQuery q(db.Connection);
  for (const char* sql : {"SELECT * FROM Game ORDER BY ID", "SELECT * FROM Data ORDER BY ID, Key"}) {
    if (!q.Open(QString::fromLatin1(sql))) continue;
    for (; !q.Eof(); q.Next()) {
      QStringList cells;
      for (int c = 0; c < q.ColumnCount(); ++c) cells << q.LongText(c);
      rows << cells.join(QLatin1Char('|'));
    }
    q.Close();
  }
  return rows;
}

}  // namespace

// A LIN file read as a stream of lines gives the games, problems and messages of the
// same file read as a list of lines, for every fixture, one-line files among them.
TEST(LinImportSource, StreamReadsAsTheListOfLines) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QStringList names = QDir(FixturePath("lin")).entryList({"*.lin"}, QDir::Files, QDir::Name);
  ASSERT_GE(names.size(), 3);
  int file = 0;
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString path = FixturePath(QStringLiteral("lin/") + name);
    LinFileName = name;
    QStringList listRows, listShown;
    TLinImportResult listResult;
    {
      RecordingFeedback feedback;
      TBDB db(dir.filePath(QStringLiteral("l%1.lin").arg(++file)), false);
      QStringList lines;
      ASSERT_TRUE(LoadTextFileUTF8(lines, path));
      TFillRecord record;
      listResult = ImportLIN(lines, db, QStringLiteral("2026.01.02"), record);
      ASSERT_TRUE(db.Commit());
      listRows = AllRows(db);
      listShown = feedback.texts();
    }
    RecordingFeedback feedback;
    TBDB db(dir.filePath(QStringLiteral("s%1.lin").arg(file)), false);
    TSourceLines source;
    QString error;
    ASSERT_TRUE(source.Open(path, error));
    TFillRecord record;
    const TLinImportResult r = ImportLINSource(source, db, QStringLiteral("2026.01.02"), record);
    ASSERT_TRUE(db.Commit());
    EXPECT_EQ(r.Games, listResult.Games);
    EXPECT_EQ(r.Problems, listResult.Problems);
    EXPECT_FALSE(r.Stopped);
    EXPECT_EQ(AllRows(db), listRows);
    EXPECT_EQ(feedback.texts(), listShown);
  }
}
