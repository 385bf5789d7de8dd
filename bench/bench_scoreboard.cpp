// The scoreboard and the filter report on deal files of 10,000 and 100,000 games
// (bench/make_pbn_corpus.sh, Debian's dealer) whose Player rows come from a generator
// here (a few hundred names, random results, IMPs and filter codes; no solver run):
//   BM_ScoreBoardOpen      list, totals, column widths and the first paint; the first
//                          opening's wall and CPU time (all threads) are counters
//   BM_ScoreBoardSort      a title click (kinds 3, 6, 7 and 12) to the first paint
//   BM_FilterRecalculate   every category counted under a filter, one SQL pass
//   BM_BarePlayerPass      one bare pass over Player joined to Game, the yardstick
//   BM_FilterCSV           the CSV file of all 16 pages
//   BM_DeleteWithBackup    1,000 deals deleted after a checked backup
// The files of 1,000,000 games are made and read only with QUORBEL_MILLION=1.
// Time is wall-clock; "load1" is the one-minute load average when the run began.
// The converted files are kept beside the corpus (scoreboard-N.sql) for later runs.
#include "controls/format_options.h"
#include "core/bridge_types.h"
#include "core/file_helpers.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/filter_report_model.h"
#include "deals/open_deal_file.h"
#include "deals/scoreboard_rows.h"
#include "pbn_corpus.h"
#include "reports/filter_report.h"
#include "reports/score_board.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <random>

namespace {

void ReportLoad(benchmark::State& state) {
  double load[1] = {0};
  if (getloadavg(load, 1) == 1) state.counters["load1"] = load[0];
}

// Player rows for every game: names from a pool of 300, FP, results, IMPs (one game
// in five scored by matchpoints) and filter codes in each category's range.
bool FillPlayerTable(TBridgeINI& file, int64_t games) {
  std::mt19937 random(20261214);
  QStringList names;
  for (int i = 0; i < 300; ++i) names << QStringLiteral("Player %1").arg(i);
  names[7] = QStringLiteral("O'Neil, Zoë");
  std::vector<int> sizes;
  for (int k = 0; k < FilterCodeCount; ++k)
    sizes.push_back(std::max<int>(int(CategoryRowLabels(k).size()), 1));
  if (!file.CreatePlayerTable()) return false;
  SqlQuery insert(file.Connection);
  SqlQuery scoring(file.Connection);
  static const QStringList contracts = {"1NT N =", "2S E -1", "3NT S +1", "4H W =", "6S N -2", "Pass out"};
  for (int64_t id = 1; id <= games; ++id) {
    QString codes;
    for (int k = 0; k < FilterCodeCount; ++k)
      codes += QChar(u'A' + int(random() % uint32_t(sizes[size_t(k)])));
    const bool mp = random() % 5 == 0;
    const int fp = int(random() % 5);
    const QString imps = mp ? QString::number(random() % 100) + QStringLiteral(".5")
                            : QString::number(int(random() % 25) - 12);
    if (!insert.Exec(
            QStringLiteral("INSERT INTO Player (IDNo, Bottom, Partner, Opp1, Opp2, FPResult, FPScore, "
                           "FPIMPs, FPParScore, FPVsPar, DDBidding, DDPlay, FP, FilterCodes, DecAdv) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)"),
            {QString::number(id), names[int(random() % 300)], names[int(random() % 300)],
             names[int(random() % 300)], names[int(random() % 300)], contracts[int(random() % 6)],
             QString::number(int(random() % 2000) - 1000), imps, QString::number(int(random() % 2000) - 1000),
             QString::number(int(random() % 25) - 12), QString::number(random() % 23),
             QString::number(int(random() % 5) - 2), QString::number(fp), codes,
             QString::number(int(random() % 5) - 2)}))
      return false;
    if (mp &&
        !scoring.Exec(QStringLiteral("UPDATE Game SET Scoring='MP' WHERE ID=?1"), {QString::number(id)}))
      return false;
  }
  return file.Commit();
}

// The deal file of the given size with its Player table, made once and kept.
QString ScoreBoardFile(benchmark::State& state, int64_t games) {
  if (games > 100000 && qEnvironmentVariable("QUORBEL_MILLION") != QLatin1String("1")) {
    state.SkipWithError("set QUORBEL_MILLION=1 for the files of a million deals");
    return {};
  }
  const QString kept = QDir(PbnCorpusFolder()).filePath(QStringLiteral("scoreboard-%1.sql").arg(games));
  if (QFileInfo(kept).size() > 0) return kept;
  QString why;
  const QString corpus = PbnCorpusFile(games, why);
  if (corpus.isEmpty()) {
    state.SkipWithError(qPrintable(why));
    return {};
  }
  QTemporaryDir dir;
  const QString pbn = dir.filePath(QStringLiteral("deals.pbn"));
  QFile::link(QFileInfo(corpus).absoluteFilePath(), pbn);
  { TBridgeINI converted(pbn, false); }
  {
    TBridgeINI file(dir.filePath(QStringLiteral("deals.sql")), false);
    if (!file.IsValid() || !FillPlayerTable(file, games)) {
      state.SkipWithError("cannot build the Player table");
      return {};
    }
  }
  QFile::remove(kept);
  if (!QFile::copy(dir.filePath(QStringLiteral("deals.sql")), kept)) {
    state.SkipWithError("cannot keep the file");
    return {};
  }
  return kept;
}

struct Open {
  std::unique_ptr<TBridgeINI> file;
  bool Make(benchmark::State& state, int64_t games) {
    const QString name = ScoreBoardFile(state, games);
    if (name.isEmpty()) return false;
    file = std::make_unique<TBridgeINI>(name, false);
    DealFile = file.get();
    return file->IsValid();
  }
  ~Open() { DealFile = nullptr; }
};

// The process's CPU time so far (every thread's), in milliseconds.
double ProcessCPUms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_ScoreBoardOpen(benchmark::State& state) {
  ReportLoad(state);
  Open f;
  if (!f.Make(state, state.range(0))) return;
  f.file->DealListSQL.Reset();
  bool first = true;
  for (auto _ : state) {
    // The first opening on a file reads the totals and the column widths too; later
    // ones on the same file take them as read. Run one size per process for it.
    QElapsedTimer clock;
    clock.start();
    const double cpu = ProcessCPUms();
    TScoreBoard board(*f.file);
    board.resize(1400, 800);
    board.show();
    const QImage shot = board.grab().toImage();  // the first paint
    benchmark::DoNotOptimize(shot.constBits());
    if (board.ListedCount() != state.range(0)) state.SkipWithError("rows missing");
    if (first) {
      state.counters["first_ms"] = double(clock.nsecsElapsed()) / 1e6;
      state.counters["first_cpu_ms"] = ProcessCPUms() - cpu;
      first = false;
    }
    state.counters["peak_MB"] = PeakMegabytes();
    board.hide();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScoreBoardOpen)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ScoreBoardSort(benchmark::State& state) {
  ReportLoad(state);
  Open f;
  if (!f.Make(state, state.range(0))) return;
  f.file->DealListSQL.Reset();
  TScoreBoard board(*f.file);
  board.resize(1400, 800);
  board.show();
  board.grab();
  const int column = int(state.range(1));
  for (auto _ : state) {
    board.GridTitleClick(column);
    const QImage shot = board.grab().toImage();
    benchmark::DoNotOptimize(shot.constBits());
  }
  state.counters["column"] = column;
}
BENCHMARK(BM_ScoreBoardSort)
    ->ArgsProduct({{100000, 1000000}, {1, 6, 9, 7, 10, 12}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

TDealFilter BenchFilter() {
  SetupStorage();
  ToggleMark(tfcWho, 0, true);
  ToggleMark(tfcWho, 1, true);
  ToggleMark(tfcDbl, 3, false);
  TDealFilter filter = BuildFilterWhere();
  filter.ExcludedPartners = {QStringLiteral("O'Neil, Zoë")};
  return filter;
}

void BM_FilterRecalculate(benchmark::State& state) {
  ReportLoad(state);
  Open f;
  if (!f.Make(state, state.range(0))) return;
  const TDealFilter marked = BenchFilter();
  const TDealFilter filter = state.range(1) ? marked : TDealFilter();
  for (auto _ : state)
    if (!RecalculateStatistics(f.file->Connection, true, filter, 0)) state.SkipWithError("failed");
  state.counters["filtered"] = double(state.range(1));
  int64_t counted = 0;
  for (const auto& rec : *FilterStorage[tfcWhere]) counted += rec->DealCount;
  state.counters["deals"] = double(counted);
}
BENCHMARK(BM_FilterRecalculate)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_BarePlayerPass(benchmark::State& state) {
  ReportLoad(state);
  Open f;
  if (!f.Make(state, state.range(0))) return;
  for (auto _ : state) {
    SqlQuery q(f.file->Connection);
    // Every row, no condition: what any report over the whole table pays at least.
    q.Open(QStringLiteral("SELECT FilterCodes, FPIMPS FROM Game INNER JOIN Player ON ID = IDNo"));
    int64_t n = 0;
    for (; !q.Eof(); q.Next()) {
      const QString codes = q.Text(0);
      const QString measure = q.Text(1);
      n += codes.size() + measure.size();
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_BarePlayerPass)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_FilterCSV(benchmark::State& state) {
  ReportLoad(state);
  Open f;
  if (!f.Make(state, state.range(0))) return;
  BenchFilter();
  QTemporaryDir dir;
  TFilterReport report(*f.file);
  for (auto _ : state)
    if (!report.WriteCSV(dir.filePath(QStringLiteral("pages.csv")))) state.SkipWithError("not written");
}
BENCHMARK(BM_FilterCSV)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScoreBoardCSV(benchmark::State& state) {
  ReportLoad(state);
  Open f;
  if (!f.Make(state, state.range(0))) return;
  f.file->DealListSQL.Reset();
  QTemporaryDir dir;
  TScoreBoard board(*f.file);
  for (auto _ : state)
    if (!board.WriteCSV(dir.filePath(QStringLiteral("list.csv")))) state.SkipWithError("not written");
}
BENCHMARK(BM_ScoreBoardCSV)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteWithBackup(benchmark::State& state) {
  ReportLoad(state);
  QString name;
  {
    Open probe;
    if (!probe.Make(state, state.range(0))) return;
    name = probe.file->FullName;
  }
  QTemporaryDir dir;
  QStringList ids;
  for (int i = 0; i < 1000; ++i) ids << RowKey(1 + i * int(state.range(0) / 1000));
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString work = dir.filePath(QStringLiteral("work%1.sql").arg(run));
    QFile::copy(name, work);
    auto file = std::make_unique<TBridgeINI>(work, false);
    state.ResumeTiming();
    QString error;
    if (!BackupAndDeleteGames(*file, dir.filePath(QStringLiteral("backup%1.sql").arg(run)), ids, error))
      state.SkipWithError(qPrintable(error));
    state.PauseTiming();
    file.reset();
    ++run;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteWithBackup)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  InitCoreModules();
  QApplication app(argc, argv);
  RecordingFeedback feedback;
  SetFeedback(&feedback);
  FillCategoryLabelLists();
  ApplyColorScheme();
  Options.BottomSeat = 4;
  FixedPlayerName = QStringLiteral("Player 1");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetFeedback(nullptr);
  return 0;
}
