// Opening PBN files as the program does: TBridgeINI converts the file into the deal
// file of the same name (encoding detection, the PBN reader reading the file as a
// stream of lines, the replacement kept safe), then the ".sql" is opened again as a deal file;
// and every game of the big file loaded through TBDB::LoadGame with its Data rows and
// score tables, once, as the Player-table builder does.
//
// Input: the files of bench/make_pbn_corpus.sh (deals-10000.pbn, deals-100000.pbn),
// looked for in $QUORBEL_PBN_CORPUS, else build/pbn-corpus below the current folder;
// a missing file is made by running that script (it needs Debian's dealer).
// Run one benchmark per process to read the peak memory of that one alone, e.g.
//   /usr/bin/time -v bench_open_deal_file --benchmark_filter='BM_ConvertPBN/100000'
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace {

// A folder holding a link to the corpus file, so that the deal file the conversion
// writes beside its source lands in the folder, not in the corpus.
struct Workplace {
  std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
  QString pbn, sql;
  bool Make(const QString& corpus) {
    pbn = dir->filePath(QStringLiteral("deals.pbn"));
    sql = dir->filePath(QStringLiteral("deals.sql"));
    return dir->isValid() && QFile::link(QFileInfo(corpus).absoluteFilePath(), pbn);
  }
};

// What every conversion of the corpus must give: all games, a few values as written.
QString CheckDealFile(TBridgeINI& file, int64_t games, const RecordingFeedback& feedback) {
  const int64_t stored = file.CountRows(QStringLiteral("Game"));
  const QString last = QString::number(games);
  const bool sample = file.ReadGameField(last, QStringLiteral("Board"), QString()) == last &&
                      file.ReadGameField(QStringLiteral("1"), QStringLiteral("Event"), QString()) ==
                          QStringLiteral("Benchmark Club Pairs") &&
                      file.ReadGameField(QStringLiteral("2"), QStringLiteral("Auction"), QString())
                          .startsWith(QStringLiteral("E,1H$1,2C,4H,X,"));
  if (file.IsValid() && stored == games && sample && feedback.messages().isEmpty()) return {};
  return QStringLiteral("unexpected deal file: valid %1, %2 games, sample %3, %4 messages: %5")
      .arg(file.IsValid())
      .arg(stored)
      .arg(sample)
      .arg(feedback.messages().size())
      .arg(feedback.texts().join(QLatin1Char('|')).left(300));
}

void Counters(benchmark::State& state, const QString& corpus, int64_t games) {
  const double fileMB = double(QFileInfo(corpus).size()) / (1024.0 * 1024.0);
  state.SetItemsProcessed(state.iterations() * games);
  state.counters["file_MB"] = fileMB;
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["peak_per_file"] = PeakMegabytes() / fileMB;
}

// The corpus file linked into a fresh workplace and converted once, as the
// benchmarks that time what comes after a first opening need it. False after
// marking the benchmark skipped.
bool PrepareConverted(benchmark::State& state, int64_t games, Workplace& place, QString& corpus) {
  QString why;
  corpus = PbnCorpusFile(games, why);
  if (corpus.isEmpty()) {
    state.SkipWithError(qPrintable(why));
    return false;
  }
  if (!place.Make(corpus)) {
    state.SkipWithError("cannot link the corpus file");
    return false;
  }
  TBridgeINI converted(place.pbn, false);
  return true;
}

// Opening a ".pbn": the conversion into its deal file.
void BM_ConvertPBN(benchmark::State& state) {
  const int64_t games = state.range(0);
  QString why;
  const QString corpus = PbnCorpusFile(games, why);
  if (corpus.isEmpty()) return state.SkipWithError(qPrintable(why));
  RecordingFeedback feedback;
  for (auto _ : state) {
    state.PauseTiming();
    Workplace place;
    if (!place.Make(corpus)) return state.SkipWithError("cannot link the corpus file");
    feedback.clear();
    state.ResumeTiming();
    {
      TBridgeINI file(place.pbn, false);
      state.PauseTiming();
      why = CheckDealFile(file, games, feedback);
      if (!why.isEmpty()) return state.SkipWithError(qPrintable(why));
      state.ResumeTiming();
    }
    state.PauseTiming();
    place.dir.reset();
    state.ResumeTiming();
  }
  Counters(state, corpus, games);
}
BENCHMARK(BM_ConvertPBN)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening a ".pbn" again: the new deal file is written beside the earlier one and
// renamed over it at the end.
void BM_ConvertPBNOverDealFile(benchmark::State& state) {
  const int64_t games = state.range(0);
  RecordingFeedback feedback;
  Workplace place;
  QString corpus, why;
  if (!PrepareConverted(state, games, place, corpus)) return;
  for (auto _ : state) {
    feedback.clear();
    TBridgeINI file(place.pbn, false);
    state.PauseTiming();
    why = CheckDealFile(file, games, feedback);
    if (!why.isEmpty()) return state.SkipWithError(qPrintable(why));
    state.ResumeTiming();
  }
  Counters(state, corpus, games);
}
BENCHMARK(BM_ConvertPBNOverDealFile)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening the ".sql" a conversion made.
void BM_ReopenSQL(benchmark::State& state) {
  const int64_t games = state.range(0);
  RecordingFeedback feedback;
  Workplace place;
  QString corpus, why;
  if (!PrepareConverted(state, games, place, corpus)) return;
  for (auto _ : state) {
    TBridgeINI file(place.sql, false);
    state.PauseTiming();
    why = file.IsSQLFile ? CheckDealFile(file, games, feedback) : QStringLiteral("not opened as a deal file");
    if (!why.isEmpty()) return state.SkipWithError(qPrintable(why));
    state.ResumeTiming();
  }
  Counters(state, corpus, games);
}
BENCHMARK(BM_ReopenSQL)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every game loaded once with its Data rows and score tables, in ID order.
void BM_LoadEveryGame(benchmark::State& state) {
  const int64_t games = state.range(0);
  RecordingFeedback feedback;
  Workplace place;
  QString corpus, why;
  if (!PrepareConverted(state, games, place, corpus)) return;
  TBridgeINI file(place.sql, false);
  QStringList ids;
  {
    SqlQuery query(file.Connection);
    if (query.Open(QStringLiteral("SELECT ID FROM Game ORDER BY ID ASC")))
      for (; !query.Eof(); query.Next()) ids << query.Text(0);
    query.Close();
  }
  if (int64_t(ids.size()) != games) return state.SkipWithError("the deal file lacks games");
  for (auto _ : state) {
    int64_t scored = 0, dealt = 0, tricks = 0;
    for (const QString& id : ids) {
      // True only when the score had to be worked out; the corpus stores every score.
      if (file.LoadGame(id, file.CurrentGame, false)) ++scored;
      if (file.CurrentGame.DealValid) ++dealt;
      tricks += file.CurrentGame.Result.toInt();
    }
    // Every five boards of the corpus take 9, 9, 9, no and 10 tricks.
    if (dealt != games || scored != 0 || tricks != games / 5 * 37) {
      why = QStringLiteral("%1 of %2 games with a valid deal, %3 scored, %4 tricks")
                .arg(dealt)
                .arg(games)
                .arg(scored)
                .arg(tricks);
      return state.SkipWithError(qPrintable(why));
    }
    benchmark::DoNotOptimize(tricks);
  }
  Counters(state, corpus, games);
}
BENCHMARK(BM_LoadEveryGame)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  InitCoreModules();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
