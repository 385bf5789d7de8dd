// The query grid on a deal file of 100,000 games (bench/make_pbn_corpus.sh, Debian's
// dealer): a title click (ORDER BY rewritten, the query run again and the first rows
// in view read and painted), a jump to another place as dragging the scroll bar makes
// (sorted and in the file's order), and the CSV export of the grid's columns against
// the sqlite3 shell writing the same query as CSV. Time is wall-clock, CPU this
// process's; "load1" is the machine's one-minute load average when the run began, as
// the figures mean little without it on a shared machine.
#include "controls/bridge_grid_db.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "deals/deal_file_rows.h"
#include "deals/open_deal_file.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace {

void ReportLoad(benchmark::State& state) {
  double load[1] = {0};
  if (getloadavg(load, 1) == 1) state.counters["load1"] = load[0];
}

const QString kSQL =
    QStringLiteral("SELECT ID, Date, Board, North, South, Contract, Declarer, Result, Score FROM Game");

struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<TBridgeINI> file;
  std::unique_ptr<TDealFileRows> rows;
  std::unique_ptr<TBridgeGridDB> grid;
  QImage shot;

  bool Make(benchmark::State& state, int64_t games) {
    QString why;
    const QString corpus = PbnCorpusFile(games, why);
    if (corpus.isEmpty()) {
      state.SkipWithError(qPrintable(why));
      return false;
    }
    const QString pbn = dir.filePath(QStringLiteral("deals.pbn"));
    if (!QFile::link(QFileInfo(corpus).absoluteFilePath(), pbn)) {
      state.SkipWithError("cannot link the corpus");
      return false;
    }
    { TBridgeINI converted(pbn, false); }
    file = std::make_unique<TBridgeINI>(dir.filePath(QStringLiteral("deals.sql")), false);
    rows = std::make_unique<TDealFileRows>(file->Connection);
    grid = std::make_unique<TBridgeGridDB>();
    grid->resize(1000, 700);
    grid->SetRowSource(rows.get());
    const char* columns[] = {"ID",       "Date",     "Board",  "North", "South",
                             "Contract", "Declarer", "Result", "Score"};
    for (const char* c : columns) {
      TDBGridColumn column;
      column.Column.Title.Caption = QString::fromLatin1(c);
      column.Column.Width = 100;
      column.FieldName = QString::fromLatin1(c);
      grid->AddColumn(column);
    }
    grid->show();
    shot = QImage(grid->size(), QImage::Format_ARGB32);
    return grid->SetSQL(kSQL);
  }
  void Paint() { grid->render(&shot); }
};

void BM_GridTitleClickSort(benchmark::State& state) {
  Fixture f;
  RecordingFeedback feedback;
  if (!f.Make(state, state.range(0))) return;
  ReportLoad(state);
  const struct {
    const char* name;
    uint8_t kind;
  } sorts[] = {{"Contract", 12}, {"North", 3}, {"Score", 7}, {"Date", 0}};
  size_t k = 0;
  for (auto _ : state) {
    QString sql = f.grid->SQL();
    f.grid->FormatOptions.SortColumnName = QString::fromLatin1(sorts[k % 4].name);
    f.grid->FormatOptions.SortKind = sorts[k % 4].kind;
    f.grid->FormatOptions.SortAscending = (k / 4) % 2 == 0;
    f.grid->SetSortSQL(int(k % 4), sql);
    f.grid->SetSQL(sql);
    f.Paint();
    ++k;
  }
  if (f.grid->RecordCount() != state.range(0)) state.SkipWithError("rows missing");
}
BENCHMARK(BM_GridTitleClickSort)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(8);

// A jump to another place and paint, across the whole file in 40 steps (each step
// reads rows that were not in view before, the last step the end). Second argument 1:
// the rows sorted by North as a title click leaves them; 0: in the file's order.
void BM_GridScrollPage(benchmark::State& state) {
  Fixture f;
  RecordingFeedback feedback;
  if (!f.Make(state, state.range(0))) return;
  if (state.range(1) != 0) {
    QString sql = f.grid->SQL();
    f.grid->FormatOptions.SortColumnName = QStringLiteral("North");
    f.grid->FormatOptions.SortKind = 3;
    f.grid->SetSortSQL(3, sql);
    f.grid->SetSQL(sql);
  }
  ReportLoad(state);
  QScrollBar* bar = f.grid->verticalScrollBar();
  int step = 0;
  for (auto _ : state) {
    bar->setValue(bar->maximum() * (step % 40) / 39);
    f.Paint();
    ++step;
  }
}
BENCHMARK(BM_GridScrollPage)
    ->ArgNames({"games", "sorted"})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

// Painting the grid in place, its rows already read: what a jump costs beyond it.
void BM_GridRepaint(benchmark::State& state) {
  Fixture f;
  RecordingFeedback feedback;
  if (!f.Make(state, state.range(0))) return;
  f.grid->verticalScrollBar()->setValue(f.grid->verticalScrollBar()->maximum() / 2);
  f.Paint();
  ReportLoad(state);
  for (auto _ : state) f.Paint();
}
BENCHMARK(BM_GridRepaint)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(40);

// The rows of one page read alone, without painting: Arg rows a page, at 40 places
// across the file sorted by North.
void BM_GridRowPage(benchmark::State& state) {
  Fixture f;
  RecordingFeedback feedback;
  if (!f.Make(state, 100000)) return;
  QString sql = f.grid->SQL();
  f.grid->FormatOptions.SortColumnName = QStringLiteral("North");
  f.grid->FormatOptions.SortKind = 3;
  f.grid->SetSortSQL(3, sql);
  std::unique_ptr<TRowPages> pages = f.rows->OpenPages(sql);
  ReportLoad(state);
  std::vector<QStringList> rows;
  int step = 0;
  for (auto _ : state) {
    pages->Fetch((pages->Count() - state.range(0)) * (step % 40) / 39, int(state.range(0)), rows);
    ++step;
  }
  if (rows.size() != size_t(state.range(0))) state.SkipWithError("rows missing");
}
BENCHMARK(BM_GridRowPage)->Arg(256)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_GridExportCSV(benchmark::State& state) {
  Fixture f;
  RecordingFeedback feedback;
  if (!f.Make(state, state.range(0))) return;
  const QString out = f.dir.filePath(QStringLiteral("grid.csv"));
  for (auto _ : state)
    if (!f.grid->ExportCSV(out, kSQL, nullptr)) return state.SkipWithError("export failed");
  state.counters["MB"] = double(QFileInfo(out).size()) / 1048576.0;
}
BENCHMARK(BM_GridExportCSV)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Sqlite3ShellCSV(benchmark::State& state) {
  Fixture f;
  RecordingFeedback feedback;
  if (!f.Make(state, state.range(0))) return;
  f.file->Commit();
  const QString db = f.dir.filePath(QStringLiteral("deals.sql"));
  const QString out = f.dir.filePath(QStringLiteral("shell.csv"));
  for (auto _ : state) {
    QProcess shell;
    shell.setStandardOutputFile(out);
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), QStringLiteral("-readonly"), db, kSQL});
    if (!shell.waitForFinished(600000) || shell.exitCode() != 0) return state.SkipWithError("sqlite3 failed");
  }
  state.counters["MB"] = double(QFileInfo(out).size()) / 1048576.0;
}
BENCHMARK(BM_Sqlite3ShellCSV)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  InitCoreModules();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
