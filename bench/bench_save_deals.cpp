// Writing a deal file out and merging deal files: the PBN export of the whole file
// (scope 2), the CSV file, a new deal file of every game, and the merge of a second
// deal file of other deals, beside SQLite's own ATTACH and INSERT ... SELECT of the
// same Game and Data rows (the corpus files have no Player table) in the same run.
//
// Input: deal files converted from the files of bench/make_pbn_corpus.sh and kept beside
// them (the second file of the merge from another dealer seed, 7).
// Peak memory of one case alone:
//   /usr/bin/time -v bench_save_deals --benchmark_filter='BM_ExportPBN/100000'
#include "core/recording_feedback.h"
#include "deals/deal_db.h"
#include "deals/merge_file.h"
#include "deals/open_deal_file.h"
#include "deals/pbn_writer.h"
#include "deals/save_deals.h"
#include "deals/sqlite_db.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace {

QTemporaryDir& Work() {
  static QTemporaryDir dir;
  return dir;
}

// The deal file of a corpus file, converted once and kept beside it, so that a case run
// alone shows its own peak memory, not that of the conversion.
QString DealFileOf(int64_t games, int seed, QString& why) {
  const QString corpus = PbnCorpusFile(games, why, seed);
  if (corpus.isEmpty()) return {};
  const QString kept = QFileInfo(corpus).absolutePath() + QLatin1Char('/') +
                       QFileInfo(corpus).completeBaseName() + QStringLiteral(".sql");
  RecordingFeedback quiet;
  if (QFileInfo::exists(kept)) {
    TBDB file(kept, false);
    if (file.IsValid() && file.CountRows(QStringLiteral("Game")) == games) return kept;
  }
  const QString link = Work().filePath(QStringLiteral("deals-%1-%2.pbn").arg(games).arg(seed));
  QFile::link(QFileInfo(corpus).absoluteFilePath(), link);
  QString made;
  {
    TBridgeINI file(link, false);
    if (!file.IsValid() || file.CountRows(QStringLiteral("Game")) != games) {
      why = QStringLiteral("conversion of %1 failed").arg(corpus);
      return {};
    }
    made = file.FullName;
  }
  QFile::remove(kept);
  return QFile::copy(made, kept) ? kept : made;
}

using Writer = TWriteOutcome (*)(TBridgeINI&, const QString&);

void RunWriter(benchmark::State& state, const char* suffix, Writer write) {
  const int64_t games = state.range(0);
  QString why;
  const QString source = DealFileOf(games, 0, why);
  if (source.isEmpty()) {
    state.SkipWithError(why.toStdString().c_str());
    return;
  }
  RecordingFeedback quiet;
  TBridgeINI deals(source, false);
  const QString target = Work().filePath(QStringLiteral("out.") + QLatin1String(suffix));
  int written = 0;
  for (auto _ : state) {
    const TWriteOutcome outcome = write(deals, target);
    written = outcome.games;
    if (outcome.kind != TWriteOutcome::Written) state.SkipWithError(outcome.error.toStdString().c_str());
  }
  if (written != games) state.SkipWithError("not every game was written");
  state.SetItemsProcessed(state.iterations() * games);
  state.counters["MB_file"] = double(QFileInfo(target).size()) / 1e6;
  state.counters["MB_peak"] = PeakMegabytes();
}

void BM_ExportPBN(benchmark::State& state) {
  RunWriter(state, "pbn", [](TBridgeINI& d, const QString& f) { return ExportPBN(d, f, ssWholeFile, true); });
}
BENCHMARK(BM_ExportPBN)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveAsCSV(benchmark::State& state) {
  RunWriter(state, "csv", [](TBridgeINI& d, const QString& f) { return SaveAsCSV(d, f, ssWholeFile); });
}
BENCHMARK(BM_SaveAsCSV)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveAsSQL(benchmark::State& state) {
  RunWriter(state, "sql", [](TBridgeINI& d, const QString& f) { return SaveAsSQL(d, f, ssWholeFile); });
}
BENCHMARK(BM_SaveAsSQL)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A fresh copy of the first deal file as the target of one merge.
QString FreshTarget(const QString& first) {
  const QString target = Work().filePath(QStringLiteral("merged.sql"));
  QFile::remove(target);
  QFile::copy(first, target);
  return target;
}

void BM_MergeFile(benchmark::State& state) {
  const int64_t games = state.range(0);
  QString why;
  const QString first = DealFileOf(games, 0, why), second = DealFileOf(games, 7, why);
  if (first.isEmpty() || second.isEmpty()) {
    state.SkipWithError(why.toStdString().c_str());
    return;
  }
  RecordingFeedback quiet;
  int merged = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<TBridgeINI>(FreshTarget(first), false);
    state.ResumeTiming();
    const TMergeOutcome outcome = MergeFile(*target, second);
    merged = outcome.Merged;
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
  if (merged != games) state.SkipWithError("not every game was merged");
  state.SetItemsProcessed(state.iterations() * games);
  state.counters["MB_peak"] = PeakMegabytes();
}
BENCHMARK(BM_MergeFile)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows copied by SQLite alone: what a merge cannot beat.
void BM_SqliteAttachInsert(benchmark::State& state) {
  const int64_t games = state.range(0);
  QString why;
  const QString first = DealFileOf(games, 0, why), second = DealFileOf(games, 7, why);
  if (first.isEmpty() || second.isEmpty()) {
    state.SkipWithError(why.toStdString().c_str());
    return;
  }
  int64_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SqlDatabase db(FreshTarget(first), SqlDatabase::OpenMode::ReadWrite);
    state.ResumeTiming();
    const bool ok =
        db.Attach(second, QStringLiteral("Source"), true) &&
        db.Execute(QStringLiteral(
            "INSERT INTO main.Game SELECT ID + (SELECT max(ID) FROM main.Game), Event, Site, "
            "Date, Board, West, North, East, South, Dealer, Vulnerable, Deal, Scoring, Declarer, "
            "Contract, Result, Auction, Play, Room, Score, ScoreIMP, ScoreMP, ScorePercentage, "
            "Inc, OptimumResult, OptimumScore, OptimumResultTable, Lead FROM Source.Game")) &&
        db.Execute(
            QStringLiteral("INSERT INTO main.Data SELECT ID + %1, Key, Value FROM Source.Data WHERE ID <> 0")
                .arg(games)) &&
        db.Commit();
    if (!ok) state.SkipWithError(db.LastError().toStdString().c_str());
    state.PauseTiming();
    SqlQuery count(db);
    rows = count.Open(QStringLiteral("SELECT count(*) FROM main.Game")) ? count.Integer(0) : 0;
    count.Close();
    db.Rollback();
    state.ResumeTiming();
  }
  if (rows != 2 * games) state.SkipWithError("not every game was copied");
  state.SetItemsProcessed(state.iterations() * games);
}
BENCHMARK(BM_SqliteAttachInsert)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
