// Completing the double-dummy tables and par of a deal file in library batches,
// checked against the library called directly on the same deals.
#include "deals/dd_completion.h"

#include "deals/dd_batches.h"

#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "core/recording_progress.h"
#include "deals/dds_binding.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <array>
#include <map>
#include <memory>
#include <vector>

namespace {

// A fixed shuffle: the same deals on every run and every machine.
QString RandomDeal(uint32_t& state) {
  std::array<int, 52> cards;
  for (int i = 0; i < 52; ++i) cards[size_t(i)] = i;
  for (int i = 51; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    std::swap(cards[size_t(i)], cards[size_t((state >> 8) % uint32_t(i + 1))]);
  }
  std::array<std::array<QString, 4>, 4> hands;  // [seat][suit S..C]
  for (int i = 0; i < 52; ++i) {
    const int card = cards[size_t(i)];
    hands[size_t(i / 13)][size_t(card / 13)] += QLatin1Char("AKQJT98765432"[card % 13]);
  }
  QString text = QStringLiteral("N:");
  for (int seat = 0; seat < 4; ++seat) {
    if (seat) text += QLatin1Char(' ');
    for (int suit = 0; suit < 4; ++suit) {
      QString ranks = hands[size_t(seat)][size_t(suit)];
      std::sort(ranks.begin(), ranks.end(), [](QChar a, QChar b) {
        return QStringView(u"AKQJT98765432").indexOf(a) < QStringView(u"AKQJT98765432").indexOf(b);
      });
      text += (suit ? QStringLiteral(".") : QString()) + ranks;
    }
  }
  return text;
}

const std::array<const char*, 4> kVul = {"None", "NS", "EW", "All"};

class DDCompletion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(LoadSolverLibrary(), 0); }
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    EscapePressed = false;
    name_ = dir_.filePath(QStringLiteral("dd.sql"));
  }
  void TearDown() override {
    file_.reset();
    EscapePressed = false;
  }
  // Writes games; deals[i] with dealer and vulnerability taken from i.
  void Write(const std::vector<QString>& deals,
             const std::map<QString, std::map<QString, QString>>& extra = {}) {
    {
      TBDB db(name_, false);
      ASSERT_TRUE(db.IsValid());
      for (size_t i = 0; i < deals.size(); ++i) {
        const QString id = QString::number(i + 1);
        TFillRecord w;
        std::map<QString, QString> tags = {
            {QStringLiteral("Deal"), deals[i]},
            {QStringLiteral("Dealer"), SeatLetters[i % 4]},
            {QStringLiteral("Vulnerable"), QString::fromLatin1(kVul[(i / 4) % 4])},
            {QStringLiteral("Contract"), QStringLiteral("?")}};
        if (extra.count(id))
          for (const auto& [k, v] : extra.at(id)) tags[k] = v;
        for (const auto& [k, v] : tags) ASSERT_TRUE(db.SetTag(id, k, w, v));
        ASSERT_TRUE(db.WriteGame(id, w, true));
      }
      ASSERT_TRUE(db.Commit());
    }
    file_ = std::make_unique<TBridgeINI>(name_, false);
    ASSERT_TRUE(file_->IsValid());
    feedback_.clear();
  }
  QString Field(int id, const char* column) {
    return file_->ReadGameField(QString::number(id), QString::fromLatin1(column), QStringLiteral("<none>"));
  }

  QTemporaryDir dir_;
  QString name_;
  RecordingFeedback feedback_;
  std::unique_ptr<TBridgeINI> file_;
};

// What the library says for one deal, asked directly.
struct Direct {
  QString table, par, score;
};

std::vector<Direct> AskLibrary(const std::vector<QString>& deals, const std::vector<int>& dealers,
                               const std::vector<int>& vuls) {
  std::vector<Direct> out(deals.size());
  for (size_t from = 0; from < deals.size(); from += MAXNOOFTABLES) {
    const size_t n = std::min(deals.size() - from, size_t(MAXNOOFTABLES));
    auto in = std::make_unique<ddTableDealsPBN>();
    auto res = std::make_unique<ddTablesRes>();
    auto par = std::make_unique<allParResults>();
    in->noOfTables = int(n);
    for (size_t i = 0; i < n; ++i) qstrncpy(in->deals[i].cards, deals[from + i].toLatin1().constData(), 80);
    int filter[5] = {0, 0, 0, 0, 0};
    EXPECT_EQ(CalcAllTablesPBN(in.get(), -1, filter, res.get(), par.get()), 1);
    for (size_t i = 0; i < n; ++i) {
      TDDTable t{};
      TableResultToDDTable(res->results[i], t);
      parResultsDealer p{};
      EXPECT_EQ(DealerPar(&res->results[i], &p, dealers[from + i], vuls[from + i]), 1);
      const QString contract = PickParContract(p.contracts, p.number);
      out[from + i] = {
          PackDDTable(t), contract,
          QStringLiteral("NS ") + QString::number(contract == QStringLiteral("pass") ? 0 : p.score)};
    }
  }
  return out;
}

TEST_F(DDCompletion, RepeatedDealsShareTheirTableAndPar) {
  uint32_t seed = 18;
  std::vector<QString> distinct;
  for (int i = 0; i < 45; ++i) distinct.push_back(RandomDeal(seed));
  // 70 games: the first 25 deals are played twice, under the same board conditions.
  std::vector<QString> games;
  for (int i = 0; i < 70; ++i) games.push_back(distinct[size_t(i < 45 ? i : i - 45)]);
  // Game i + 45 repeats game i; give it game i's dealer and vulnerability.
  std::map<QString, std::map<QString, QString>> extra;
  for (int i = 45; i < 70; ++i) {
    const int j = i - 45;
    extra[QString::number(i + 1)] = {
        {QStringLiteral("Dealer"), SeatLetters[size_t(j % 4)]},
        {QStringLiteral("Vulnerable"), QString::fromLatin1(kVul[size_t((j / 4) % 4)])}};
  }
  Write(games, extra);
  std::vector<int> dealers, vuls;
  for (int i = 0; i < 45; ++i) {
    dealers.push_back(i % 4);
    vuls.push_back(SolverVulnerability(QString::fromLatin1(kVul[size_t((i / 4) % 4)])));
  }
  const std::vector<Direct> expected = AskLibrary(distinct, dealers, vuls);

  RecordingProgress progress;
  EXPECT_EQ(CompleteDDResults(*file_), TCompletionResult::Done);
  EXPECT_TRUE(feedback_.texts().isEmpty()) << feedback_.texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(progress.Visible());
  for (int i = 0; i < 70; ++i) {
    SCOPED_TRACE(i + 1);
    const Direct& d = expected[size_t(i < 45 ? i : i - 45)];
    EXPECT_EQ(Field(i + 1, "OptimumResultTable"), d.table);
    EXPECT_EQ(Field(i + 1, "OptimumResult"), d.par);
    EXPECT_EQ(Field(i + 1, "OptimumScore"), d.score);
    EXPECT_TRUE(d.score.startsWith(QStringLiteral("NS ")));
  }
  // A second run finds nothing to do.
  EXPECT_EQ(CompleteDDResults(*file_), TCompletionResult::Done);
}

TEST_F(DDCompletion, EscKeepsTheBatchInFlightAndStopsThere) {
  uint32_t seed = 7;
  std::vector<QString> games;
  for (int i = 0; i < MAXNOOFTABLES + 10; ++i) games.push_back(RandomDeal(seed));
  Write(games);
  RecordingProgress progress;
  progress.escapeAt = 0;  // as the run starts: the first batch is then in flight
  EXPECT_EQ(CompleteDDResults(*file_), TCompletionResult::Aborted);
  EXPECT_TRUE(BatchAborted);
  // The first batch is stored and committed; nothing else is touched.
  file_.reset();
  file_ = std::make_unique<TBridgeINI>(name_, false);
  int solved = 0;
  for (int i = 1; i <= int(games.size()); ++i) {
    const QString table = Field(i, "OptimumResultTable");
    if (table.size() == 20) {
      ++solved;
      EXPECT_TRUE(Field(i, "OptimumScore").startsWith(QStringLiteral("NS ")));
    }
  }
  EXPECT_EQ(solved, MAXNOOFTABLES);
  // The bar counted the deals of the run, not the games of the file.
  EXPECT_EQ(progress.maxValue, int(games.size()));
  EXPECT_EQ(progress.values.last(), MAXNOOFTABLES);
  // The next run solves only the rest, and its bar counts only those.
  EscapePressed = false;
  RecordingProgress again;
  EXPECT_EQ(CompleteDDResults(*file_), TCompletionResult::Done);
  EXPECT_EQ(again.maxValue, int(games.size()) - MAXNOOFTABLES);
  EXPECT_EQ(again.values.last(), int(games.size()) - MAXNOOFTABLES);
  for (int i = 1; i <= int(games.size()); ++i) EXPECT_EQ(Field(i, "OptimumResultTable").size(), 20) << i;
}

// Each broken deal is said at once with its game and why; four leave the run going,
// the row after the fifth stops it ("Calculation terminated"), with no table solved of
// the batch being filled and no second phase.
TEST_F(DDCompletion, BrokenDealsAreSaidOneByOneAndTheFifthStopsTheRun) {
  for (const int broken : {4, 6}) {
    SCOPED_TRACE(broken);
    uint32_t seed = 3;
    std::vector<QString> games;
    for (int i = 0; i < 8; ++i) games.push_back(RandomDeal(seed));
    // No deal, no deal text, and a hand dealt twice (52 cards, 13 each).
    const auto twice = [](const QString& deal) {
      QStringList hands = deal.mid(2).split(QLatin1Char(' '));
      hands[3] = hands[0];
      return QStringLiteral("N:") + hands.join(QLatin1Char(' '));
    };
    for (int i = 0; i < broken; ++i)
      games.push_back(i % 3 == 0 ? QString() : i % 3 == 1 ? games[size_t(i)].left(40) : twice(games[size_t(i)]));
    file_.reset();
    name_ = dir_.filePath(QStringLiteral("broken%1.sql").arg(broken));
    Write(games);
    const TCompletionResult result = CompleteDDResults(*file_);
    const QStringList said = feedback_.texts();
    const int errors = std::min(broken, 5);
    ASSERT_EQ(said.size(), errors + (broken > 5)) << said.join("\n--\n").toStdString();
    for (int k = 0; k < errors; ++k) {
      EXPECT_TRUE(said[k].startsWith("# ") && said[k].contains("\r\nDeal error: ")) << said[k].toStdString();
      const int id = said[k].mid(2, said[k].indexOf("\r\n") - 2).toInt();
      EXPECT_GT(id, 8) << said[k].toStdString();
    }
    for (const char* why : {"the game has no deal", "this is no deal", "the hands do not hold 52 different cards, 13 each"})
      EXPECT_TRUE(said.join('\n').contains(QString::fromLatin1(why))) << why;
    if (broken < 5) {
      EXPECT_EQ(result, TCompletionResult::Done);
      EXPECT_FALSE(BatchAborted);
      for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(Field(i, "OptimumResultTable").size(), 20) << i;
        EXPECT_TRUE(Field(i, "OptimumScore").startsWith("NS ")) << i;
      }
    } else {
      EXPECT_EQ(result, TCompletionResult::Terminated);
      EXPECT_TRUE(BatchAborted);
      EXPECT_EQ(said.last(), QStringLiteral("Calculation terminated"));
      for (int i = 1; i <= 8; ++i) EXPECT_EQ(Field(i, "OptimumResultTable"), QStringLiteral("<none>")) << i;
    }
  }
}

TEST_F(DDCompletion, SecondPhaseWritesFinalParOnlyWhereTheGameHasItsTable) {
  uint32_t seed = 11;
  const QString deal = RandomDeal(seed);
  // Game 1: a table and a bare par score; game 2: no usable table and a par score
  // from elsewhere; game 3: final already.
  const QString table = QStringLiteral("88888555558888855555");
  Write({deal, deal, deal}, {{QStringLiteral("1"),
                              {{QStringLiteral("OptimumResultTable"), table},
                               {QStringLiteral("OptimumResult"), QStringLiteral("?")},
                               {QStringLiteral("OptimumScore"), QStringLiteral("120")}}},
                             {QStringLiteral("2"),
                              {{QStringLiteral("OptimumResultTable"), QStringLiteral("?")},
                               {QStringLiteral("OptimumResult"), QStringLiteral("2NT N")},
                               {QStringLiteral("OptimumScore"), QStringLiteral("999")}}},
                             {QStringLiteral("3"),
                              {{QStringLiteral("OptimumResultTable"), table},
                               {QStringLiteral("OptimumResult"), QStringLiteral("1N NS")},
                               {QStringLiteral("OptimumScore"), QStringLiteral("NS 1")}}}});
  // Game 2 lacks a table: phase 1 solves it; take its deal out of reach first.
  SqlQuery q(file_->Connection);
  ASSERT_TRUE(q.Exec(QStringLiteral("UPDATE Game SET Deal='?' WHERE ID=2")));
  ASSERT_TRUE(file_->Commit());
  EXPECT_EQ(CompleteDDResults(*file_), TCompletionResult::Done);
  // North-South take 8 tricks in every strain, East-West 5: 120 for North-South,
  // whose lowest contract scoring it is 1NT with an overtrick (dealer N, nobody
  // vulnerable: game 1).
  EXPECT_EQ(Field(1, "OptimumResult"), QStringLiteral("1N NS+1"));
  EXPECT_EQ(Field(1, "OptimumScore"), QStringLiteral("NS 120"));
  EXPECT_EQ(Field(2, "OptimumScore"), QStringLiteral("999"));  // no stale par from game 1
  EXPECT_EQ(Field(3, "OptimumScore"), QStringLiteral("NS 1"));
}

TEST(ParContract, LowestContractWinsAndTextIsStoredForm) {
  struct Case {
    std::vector<const char*> given;
    const char* expected;
  };
  const Case cases[] = {
      {{"5D-EW", "3N-NS"}, "3N NS"},  // the three-level contract
      {{"4S*-EW-2"}, "4SX EW-2"},     // doubled: "*" becomes "X"
      {{"3N-NS+1"}, "3N NS+1"},
      {{"2H-N", "2S-S"}, "2H N"},  // equal levels: the lower strain, then the first
      {{}, "pass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    char texts[10][10] = {};
    for (size_t i = 0; i < c.given.size(); ++i) qstrncpy(texts[i], c.given[i], 10);
    EXPECT_EQ(PickParContract(texts, int(c.given.size())), QString::fromLatin1(c.expected));
  }
}

}  // namespace

namespace {

// The blank between contract and seats went to a fixed place: "3NT-NS" became
// "3N -NS" and a passed par "pass" became "pa s".
TEST_F(DDCompletion, StoredParKeepsItsContractAndPass) {
  uint32_t seed = 5;
  Write({RandomDeal(seed)});
  struct Case {
    const char* given;
    const char* stored;
  };
  const Case cases[] = {{"3NT-NS", "3NT NS"}, {"pass", "pass"},       {"Pass", "Pass"},
                        {"4S-EW", "4S EW"},   {"4SX-N-2", "4SX N-2"}, {"7NTNS", "7N NS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    file_->CurrentGame.TableIDs = {QStringLiteral("1")};
    file_->CurrentGame.OptimumResult = QString::fromLatin1(c.given);
    file_->SaveOptimumToSameDeals();
    EXPECT_EQ(Field(1, "OptimumResult"), QString::fromLatin1(c.stored));
  }
}

}  // namespace

namespace {

// Recalculation: every deal is solved again, also those whose table is wrong; a stop
// keeps each deal not yet solved with the table and par it had.
class DDRecalculation : public DDCompletion {
 protected:
  static constexpr const char* kOldTable = "00000000000000000000";
  void WriteWithOldTables(int count) {
    uint32_t seed = 29;
    std::vector<QString> games;
    std::map<QString, std::map<QString, QString>> extra;
    for (int i = 0; i < count; ++i) {
      games.push_back(RandomDeal(seed));
      extra[QString::number(i + 1)] = {{QStringLiteral("OptimumResultTable"), QString::fromLatin1(kOldTable)},
                                       {QStringLiteral("OptimumResult"), QStringLiteral("7N NS")},
                                       {QStringLiteral("OptimumScore"), QStringLiteral("NS 2220")}};
    }
    Write(games, extra);
  }
};

TEST_F(DDRecalculation, EveryTableIsSolvedAgain) {
  WriteWithOldTables(12);
  ASSERT_EQ(Field(5, "OptimumResultTable"), QString::fromLatin1(kOldTable));
  // Without AllDeals the tables count as complete.
  EXPECT_EQ(CompleteDDResults(*file_), TCompletionResult::Done);
  EXPECT_EQ(Field(5, "OptimumResultTable"), QString::fromLatin1(kOldTable));
  RecordingProgress progress;
  EXPECT_EQ(CompleteDDResults(*file_, true), TCompletionResult::Done);
  for (int i = 1; i <= 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(Field(i, "OptimumResultTable"), QString::fromLatin1(kOldTable));
    EXPECT_EQ(Field(i, "OptimumResultTable").size(), 20);
    EXPECT_NE(Field(i, "OptimumScore"), QStringLiteral("NS 2220"));
  }
}

TEST_F(DDRecalculation, EscKeepsTheOldTableOfEveryDealNotSolved) {
  const int count = MAXNOOFTABLES + 10;
  WriteWithOldTables(count);
  RecordingProgress progress;
  progress.escapeAt = 0;
  EXPECT_EQ(CompleteDDResults(*file_, true), TCompletionResult::Aborted);
  file_.reset();
  file_ = std::make_unique<TBridgeINI>(name_, false);
  int solved = 0, kept = 0;
  for (int i = 1; i <= count; ++i) {
    SCOPED_TRACE(i);
    if (Field(i, "OptimumResultTable") == QString::fromLatin1(kOldTable)) {
      ++kept;
      EXPECT_EQ(Field(i, "OptimumResult"), QStringLiteral("7N NS"));
      EXPECT_EQ(Field(i, "OptimumScore"), QStringLiteral("NS 2220"));
    } else {
      ++solved;
      EXPECT_EQ(Field(i, "OptimumResultTable").size(), 20);
    }
  }
  EXPECT_EQ(solved, MAXNOOFTABLES);
  EXPECT_EQ(kept, 10);
}

}  // namespace
