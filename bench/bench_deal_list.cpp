// The deal list the main window walks, on deal files of 10,000 and 100,000 games
// whose deals come from Debian's dealer (bench/make_pbn_corpus.sh): every fourth
// deal is played at a second table, and every game has a Player row. Measured:
// reading the list of the default query into memory, walking it from the first to
// the last deal with the "Next Deal" step (the second tables skipped) and back,
// and locating games by ID.
//
//   bench_deal_list --benchmark_filter='BM_DealList.*/100000'
#include "deals/deal_db.h"
#include "deals/deal_list.h"
#include "deals/sqlite_db.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <random>

namespace {

struct TBuiltFile {
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<SqlDatabase> db;
  int deals = 0;
};

// One file per size, built on first use and kept for the run.
SqlDatabase* DealFile(benchmark::State& state, int64_t games) {
  static std::map<int64_t, TBuiltFile> built;
  auto found = built.find(games);
  if (found != built.end()) return found->second.db.get();
  QString why;
  const QString corpus = PbnCorpusFile(games, why);
  if (corpus.isEmpty()) {
    state.SkipWithError(qPrintable(why));
    return nullptr;
  }
  QFile pbn(corpus);
  if (!pbn.open(QIODevice::ReadOnly)) {
    state.SkipWithError("cannot read the corpus");
    return nullptr;
  }
  TBuiltFile file;
  file.dir = std::make_unique<QTemporaryDir>();
  file.db = std::make_unique<SqlDatabase>(file.dir->filePath(QStringLiteral("list.sql")));
  SqlDatabase& db = *file.db;
  db.Execute(GameTableSQL());
  db.Execute(PlayerTableSQL());
  SqlQuery game(db), player(db);
  const QString insertGame = QStringLiteral("INSERT INTO Game (ID, Date, Deal) VALUES (?, ?, ?)");
  const QString insertPlayer = QStringLiteral("INSERT INTO Player (IDNo, FP) VALUES (?, '0')");
  QString date;
  int64_t id = 0;
  while (!pbn.atEnd() && id < games) {
    const QByteArray line = pbn.readLine().trimmed();
    if (line.startsWith("[Date \"")) date = QString::fromLatin1(line.mid(7, line.size() - 9));
    if (!line.startsWith("[Deal \"")) continue;
    const QString deal = QString::fromLatin1(line.mid(7, line.size() - 9));
    ++file.deals;
    for (int table = 0; table < (file.deals % 4 == 0 ? 2 : 1) && id < games; ++table) {
      ++id;
      const QString ids = QString::number(id);
      if (!game.Exec(insertGame, {ids, date, deal}) || !player.Exec(insertPlayer, {ids})) {
        state.SkipWithError("cannot write the deal file");
        return nullptr;
      }
    }
  }
  db.Commit();
  return built.emplace(games, std::move(file)).first->second.db.get();
}

void BM_DealListLoad(benchmark::State& state) {
  SqlDatabase* db = DealFile(state, state.range(0));
  if (!db) return;
  TDealList list;
  for (auto _ : state) {
    if (!list.Load(*db, DefaultDealListSQL())) state.SkipWithError(qPrintable(list.LastError()));
    benchmark::DoNotOptimize(list.Count());
  }
  state.counters["rows"] = list.Count();
  state.SetItemsProcessed(state.iterations() * list.Count());
}

void BM_DealListWalk(benchmark::State& state) {
  SqlDatabase* db = DealFile(state, state.range(0));
  if (!db) return;
  TDealList list;
  list.Load(*db, DefaultDealListSQL());
  int64_t steps = 0;
  for (auto _ : state) {
    list.First();
    while (!list.AtLast()) {
      list.StepToNextDeal(list.CurrentDeal());
      ++steps;
    }
    while (!list.AtFirst()) {
      list.StepToPriorDeal(list.CurrentDeal());
      ++steps;
    }
  }
  state.counters["deal steps"] = double(steps) / double(state.iterations());
  state.SetItemsProcessed(steps);
}

void BM_DealListLocate(benchmark::State& state) {
  SqlDatabase* db = DealFile(state, state.range(0));
  if (!db) return;
  TDealList list;
  list.Load(*db, DefaultDealListSQL());
  std::mt19937 random(7);
  std::vector<QString> ids;
  for (int i = 0; i < 4096; ++i)
    ids.push_back(QString::number(1 + random() % uint32_t(state.range(0) + 100)));
  int64_t found = 0;
  size_t next = 0;
  for (auto _ : state) {
    found += list.Locate(ids[next]) ? 1 : 0;
    next = (next + 1) % ids.size();
  }
  state.counters["found"] = benchmark::Counter(double(found) / double(state.iterations()));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DealListLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealListWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealListLocate)->Arg(10000)->Arg(100000);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
