// The Player table of a small deal file: the 47 category codes, the bidding class
// and the row of each fixture game are worked out by hand below (the reckoning is
// in the comments), never taken from the builder.
#include "deals/player_table.h"

#include "common/fixtures.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "core/recording_progress.h"
#include "core/translations.h"
#include "deals/deal_db.h"
#include "deals/filter_storage.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace {

// N AK32.KQ4.A52.J73 (17 points, Zar 31), E QJ9.AJ5.KJ4.K652 (15), S T87.T98.QT98.AQ8
// (8), W 654.7632.763.T94 (0).
const QString kDeal = QStringLiteral("N:AK32.KQ4.A52.J73 QJ9.AJ5.KJ4.K652 T87.T98.QT98.AQ8 654.7632.763.T94");
// N C6 D7 H5 S10 NT8, E C5 D5 H9 S3 NT4, S C6 D7 H4 S9 NT8, W C5 D5 H8 S3 NT4.
const QString kTable = QStringLiteral("675A855934674985583") + QStringLiteral("4");

using Tags = std::map<QString, QString>;

Tags BaseGame() {
  return {{QStringLiteral("Event"), QStringLiteral("Club")},
          {QStringLiteral("Site"), QStringLiteral("?")},
          {QStringLiteral("Board"), QStringLiteral("1")},
          {QStringLiteral("North"), QStringLiteral("Ann")},
          {QStringLiteral("East"), QStringLiteral("Bob")},
          {QStringLiteral("South"), QStringLiteral("Cid")},
          {QStringLiteral("West"), QStringLiteral("Dan")},
          {QStringLiteral("Dealer"), QStringLiteral("N")},
          {QStringLiteral("Vulnerable"), QStringLiteral("None")},
          {QStringLiteral("Deal"), kDeal},
          {QStringLiteral("Scoring"), QStringLiteral("IMP")},
          {QStringLiteral("Declarer"), QStringLiteral("S")},
          {QStringLiteral("Contract"), QStringLiteral("3NT")},
          {QStringLiteral("Result"), QStringLiteral("9")},
          {QStringLiteral("Auction"), QStringLiteral("N,1C,Pass,1NT,Pass,3NT,Pass,Pass,Pass")},
          {QStringLiteral("Play"), QStringLiteral("W,H7,HQ,HA,H8")},
          {QStringLiteral("Score"), QStringLiteral("NS 400")},
          {QStringLiteral("ScoreIMP"), QStringLiteral("NS 2.5")},
          {QStringLiteral("OptimumResult"), QStringLiteral("4S N")},
          {QStringLiteral("OptimumScore"), QStringLiteral("NS 420")},
          {QStringLiteral("OptimumResultTable"), kTable},
          {QStringLiteral("Lead"), QStringLiteral("1")}};
}

struct Expected {
  const char* id;
  Tags changes;
  const char* codes;
  // IDNo, Bottom, Partner, Opp1, Opp2, FPResult, FPScore, FPIMPs, FPParScore, FPVsPar,
  // DDBidding, DDPlay, FP, DecAdv (FilterCodes checked apart).
  QStringList row;
};

const std::vector<Expected>& Games() {
  static const std::vector<Expected> games = {
      // 3NT by South (the bottom player) making 9; North opened 1C, no overcall;
      // West leads H7 from 7632 (not double-dummy class "1" stored): low, no honour: 12.
      // 3NT with 8 double-dummy tricks fails: below par 4S (420) which NS make:
      // "We missed game" (2). 9 tricks against 8: declarer did better (3).
      // IMPs 2.5 -> 2 + 12 = 14. -20 against par: 1 IMP down.
      {"1",
       {},
       "AAABAAAD--BBAAABFD-A--RMIDDDEDEDDPABADMO----DCD",
       {"1", "Cid", "Ann", "Dan", "Bob", "3N S =", "400", "2.50", "420", "-1", "02", "+1", "3", "1"}},
      // North opens 1C, East jumps to 2H (jump 1: type 2), North doubles, all pass:
      // 2HX by East making 8 (EW 470). East's side makes 9 hearts: the double-dummy
      // score 570 is at or above par, doubled: "We doubled making contract" (11).
      // South leads DQ from QT98 (no sequence: "Other Q leads", 6). Partner doubled (2).
      // East took 8 of 9 tricks: they underplayed (2 -> 5 - 2 = 3). -470 against 420:
      // 890, 13 IMPs.
      {"2",
       {{QStringLiteral("Declarer"), QStringLiteral("E")},
        {QStringLiteral("Contract"), QStringLiteral("2HX")},
        {QStringLiteral("Result"), QStringLiteral("8")},
        {QStringLiteral("Auction"), QStringLiteral("N,1C,2H,Pass,Pass,X,Pass,Pass,Pass")},
        {QStringLiteral("Play"), QStringLiteral("S,DQ")},
        {QStringLiteral("Score"), QStringLiteral("EW 470")},
        {QStringLiteral("ScoreIMP"), QStringLiteral("EW 5")},
        {QStringLiteral("Lead"), QStringLiteral("2")}},
       "AABBACAD--BBAAAEDDDCBCRMIDDDEDEDDFBCADGH----DLD",
       {"2", "Cid", "Ann", "Dan", "Bob", "2HX E =", "-470", "-5.00", "420", "-13", "11", "+1", "3", "-1"}},
      // Passed out without a score: no contract codes but the pass-out ones; the
      // declaring side (North's) could make 4S: "We missed game" (2).
      {"3",
       {{QStringLiteral("Declarer"), QStringLiteral("N")},
        {QStringLiteral("Contract"), QStringLiteral("Pass")},
        {QStringLiteral("Result"), QStringLiteral("?")},
        {QStringLiteral("Auction"), QStringLiteral("N,Pass,Pass,Pass,Pass")},
        {QStringLiteral("Play"), QStringLiteral("?")},
        {QStringLiteral("Score"), QStringLiteral("?")},
        {QStringLiteral("ScoreIMP"), QStringLiteral("?")}},
       "CB----AD---A---AA--A-------------------M----DCA",
       {"3", "Cid", "Ann", "Dan", "Bob", "Pass Out", "0", "0.00", "420", "-", "02", "-", "3", "0"}},
      // The bottom player is not at the table: South's names, FP 0, scores as North-
      // South see them; the codes are those of West: LHO (North) opens, RHO declares,
      // IMPs -2.5 -> 10, they missed the game (13), -400 above -420 (0), they took a
      // trick more (3 -> 2).
      {"4",
       {{QStringLiteral("South"), QStringLiteral("Eve")}},
       "BABBAAAD--CBAAAEFD-A--RMIDDDEDEDDPABADMK----ANC",
       {"4", "Eve", "Ann", "Bob", "Dan", "3N S =", "400", "2.50", "420", "-1", "13", "-1", "0", "1"}},
      // 4S by North making 10 = the stored par; East leads SQ from QJ9 (other high
      // sequence, 1), a trump. East-West's 5HX down 2 (-300) beats -420: they missed
      // their sacrifice (11 + 8 = 19).
      {"5",
       {{QStringLiteral("Declarer"), QStringLiteral("N")},
        {QStringLiteral("Contract"), QStringLiteral("4S")},
        {QStringLiteral("Result"), QStringLiteral("10")},
        {QStringLiteral("Auction"), QStringLiteral("N,1S,Pass,2S,Pass,4S,Pass,Pass,Pass")},
        {QStringLiteral("Play"), QStringLiteral("E,SQ")},
        {QStringLiteral("Score"), QStringLiteral("NS 420")},
        {QStringLiteral("ScoreIMP"), QStringLiteral("NS 1")}},
       "AAABAAAD--BEAAACHD-A--RMIDDDEDEDDPBBBCBN----BTB",
       {"5", "Cid", "Ann", "Dan", "Bob", "4S N =", "420", "1.00", "420", "0", "19", "-", "3", "0"}},
      // "BBO Teams" (team game, 2). East cue-bids 2C over 1C (7), South (the bottom
      // player) doubles; 2CX by East down 3 (NS 500). Below par for East-West, whose
      // best contract 3H is a partial: "They missed partial" (12). South leads HT from
      // T98 (1). 500 against 420: 2 IMPs.
      {"6",
       {{QStringLiteral("Event"), QStringLiteral("BBO Teams")},
        {QStringLiteral("Declarer"), QStringLiteral("E")},
        {QStringLiteral("Contract"), QStringLiteral("2CX")},
        {QStringLiteral("Result"), QStringLiteral("5")},
        {QStringLiteral("Auction"), QStringLiteral("N,1C,2C,X,Pass,Pass,Pass")},
        {QStringLiteral("Play"), QStringLiteral("S,HT")},
        {QStringLiteral("Score"), QStringLiteral("NS 500")},
        {QStringLiteral("ScoreIMP"), QStringLiteral("NS 8")},
        {QStringLiteral("Lead"), QStringLiteral("0")}},
       "AABABBAC--BBAAAEDADHBCRMIDDDEDEDDFBAACBU----AMB",
       {"6", "Cid", "Ann", "Dan", "Bob", "2CX E -3", "500", "8.00", "420", "2", "12", "-", "3", "0"}},
      // No contract: only "Without scores".
      {"7",
       {{QStringLiteral("Contract"), QStringLiteral("?")},
        {QStringLiteral("Result"), QStringLiteral("?")},
        {QStringLiteral("Score"), QStringLiteral("?")},
        {QStringLiteral("ScoreIMP"), QStringLiteral("?")}},
       "-B---------------------------------------------",
       {"7", "Cid", "Ann", "Dan", "Bob", "-", "0", "0.00", "-", "-", "-1", "-", "3", "0"}},
      // The bottom player sits West in a matchpoint game: East-West's side. 60% for
      // North-South is 40% for him; the codes are game 4's, with matchpoints (1) and no
      // IMP code.
      {"9",
       {{QStringLiteral("South"), QStringLiteral("Dan")},
        {QStringLiteral("West"), QStringLiteral("Cid")},
        {QStringLiteral("Scoring"), QStringLiteral("MP")},
        {QStringLiteral("ScoreIMP"), QStringLiteral("?")},
        {QStringLiteral("ScorePercentage"), QStringLiteral("60")}},
       "BABBAABD--CBAAAEFD-A--RMIDDDEDEDDPABADM-----ANC",
       {"9", "Cid", "Bob", "Ann", "Dan", "3N S =", "-400", "40.00%", "-420", "1", "13", "-1", "4", "1"}},
      // Game 1 with East overcalling 1H over North's 1C (no jump: suit overcall, 1),
      // by RHO (3), they overcall and we declare (0), in second seat (unpassed, 2).
      {"10",
       {{QStringLiteral("Auction"), QStringLiteral("N,1C,1H,1NT,Pass,3NT,Pass,Pass,Pass")}},
       "AAABAAAD--BBAAABFDDBACRMIDDDEDEDDPABADMO----DCD",
       {"10", "Cid", "Ann", "Dan", "Bob", "3N S =", "400", "2.50", "420", "-1", "02", "+1", "3", "1"}},
      // East doubles 1C and South bids on: a double not followed by two passes, in an
      // undoubled contract, is no penalty double (10).
      {"11",
       {{QStringLiteral("Auction"), QStringLiteral("N,1C,X,1NT,Pass,3NT,Pass,Pass,Pass")}},
       "AAABAAAD--BBAAABFDDKACRMIDDDEDEDDPABADMO----DCD",
       {"11", "Cid", "Ann", "Dan", "Bob", "3N S =", "400", "2.50", "420", "-1", "02", "+1", "3", "1"}},
  };
  return games;
}

class PlayerTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    for (int p = 0; p < 4; ++p) Seats[p] = new TSeat(uint8_t(p));
    name_ = dir_.filePath(QStringLiteral("games.sql"));
    {
      TBDB db(name_, false);
      ASSERT_TRUE(db.IsValid());
      for (const Expected& e : Games()) {
        Tags tags = BaseGame();
        for (const auto& [k, v] : e.changes) tags[k] = v;
        Add(db, QString::fromLatin1(e.id), tags);
      }
      Tags bad = BaseGame();
      bad[QStringLiteral("Deal")] = QStringLiteral("N:AK32.KQ4.A52.J73 QJ9.AJ5.KJ4.K652");
      Add(db, QStringLiteral("8"), bad);
      ASSERT_TRUE(db.Commit());
    }
    file_ = std::make_unique<TBridgeINI>(name_, false);
    ASSERT_TRUE(file_->IsValid());
    feedback_.clear();
    FixedPlayerName = QStringLiteral("Cid");
    EscapePressed = false;
  }
  void TearDown() override {
    file_.reset();
    for (TSeat*& seat : Seats) {
      delete seat;
      seat = nullptr;
    }
    FixedPlayerName.clear();
    EscapePressed = false;
    PlayerTableUpkeep = {};
  }
  static void Add(TBDB& db, const QString& id, const Tags& tags) {
    TFillRecord writer;
    for (const auto& [tag, value] : tags) ASSERT_TRUE(db.SetTag(id, tag, writer, value));
    ASSERT_TRUE(db.WriteGame(id, writer, true));
  }
  // Every Player row as IDNo -> the columns in table order.
  std::map<QString, QStringList> Rows() {
    std::map<QString, QStringList> rows;
    SqlQuery q(file_->Connection);
    if (!q.Open(QStringLiteral("SELECT * FROM Player ORDER BY IDNo"))) return rows;
    for (; !q.Eof(); q.Next()) {
      QStringList row;
      for (const QString& c : PlayerColumnNames) row << q.Text(c);
      rows[q.Text(0)] = row;
    }
    q.Close();
    return rows;
  }

  QTemporaryDir dir_;
  QString name_;
  RecordingFeedback feedback_;
  std::unique_ptr<TBridgeINI> file_;
};

TEST_F(PlayerTable, CodesAndRowsMatchHandReckoning) {
  RecordingProgress progress;
  ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
  const auto rows = Rows();
  for (const Expected& e : Games()) {
    SCOPED_TRACE(e.id);
    ASSERT_EQ(int(strlen(e.codes)), FilterCodeCount);
    const auto it = rows.find(QString::fromLatin1(e.id));
    ASSERT_NE(it, rows.end());
    const QStringList& row = it->second;
    EXPECT_EQ(row[13], QString::fromLatin1(e.codes));
    QStringList without = row;
    without.removeAt(13);
    EXPECT_EQ(without, e.row);
  }
  // The game without a valid deal has no row, and is named once at the end.
  EXPECT_EQ(rows.count(QStringLiteral("8")), 0u);
  ASSERT_EQ(feedback_.texts().size(), 1);
  EXPECT_TRUE(feedback_.texts()[0].contains(QStringLiteral("Invalid game record on # 8")));
  EXPECT_EQ(progress.maxValue, 11);
  EXPECT_EQ(progress.values.back(), 11);
  EXPECT_FALSE(progress.Visible());
  EXPECT_TRUE(file_->CurrentGame.UsePlayerTable);
  EXPECT_EQ(file_->ReadData(QStringLiteral("0"), QStringLiteral("Version"), QString()), ProgramVersion);
}

TEST_F(PlayerTable, ALeadClassPastIntIsNoClass) {
  ASSERT_TRUE(
      file_->UpdateGameField(QStringLiteral("1"), QStringLiteral("Lead"), QStringLiteral("2147483647")));
  ASSERT_TRUE(file_->Commit());
  ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
  QString codes = QString::fromLatin1(Games().front().codes);
  codes[tfcDDLead] = QLatin1Char('A');
  EXPECT_EQ(Rows()[QStringLiteral("1")].value(13), codes);
}

TEST_F(PlayerTable, EscKeepsTheEarlierTableAndDealList) {
  ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
  const auto before = Rows();
  file_->DealListSQL.OrderBy = QStringLiteral("ID DESC");
  const TMainQuery dealList = file_->DealListSQL;
  // A build for another player, stopped at its third game.
  FixedPlayerName = QStringLiteral("Ann");
  RecordingProgress progress;
  progress.escapeAt = 3;
  EXPECT_EQ(BuildPlayerTable(*file_), TBuildResult::Aborted);
  EXPECT_FALSE(progress.Visible());
  EXPECT_EQ(Rows(), before);
  EXPECT_TRUE(file_->DealListSQL == dealList);
  // Nothing of the stopped build reaches the file when it is next committed.
  EscapePressed = false;
  ASSERT_TRUE(file_->Commit());
  file_.reset();
  file_ = std::make_unique<TBridgeINI>(name_, false);
  EXPECT_EQ(Rows(), before);
}

// A build that empties the table already there, and leaves the file as it is, writes
// the rows a build into a table made anew writes, for another bottom player as for
// the same; the program itself always makes the table anew and compacts the file.
TEST_F(PlayerTable, AnEmptiedTableGetsTheRowsOfANewOne) {
  EXPECT_TRUE(PlayerTableUpkeep.Compact);
  EXPECT_TRUE(PlayerTableUpkeep.Recreate);
  ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
  const auto forCid = Rows();
  FixedPlayerName = QStringLiteral("Ann");
  ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
  const auto forAnn = Rows();
  ASSERT_NE(forAnn, forCid);
  PlayerTableUpkeep = {.Compact = false, .Recreate = false};
  const auto build = [&](const char* player) {
    FixedPlayerName = QLatin1String(player);
    const TBuildResult result = BuildPlayerTable(*file_);
    return result == TBuildResult::Done ? Rows() : std::map<QString, QStringList>();
  };
  EXPECT_EQ(build("Cid"), forCid);
  EXPECT_EQ(build("Cid"), forCid);
  EXPECT_EQ(build("Ann"), forAnn);
  EXPECT_TRUE(file_->CurrentGame.UsePlayerTable);
}

// One game's row brought up to date after its contract and result changed is the row a
// whole build writes, and no other row moves; a file without the table, and a game
// without a row, are left alone.
TEST_F(PlayerTable, OneGamesRowFollowsItsChangeAsAWholeBuildWritesIt) {
  ASSERT_EQ(UpdatePlayerRow(*file_, QStringLiteral("1")), true);
  EXPECT_FALSE(file_->TableExists(QStringLiteral("Player")));
  ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
  const auto before = Rows();
  ASSERT_TRUE(file_->UpdateGameField(QStringLiteral("1"), QStringLiteral("Contract"), QStringLiteral("2S")));
  ASSERT_TRUE(file_->UpdateGameField(QStringLiteral("1"), QStringLiteral("Declarer"), QStringLiteral("E")));
  ASSERT_TRUE(file_->UpdateGameField(QStringLiteral("1"), QStringLiteral("Result"), QStringLiteral("7")));
  ASSERT_TRUE(file_->UpdateGameField(QStringLiteral("1"), QStringLiteral("Score"), QStringLiteral("-90")));
  ASSERT_TRUE(UpdatePlayerRow(*file_, QStringLiteral("1")));
  ASSERT_TRUE(UpdatePlayerRow(*file_, QStringLiteral("8")));  // no whole deal: no row
  ASSERT_TRUE(file_->Commit());
  const auto updated = Rows();
  EXPECT_NE(updated.at(QStringLiteral("1")), before.at(QStringLiteral("1")));
  for (const auto& [id, row] : before) {
    if (id != QStringLiteral("1")) {
      EXPECT_EQ(updated.at(id), row) << id.toStdString();
    }
  }
  EXPECT_EQ(updated.count(QStringLiteral("8")), 0u);
  ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
  EXPECT_EQ(Rows(), updated);
}

// A club file whose games 2, 3 and 4 hold no whole deal: a record without a deal, one
// hand given and two hands given, as files of other programs hold them.
class PlayerTableOnInvalidGames : public PlayerTable {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PlayerTable::SetUp());
    file_.reset();
    const QString pbn = dir_.filePath(QStringLiteral("three_invalid_games.pbn"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("player_table/three_invalid_games.pbn")), pbn));
    file_ = std::make_unique<TBridgeINI>(pbn, false);
    ASSERT_TRUE(file_->IsValid());
    ASSERT_EQ(file_->CountRows(QStringLiteral("Game")), 5);
    feedback_.clear();
    FixedPlayerName = QStringLiteral("Sam");
  }
  const QString kNamed =
      QStringLiteral("Invalid game record on # 2\nInvalid game record on # 3\nInvalid game record on # 4");
};

// The third invalid game stops the build as Esc does, before the good game after it is
// read; the games are named once and no table of a part of the file is left.
TEST_F(PlayerTableOnInvalidGames, TheThirdStopsTheBuildBeforeTheNextGame) {
  RecordingProgress progress;
  EXPECT_EQ(BuildPlayerTable(*file_), TBuildResult::Aborted);
  EXPECT_TRUE(EscapePressed);  // the callers take it as Esc
  ASSERT_FALSE(progress.values.isEmpty());
  EXPECT_EQ(progress.values.back(), 5);
  EXPECT_FALSE(progress.Visible());
  EXPECT_EQ(feedback_.texts(), QStringList{kNamed});
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(file_->CurrentGame.UsePlayerTable);
}

// With no game after the third invalid one, there is nothing left to stop: the table
// of the good game is built.
TEST_F(PlayerTableOnInvalidGames, AThirdInvalidGameThatIsTheLastEndsTheBuildAsUsual) {
  SqlQuery drop(file_->Connection);
  ASSERT_TRUE(drop.Exec(QStringLiteral("DELETE FROM Game WHERE ID=5")));
  ASSERT_TRUE(file_->Commit());
  EXPECT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.begin()->first, QStringLiteral("1"));
  EXPECT_EQ(feedback_.texts(), QStringList{kNamed});
  EXPECT_TRUE(file_->CurrentGame.UsePlayerTable);
}

// The invalid games are named in the language in force, as the rest of the program.
TEST_F(PlayerTableOnInvalidGames, TheInvalidGamesAreNamedInTheLanguageInForce) {
  ASSERT_TRUE(ApplyLanguage(TLang(14), {QStringLiteral(QUORBEL_FIXTURES "/../../languages")}));
  const TBuildResult result = BuildPlayerTable(*file_);
  ApplyLanguage(0);
  EXPECT_EQ(result, TBuildResult::Aborted);
  EXPECT_EQ(feedback_.texts(), QStringList{QStringLiteral(
                                   "Неверная запись сдачи № 2\nНеверная запись сдачи № 3\nНеверная запись сдачи № 4")});
}

TEST_F(PlayerTable, SeatAndDeclarerFormsOfTheBottomPlayer) {
  struct Case {
    const char* name;
    const char* fp1;  // game 1: 3NT by South
    const char* fp2;  // game 2: 2HX by East
  };
  for (const Case& c : {Case{"**East**", "2", "2"}, Case{"**Declarer**", "3", "2"}}) {
    SCOPED_TRACE(c.name);
    FixedPlayerName = QString::fromLatin1(c.name);
    ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
    const auto rows = Rows();
    EXPECT_EQ(rows.at(QStringLiteral("1"))[12], QString::fromLatin1(c.fp1));
    EXPECT_EQ(rows.at(QStringLiteral("2"))[12], QString::fromLatin1(c.fp2));
  }
  // East in game 1 (3NT by South, 400 for North-South): scores from East-West.
  FixedPlayerName = QStringLiteral("**East**");
  ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
  const QStringList east = Rows().at(QStringLiteral("1"));
  EXPECT_EQ(east[1], QStringLiteral("Bob"));
  EXPECT_EQ(east[6], QStringLiteral("-400"));
  EXPECT_EQ(east[7], QStringLiteral("-2.50"));
}

TEST_F(PlayerTable, NamesWithQuotesReachTheTable) {
  SqlQuery q(file_->Connection);
  ASSERT_TRUE(
      q.Exec(QStringLiteral("UPDATE Game SET South=?1 WHERE ID=1"), {QStringLiteral("O'Neil \"Jr\"")}));
  FixedPlayerName = QStringLiteral("o'neil \"jr\"");
  ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
  const QStringList row = Rows().at(QStringLiteral("1"));
  EXPECT_EQ(row[1], QStringLiteral("O'Neil \"Jr\""));
  EXPECT_EQ(row[12], QStringLiteral("3"));
}

TEST(CategoryLabels, SplitKeepsEnglishForMissingLabels) {
  FillCategoryLabelLists();
  EXPECT_EQ(CategoryLabelLists[tfcWho], QStringLiteral("\"We Open\",\"They Open\",\"Pass Out\""));
  EXPECT_EQ(DDBiddingLabels[0], QStringLiteral("Par was bid"));
  EXPECT_EQ(DDBiddingLabels[2], QStringLiteral("We missed game"));
  EXPECT_EQ(DDBiddingLabels[22], QStringLiteral("They doubled making contract"));
  // A catalogue with only two translated labels, written with blanks around the commas.
  CategoryLabelLists[tfcDDBidding] = QStringLiteral("\"Par geboten\" , \"Wir: Teilkontrakt verpasst\"");
  SplitDDBiddingLabels();
  EXPECT_EQ(DDBiddingLabels[0], QStringLiteral("Par geboten"));
  EXPECT_EQ(DDBiddingLabels[1], QStringLiteral("Wir: Teilkontrakt verpasst"));
  EXPECT_EQ(DDBiddingLabels[12], QStringLiteral("They missed partial"));
  FillCategoryLabelLists();
}

TEST(CategoryLabels, FreeFilterListsEmptiesEveryEntry) {
  FilterStorage[tfcWho] = std::make_unique<TFilterList>();
  FilterStorage[tfcWho]->push_back(std::make_unique<TFilterRec>());
  FilterStorage[tfcDDPlay] = std::make_unique<TFilterList>();
  FreeFilterLists();
  for (const auto& list : FilterStorage) EXPECT_EQ(list, nullptr);
}

TEST_F(PlayerTable, LeadNotHeldAndUnreadableCalls) {
  // Game 1 again: West "leads" the HK he does not hold, and East's pass is written
  // as something no call reads as. The lead codes stay "-", the call counts as a pass.
  SqlQuery q(file_->Connection);
  ASSERT_TRUE(q.Exec(QStringLiteral("UPDATE Game SET Play=?1, Auction=?2 WHERE ID=1"),
                     {QStringLiteral("W,HK"), QStringLiteral("N,1C,zz,1NT,Pass,3NT,Pass,Pass,Pass")}));
  ASSERT_EQ(BuildPlayerTable(*file_), TBuildResult::Done);
  EXPECT_EQ(Rows().at(QStringLiteral("1"))[13],
            QStringLiteral("AAABAAAD--BBAAABFD-A--RMIDDDEDEDDP-----O----DCD"));
}

}  // namespace
