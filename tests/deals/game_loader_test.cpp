// Loading games from a deal file into the one game record that is reused for
// every game: each deal file is written here through the deal database's own
// writers, in a temporary folder.
#include "common/fixtures.h"
#include "core/bids.h"
#include "core/cards.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/pbn_reader.h"
#include "deals/seat.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

// N 17 HCP, E 15, S 8, W 0; no suit longer than four cards.
const QString kDeal = QStringLiteral("N:AK32.KQ4.A52.J73 QJ9.AJ5.KJ4.K652 T87.T98.QT98.AQ8 654.7632.763.T94");
// The same deal written from East.
const QString kDealFromEast =
    QStringLiteral("E:QJ9.AJ5.KJ4.K652 T87.T98.QT98.AQ8 654.7632.763.T94 AK32.KQ4.A52.J73");
// Seat rows run North, East, South, West, as kDeal lists them from N. Each row is reversed from
// the deal text, which gives spades first, so North's "AK32.KQ4.A52.J73" becomes {J73, A52, KQ4,
// AK32}. Both the record's CardMasks and the seats' suits are compared against this table.
const std::array<std::array<int32_t, 4>, 4> kMasks = [] {
  // [seat][suit], clubs first.
  auto m = [](const char* ranks) {
    // Each rank letter ORs its RankBit into the suit's mask, so a letter given twice sets the same
    // bit once.
    int32_t mask = 0;
    for (const char* p = ranks; *p; ++p) mask |= RankBit(QString(QLatin1Char(*p)));
    return mask;
  };
  return std::array<std::array<int32_t, 4>, 4>{{{m("J73"), m("A52"), m("KQ4"), m("AK32")},
                                                {m("K652"), m("KJ4"), m("AJ5"), m("QJ9")},
                                                {m("AQ8"), m("QT98"), m("T98"), m("T87")},
                                                {m("T94"), m("763"), m("7632"), m("654")}}};
}();
// North-South make 4 spades (North 10 tricks, South 9), East-West 3 hearts.
const QString kTable = QStringLiteral(
    "675A855934674985583"
    "4");

using Tags = std::map<QString, QString>;

// Each test gets a new temporary folder, four new global Seats and a new database file. Every load
// reuses the one game_ record, so a test can check that nothing of an earlier game is left in it.
class GameLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Seats is the shared global array; these raw allocations are deleted in TearDown.
    for (int p = 0; p < 4; ++p) Seats[p] = new TSeat(uint8_t(p));
    // The database file lives inside dir_, so it goes away with the folder.
    db_ = std::make_unique<TBDB>(dir_.filePath(QStringLiteral("games.sql")), false);
    ASSERT_TRUE(db_->IsValid());
  }
  void TearDown() override {
    // The database is closed before the seats are freed and the play state is reset, so nothing of
    // one test reaches the next.
    db_.reset();
    for (TSeat*& seat : Seats) {
      delete seat;
      // The pointer is nulled after delete, so no later code sees a freed seat.
      seat = nullptr;
    }
    ResetPlayState();
  }

  // Writes one game through the importers' buffered writer: tags not given
  // are stored as that writer stores them (empty or "?").
  void AddGame(const QString& id, const Tags& tags) {
    // The writer buffers the tags and WriteGame stores them. A std::map visits keys in sorted
    // order, so tags are set alphabetically, not in the order they were listed.
    TFillRecord writer;
    for (const auto& [tag, value] : tags) ASSERT_TRUE(db_->SetTag(id, tag, writer, value));
    ASSERT_TRUE(db_->WriteGame(id, writer, true));
  }
  // A complete, valid game; tags override its values.
  void AddValidGame(const QString& id, Tags overrides = {}) {
    // This is a complete game: 3NT by South making nine tricks. Board and Scoring are "?" and
    // Score is "0", so loading fills the board from the ID, sets IMP scoring and works out the
    // score. ValidGameFillsRecordAndSeats checks these values.
    Tags tags = {{QStringLiteral("Event"), QStringLiteral("Club")},
                 {QStringLiteral("Board"), QStringLiteral("?")},
                 {QStringLiteral("North"), QStringLiteral("Ann")},
                 {QStringLiteral("East"), QStringLiteral("Bob")},
                 {QStringLiteral("South"), QStringLiteral("Cid")},
                 {QStringLiteral("West"), QStringLiteral("Dan")},
                 {QStringLiteral("Dealer"), QStringLiteral("N")},
                 {QStringLiteral("Vulnerable"), QStringLiteral("None")},
                 {QStringLiteral("Deal"), kDeal},
                 {QStringLiteral("Scoring"), QStringLiteral("?")},
                 {QStringLiteral("Declarer"), QStringLiteral("S")},
                 {QStringLiteral("Contract"), QStringLiteral("3NT")},
                 {QStringLiteral("Result"), QStringLiteral("9")},
                 {QStringLiteral("Auction"), QStringLiteral("N,1C,Pass,1NT,Pass,3NT,Pass,Pass,Pass")},
                 {QStringLiteral("Play"), QStringLiteral("W,H7,HQ,HA,H8")},
                 {QStringLiteral("Room"), QStringLiteral("Open")},
                 {QStringLiteral("Score"), QStringLiteral("0")},
                 {QStringLiteral("ScoreIMP"), QStringLiteral("EW 2.5")},
                 {QStringLiteral("OptimumResult"), QStringLiteral("4S NS+1")},
                 {QStringLiteral("OptimumScore"), QStringLiteral("NS 450")},
                 {QStringLiteral("OptimumResultTable"), kTable}};
    // An override replaces a default or adds a new tag. An empty value is stored too, which is how
    // cases give an empty Score, Declarer or Deal.
    for (const auto& [tag, value] : overrides) tags[tag] = value;
    AddGame(id, tags);
  }
  // As the cases show, the return value follows ScoreComputed: a valid game whose stored score
  // stands returns false. Tests therefore check DealValid to see whether the load worked.
  bool Load(const QString& id, bool gameOnly = false) { return db_->LoadGame(id, game_, gameOnly); }

  void ExpectNoHands(const char* where) {
    // SCOPED_TRACE labels any failure below with the caller's case name.
    SCOPED_TRACE(where);
    for (int p = 0; p < 4; ++p) {
      EXPECT_TRUE(game_.Hands[p].isEmpty());
      for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(game_.CardMasks[p][s], 0);
        EXPECT_EQ(game_.CardCounts[p][s], 0);
      }
      EXPECT_EQ(game_.ShownPoints[p], 0);
    }
  }

  // Members are destroyed in reverse order, so db_ goes before the folder holding its file.
  QTemporaryDir dir_;
  std::unique_ptr<TBDB> db_;
  TFillRecord game_;
};

}  // namespace

TEST_F(GameLoader, ValidGameFillsRecordAndSeats) {
  AddValidGame(QStringLiteral("17"));
  // A data row stored under the name "Note"; loading lists it in DataValues as "Note=well played".
  ASSERT_TRUE(db_->WriteData(QStringLiteral("17"), QStringLiteral("Note"), QStringLiteral("well played")));

  // The stored score "0" counts as missing. 3NT not vulnerable making nine tricks scores 40+30+30
  // = 100, plus the 300 game bonus, giving 400.
  EXPECT_TRUE(Load(QStringLiteral("17")));  // the score was missing and worked out
  ASSERT_TRUE(game_.DealValid);
  EXPECT_TRUE(game_.ScoreComputed);
  EXPECT_EQ(game_.ID, QStringLiteral("17"));
  EXPECT_EQ(game_.IDNumber, 17);
  // The Board tag "?" is replaced by the game's ID.
  EXPECT_EQ(game_.Board, QStringLiteral("17"));
  EXPECT_EQ(game_.Scoring, QStringLiteral("IMP"));
  EXPECT_EQ(game_.Names, (std::array<QString, 4>{"Ann", "Bob", "Cid", "Dan"}));
  EXPECT_TRUE(game_.DataValues.contains(QStringLiteral("Note=well played")));
  // The caller's queries stand on the row.
  EXPECT_EQ(db_->WorkQuery.Text(QStringLiteral("ID")), QStringLiteral("17"));
  EXPECT_EQ(db_->GameQuery.Text(QStringLiteral("Event")), QStringLiteral("Club"));

  // Deal, seats and evaluation.
  EXPECT_EQ(game_.CardMasks, kMasks);
  EXPECT_EQ(game_.Hands[0], QStringLiteral("AK32.KQ4.A52.J73"));
  // North holds A(4) K(3) in spades, K(3) Q(2) in hearts, A(4) in diamonds and J(1) in clubs, for
  // 17. West holds no honour, so 0.
  EXPECT_EQ(game_.ShownPoints, (std::array<int32_t, 4>{17, 15, 8, 0}));
  // Loading fills the record only: the seats on the table take the hands when
  // the caller deals them there.
  for (int p = 0; p < 4; ++p)
    for (int s = 0; s < 4; ++s) EXPECT_EQ(Seats[p]->Suits[s].Cards, 0) << p << s;
  // Only this call copies the record's masks into the global seats.
  LoadSeatsFromGame(game_);
  for (int p = 0; p < 4; ++p)
    for (int s = 0; s < 4; ++s) EXPECT_EQ(Seats[p]->Suits[s].Cards, kMasks[p][s]) << p << s;
  Seats[North]->EvaluateHand();
  EXPECT_EQ(Seats[North]->HCP, 17);

  // Auction, contract, result and score.
  EXPECT_EQ(game_.AuctionCalls.size(), 9);
  EXPECT_EQ(game_.AuctionCalls[0], QStringLiteral("N"));
  EXPECT_EQ(game_.DealerSeat, North);
  EXPECT_EQ(game_.DeclarerSeat, South);
  EXPECT_EQ(game_.PlayDeclarer, South);
  // The "3NT" tag is stored as "3N", in both Contract and the tag list.
  EXPECT_EQ(game_.Contract, QStringLiteral("3N"));
  EXPECT_EQ(game_.Tags[tpContract], QStringLiteral("3N"));
  EXPECT_EQ(game_.ContractCode, MakeBid(3, NT, 0));
  EXPECT_EQ(game_.Level, 3);
  EXPECT_EQ(game_.Strain, NT);
  // "!N" is the strain markup and "=" means made exactly.
  EXPECT_EQ(game_.ResultText, QStringLiteral("3!N S ="));
  EXPECT_EQ(game_.Score, QStringLiteral("400"));
  EXPECT_EQ(game_.ScoreNSValue, 400);
  // "EW 2.5" is read from North-South's side, so it becomes -2.5.
  EXPECT_DOUBLE_EQ(game_.IMPValue, -2.5);
  EXPECT_FALSE(game_.ClosedRoom);
  EXPECT_FALSE(game_.MPScoring);

  // Table and par: North shows more points than South.
  EXPECT_EQ(game_.DDTable[North][spade], 10);
  EXPECT_EQ(game_.DDTable[West][heart], 8);
  // Par "4S NS+1" gives 6+4+1 = 11 tricks. North declares because North's 17 points beat South's
  // 8. "NS 450" agrees with 4S+1 not vulnerable: 120+30+300.
  EXPECT_EQ(game_.ParContractText, QStringLiteral("4!S NS+1"));
  EXPECT_EQ(game_.ParContractCode, MakeBid(4, spade, 0));
  EXPECT_EQ(game_.ParTricks, 11);
  EXPECT_EQ(game_.ParDeclarer, North);
  EXPECT_EQ(game_.ParScore, 450);

  // Play.
  EXPECT_EQ(game_.PlayTable[0], (std::array<QString, 4>{"HQ", "HA", "H8", "H7"}));
  // A trick with no cards shows "-".
  EXPECT_EQ(game_.PlayTable[1][0], QStringLiteral("-"));
  QString bad;
  EXPECT_TRUE(game_.CheckPlay(bad, true));
  EXPECT_TRUE(game_.CheckPlay(bad, false));
  // East's ace won the trick, so East leads the second.
  EXPECT_EQ(game_.TrickLeaders[0], West);
  EXPECT_EQ(game_.TrickWinners[0], East);
  EXPECT_EQ(game_.TrickLeaders[1], East);
}

// Each case is loaded into the same record in turn. The last case proves the percentage of the
// matchpoint games before it does not stay behind.
TEST_F(GameLoader, ScoreResultAndPercentage) {
  struct Case {
    const char* id;
    Tags tags;
    bool computed;
    const char* score;
    int32_t scoreNS;
    const char* resultText;
    // Percentage for North-South. "EW 40%" gives 60, and a ScorePercentage tag, when present, is
    // used instead.
    double percent;
  } cases[] = {
      {"missing score 0",
       {{"Contract", "4S"}, {"Declarer", "N"}, {"Result", "10"}},
       true,
       "420",
       420,
       "4!S N =",
       0},
      {"missing score empty",
       {{"Contract", "4S"}, {"Declarer", "N"}, {"Result", "10"}, {"Score", ""}},
       true,
       "420",
       420,
       "4!S N =",
       0},
      {"missing score ?",
       {{"Contract", "4S"}, {"Declarer", "N"}, {"Result", "10"}, {"Score", "?"}},
       true,
       "420",
       420,
       "4!S N =",
       0},
      {"east declares",
       {{"Contract", "4S"}, {"Declarer", "E"}, {"Result", "10"}},
       true,
       "-420",
       -420,
       "4!S E =",
       0},
      {"stored score stands",
       {{"Contract", "4SX"}, {"Declarer", "W"}, {"Result", "8"}, {"Score", "NS 300"}},
       false,
       "NS 300",
       300,
       "4!SX W -2",
       0},
      {"EW score",
       {{"Contract", "2H"}, {"Declarer", "E"}, {"Result", "9"}, {"Score", "EW 140"}},
       false,
       "EW 140",
       -140,
       "2!H E +1",
       0},
      {"no result: nothing to score",
       {{"Contract", "2H"}, {"Declarer", "E"}, {"Result", "?"}},
       false,
       "0",
       0,
       "2!H",
       0},
      {"no result, a stored score",
       {{"Contract", "2H"}, {"Declarer", "E"}, {"Result", ""}, {"Score", "NS 50"}},
       false,
       "NS 50",
       50,
       "2!H E",
       0},
      {"no score, no result", {{"Contract", "2H"}, {"Result", "?"}, {"Score", "?"}}, false, "?", 0, "-", 0},
      {"passed out", {{"Contract", "Pass"}, {"Result", "?"}}, false, "0", 0, "Pass out", 0},
      {"empty contract is no contract", {{"Contract", ""}, {"Result", "9"}}, false, "0", 0, "-", 0},
      {"redoubled no trump",
       {{"Contract", "1NTXX"}, {"Declarer", "N"}, {"Result", "7"}},
       true,
       "560",
       560,
       "1!NXX N =",
       0},
      {"matchpoints from MP", {{"Scoring", "MP"}, {"ScoreMP", "EW 40%"}}, true, "400", 400, "3!N S =", 60},
      {"matchpoints from percentage",
       {{"Scoring", "MatchPoints;Pairs"}, {"ScoreMP", "EW 40%"}, {"ScorePercentage", "55"}},
       true,
       "400",
       400,
       "3!N S =",
       55},
      {"IMP game after a matchpoint game", {}, true, "400", 400, "3!N S =", 0},
  };
  // Each case gets its own game ID, so no case reads another's row.
  int id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Tags tags;
    for (const auto& [k, v] : c.tags) tags[k] = v;
    AddValidGame(QString::number(id), tags);
    EXPECT_EQ(Load(QString::number(id)), c.computed);
    ++id;
    ASSERT_TRUE(game_.DealValid);
    EXPECT_EQ(game_.ScoreComputed, c.computed);
    EXPECT_EQ(game_.Score, QString::fromUtf8(c.score));
    EXPECT_EQ(game_.ScoreNSValue, c.scoreNS);
    EXPECT_EQ(game_.ResultText, QString::fromUtf8(c.resultText));
    EXPECT_DOUBLE_EQ(game_.PercentNS, c.percent);
  }
}

// A par with no seat letters goes to the dealer. A par for a pair goes to the partner with more
// points; East's 15 beat West's 0 in the EW cases. Tricks are 6 + level + overtricks −
// undertricks: "5DX EW-2" gives 6+5-2 = 9.
TEST_F(GameLoader, ParTextsOfEveryForm) {
  // A value no case can reach. It marks the case whose trick count is not checked.
  constexpr int kKeeps = 99;  // a cleared par leaves the trick count alone
  struct Case {
    const char* id;
    const char* par;
    const char* dealer;
    const char* parText;
    int code, tricks;
    uint8_t declarer;
    bool error;
  } cases[] = {
      {"passed", "pass", "E", "pass", BidPass, 6, East, false},
      {"made with overtrick, points decide", "4S NS+1", "N", "4!S NS+1", MakeBid(4, spade, 0), 11, North,
       false},
      {"one seat", "3N E+1", "N", "3!N E+1", MakeBid(3, NT, 0), 10, East, false},
      {"made exactly", "2H EW", "N", "2!H EW", MakeBid(2, heart, 0), 8, East, false},
      {"doubled sacrifice", "5DX EW-2", "N", "5!DX EW-2", MakeBid(5, diamond, 1), 9, East, false},
      {"doubled without undertricks", "5DX EW", "N", "5!DX EW", MakeBid(5, diamond, 1), 11, East, false},
      {"no seat letters", "4S  ", "W", "4!S  ", MakeBid(4, spade, 0), 10, West, false},
      {"too short", "4S", "S", "", BidPass, kKeeps, South, false},
      // More undertricks than the contract has tricks is no count: ten down, as for
      // a text that is no number, and the message.
      {"down too far", "1CX NS-20", "N", "1!CX NS-20", MakeBid(1, club, 1), -3, North, true},
      {"down past int", "4SX N-2147483649", "N", "4!SX N-2147483649", MakeBid(4, spade, 1), 0, North, true},
      {"down not a number", "4SX N-x", "N", "4!SX N-x", MakeBid(4, spade, 1), 0, North, false},
      // Overtricks no deal allows read as no number: made exactly.
      {"overtricks past int", "4S N+2147483647", "N", "4!S N+2147483647", MakeBid(4, spade, 0), 10, North,
       false},
      {"overtricks past the last trick", "4S N+4", "N", "4!S N+4", MakeBid(4, spade, 0), 10, North, false},
      {"last trick", "4S N+3", "N", "4!S N+3", MakeBid(4, spade, 0), 13, North, false},
  };
  int id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The feedback is made anew for each case, so its message count covers only this load.
    RecordingFeedback feedback;
    AddValidGame(QString::number(id), {{"OptimumResult", c.par}, {"Dealer", c.dealer}});
    // Par texts are checked on the record; the return value is not.
    Load(QString::number(id++));
    ASSERT_TRUE(game_.DealValid);
    EXPECT_EQ(game_.ParContractText, QString::fromUtf8(c.parText));
    EXPECT_EQ(game_.ParContractCode, c.code);
    if (c.tricks != kKeeps) {
      EXPECT_EQ(game_.ParTricks, c.tricks);
    }
    EXPECT_EQ(game_.ParDeclarer, c.declarer);
    // "1CX NS-20" is read as ten down: 6+1-10 = -3. "N-2147483649" is read the same way: 6+4-10 =
    // 0. Both report "Error: " followed by the par text. "N-x" reaches 0 the same way without a
    // message.
    EXPECT_EQ(feedback.messages().size(), c.error ? 1 : 0);
    if (c.error) {
      EXPECT_EQ(feedback.texts().value(0), QStringLiteral("Error: ") + QString::fromUtf8(c.par));
    }
    // A par text under four characters, such as "4S", also clears the optimum result and optimum
    // score.
    if (QString::fromUtf8(c.par).size() < 4) {
      EXPECT_TRUE(game_.OptimumResult.isEmpty());
      EXPECT_TRUE(game_.OptimumScore.isEmpty());
    }
  }
}

// Each game holds a number past int where loading adds to it or negates it: the
// par's overtricks, the bottom player's HTML result and the EW score of that row.
TEST_F(GameLoader, NumbersNoDealAllowsLoadAsNoNumber) {
  // FixedPlayerName is global. It is saved here and restored at the end because loading uses it as
  // the bottom player's name.
  const QString saved = FixedPlayerName;
  FixedPlayerName = QStringLiteral("Me");
  RecordingFeedback feedback;
  // The import uses game_ as its working record and must report nothing.
  ASSERT_TRUE(ImportPBNFile(FixturePath(QStringLiteral("pbn/numbers_out_of_range.pbn")), game_, *db_));
  EXPECT_TRUE(feedback.messages().isEmpty()) << feedback.texts().join('|').toStdString();
  Load(QStringLiteral("1"));
  ASSERT_TRUE(game_.DealValid);
  EXPECT_EQ(game_.ParTricks, 10);
  Load(QStringLiteral("2"));
  EXPECT_EQ(game_.North, QStringLiteral("Me"));
  // The explanation on this check applies to game 2.
  EXPECT_EQ(game_.TricksMade, 6) << "no contract: a result that is no number adds nothing to six";
  EXPECT_EQ(game_.Result, QStringLiteral("6"));
  Load(QStringLiteral("3"));
  // The score text is kept as written, but a value past int gives no North-South number.
  EXPECT_EQ(game_.Score, QStringLiteral("2147483648"));
  EXPECT_EQ(game_.ScoreNSValue, 0) << "a score past int is no score";
  EXPECT_TRUE(feedback.messages().isEmpty());
  FixedPlayerName = saved;
}

// The assert proves the shown points tie, so only the tie-break decides: South, with five spades
// to North's three, declares the spade par. North declares the no trump par.
TEST_F(GameLoader, EqualPointsGiveParToTheLongerTrumpHolder) {
  // North 13 HCP, South 12 and a fifth spade: equal points; South holds five
  // spades, North three.
  const QString deal =
      QStringLiteral("N:AK2.T54.A52.Q732 QJ9.AJ3.KJ4.K654 T8765.KQ9.Q93.AJ 43.8762.T876.T98");
  AddValidGame(QStringLiteral("1"), {{"Deal", deal}, {"OptimumResult", "4S NS"}});
  AddValidGame(QStringLiteral("2"), {{"Deal", deal}, {"OptimumResult", "3N NS"}});
  Load(QStringLiteral("1"));
  ASSERT_TRUE(game_.DealValid);
  ASSERT_EQ(game_.ShownPoints[North], game_.ShownPoints[South]);
  EXPECT_EQ(game_.ParDeclarer, South);
  Load(QStringLiteral("2"));
  EXPECT_EQ(game_.ParDeclarer, North);
}

// Before each case, game 1 (declared by South, with the default table) is loaded first, so a case
// that took its table or declarer from the record would fail.
TEST_F(GameLoader, DoubleDummyDeclarerReadsThisGamesTable) {
  // South takes ten tricks in spades, North nine.
  const QString southBetter = QStringLiteral("67598559346749A55834");
  // Game 1 has the other table: loaded first, its table must not decide game 2.
  AddValidGame(QStringLiteral("1"));
  AddValidGame(QStringLiteral("2"),
               {{"Declarer", "?"}, {"Dealer", "E"}, {"OptimumResultTable", southBetter}});
  AddValidGame(QStringLiteral("3"), {{"Declarer", "?"}, {"Dealer", "E"}});
  // With neither a declarer nor a table, the declarer falls to the dealer, West.
  AddValidGame(QStringLiteral("4"), {{"Declarer", ""}, {"Dealer", "W"}, {"OptimumResultTable", "?"}});
  struct Case {
    const char* id;
    uint8_t declarer;
  } cases[] = {{"2", South}, {"3", North}, {"4", West}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Load(QStringLiteral("1"));
    EXPECT_EQ(game_.DeclarerSeat, South);
    Load(QString::fromUtf8(c.id));
    ASSERT_TRUE(game_.DealValid);
    EXPECT_EQ(game_.DeclarerSeat, c.declarer);
  }
}

// Before each broken game, game 1 is loaded with a score table, so every check below proves the
// invalid load cleared it.
TEST_F(GameLoader, InvalidDealShowsNothingOfTheGameBefore) {
  struct Case {
    const char* id;
    QString deal;
  } cases[] = {
      {"question mark", QStringLiteral("?")},
      {"empty", QString()},
      {"too short", kDeal.left(68)},
      {"no seat letter", QStringLiteral("X") + kDeal.mid(1)},
      {"no colon", QStringLiteral("N ") + kDeal.mid(2)},
      {"a card twice", QString(kDeal).replace(QStringLiteral("T94"), QStringLiteral("T93"))},
      {"a card short",
       QString(kDeal).replace(QStringLiteral("T94"), QStringLiteral("T9")) + QLatin1Char(' ')},
  };
  AddValidGame(QStringLiteral("1"));
  int id = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    AddValidGame(QString::number(id), {{"Deal", c.deal}, {"Event", "Broken"}});
    // "\r" separates the header "Contract;Declarer;Result" from the row.
    ASSERT_TRUE(db_->WriteData(QStringLiteral("1"), QStringLiteral("ScoreTable"),
                               QStringLiteral("Contract;Declarer;Result\r3NT S 9")));
    Load(QStringLiteral("1"));
    ASSERT_TRUE(game_.DealValid);
    ASSERT_TRUE(game_.HasScoreTable);
    // The load fails, yet the ID and Event below come from the new game's tags.
    EXPECT_FALSE(Load(QString::number(id)));
    EXPECT_FALSE(game_.DealValid);
    // The new game's tags, none of the old game's hands, auction, play or results.
    EXPECT_EQ(game_.ID, QString::number(id));
    EXPECT_EQ(game_.Event, QStringLiteral("Broken"));
    ExpectNoHands(c.id);
    EXPECT_TRUE(game_.AuctionCalls.isEmpty());
    EXPECT_EQ(game_.PlayTable[0][West], QStringLiteral("-"));
    EXPECT_EQ(game_.DDTable[North][spade], 0);
    EXPECT_TRUE(game_.ParContractText.isEmpty());
    EXPECT_EQ(game_.ResultText, QStringLiteral("-"));
    EXPECT_EQ(game_.ScoreNSValue, 0);
    EXPECT_FALSE(game_.HasScoreTable);
    EXPECT_TRUE(game_.BoardScoreRows.isEmpty());
    ++id;
  }
}

// A missing ID leaves a cleared record: an empty ID, number 0, and "?" for the event and names.
TEST_F(GameLoader, MissingGameLeavesNoGameBehind) {
  AddValidGame(QStringLiteral("1"));
  Load(QStringLiteral("1"));
  ASSERT_TRUE(game_.DealValid);
  EXPECT_FALSE(Load(QStringLiteral("99")));
  EXPECT_FALSE(game_.DealValid);
  // Nothing may pass for game 1: a caller writing by the record's ID would
  // overwrite it.
  EXPECT_TRUE(game_.ID.isEmpty());
  EXPECT_EQ(game_.IDNumber, 0);
  EXPECT_EQ(game_.Event, QStringLiteral("?"));
  EXPECT_EQ(game_.Names[0], QStringLiteral("?"));
  ExpectNoHands("missing");
  EXPECT_EQ(game_.ResultText, QStringLiteral("-"));
}

TEST_F(GameLoader, GameOnlyLoadIgnoresTheDataRowsOfTheGameBefore) {
  AddValidGame(QStringLiteral("1"));
  AddValidGame(QStringLiteral("2"), {{"Contract", "4S"}, {"Declarer", "N"}, {"Result", "10"}});
  ASSERT_TRUE(db_->WriteData(QStringLiteral("1"), QStringLiteral("ScoreTable"),
                             QStringLiteral("Contract;Declarer;Result\r3NT S 9")));
  Load(QStringLiteral("1"));
  ASSERT_TRUE(game_.HasScoreTable);
  // With the second argument true, the game's data rows are not loaded. The score table left by
  // game 1 must be gone, not kept.
  Load(QStringLiteral("2"), true);
  ASSERT_TRUE(game_.DealValid);
  EXPECT_FALSE(game_.HasScoreTable);
  EXPECT_TRUE(game_.BoardScoreRows.isEmpty());
  EXPECT_EQ(game_.Contract, QStringLiteral("4S"));
  EXPECT_EQ(game_.ResultText, QStringLiteral("4!S N ="));
}

TEST_F(GameLoader, DealerAuctionAndLead) {
  QString longAuction = QStringLiteral("E");
  for (int i = 0; i < 300; ++i) longAuction += QStringLiteral(",Pass");
  AddValidGame(QStringLiteral("1"));
  // Dealer "?" with a deal written from East gives East as dealer. The masks still match kMasks,
  // so the hands are stored by seat, not by the order written.
  AddValidGame(QStringLiteral("2"), {{"Dealer", "?"},
                                     {"Deal", kDealFromEast},
                                     {"Auction", "N,"},
                                     {"Play", ""},
                                     {"Lead", "SA"},
                                     {"Declarer", "S"}});
  AddValidGame(
      QStringLiteral("3"),
      {{"Dealer", ""}, {"Deal", kDealFromEast}, {"Auction", longAuction}, {"Play", "?"}, {"Lead", "-1"}});
  AddValidGame(QStringLiteral("4"), {{"Auction", "?"}});

  Load(QStringLiteral("1"));
  Load(QStringLiteral("2"));
  ASSERT_TRUE(game_.DealValid);
  EXPECT_EQ(game_.DealerSeat, East);
  EXPECT_EQ(game_.CardMasks, kMasks);
  EXPECT_TRUE(game_.AuctionCalls.isEmpty());
  // With no play recorded, the lead becomes the play, led by West, the seat to the left of
  // declarer South. Lead is then cleared.
  EXPECT_EQ(game_.Play, QStringLiteral("W,SA"));
  EXPECT_TRUE(game_.Lead.isEmpty());
  EXPECT_EQ(game_.PlayTable[0][West], QStringLiteral("SA"));
  EXPECT_EQ(game_.PlayTable[0][North], QStringLiteral("-"));

  Load(QStringLiteral("3"));
  EXPECT_EQ(game_.DealerSeat, East);
  // 300 passes plus the dealer's letter make 301 entries.
  EXPECT_EQ(game_.AuctionCalls.size(), 301);  // the whole auction, however long
  // A lead class is no card: no play is made of it.
  EXPECT_EQ(game_.Play, QStringLiteral("?"));
  EXPECT_EQ(game_.Lead, QStringLiteral("-1"));
  EXPECT_EQ(game_.PlayTable[0][West], QStringLiteral("-"));

  Load(QStringLiteral("4"));
  EXPECT_TRUE(game_.AuctionCalls.isEmpty());
}

TEST_F(GameLoader, PlayerTableJoinedWhenThereIsOne) {
  AddValidGame(QStringLiteral("1"));
  // This is set before the loads, so each load tries the Player table: first with the table
  // dropped, then with it empty, then with this game's row.
  game_.UsePlayerTable = true;
  // No Player table at all, then a table without this game's row.
  ASSERT_TRUE(db_->DropTable(QStringLiteral("Player")));
  Load(QStringLiteral("1"));
  EXPECT_TRUE(game_.DealValid);
  ASSERT_TRUE(db_->CreatePlayerTable());
  Load(QStringLiteral("1"));
  EXPECT_TRUE(game_.DealValid);
  ASSERT_TRUE(
      db_->Connection.Execute(QStringLiteral("INSERT INTO Player (IDNo, DDBidding) VALUES (1, '7')")));
  Load(QStringLiteral("1"));
  EXPECT_TRUE(game_.DealValid);
  // The joined Player column is read through GameQuery.
  EXPECT_EQ(db_->GameQuery.Text(QStringLiteral("DDBidding")), QStringLiteral("7"));
}

TEST(GameRecordPlay, CheckPlayRefusesCardsNotHeldOrPlayedTwice) {
  TFillRecord game;
  game.Deal = kDeal;
  // CheckDeal must fill the masks before CheckPlay can test that each card is held.
  ASSERT_TRUE(game.CheckDeal());
  game.DeclarerSeat = South;
  game.PlayContractCode = MakeBid(3, NT, 0);
  struct Case {
    const char* id;
    const char* play;
    bool ok;
    const char* bad;
  } cases[] = {
      {"one trick", "W,H7,HQ,HA,H8", true, ""},
      {"lower case", "W,h7,hq,ha,h8", true, ""},
      {"two tricks, trumps none", "W,H7,HQ,HA,H8,D3,D2,DK,D8", true, ""},
      {"not held", "W,SA", false, "SA"},
      {"no card", "W,S1", false, "S1"},
      {"played twice", "W,H7,HQ,HA,H8,H7", false, "H7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    game.Play = QString::fromUtf8(c.play);
    game.ParsePlay();
    QString bad;
    EXPECT_EQ(game.CheckPlay(bad, true), c.ok);
    if (!c.ok) {
      EXPECT_EQ(bad, QString::fromUtf8(c.bad));
    }
  }
  // East won trick one with the ace; in the second trick East's king wins.
  game.Play = QStringLiteral("W,H7,HQ,HA,H8,D3,D2,DK,D8");
  game.ParsePlay();
  QString bad;
  ASSERT_TRUE(game.CheckPlay(bad, true));
  EXPECT_EQ(game.TrickWinners[0], East);
  EXPECT_EQ(game.TrickLeaders[1], East);
  EXPECT_EQ(game.TrickWinners[1], East);
}

TEST(GameRecordPlay, ContractFromAuction) {
  struct Case {
    const char* id;
    const char* calls;
    uint8_t dealer;
    int code;
    uint8_t declarer;
    const char* text;
  } cases[] = {
      {"raise", "N,1S,Pass,2S,Pass,Pass,Pass", North, MakeBid(2, spade, 0), North, "2S"},
      {"partner named it first", "N,1H,Pass,2S,Pass,4S,X,Pass,Pass,Pass", North, MakeBid(4, spade, 1), South,
       "4SX"},
      {"redoubled", "E,1C,X,XX,Pass,Pass,Pass", East, MakeBid(1, club, 2), East, "1CXX"},
      {"double undone by a bid", "S,1D,X,1S,Pass,Pass,Pass", South, MakeBid(1, spade, 0), North, "1S"},
      {"passed out", "W,Pass,Pass,Pass,Pass", West, BidPass, West, "P"},
      {"a note is no call", "N,1NT,=1=,Pass,3NT,Pass,Pass,Pass", North, MakeBid(3, NT, 0), North, "3NT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TFillRecord game;
    game.DealerSeat = c.dealer;
    game.AuctionCalls = QString::fromUtf8(c.calls).split(QLatin1Char(','));
    uint8_t code = 0;
    QString text;
    game.ContractFromAuction(code, text);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(game.DeclarerSeat, c.declarer);
    EXPECT_EQ(game.Declarer, SeatLetter(c.declarer));
    EXPECT_EQ(text, QString::fromUtf8(c.text));
  }
}

TEST(GameRecordPlay, NormalizeAuction) {
  RecordingFeedback feedback;
  TFillRecord game;
  // P becomes Pass and a leading D becomes X, so "Dbl" turns into "Xbl". The normalised auction
  // ends with three passes, and Auction joins the calls with newlines.
  game.AuctionCalls = {"S", "P", "1H", "D", "", "Dbl", "*"};
  game.NormalizeAuction();
  EXPECT_TRUE(feedback.messages().isEmpty());
  EXPECT_EQ(game.Auction, QStringLiteral("S\nPass\n1H\nX\nXbl\nPass\nPass\nPass"));
  EXPECT_EQ(game.AuctionCalls, (QStringList{"S", "Pass", "1H", "X", "Xbl", "Pass", "Pass", "Pass"}));

  // A first entry that is no seat letter reports "Invalid dealer:" with the calls joined by
  // newlines. Pass is still expanded.
  game.AuctionCalls = {"1H", "P"};
  game.NormalizeAuction();
  EXPECT_EQ(feedback.texts(), QStringList{QStringLiteral("Invalid dealer: 1H\nP")});
  EXPECT_EQ(game.AuctionCalls, (QStringList{"1H", "Pass"}));
}

TEST(GameRecordPlay, HistoryAgainstTheRecordedPlay) {
  TFillRecord game;
  game.Deal = kDeal;
  ASSERT_TRUE(game.CheckDeal());
  game.DeclarerSeat = South;
  game.Play = QStringLiteral("W,H7,HQ,HA,H8");
  game.ParsePlay();

  // CardsPlayed is the global count of cards already in PlayHistory. It is 0 here, so the history
  // trivially follows the record.
  CardsPlayed = 0;
  EXPECT_TRUE(game.FollowsRecordedPlay());
  game.PlayFromHistory();
  // With no history, the play keeps only the lead seat and the "*" end mark.
  EXPECT_EQ(game.Play, QStringLiteral("W,*"));

  game.Play = QStringLiteral("W,H7,HQ,HA,H8");
  game.ParsePlay();
  game.PlayHistory[0] = {MakeCard(7, heart), West};
  game.PlayHistory[1] = {MakeCard(12, heart), North};
  CardsPlayed = 2;
  EXPECT_TRUE(game.FollowsRecordedPlay());
  // North's king in place of the recorded queen breaks the match.
  game.PlayHistory[1] = {MakeCard(13, heart), North};
  EXPECT_FALSE(game.FollowsRecordedPlay());

  // Six cards, then entries that no card has filled (seat North, card 0): they
  // must not wipe out North's card of the second trick.
  game.PlayHistory = {};
  const TPlayedCard played[] = {{MakeCard(7, heart), West},  {MakeCard(12, heart), North},
                                {MakeCard(14, heart), East}, {MakeCard(8, heart), South},
                                {MakeCard(10, club), West},  {MakeCard(11, club), North}};
  for (int k = 0; k < 6; ++k) game.PlayHistory[size_t(k)] = played[k];
  game.PlayFromHistory();
  // Only the six filled entries are written, in order, before the "*".
  EXPECT_EQ(game.Play, QStringLiteral("W,H7,HQ,HA,H8,CT,CJ,*"));
  CardsPlayed = 6;
  game.ParsePlay();
  EXPECT_TRUE(game.FollowsRecordedPlay());
  // Reset so the global count does not reach other tests.
  CardsPlayed = 0;
}
