// Score tables of a game read into the game record: participants from the
// total-score table, the bottom player's traveller row as the game's result,
// and the HTML results table.
#include "deals/score_tables.h"

#include "common/fixtures.h"
#include "core/recording_feedback.h"
#include "deals/deal_db.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Opening failure is only recorded as a test failure, not aborted, so the caller then gets the
// empty text that readAll gives on an unopened file; streaming the name makes the failure say
// which fixture was missing.
QString ReadFixture(const QString& name) {
  QFile file(FixturePath("score_tables/" + name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return QString::fromUtf8(file.readAll());
}

// Saves the global FixedPlayerName and restores it on destruction, so one test's bottom player
// never reaches the next; scopes nested in one test unwind in reverse order and leave the first
// saved name.
class BottomPlayerScope {
 public:
  explicit BottomPlayerScope(const QString& name) : saved_(FixedPlayerName) { FixedPlayerName = name; }
  ~BottomPlayerScope() { FixedPlayerName = saved_; }

 private:
  QString saved_;
};

// A record as loading leaves it before the score tables: the game's own tags.
void FillOwnGame(TFillRecord& r) {
  r.ID = "1";
  r.Deal = "N:AKQ2.J3.T98.765 - - -";
  r.Event = "Club night";
  r.Contract = "2H";
  r.Declarer = "E";
  r.Score = "EW 110";
  r.Names = {"n", "e", "s", "w"};
  r.North = "n";
  r.VulCode = int(TVul::None);
  r.Tags[tpInc] = "inc";
  // Copies the fields into Tags. The tests can then check that tags the score tables do not set
  // keep these values, such as tpDeal equal to Deal. tpInc is set only as a tag, so it shows that
  // a tag with no field behind it stays.
  r.FieldsToTags();
}

// Matching ignores case and anything from the backslash on. An unknown name gives 49, while an
// empty name or one with a trailing blank gives tcEnd. One leading sign is skipped, but "+-Rank"
// and a sign alone give tcEnd.
TEST(ScoreColumnIndex, NamesBeforeTheFormatIgnoringCase) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"contract\\4R", tcContract},
               {"MP_NS", 5},
               {"Foo", 49},
               {"?END?", 49},
               {"pairid_ns", tcPairID_NS},
               {"", tcEnd},
               {"Score", tcScore},
               {"Scores\\6R", tcScores},
               {"TotalPercentageWithoutHcp", tcPctNoHCP},
               {"Contract ", tcEnd},
               // A sort order before the name, as PBN files write it.
               {"-Rank\\3R", tcRank},
               {"+Score_NS\\5R", tcScore_NS},
               {"+-Rank", tcEnd},
               {"-", tcEnd}};
  // SCOPED_TRACE labels any failure with the column name being tested.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(int(ScoreColumnIndex(c.name)), c.code);
  }
}

// Participants hold "Name=ID" in table order, each pair split into its two players. ParticipantIDs
// hold the reverse "ID=Name" form, and SortedParticipantIDs sort those strings. TotalValues and
// ClubValues hold one entry per pair ID, in order of first appearance.
TEST(TotalScoreTable, ReadsParticipantsTotalsAndClubs) {
  TFillRecord r;
  r.ReadTotalScoreTable(ReadFixture("total_score_table.txt"));
  EXPECT_EQ(r.Participants.Texts(),
            QStringList({"Ann Lee=3", "Bob Ray=3", "Cid Fox=4", "Dan Orr=4", "Eve Kay=1"}));
  EXPECT_EQ(r.Participants.Object(0)->Value, 24);
  EXPECT_EQ(r.Participants.Object(4)->Value, 0) << "a board count that is no number";
  EXPECT_EQ(r.ParticipantIDs, QStringList({"3=Ann Lee", "3=Bob Ray", "4=Cid Fox", "4=Dan Orr", "1=Eve Kay"}));
  EXPECT_EQ(r.SortedParticipantIDs,
            QStringList({"1=Eve Kay", "3=Ann Lee", "3=Bob Ray", "4=Cid Fox", "4=Dan Orr"}));
  EXPECT_EQ(r.TotalValues, QStringList({"3=64.58", "4=52.08", "1=41.67"}));
  EXPECT_EQ(r.ClubValues, QStringList({"3=Oak Club", "4=Elm Club", "1=Ash Club"}));
}

// Only "PairID_EW" gives the ID, so "12" names both players. The row too short to hold the columns
// adds nothing. With no club column, ClubValues stays empty.
TEST(TotalScoreTable, LastColumnContainingTheNameCounts) {
  // "pairid" is found in both PairId_NS and PairID_EW: the ID comes from the EW column.
  TFillRecord r;
  r.ReadTotalScoreTable(
      "PairId_NS;PairID_EW;TotalPercentage;Names\r\n"
      "11 12 55.5 \"Ann Lee - Bob Ray\"          \r\n"
      "short line\r\n");
  EXPECT_EQ(r.ParticipantIDs, QStringList({"12=Ann Lee", "12=Bob Ray"}));
  EXPECT_EQ(r.TotalValues, QStringList({"12=55.5"}));
  EXPECT_TRUE(r.ClubValues.isEmpty());
}

// The total-score table has no ID column, so participants come from the traveller's pair IDs 1 to
// 6. Their names are empty and they carry no object.
TEST(TotalScoreTable, WithoutAnIdColumnSaysSoAndFallsBackToTheTraveller) {
  RecordingFeedback feedback;
  TFillRecord r;
  r.DataValues << "TotalScoreTable=Rank;Names\r\n1 \"Ann Lee - Bob Ray\"                     \r\n"
               << "ScoreTable=" + ReadFixture("traveller_pair_ids.txt");
  r.ReadScoreTables();
  // ASSERT stops the test here so that indexing texts()[0] cannot run past an empty list.
  ASSERT_EQ(feedback.texts().size(), 1);
  EXPECT_EQ(feedback.texts()[0],
            "Error: TotalScoreTable does not have a column for \"PairID\" or \"PlayerID\"");
  EXPECT_EQ(r.Participants.Texts(), QStringList({"1=", "2=", "3=", "4=", "5=", "6="}));
  EXPECT_EQ(r.Participants.Object(0), nullptr);

  // The next game of the same event carries the same table: no second box.
  r.ReadScoreTables();
  EXPECT_EQ(feedback.texts().size(), 1);
  EXPECT_EQ(r.Participants.Count(), 6);
}

// "bob ray" matches "Bob Ray" regardless of case, and that pair's ID 3 becomes FixedPlayerID.
TEST(ScoreTables, FindTheBottomPlayersIdAndForgetThePreviousEvent) {
  BottomPlayerScope bottom("bob ray");
  TFillRecord r;
  r.DataValues << "TotalScoreTable=" + ReadFixture("total_score_table.txt");
  r.ReadScoreTables();
  EXPECT_EQ(r.FixedPlayerID, "3");

  // The next game comes from an event with a traveller only.
  r.DataValues = {"ScoreTable=" + ReadFixture("traveller_pair_ids.txt")};
  // Reading a new DataValues set clears the ID, IDs, totals and clubs of the previous event.
  // Participants are rebuilt from the traveller alone.
  r.ReadScoreTables();
  EXPECT_TRUE(r.FixedPlayerID.isEmpty());
  EXPECT_EQ(r.Participants.Count(), 6);
  EXPECT_TRUE(r.ParticipantIDs.isEmpty());
  EXPECT_TRUE(r.TotalValues.isEmpty());
  EXPECT_TRUE(r.ClubValues.isEmpty());
}

// Bob Ray is in pair 3, which sits NS in the second data row. Rows count from 1 and columns from
// 0, hence row 2 and column 0.
TEST(BoardScores, TheBottomPlayersRowBecomesTheGamesResult) {
  BottomPlayerScope bottom("Bob Ray");
  TFillRecord r;
  FillOwnGame(r);
  r.DataValues << "TotalScoreTable=" + ReadFixture("total_score_table.txt")
               << "ScoreTable=" + ReadFixture("traveller_pair_ids.txt");
  r.ReadScoreTables();
  ASSERT_TRUE(r.ReadBoardScores());

  EXPECT_TRUE(r.HasScoreTable);
  EXPECT_EQ(FixedScoreRow, 2);
  EXPECT_EQ(FixedScoreColumn, 0);
  EXPECT_EQ(r.BoardScoreRows, QStringList({"1,2,4!S,N,10,!HA,420,-,6.0,2.0", "3,4,3!NT,S,9,!D5,460,-,4.0,4.0",
                                           "5,6,4!S,N,9,!C2,-,50,0.0,8.0"}));
  EXPECT_EQ(r.ColumnTitles.Texts(),
            QStringList({"NS #", "EW #", "Bid", "Dec", "Result", "Lead", "NS", "EW", "MP_NS", "MP_EW"}));
  EXPECT_EQ(r.ColumnTitles.Object(2)->Column, tcContract);

  EXPECT_EQ(r.Contract, "3NT");
  EXPECT_EQ(r.Declarer, "S");
  EXPECT_EQ(r.DeclarerSeat, South);
  EXPECT_EQ(r.TricksMade, 9);
  // The table's 460 is not taken, because 3NT by South with nine tricks non-vulnerable scores 400.
  // The percentage is MP 4.0 of the row's total of 8 (4.0 + 4.0), i.e. 50.00.
  EXPECT_EQ(r.Score, "400") << "recomputed from contract, declarer and tricks";
  EXPECT_EQ(r.ScoreNSValue, 400);
  EXPECT_EQ(r.ScoreMP, "4.0");
  EXPECT_EQ(r.ScorePercentage, "50.00");
  EXPECT_EQ(r.Lead, "D5");
  // The lead is played by West, the seat to declarer South's left.
  EXPECT_EQ(r.Play, "W,D5");
  // Pair 3 supplies North and South in name order (Ann Lee, Bob Ray), and pair 4 supplies East and
  // West (Cid Fox, Dan Orr).
  EXPECT_EQ(r.Names, (std::array<QString, 4>{"Ann Lee", "Cid Fox", "Bob Ray", "Dan Orr"}));
  EXPECT_EQ(r.South, "Bob Ray");
  EXPECT_EQ(r.Tags[tpContract], "3NT");
  EXPECT_EQ(r.Tags[tpNorth], "Ann Lee");
  EXPECT_EQ(r.Tags[tpScore], "400");
  // Tags that are not the result stay those of the game.
  EXPECT_EQ(r.Tags[tpDeal], r.Deal);
  EXPECT_EQ(r.Tags[tpEvent], "Club night");
  EXPECT_EQ(r.Tags[tpInc], "inc");
}

TEST(BoardScores, QuotedNamesWithBlanksKeepTheColumnsInPlace) {
  BottomPlayerScope bottom("BOB RAY");
  TFillRecord r;
  FillOwnGame(r);
  r.DataValues << "ScoreTable=" + ReadFixture("traveller_quoted_names.txt");
  ASSERT_TRUE(r.ReadBoardScores());
  // Quoted pair cells keep their inner blanks, so each pair stays one comma-separated cell and
  // later columns do not shift.
  EXPECT_EQ(FixedScoreRow, 1) << "the lower-case pair cell holds the bottom player";
  EXPECT_EQ(r.BoardScoreRows[0], "kim lo - sam wu,ann lee - bob ray,4!S,N,10,420,-,5,3");
  EXPECT_EQ(r.Contract, "4S");
  EXPECT_EQ(r.TricksMade, 10);
  // Score_EW "-" leaves "-" for a moment; the score is recomputed at the end.
  EXPECT_EQ(r.Score, "420");
  // The percentage is 5 matchpoints of 5 + 3 = 8, which is 62.50.
  EXPECT_EQ(r.ScorePercentage, "62.50");
}

// Blanking the result to "?" when the traveller has no row of the bottom player
// showed a played game as unplayed (and the Player table then gave it no result).
TEST(BoardScores, BottomPlayerNotFoundKeepsTheGamesOwnResult) {
  // Both a name absent from the traveller and an empty name must leave every field and tag of the
  // game untouched.
  for (const QString& name : {QString("Nobody"), QString()}) {
    SCOPED_TRACE(name.toStdString());
    BottomPlayerScope bottom(name);
    TFillRecord r;
    FillOwnGame(r);
    r.DataValues << "ScoreTable=" + ReadFixture("traveller_quoted_names.txt");
    ASSERT_TRUE(r.ReadBoardScores());
    EXPECT_EQ(FixedScoreRow, -1);
    EXPECT_EQ(r.BoardScoreRows.size(), 2);
    EXPECT_EQ(r.North, "n");
    EXPECT_EQ(r.Contract, "2H");
    EXPECT_EQ(r.Declarer, "E");
    EXPECT_EQ(r.Score, "EW 110");
    EXPECT_EQ(r.Names[0], "n");
    EXPECT_EQ(r.Tags[tpContract], "2H");
    EXPECT_EQ(r.Tags[tpDeal], r.Deal);
  }
}

TEST(BoardScores, AGameWithoutTravellerShowsNoneOfThePreviousOne) {
  BottomPlayerScope bottom("Bob Ray");
  TFillRecord r;
  FillOwnGame(r);
  r.DataValues << "ScoreTable=" + ReadFixture("traveller_quoted_names.txt");
  ASSERT_TRUE(r.ReadBoardScores());
  ASSERT_EQ(FixedScoreRow, 1);

  // Refilling the game and clearing DataValues models the next game. The global FixedScoreRow and
  // FixedScoreColumn must fall back to -1, as well as the record's rows and titles.
  FillOwnGame(r);
  r.DataValues.clear();
  EXPECT_FALSE(r.ReadBoardScores());
  EXPECT_TRUE(r.BoardScoreRows.isEmpty());
  EXPECT_TRUE(r.ColumnTitles.IsEmpty());
  EXPECT_EQ(FixedScoreRow, -1);
  EXPECT_EQ(FixedScoreColumn, -1);
  EXPECT_EQ(r.Contract, "2H");
}

TEST(BoardScores, PlayerIdsByeAndOddShapes) {
  BottomPlayerScope bottom("Eve Kay");
  TFillRecord r;
  FillOwnGame(r);
  r.DataValues << "TotalScoreTable=" + ReadFixture("total_score_table.txt")
               << "ScoreTable=PairId_NS;PairId_EW;PlayerID_North;PlayerID_East;PlayerID_South;PlayerID_West;"
                  "Score_NS;MP_NS;MP_EW\r\n"
                  "3 4 1 4 9 7 Bye 5 1\r\n";
  r.ReadScoreTables();
  // Eve Kay is pair 1 in the total-score table.
  ASSERT_EQ(r.FixedPlayerID, "1");
  ASSERT_TRUE(r.ReadBoardScores());
  EXPECT_EQ(FixedScoreRow, 1);
  // ID 1 sits under PlayerID_North, column index 2. The seats then come from the player-ID
  // columns: ID 1 resolves to a name, while the unknown ID 9 stays as written.
  EXPECT_EQ(FixedScoreColumn, 2);
  EXPECT_EQ(r.Names[0], "Eve Kay") << "player ID looked up";
  EXPECT_EQ(r.Names[2], "9") << "unknown ID stays";
  EXPECT_EQ(r.Score, "Bye");
  EXPECT_EQ(r.ScoreMP, "?") << "a bye takes the totals instead";
  // With no matchpoints, the bye takes 100 − 52.08, the total of EW pair 4, which is 47.92.
  EXPECT_EQ(r.ScorePercentage, "47.92") << "100 minus the EW pair's total";

  // More header columns than slots, and rows shorter or longer than the header.
  TFillRecord wide;
  QString header;
  // 40 alternating titles exceed the slots. The data lines are "1 2" (short), 45 cells (long) and
  // a blank line; only the two non-blank rows are kept.
  for (int i = 0; i < 40; ++i) header += QString(i ? ";" : "") + (i % 2 ? "Contract" : "Score_NS");
  wide.DataValues << "ScoreTable=" + header + "\r\n1 2\r\n" + QString("x ").repeated(45) + "\r\n\r\n";
  EXPECT_TRUE(wide.ReadBoardScores());
  EXPECT_EQ(wide.BoardScoreRows.size(), 2);
  EXPECT_EQ(wide.ColumnTitles.Count(), ScoreColumnSlots);
}

TEST(HTMLScores, CollectsFourNamesPerRowAndKeepsTheGamesNames) {
  TFillRecord r;
  r.Names = {"n", "e", "s", "w"};
  QStringList names;
  // Three rows give twelve names, four per row in seat order N, E, S, W. Empty strings fill seats
  // the table leaves blank, and the record's own Names are left alone.
  EXPECT_EQ(r.ReadHTMLScores(ReadFixture("html_scores.html"), names), 3);
  EXPECT_EQ(names,
            QStringList({"Ann", "Cid", "Bob", "Dan", "Eve", "Gus", "Fay", "Hal", "", "Kim", "", "Lou"}));
  EXPECT_EQ(r.Names, (std::array<QString, 4>{"n", "e", "s", "w"}));
  EXPECT_EQ(r.ScoreColumns[0], tcNames_NS);
  EXPECT_EQ(r.ScoreColumns[5], tcScore);
  EXPECT_EQ(r.ScoreColumns[16], tcEnd);
}

TEST(HTMLScores, TheBottomPlayersRow) {
  struct Case {
    const char* bottom;
    QString contract, result, score, percentage;
    int tricks, scoreNS;
    const char* fixture = "html_scores.html";
  } cases[] = {
      {"cid", "4S", "9", "-100", "150.0000", 9, -100},  // "-1" from 4S; EW score in the second column
      {"FAY", "4S", "8", "170", "250.0000", 8, 170},    // "2" is eight tricks
      {"kim", "3N", "9", "400", "300.0000", 9, 400},    // "0" just made
      // Results no deal allows read as no number (just made); an EW score of the
      // lowest int is negated without overflow and is then no score at all.
      {"me", "4S", "10", "420", "150.0000", 10, 420, "html_scores_out_of_range.html"},
      {"gus", "3N", "9", "2147483648", "250.0000", 9, 0, "html_scores_out_of_range.html"},
      {"jo", "1C", "7", "0", "50.0000", 7, 0, "html_scores_out_of_range.html"},
  };
  // Each case uses a fresh record and its own bottom player. ReadHTMLScoreRow takes the table from
  // the "HTMLScores=" data value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bottom);
    BottomPlayerScope bottom(c.bottom);
    TFillRecord r;
    FillOwnGame(r);
    r.DataValues << "HTMLScores=" + ReadFixture(c.fixture);
    r.ReadHTMLScoreRow();
    EXPECT_TRUE(r.HasScoreTable);
    EXPECT_EQ(r.Contract, c.contract);
    EXPECT_EQ(r.Result, c.result);
    EXPECT_EQ(r.TricksMade, c.tricks);
    EXPECT_EQ(r.Score, c.score);
    EXPECT_EQ(r.ScoreNSValue, c.scoreNS);
    EXPECT_EQ(r.ScorePercentage, c.percentage);
    EXPECT_EQ(r.Tags[tpContract], c.contract);
  }
}

TEST(HTMLScores, ResultBeforeContractAndSingleRow) {
  BottomPlayerScope bottom("Ann");
  TFillRecord r;
  FillOwnGame(r);
  // A contract code left over from an earlier game must not be used to count tricks.
  r.PlayContractCode = 37;  // 7NT of the game before
  r.DataValues << "HTMLScores=<table><tr><th>Result</th><th>Pairs</th><th>Contract</th><th>MP_NS</th></tr>"
                  "<tr><td>-2</td><td>Ann;Bob</td><td>4H</td><td>2</td></tr></table>";
  r.ReadHTMLScoreRow();
  // 4H needs ten tricks, and −2 leaves 8.
  EXPECT_EQ(r.TricksMade, 8) << "counted down from this row's 4H";
  EXPECT_EQ(r.ScorePercentage, "?") << "one row has nothing to be compared with";

  // This nested scope replaces "Ann" with a name absent from the row. It unwinds first, so the
  // saved name still comes back.
  BottomPlayerScope nobody("Zed");
  TFillRecord other;
  FillOwnGame(other);
  other.DataValues = r.DataValues;
  other.ReadHTMLScoreRow();
  EXPECT_EQ(other.Contract, "2H") << "not found: the game keeps its own result";
  EXPECT_EQ(other.Names[0], "n");
}

// WriteData keys each row by game ID, so LoadDataRows("1") returns the two tables but not game 2's
// note.
TEST(ScoreTables, ReadFromTheDataRowsOfADealFile) {
  // The tables reach the record as the deal file's Data rows, line breaks and all.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TBDB db(dir.filePath("scores.sql"), false);
  ASSERT_TRUE(db.IsValid());
  ASSERT_TRUE(db.WriteData("1", "TotalScoreTable", ReadFixture("total_score_table.txt")));
  ASSERT_TRUE(db.WriteData("1", "ScoreTable", ReadFixture("traveller_pair_ids.txt")));
  ASSERT_TRUE(db.WriteData("2", "Note", "other game"));
  ASSERT_TRUE(db.Commit());

  BottomPlayerScope bottom("dan orr");
  TFillRecord r;
  FillOwnGame(r);
  db.LoadDataRows("1", r.DataValues);
  ASSERT_EQ(r.DataValues.size(), 2);
  r.ReadScoreTables();
  EXPECT_EQ(r.FixedPlayerID, "4");
  ASSERT_TRUE(r.ReadBoardScores());
  // Dan Orr is pair 4, which sits EW (column 1) in the second data row and so takes the West seat.
  EXPECT_EQ(FixedScoreRow, 2);
  EXPECT_EQ(FixedScoreColumn, 1);
  EXPECT_EQ(r.Contract, "3NT");
  EXPECT_EQ(r.West, "Dan Orr");
}

}  // namespace
