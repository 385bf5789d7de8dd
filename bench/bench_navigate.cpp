// Moving between deals in the real main window, on deal files of 10,000, 100,000 and
// (with QUORBEL_MILLION=1) 1,000,000 games made from Debian's dealer
// (bench/make_pbn_corpus.sh), converted once and given Player rows directly, so the
// window's deal list holds every game.
//
// BM_NextDealKey: an F3 key press delivered to the window until the next deal is
// painted (the press through the window's shortcut, the step in the deal list, the
// game loaded and shown, a synchronous repaint). The double-dummy numbers are off:
// their solve runs on its own worker and is measured by bench_card_play. Median,
// 95th percentile and longest of the steps are counters.
// BM_JumpByDate: the jump dialog's OK with a date (any day of the file's range; the
// games are given a date every other day), then the game found shown and painted.
// BM_JumpByID: the same with an ID anywhere in the file.
// The window is opened on the file before the timing; the steps start at once, while
// the deal list is still being read in the background.
//
//   QT_QPA_PLATFORM=offscreen bench_navigate --benchmark_filter='/100000'
#include "core/options.h"
#include "deals/deal_file_globals.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"
#include "mainwindow/jump_dialog.h"
#include "mainwindow/solver.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
  return values[at];
}

double LoadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

// The deal file of that many games, converted and given Player rows on first use.
QString DealFileOf(benchmark::State& state, int64_t games) {
  static std::map<int64_t, QString> built;
  if (games > 100000 && qEnvironmentVariable("QUORBEL_MILLION") != QLatin1String("1")) {
    state.SkipWithError("set QUORBEL_MILLION=1 for the files of a million deals");
    return {};
  }
  static QTemporaryDir dir;
  if (auto found = built.find(games); found != built.end()) return found->second;
  QString why;
  const QString corpus = PbnCorpusFile(games, why);
  if (corpus.isEmpty()) {
    state.SkipWithError(qPrintable(why));
    return {};
  }
  const QString pbn = dir.filePath(QStringLiteral("deals-%1.pbn").arg(games));
  QFile::copy(corpus, pbn);
  const QString sql = dir.filePath(QStringLiteral("deals-%1.sql").arg(games));
  {
    TBridgeINI file(pbn, false);
    SqlQuery insert(file.Connection);
    const QString codes(FilterCodesWidth - 2, QLatin1Char('A'));
    if (!file.IsValid() || !file.CreatePlayerTable() ||
        !insert.Exec(
            QStringLiteral("INSERT INTO Player (IDNo, FP, FilterCodes) SELECT ID, '0', ?1 FROM Game"),
            {codes}) ||
        // A date every other day for each 50 games, so a jump can land on a day
        // between two games' dates.
        !file.Connection.Execute(QStringLiteral(
            "UPDATE Game SET Date=strftime('%Y.%m.%d', '2019-01-01', '+' || (2 * (ID / 50)) || ' days')")) ||
        !file.Commit()) {
      state.SkipWithError("cannot build the deal file");
      return {};
    }
  }
  QFile::remove(pbn);
  return built.emplace(games, sql).first->second;
}

struct TWindow {
  std::unique_ptr<TSolver> window;
  QString file;
};

// One window for the run, reopened on the file a benchmark asks for; closed before
// the application ends.
TWindow shared;

TSolver* WindowOn(benchmark::State& state, int64_t games) {
  const QString file = DealFileOf(state, games);
  if (file.isEmpty()) return nullptr;
  if (!shared.window) {
    Options.AskFileEXT = false;
    shared.window = std::make_unique<TSolver>();
    if (shared.window->StartupFailed) {
      state.SkipWithError("no solver library");
      return nullptr;
    }
    shared.window->resize(1280, 800);
    shared.window->show();
  }
  if (shared.file != file) {
    if (!shared.window->OpenDealFile(file)) {
      state.SkipWithError("the deal file did not open");
      return nullptr;
    }
    shared.file = file;
  }
  Options.DDCardsOn = false;
  Options.ShowDDBidding = false;
  QApplication::processEvents();
  return shared.window.get();
}

void BM_NextDealKey(benchmark::State& state) {
  TSolver* window = WindowOn(state, state.range(0));
  if (!window) return;
  QApplication::setActiveWindow(window);
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QAction* next = window->Command(QStringLiteral("NextHand1"));
  std::vector<double> ms;
  int64_t byKey = 0;
  QElapsedTimer clock;
  for (auto _ : state) {
    const QString before = DealFile->CurrentGame.ID;
    clock.start();
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(target, &over);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    if (DealFile->CurrentGame.ID != before)
      ++byKey;
    else if (next->isEnabled())
      next->trigger();  // the platform took the key elsewhere: the command the key runs
    window->repaint();
    ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    if (DealFile->DealList.AtLast()) {
      state.PauseTiming();
      DealFile->DealList.First();
      window->NextDealClick(nullptr);
      state.ResumeTiming();
    }
  }
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p95_ms"] = Percentile(ms, 0.95);
  state.counters["longest_ms"] = Percentile(ms, 1.0);
  state.counters["by_key"] = double(byKey) / double(std::max<size_t>(1, ms.size()));
  state.counters["deals"] = double(DealFile->DealList.LoadedCount());
  state.counters["cores"] = double(QThread::idealThreadCount());
  state.counters["load"] = LoadAverage();
}

void BM_JumpByDate(benchmark::State& state) {
  TSolver* window = WindowOn(state, state.range(0));
  if (!window) return;
  // Dates spread over the file's range, some between its games.
  QStringList dates;
  {
    SqlQuery q(DealFile->Connection);
    q.Open(QStringLiteral("SELECT MIN(Date), MAX(Date) FROM Game"));
    const QDate first = QDate::fromString(q.Text(0), QStringLiteral("yyyy.MM.dd"));
    const QDate last = QDate::fromString(q.Text(1), QStringLiteral("yyyy.MM.dd"));
    for (QDate d = first; d.isValid() && d <= last; d = d.addDays(1))
      dates << d.toString(QStringLiteral("yyyy.MM.dd"));
  }
  if (dates.isEmpty()) {
    state.SkipWithError("no dates");
    return;
  }
  std::mt19937 random(11);
  std::vector<double> ms;
  QElapsedTimer clock;
  int64_t missed = 0;
  for (auto _ : state) {
    const QString date = dates.at(int(random() % uint32_t(dates.size())));
    clock.start();
    TJumpForm jump(*DealFile, window);
    jump.DateEdit->setText(date);
    jump.OKBtnClick();
    if (jump.result() != QDialog::Accepted) {
      ++missed;
      continue;
    }
    DealFile->DealList.Locate(DealFile->CurrentID);
    window->NextDealClick(nullptr);
    window->repaint();
    ms.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  if (missed) state.SkipWithError("a date found no game");
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p95_ms"] = Percentile(ms, 0.95);
  state.counters["longest_ms"] = Percentile(ms, 1.0);
  state.counters["dates"] = double(dates.size());
  state.counters["cores"] = double(QThread::idealThreadCount());
  state.counters["load"] = LoadAverage();
}

void BM_JumpByID(benchmark::State& state) {
  TSolver* window = WindowOn(state, state.range(0));
  if (!window) return;
  std::mt19937 random(13);
  std::vector<double> ms;
  QElapsedTimer clock;
  int64_t missed = 0;
  const uint32_t last = DealFile->LastID.toUInt();
  for (auto _ : state) {
    const QString id = QString::number(1 + random() % std::max<uint32_t>(last, 1));
    clock.start();
    TJumpForm jump(*DealFile, window);
    jump.IDEdit->setText(id);
    jump.OKBtnClick();
    if (jump.result() != QDialog::Accepted) {
      ++missed;
      continue;
    }
    DealFile->DealList.Locate(DealFile->CurrentID);
    window->NextDealClick(nullptr);
    window->repaint();
    if (DealFile->CurrentGame.ID != id) ++missed;
    ms.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  if (missed) state.SkipWithError("an ID was not shown");
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p95_ms"] = Percentile(ms, 0.95);
  state.counters["longest_ms"] = Percentile(ms, 1.0);
  state.counters["cores"] = double(QThread::idealThreadCount());
  state.counters["load"] = LoadAverage();
}

BENCHMARK(BM_NextDealKey)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpByDate)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpByID)->Arg(100000)->Arg(1000000)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  shared.window.reset();
  benchmark::Shutdown();
  return 0;
}
