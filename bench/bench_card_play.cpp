// The card play of the real main window with its double-dummy numbers: the first
// 100 deals with a contract made by Debian's dealer (bench/make_pbn_corpus.sh, with their recorded play of
// all 52 cards) are played out card by card with Actual Play. For each position the
// time from the position shown (the card played, its solve asked for) to the
// numbers painted on the cards (the window's answer signal, then a repaint) is
// taken; their median, 95th percentile and longest are reported as counters. A
// 10 ms timer runs beside the play: the longest gap between its ticks while a solve
// runs, less the 10 ms, is the longest the window's event loop stood still during
// the solves. The window's own work before a solve (playing the card, loading the
// next deal) is reported apart as the longest step.
//
//   QT_QPA_PLATFORM=offscreen bench_card_play
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/play_state.h"
#include "deals/open_deal_file.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

constexpr int kDeals = 100;

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
  return values[at];
}

void BM_PlayOutWithNumbers(benchmark::State& state) {
  QString why;
  // Every fifth deal of the corpus is passed out: 150 hold 100 that are played.
  const QString corpus = PbnCorpusFile(150, why);
  if (corpus.isEmpty()) {
    state.SkipWithError(qPrintable(why));
    return;
  }
  Options.AskFileEXT = false;
  TSolver window;
  if (window.StartupFailed) {
    state.SkipWithError("no solver library");
    return;
  }
  Options.AutoPlay = false;
  PlayDelay = 0;
  window.show();
  if (!window.OpenDealFile(corpus)) {
    state.SkipWithError("the corpus did not open");
    return;
  }

  QElapsedTimer clock;
  clock.start();
  qint64 lastTick = clock.elapsed();
  qint64 longestGap = 0;
  QTimer ticker;
  ticker.setInterval(10);
  bool waiting = false;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (waiting) longestGap = std::max(longestGap, now - lastTick);
    lastTick = now;
  });
  qint64 longestStep = 0;  // the window's own work for one card or one deal, before its solve

  std::vector<double> seconds;
  int failures = 0;
  QEventLoop loop;
  QObject::connect(&window, &TSolver::PositionSolved, &loop, &QEventLoop::quit);
  QTimer guard;  // a position that never gets its numbers ends the wait
  guard.setSingleShot(true);
  guard.setInterval(60000);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  QElapsedTimer shown;
  auto* actual = window.Controls.ButActualPlay;
  // Waits for the numbers of the position on the table and paints them.
  auto numbers = [&] {
    longestStep = std::max(longestStep, qint64(shown.elapsed()));
    if (window.SolvePending()) {
      waiting = true;
      lastTick = clock.elapsed();
      guard.start();
      loop.exec();
      guard.stop();
      longestGap = std::max(longestGap, clock.elapsed() - lastTick);
      waiting = false;
    }
    window.repaint();
    if (window.SolvePending()) ++failures;
    seconds.push_back(double(shown.nsecsElapsed()) / 1e9);
  };

  for (auto _ : state) {
    seconds.clear();
    ticker.start();
    lastTick = clock.elapsed();
    longestGap = 0;
    int played = 0;
    for (int game = 0; played < kDeals && game < 150; ++game) {
      shown.start();
      if (!window.ShowGame(QString::number(DealFile->FirstID.toInt() + game))) {
        ++failures;
        continue;
      }
      if (DealFile->CurrentGame.ContractCode == 2) continue;
      numbers();
      while (CardsPlayed < 51 && actual && actual->isEnabled()) {
        const int before = CardsPlayed;
        shown.start();
        window.ButActualPlayClick();
        if (CardsPlayed == before) break;
        numbers();
      }
      if (CardsPlayed < 51) ++failures;
      ++played;
    }
    ticker.stop();
  }
  if (failures) state.SkipWithError("a position got no numbers or a deal was not played out");
  state.counters["positions"] = double(seconds.size());
  state.counters["median_ms"] = Percentile(seconds, 0.5) * 1000;
  state.counters["p95_ms"] = Percentile(seconds, 0.95) * 1000;
  state.counters["longest_ms"] = Percentile(seconds, 1.0) * 1000;
  state.counters["event_loop_stall_ms"] = double(std::max<qint64>(0, longestGap - 10));
  state.counters["longest_step_ms"] = double(longestStep);
  state.counters["cores"] = double(QThread::idealThreadCount());
}

BENCHMARK(BM_PlayOutWithNumbers)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  InitCoreModules();
  // The window reads and writes settings: the benchmark keeps the user's apart.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
