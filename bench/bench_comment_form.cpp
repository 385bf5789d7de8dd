// The comment window filled for one deal of a deal file of 100,000 games
// (bench/make_pbn_corpus.sh, Debian's dealer; every game has an alert and a comment):
// the rows read from table Data by the deal's ID, the grid filled from them, and for
// deals with an HTML comment the page built and laid out. Deals are taken in a
// stride across the file, so no two fills in a row read the same pages. The model's
// part alone, and the store of edited rows with its commit, are measured beside it.
// Time is wall-clock; "load1" is the machine's one-minute load average when the run
// began, as the figures mean little without it on a shared machine.
#include "controls/bridge_grid.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/deal_notes.h"
#include "deals/open_deal_file.h"
#include "mainwindow/comment_form.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

void ReportLoad(benchmark::State& state) {
  double load[1] = {0};
  if (getloadavg(load, 1) == 1) state.counters["load1"] = load[0];
}

constexpr int kHtmlDeals = 200;
constexpr int64_t kNotedSteps = 50000;  // the counter rows/fill shows 14 while the fills stay among them

// One converted file for every benchmark of the run: the conversion takes far longer
// than all the fills together.
struct Shared {
  QTemporaryDir dir;
  std::unique_ptr<TBridgeINI> file;
  int64_t games = 0;
  QString error;
};

Shared& SharedFile(int64_t games) {
  static Shared shared;
  if (shared.file || !shared.error.isEmpty()) return shared;
  const QString corpus = PbnCorpusFile(games, shared.error);
  if (corpus.isEmpty()) return shared;
  const QString pbn = shared.dir.filePath(QStringLiteral("deals.pbn"));
  if (!QFile::link(QFileInfo(corpus).absoluteFilePath(), pbn)) {
    shared.error = QStringLiteral("cannot link the corpus");
    return shared;
  }
  RecordingFeedback quiet;
  { TBridgeINI converted(pbn, false); }
  shared.file = std::make_unique<TBridgeINI>(shared.dir.filePath(QStringLiteral("deals.sql")), false);
  shared.games = shared.file->CountRows(QStringLiteral("Game"));
  // Some deals carry an HTML comment, as files from a teacher do.
  for (int i = 0; i < kHtmlDeals; ++i) {
    const QString id = QString::number(1 + int64_t(i) * (shared.games / kHtmlDeals));
    shared.file->WriteData(id, QStringLiteral("_Quorbel"),
                           QStringLiteral("{\r\nOpen 1\\NT with 15-17; lead the \\H3 against 3\\NT.\r\n"
                                          "Partner's \\S signal asks for a \\d switch.\r\n}"));
  }
  // The deals the fills visit carry a full set of notes: alerts, play notes and a
  // tag comment, as a file a player annotated.
  for (int64_t step = 0; step < kNotedSteps; ++step) {
    const QString id = QString::number(1 + (step * 7919) % shared.games);
    for (const auto& [key, value] : {std::pair{"Note1", "15-17"},
                                     {"Note2", "transfer to \\H"},
                                     {"Note10", "forcing"},
                                     {"PlayNoteS3", "low from three small"},
                                     {"PlayNoteHA", "ace first"}})
      shared.file->WriteData(id, QLatin1String(key), QLatin1String(value));
    shared.file->WriteData(id, QStringLiteral("_Event"), QStringLiteral("\"Monday pairs\",\"second line\""));
  }
  shared.file->Commit();
  DealFile = shared.file.get();
  return shared;
}

QString DealAt(const Shared& shared, int64_t step) {
  // A stride prime to the count walks the whole file before it repeats.
  return QString::number(1 + (step * 7919) % shared.games);
}

void BM_CommentFormFill(benchmark::State& state) {
  Shared& shared = SharedFile(state.range(0));
  if (!shared.file) {
    state.SkipWithError(qPrintable(shared.error));
    return;
  }
  ReportLoad(state);
  TCommentForm form(nullptr);
  form.resize(460, 320);
  int64_t step = 0, rows = 0;
  for (auto _ : state) {
    shared.file->CurrentGame.ID = DealAt(shared, step++);
    form.LoadComments();
    rows += form.Memo->RowCount();
  }
  state.SetItemsProcessed(step);
  state.counters["rows/fill"] = double(rows) / double(step);
}
BENCHMARK(BM_CommentFormFill)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CommentFormFillHtml(benchmark::State& state) {
  Shared& shared = SharedFile(state.range(0));
  if (!shared.file) {
    state.SkipWithError(qPrintable(shared.error));
    return;
  }
  ReportLoad(state);
  TCommentForm form(nullptr);
  form.resize(460, 320);
  int64_t step = 0;
  for (auto _ : state) {
    const int64_t i = step++ % kHtmlDeals;
    shared.file->CurrentGame.ID = QString::number(1 + i * (shared.games / kHtmlDeals));
    form.LoadComments();
    if (!form.HtmlMode) state.SkipWithError("no HTML comment read");
  }
  state.SetItemsProcessed(step);
}
BENCHMARK(BM_CommentFormFillHtml)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadNoteRows(benchmark::State& state) {
  Shared& shared = SharedFile(state.range(0));
  if (!shared.file) {
    state.SkipWithError(qPrintable(shared.error));
    return;
  }
  ReportLoad(state);
  int64_t step = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadNoteRows(*shared.file, DealAt(shared, step++), false, false));
  state.SetItemsProcessed(step);
}
BENCHMARK(BM_ReadNoteRows)->Arg(100000)->Unit(benchmark::kMillisecond);

// Check, delete, write and commit the rows of one deal; the commit waits for the disk.
void BM_SaveNoteRows(benchmark::State& state) {
  Shared& shared = SharedFile(state.range(0));
  if (!shared.file) {
    state.SkipWithError(qPrintable(shared.error));
    return;
  }
  ReportLoad(state);
  int64_t step = 0;
  for (auto _ : state) {
    const QString id = DealAt(shared, step++);
    QStringList rows = ReadNoteRows(*shared.file, id, false, false);
    rows.insert(1, QStringLiteral("(9) added by the benchmark"));
    const TNotesPlan plan = PlanNoteRows(rows, false);
    if (!SaveNoteRows(*shared.file, id, plan)) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(step);
}
BENCHMARK(BM_SaveNoteRows)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  InitCoreModules();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DealFile = nullptr;
  return 0;
}
