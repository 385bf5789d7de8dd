// The Player-table jobs on files made with Debian's dealer (bench/make_pbn_corpus.sh:
// auctions, plays, results and scores added): completing the double-dummy tables and
// par of 320 deals against the bare library calls on the same deals, in turns within
// one run (their ratio is a counter); and building the Player table of 10,000 and
// 100,000 games whose tables and par are present (one table and par written into
// every game: the build's speed does not depend on their values), with its commit
// and compaction; and bringing one game's row up to date after its contract changed.
//
// Run one size per process to read its own peak memory, e.g.
//   bench_player_table --benchmark_filter='BM_BuildPlayerTable/100000'
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "deals/dd_batches.h"
#include "deals/dd_completion.h"
#include "deals/dds_binding.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/player_table.h"
#include "deals/sqlite_db.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>
#include <dds/dll.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kCompletionDeals = 320;

// The peak resident memory from here on: Linux resets its high-water mark on
// request, so what the conversion before took does not hide the build's own peak.
void ResetPeakMemory() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}
// A line of /proc/self/status in megabytes: "VmHWM" the peak, "VmRSS" the present.
double StatusMegabytes(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray prefix = QByteArray(key) + ':';
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(prefix))
      return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// The corpus converted once into a deal file in dir; empty after marking the
// benchmark skipped.
QString ConvertedCorpus(benchmark::State& state, int64_t games, QTemporaryDir& dir) {
  QString why;
  const QString corpus = PbnCorpusFile(games, why);
  if (corpus.isEmpty()) {
    state.SkipWithError(qPrintable(why));
    return {};
  }
  const QString pbn = dir.filePath(QStringLiteral("deals.pbn"));
  if (!dir.isValid() || !QFile::link(QFileInfo(corpus).absoluteFilePath(), pbn)) {
    state.SkipWithError("cannot link the corpus file");
    return {};
  }
  { TBridgeINI converted(pbn, false); }
  return dir.filePath(QStringLiteral("deals.sql"));
}

// The bare library work on the deals: their tables in the library's batches and the
// par of each, nothing stored.
bool BareTables(const std::vector<QString>& deals) {
  auto in = std::make_unique<ddTableDealsPBN>();
  auto res = std::make_unique<ddTablesRes>();
  auto par = std::make_unique<allParResults>();
  int filter[5] = {0, 0, 0, 0, 0};
  for (size_t from = 0; from < deals.size(); from += MAXNOOFTABLES) {
    const int n = int(std::min(deals.size() - from, size_t(MAXNOOFTABLES)));
    in->noOfTables = n;
    for (int i = 0; i < n; ++i)
      qstrncpy(in->deals[i].cards, deals[from + size_t(i)].toLatin1().constData(), 80);
    if (CalcAllTablesPBN(in.get(), -1, filter, res.get(), par.get()) != 1) return false;
    for (int i = 0; i < n; ++i) {
      parResultsDealer p{};
      DealerPar(&res->results[i], &p, 0, 0);
      benchmark::DoNotOptimize(p.score);
    }
  }
  return true;
}

// Completion of kCompletionDeals deals and the bare library calls on the same deals
// in the same batches (the completion takes them in Deal order), timed in turns
// within each iteration so that the machine's load weighs on both alike. The time
// shown is the completion's; "ratio" is completion over bare.
void BM_CompleteDDResults(benchmark::State& state) {
  if (LoadSolverLibrary() != 0) return state.SkipWithError("no solver library");
  QTemporaryDir dir;
  const QString sql = ConvertedCorpus(state, 10000, dir);
  if (sql.isEmpty()) return;
  RecordingFeedback feedback;
  auto file = std::make_unique<TBridgeINI>(sql, false);
  // Only the first deals lack their table and par.
  if (!file->Connection.Execute(QStringLiteral("UPDATE Game SET OptimumResultTable='88888555558888855555', "
                                               "OptimumResult='2N NS', OptimumScore='NS 120'")) ||
      !file->Commit())
    return state.SkipWithError("cannot prepare the deal file");
  std::vector<QString> deals;
  {
    SqlQuery q(file->Connection);
    if (q.Open(QStringLiteral("SELECT Deal FROM (SELECT Deal FROM Game ORDER BY ID LIMIT %1) ORDER BY Deal")
                   .arg(kCompletionDeals)))
      for (; !q.Eof(); q.Next()) deals.push_back(q.Text(0));
  }
  if (int(deals.size()) != kCompletionDeals) return state.SkipWithError("too few deals");
  double completion = 0, bare = 0;
  int turn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    file->Connection.Execute(QStringLiteral("UPDATE Game SET OptimumResultTable='', OptimumResult='', "
                                            "OptimumScore='' WHERE ID <= %1")
                                 .arg(kCompletionDeals));
    file->Commit();
    auto runBare = [&]() {
      const auto t = std::chrono::steady_clock::now();
      if (!BareTables(deals)) return false;
      bare += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
      return true;
    };
    if (turn % 2 == 1 && !runBare()) return state.SkipWithError("library failed");
    state.ResumeTiming();
    const auto t = std::chrono::steady_clock::now();
    if (CompleteDDResults(*file) != TCompletionResult::Done) return state.SkipWithError("completion failed");
    completion += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    state.PauseTiming();
    if (turn % 2 == 0 && !runBare()) return state.SkipWithError("library failed");
    ++turn;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCompletionDeals);
  DDSInfo info{};
  GetDDSInfo(&info);
  state.counters["threads"] = info.noOfThreads;
  state.counters["bare_s"] = bare / double(state.iterations());
  state.counters["ratio"] = bare > 0 ? completion / bare : 0;
}
BENCHMARK(BM_CompleteDDResults)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

void BM_BuildPlayerTable(benchmark::State& state) {
  const int64_t games = state.range(0);
  QTemporaryDir dir;
  const QString sql = ConvertedCorpus(state, games, dir);
  if (sql.isEmpty()) return;
  RecordingFeedback feedback;
  auto file = std::make_unique<TBridgeINI>(sql, false);
  if (!file->Connection.Execute(QStringLiteral("UPDATE Game SET OptimumResultTable='675A855934674985583"
                                               "4', "
                                               "OptimumResult='4S N', OptimumScore='NS 420', Lead='1'")) ||
      !file->Commit())
    return state.SkipWithError("cannot prepare the deal file");
  FixedPlayerName = QStringLiteral("**South**");
  ResetPeakMemory();
  const double base = StatusMegabytes("VmRSS");
  for (auto _ : state) {
    if (BuildPlayerTable(*file) != TBuildResult::Done) return state.SkipWithError("build failed");
  }
  if (file->CountRows(QStringLiteral("Player")) != games) return state.SkipWithError("rows missing");
  state.SetItemsProcessed(state.iterations() * games);
  // What the process held before the build (the conversion leaves memory behind)
  // and what the build added at its peak.
  state.counters["rss_before_MB"] = base;
  state.counters["build_peak_MB"] = StatusMegabytes("VmHWM");
  state.counters["build_added_MB"] = StatusMegabytes("VmHWM") - base;
}
BENCHMARK(BM_BuildPlayerTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// What "Change Contract" > "Save in File" adds to its four column writes in a file of
// 10,000 and 100,000 games with its Player table: one game's Player row brought up to
// date and the commit of both, games spread over the file in turn.
void BM_UpdatePlayerRow(benchmark::State& state) {
  const int64_t games = state.range(0);
  QTemporaryDir dir;
  const QString sql = ConvertedCorpus(state, games, dir);
  if (sql.isEmpty()) return;
  RecordingFeedback feedback;
  auto file = std::make_unique<TBridgeINI>(sql, false);
  if (!file->Connection.Execute(QStringLiteral("UPDATE Game SET OptimumResultTable='675A8559346749855834', "
                                               "OptimumResult='4S N', OptimumScore='NS 420', Lead='1'")) ||
      !file->Commit())
    return state.SkipWithError("cannot prepare the deal file");
  FixedPlayerName = QStringLiteral("**South**");
  if (BuildPlayerTable(*file) != TBuildResult::Done) return state.SkipWithError("build failed");
  int64_t id = 1;
  for (auto _ : state) {
    id = (id * 7919) % games + 1;
    const QString game = QString::number(id);
    if (!file->UpdateGameField(game, QStringLiteral("Result"), QString::number(7 + id % 6)) ||
        !UpdatePlayerRow(*file, game) || !file->Commit())
      return state.SkipWithError("update failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdatePlayerRow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  InitCoreModules();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
