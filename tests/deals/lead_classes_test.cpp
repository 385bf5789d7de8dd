// Opening-lead classes solved in library batches, checked against single solves of
// the same positions; the IMPs of team games from the other table.
#include "deals/lead_classes.h"

#include "core/recording_feedback.h"
#include "core/recording_progress.h"
#include "deals/dd_batches.h"
#include "deals/dd_completion.h"
#include "deals/dds_binding.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace {

// East holds QJ9.AJ5.KJ4.K652 and leads against 3NT by North: from honours,
// some leads give a trick away.
const QString kDeal = QStringLiteral("N:AK32.KQ4.A52.J73 QJ9.AJ5.KJ4.K652 T87.T98.QT98.AQ8 654.7632.763.T94");
// East's 13 cards in hand order; in the tests below game i+1 leads kEastCards[i].
const QStringList kEastCards = {QStringLiteral("SQ"), QStringLiteral("SJ"), QStringLiteral("S9"),
                                QStringLiteral("HA"), QStringLiteral("HJ"), QStringLiteral("H5"),
                                QStringLiteral("DK"), QStringLiteral("DJ"), QStringLiteral("D4"),
                                QStringLiteral("CK"), QStringLiteral("C6"), QStringLiteral("C5"),
                                QStringLiteral("C2")};

using Tags = std::map<QString, QString>;

class LeadClasses : public ::testing::Test {
 protected:
  // A return of 0 from LoadSolverLibrary is taken as the library being ready for every test of the
  // suite.
  static void SetUpTestSuite() { ASSERT_EQ(LoadSolverLibrary(), 0); }
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // EscapePressed is cleared before and after each test, so an Esc from one test never stops the
    // next.
    EscapePressed = false;
    name_ = dir_.filePath(QStringLiteral("leads.sql"));
  }
  void TearDown() override {
    file_.reset();
    EscapePressed = false;
  }
  void Write(const std::vector<Tags>& games) {
    {
      // The writing connection lives only in this block, so it is committed and closed before
      // file_ opens the same file.
      TBDB db(name_, false);
      ASSERT_TRUE(db.IsValid());
      for (size_t i = 0; i < games.size(); ++i) {
        TFillRecord w;
        // Game i is written under ID i+1, so tests address the k-th game as Field(k, ...).
        for (const auto& [k, v] : games[i]) ASSERT_TRUE(db.SetTag(QString::number(i + 1), k, w, v));
        ASSERT_TRUE(db.WriteGame(QString::number(i + 1), w, true));
      }
      ASSERT_TRUE(db.Commit());
    }
    file_ = std::make_unique<TBridgeINI>(name_, false);
    ASSERT_TRUE(file_->IsValid());
    // Feedback is cleared so that only the messages of the run under test are seen.
    feedback_.clear();
  }
  QString Field(int id, const char* column) {
    return file_->ReadGameField(QString::number(id), QString::fromLatin1(column), QStringLiteral("<none>"));
  }
  static Tags Game(const QString& play, const QString& contract = QStringLiteral("3NT"),
                   const QString& deal = kDeal) {
    // Every game is 3NT by North making 9, NS 400, unless contract or deal are given.
    return {{QStringLiteral("Deal"), deal},
            {QStringLiteral("Dealer"), QStringLiteral("N")},
            {QStringLiteral("Vulnerable"), QStringLiteral("None")},
            {QStringLiteral("Declarer"), QStringLiteral("N")},
            {QStringLiteral("Contract"), contract},
            {QStringLiteral("Result"), QStringLiteral("9")},
            {QStringLiteral("Score"), QStringLiteral("NS 400")},
            {QStringLiteral("Play"), play}};
  }

  QTemporaryDir dir_;
  QString name_;
  RecordingFeedback feedback_;
  std::unique_ptr<TBridgeINI> file_;
};

// The class a single solve of the position gives.
QString SingleSolveClass(TFillRecord& g, const QString& lead) {
  g.PlayItems = {QStringLiteral("E"), lead};
  TLeadRequest q;
  // A lead that cannot be set up is class 0, the class a game without play gets.
  if (!SetupOpeningLead(g, q)) return QStringLiteral("0");
  deal d{};
  d.trump = q.trump;
  d.first = q.leader;
  d.currentTrickSuit[0] = q.leadSuit;
  d.currentTrickRank[0] = q.leadRank;
  for (int h = 0; h < 4; ++h)
    for (int s = 0; s < 4; ++s) d.remainCards[h][s] = q.cards[size_t(h)][size_t(s)];
  futureTricks f{};
  EXPECT_EQ(SolveBoard(d, -1, 1, 1, &f, 0), 1);
  // Class 1 when the solver's count after this lead equals North's notrump table value, class 2
  // otherwise.
  return f.score[0] == g.DDTable[North][NT] ? QStringLiteral("1") : QStringLiteral("2");
}

TEST_F(LeadClasses, EveryLeadOfWestMatchesASingleSolve) {
  std::vector<Tags> games;
  for (const QString& card : kEastCards) games.push_back(Game(QStringLiteral("E,") + card));
  // A card East does not hold (HK) is led as his lowest heart, the 5.
  games.push_back(Game(QStringLiteral("E,HK")));
  // No play; an invalid deal.
  games.push_back(Game(QStringLiteral("?")));
  // The first 40 characters of the deal are no valid deal.
  games.push_back(Game(QStringLiteral("E,H5"), QStringLiteral("3NT"), kDeal.left(40)));
  Write(games);
  // Double-dummy tables are completed first, since the classes compare against them.
  ASSERT_EQ(CompleteDDResults(*file_), TCompletionResult::Done);
  RecordingProgress progress;
  ASSERT_EQ(ClassifyLeads(*file_), TLeadsResult::Done);
  EXPECT_FALSE(progress.Visible());

  TFillRecord g;
  // Game 1 is read back for its DDTable; the query is closed before the single solves.
  g.ReadGame(QStringLiteral("1"), file_->GameQuery);
  file_->GameQuery.Close();
  ASSERT_TRUE(g.DealValid);
  int costly = 0;
  for (int i = 0; i < kEastCards.size(); ++i) {
    SCOPED_TRACE(kEastCards[i].toStdString());
    const QString expected = SingleSolveClass(g, kEastCards[i]);
    EXPECT_EQ(Field(i + 1, "Lead"), expected);
    costly += expected == QStringLiteral("2");
  }
  EXPECT_GT(costly, 0);  // the check would be empty if no lead cost anything
  // Game 14 led HK, which East lacks, and must class as H5.
  EXPECT_EQ(Field(14, "Lead"), SingleSolveClass(g, QStringLiteral("H5")));
  EXPECT_EQ(Field(15, "Lead"), QStringLiteral("0"));
  EXPECT_EQ(Field(16, "Lead"), QStringLiteral("-1"));
  // Classed games are not taken again; the invalid one is.
  ASSERT_TRUE(file_->UpdateGameField(QStringLiteral("1"), QStringLiteral("Lead"), QStringLiteral("0")));
  ASSERT_TRUE(file_->Commit());
  EXPECT_EQ(ClassifyLeads(*file_), TLeadsResult::Done);
  EXPECT_EQ(Field(1, "Lead"), QStringLiteral("0"));
}

TEST(OpeningLead, HeldCardOrLowestOfTheSuitAndNothingWhenVoid) {
  TLeadRequest q;
  TFillRecord g;
  g.Deal = QStringLiteral("N:AKQJ.KQ4.A52.J73 T987.AJ5.KJ4.K65 6543.T98.QT98.AQ 2.7632.763.T9842");
  ASSERT_TRUE(g.CheckDeal());
  g.DeclarerSeat = South;                                     // West leads
  g.PlayItems = {QStringLiteral("W"), QStringLiteral("HA")};  // not held: his lowest heart
  ASSERT_TRUE(SetupOpeningLead(g, q));
  EXPECT_EQ(q.leadRank, 2);
  EXPECT_EQ(q.leadSuit, 1);  // hearts in the library's numbering
  // West's hearts are 7632; the led 2 is taken out, leaving the 7, 6 and 3.
  EXPECT_EQ(q.cards[West][1], unsigned((1 << 7) | (1 << 6) | (1 << 3)));
  g.CardMasks[West][2] = 0;  // no heart at all
  EXPECT_FALSE(SetupOpeningLead(g, q));
}

TEST_F(LeadClasses, EscStopsAndLeavesTheRestForTheNextRun) {
  std::vector<Tags> games;
  for (const QString& card : kEastCards) games.push_back(Game(QStringLiteral("E,") + card));
  Write(games);
  ASSERT_EQ(CompleteDDResults(*file_), TCompletionResult::Done);
  RecordingProgress progress;
  progress.escapeAt = 5;
  EXPECT_EQ(ClassifyLeads(*file_), TLeadsResult::Aborted);
  int classed = 0;
  for (int i = 1; i <= kEastCards.size(); ++i) classed += Field(i, "Lead").size() == 1;
  EXPECT_EQ(classed, 4);  // the games read before Esc, solved and committed
  // EscapePressed stays set after the abort; clearing it lets the second run class the nine games
  // left.
  EscapePressed = false;
  EXPECT_EQ(ClassifyLeads(*file_), TLeadsResult::Done);
  for (int i = 1; i <= kEastCards.size(); ++i) EXPECT_EQ(Field(i, "Lead").size(), 1) << i;
}

TEST(OtherTable, NearestIdOrTheOtherOfTwo) {
  EXPECT_EQ(OtherTableID({QStringLiteral("4"), QStringLiteral("9")}, QStringLiteral("9")),
            QStringLiteral("4"));
  // Among 2, 5 and 7, the 7 lies 2 from 5 and the 2 lies 3, so 7 is nearer.
  EXPECT_EQ(
      OtherTableID({QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("7")}, QStringLiteral("5")),
      QStringLiteral("7"));
  // 3 and 7 lie as far from 5: the first in list order.
  EXPECT_EQ(
      OtherTableID({QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")}, QStringLiteral("5")),
      QStringLiteral("3"));
  // IDs of a damaged file at both ends of the 64-bit range.
  EXPECT_EQ(OtherTableID({QStringLiteral("-9223372036854775808"), QStringLiteral("9223372036854775807"),
                          QStringLiteral("1")},
                         QStringLiteral("9223372036854775807")),
            QStringLiteral("1"));
}

TEST_F(LeadClasses, TeamIMPsFromTheOtherTable) {
  auto team = [](const QString& deal, const QString& score, const QString& scoring) {
    // Each team game has no play, 4S, and unknown ScoreIMP and Inc, so TeamIMPs has to fill them.
    Tags t = Game(QStringLiteral("?"), QStringLiteral("4S"), deal);
    t[QStringLiteral("Score")] = score;
    t[QStringLiteral("Scoring")] = scoring;
    t[QStringLiteral("ScoreIMP")] = QStringLiteral("?");
    t[QStringLiteral("Inc")] = QStringLiteral("?");
    return t;
  };
  const QString other =
      QStringLiteral("N:QJ9.AJ5.KJ4.K652 AK32.KQ4.A52.J73 T87.T98.QT98.AQ8 654.7632.763.T94");
  const QString third =
      QStringLiteral("N:T87.T98.QT98.AQ8 QJ9.AJ5.KJ4.K652 AK32.KQ4.A52.J73 654.7632.763.T94");
  Write({team(kDeal, QStringLiteral("NS 620"), QStringLiteral("?")),    // 1
         team(kDeal, QStringLiteral("-100"), QStringLiteral("IMP")),    // 2
         team(other, QStringLiteral("NS 100"), QStringLiteral("IMP")),  // 3: alone
         team(third, QStringLiteral("NS 100"), QStringLiteral("IMP")),  // 4
         team(third, QStringLiteral("?"), QStringLiteral("IMP")),       // 5: score unknown
         team(kDeal, QStringLiteral("NS 50"), QStringLiteral("MP"))});  // 6: matchpoints, not taken
  ASSERT_TRUE(TeamIMPs(*file_));
  // 620 against -100: 720, 12 IMPs.
  EXPECT_EQ(Field(1, "Inc"), QStringLiteral("2"));
  EXPECT_EQ(Field(1, "ScoreIMP"), QStringLiteral("12"));
  // A game whose scoring was '?' becomes IMP once it is paired.
  EXPECT_EQ(Field(1, "Scoring"), QStringLiteral("IMP"));
  EXPECT_EQ(Field(2, "Inc"), QStringLiteral("1"));
  // The other table gets the same IMPs negated and points back to game 1.
  EXPECT_EQ(Field(2, "ScoreIMP"), QStringLiteral("-12"));
  // A deal no other game shares gets 'x' as its other table.
  EXPECT_EQ(Field(3, "Inc"), QStringLiteral("x"));
  // Game 4 pairs with game 5, but 5 has no score, so no IMPs are written.
  EXPECT_EQ(Field(4, "Inc"), QStringLiteral("5"));
  EXPECT_EQ(Field(4, "ScoreIMP"), QStringLiteral("<none>"));  // "?" reads as no value
  // A matchpoint game is left as it was.
  EXPECT_EQ(Field(6, "Inc"), QStringLiteral("<none>"));
}

}  // namespace

namespace {

// Debian's libdds crashed in the first batch solved after FreeMemory: its thread
// tables were gone. Found when the binding's tests, which free the memory at
// their end, ran before these.
TEST(SolverMemory, BatchesSolveAfterTheMemoryWasFreed) {
  ASSERT_EQ(LoadSolverLibrary(), 0);
  // Memory is freed before the first batch and again between the two batches, so both SolveLeads
  // and SolveTables run on a freshly freed solver.
  FreeSolverMemory();
  TLeadRequest q;
  TFillRecord g;
  g.Deal = QStringLiteral("N:AK32.KQ4.A52.J73 QJ9.AJ5.KJ4.K652 T87.T98.QT98.AQ8 654.7632.763.T94");
  ASSERT_TRUE(g.CheckDeal());
  g.DeclarerSeat = North;
  g.Strain = NT;
  g.PlayItems = {QStringLiteral("E"), QStringLiteral("SQ")};
  ASSERT_TRUE(SetupOpeningLead(g, q));
  const std::vector<int> tricks = SolveLeads({q});
  ASSERT_EQ(tricks.size(), 1u);
  EXPECT_GE(tricks[0], 0);
  FreeSolverMemory();
  const TTableBatch tables = SolveTables({{QString(g.Deal), 0, 0}});
  // A code of 1 is the solver library's success return.
  EXPECT_EQ(tables.code, 1);
}

}  // namespace
