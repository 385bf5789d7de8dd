// Converting big PBN files against the floor: the time the sqlite3 shell takes to
// insert the same rows (tables, rows and index of the converted deal file, dumped as
// SQL) in one transaction into a new file. Each case converts the file as opening it
// in the program does (TBridgeINI), checks the games, dumps the deal file with the
// sqlite3 shell (not timed), then times the shell reading that dump.
//
// Cases: /0/COUNT is dealer's own output (seed 1, deals only: plain-COUNT.pbn),
// /1/COUNT the project's corpus with auctions, play and results (deals-COUNT.pbn),
// both made by bench/make_pbn_corpus.sh when missing (in $QUORBEL_PBN_CORPUS, else
// build/pbn-corpus). The 1,000,000-deal cases (about 900 MB of files) run only with
// QUORBEL_MILLION=1 in the environment:
//   QUORBEL_MILLION=1 bench_convert_floor --benchmark_filter='Million/dealer_auctions:0'
// Counters: CPU and wall seconds of the conversion and of the floor, their ratios,
// the file's size, the process's peak memory (run one case per process to read it
// for that case alone), the core count and the load average when the case ran.
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

namespace {

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double LoadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

QString CorpusFile(int64_t kind, int64_t games, QString& why) {
  if (kind == 1) return PbnCorpusFile(games, why);
  const QString file = QDir(PbnCorpusFolder()).filePath(QStringLiteral("plain-%1.pbn").arg(games));
  if (QFileInfo(file).size() > 0) return file;
  const QString script =
      QStringLiteral(QUORBEL_BENCH_DIR "/make_pbn_corpus.sh");
  QProcess maker;
  maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  maker.start(QStringLiteral("/bin/sh"), {script, PbnCorpusFolder(), QStringLiteral("plain-%1").arg(games)});
  if (!maker.waitForFinished(1800000) || maker.exitCode() != 0 || QFileInfo(file).size() == 0) {
    why = QStringLiteral("missing %1 and %2 could not make it").arg(file, script);
    return {};
  }
  return file;
}

// Runs the sqlite3 shell on database with its standard input from input and its
// output to output (when given). False when it cannot run or fails.
bool Shell(const QStringList& arguments, const QString& input, const QString& output) {
  QProcess shell;
  if (!input.isEmpty()) shell.setStandardInputFile(input);
  if (!output.isEmpty()) shell.setStandardOutputFile(output);
  shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  shell.start(QStringLiteral("sqlite3"), arguments);
  return shell.waitForFinished(-1) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

void BM_ConvertAgainstFloor(benchmark::State& state) {
  const int64_t kind = state.range(0);
  const int64_t games = state.range(1);
  if (games > 100000 && qEnvironmentVariable("QUORBEL_MILLION") != QLatin1String("1"))
    return state.SkipWithError("set QUORBEL_MILLION=1 to make and convert the files of a million deals");
  QString why;
  const QString corpus = CorpusFile(kind, games, why);
  if (corpus.isEmpty()) return state.SkipWithError(qPrintable(why));
  RecordingFeedback feedback;
  double convertCpu = 0, convertWall = 0, floorCpu = 0, floorWall = 0;
  for (auto _ : state) {
    QTemporaryDir dir;
    const QString pbn = dir.filePath(QStringLiteral("deals.pbn"));
    const QString sql = dir.filePath(QStringLiteral("deals.sql"));
    if (!QFile::link(QFileInfo(corpus).absoluteFilePath(), pbn)) return state.SkipWithError("cannot link");
    feedback.clear();

    QElapsedTimer clock;
    const double cpu0 = CpuSeconds(RUSAGE_SELF);
    clock.start();
    {
      TBridgeINI file(pbn, false);
      convertWall += double(clock.nsecsElapsed()) / 1e9;
      convertCpu += CpuSeconds(RUSAGE_SELF) - cpu0;
      state.PauseTiming();
      const int64_t stored = file.CountRows(QStringLiteral("Game"));
      if (!file.IsValid() || stored != games || !feedback.messages().isEmpty()) {
        return state.SkipWithError(qPrintable(QStringLiteral("%1 games of %2, messages: %3")
                                                  .arg(stored)
                                                  .arg(games)
                                                  .arg(feedback.texts().join(u'|').left(200))));
      }
    }
    // The floor: the same tables, rows and index, inserted by the shell in the one
    // transaction of its dump.
    const QString dump = dir.filePath(QStringLiteral("rows.sql"));
    if (!Shell({sql, QStringLiteral(".dump")}, QString(), dump))
      return state.SkipWithError("the sqlite3 shell cannot dump the deal file");
    const double childCpu0 = CpuSeconds(RUSAGE_CHILDREN);
    clock.restart();
    if (!Shell({dir.filePath(QStringLiteral("floor.sql"))}, dump, QString()))
      return state.SkipWithError("the sqlite3 shell cannot insert the rows");
    floorWall += double(clock.nsecsElapsed()) / 1e9;
    floorCpu += CpuSeconds(RUSAGE_CHILDREN) - childCpu0;
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.SetItemsProcessed(state.iterations() * games);
  state.counters["convert_cpu_s"] = convertCpu / n;
  state.counters["convert_wall_s"] = convertWall / n;
  state.counters["floor_cpu_s"] = floorCpu / n;
  state.counters["floor_wall_s"] = floorWall / n;
  state.counters["cpu_ratio"] = floorCpu > 0 ? convertCpu / floorCpu : 0;
  state.counters["wall_ratio"] = floorWall > 0 ? convertWall / floorWall : 0;
  state.counters["file_MB"] = double(QFileInfo(corpus).size()) / (1024.0 * 1024.0);
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["cores"] = QThread::idealThreadCount();
  state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_ConvertAgainstFloor)
    ->ArgNames({"dealer_auctions", "games"})
    ->Args({0, 100000})
    ->Args({1, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Only with QUORBEL_MILLION=1: the files are ten times the size.
BENCHMARK(BM_ConvertAgainstFloor)
    ->Name("BM_ConvertAgainstFloorMillion")
    ->ArgNames({"dealer_auctions", "games"})
    ->Args({0, 1000000})
    ->Args({1, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  InitCoreModules();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
