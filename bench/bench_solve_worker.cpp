// The solve worker against the direct library call: the opening-lead position of
// deals made by Debian's dealer (bench/make_pbn_corpus.sh), every card valued
// (solutions mode 3), solved directly on this thread and through the worker with
// the answer received back on this thread. Their difference is the price of keeping
// the window responsive; both check that an answer came.
//
//   bench_solve_worker --benchmark_filter='BM_Solve.*'
#include "deals/dds_binding.h"
#include "deals/solve_worker.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <vector>

namespace {

constexpr int kDeals = 40;

// Reads the corpus once and keeps its first kDeals deals in a static vector, so the second
// benchmark reuses them, and each call returns a copy. If the corpus can't be had, the vector
// stays empty, the error is put on this state and the next call tries again.
std::vector<TDDDeal> Positions(benchmark::State& state) {
  static std::vector<TDDDeal> positions;
  if (!positions.empty()) return positions;
  QString why;
  const QString corpus = PbnCorpusFile(10000, why);
  QFile pbn(corpus);
  if (corpus.isEmpty() || !pbn.open(QIODevice::ReadOnly)) {
    state.SkipWithError(qPrintable(why));
    return {};
  }
  while (!pbn.atEnd() && positions.size() < size_t(kDeals)) {
    const QByteArray line = pbn.readLine().trimmed();
    if (!line.startsWith("[Deal \"N:")) continue;
    // Cuts off the 9 characters of [Deal "N: and the closing "], leaving four hands split on
    // spaces, in order from North.
    const QList<QByteArray> hands = line.mid(9, line.size() - 11).split(' ');
    TDDDeal d{};
    // Trump cycles over five values and the leader over four by the position's index, so the
    // positions mix strains and leaders: position 7 gets trump 2 and first 3.
    d.trump = int(positions.size() % 5);
    d.first = int(positions.size() % 4);
    for (int h = 0; h < 4 && h < hands.size(); ++h) {
      const QList<QByteArray> suits = hands[h].split('.');
      // Each card sets bit (rank index + 2) of its suit mask: '2' is index 0 and sets bit 2, 'A'
      // is index 12 and sets bit 14.
      for (int s = 0; s < 4 && s < suits.size(); ++s)
        for (char c : suits[s]) d.remainCards[h][s] |= 1u << (QByteArray("23456789TJQKA").indexOf(c) + 2);
    }
    positions.push_back(d);
  }
  return positions;
}

void BM_SolveDirect(benchmark::State& state) {
  const std::vector<TDDDeal> positions = Positions(state);
  if (positions.empty()) return;
  size_t next = 0;
  int failures = 0;
  for (auto _ : state) {
    TDDDeal d = positions[next];
    TDDCardResults results{};
    // A bad answer doesn't stop the timing; after the loop, any failure marks the whole run as an
    // error.
    if (CallSolveBoard(d, -1, 3, 1, results) != 1 || results.cards == 0) ++failures;
    next = (next + 1) % positions.size();
  }
  if (failures) state.SkipWithError("a solve failed");
  state.SetItemsProcessed(state.iterations());
}

void BM_SolveThroughWorker(benchmark::State& state) {
  const std::vector<TDDDeal> positions = Positions(state);
  if (positions.empty()) return;
  TSolveWorker worker;
  QEventLoop loop;
  int cards = 0;
  // The request id is ignored; only the card count of the latest answer is kept, and 0 stands for
  // a failed solve.
  QObject::connect(&worker, &TSolveWorker::Solved, &loop, [&](quint64, const TSolveAnswer& answer) {
    cards = answer.Code == 1 ? answer.Results.cards : 0;
    loop.quit();
  });
  size_t next = 0;
  int failures = 0;
  for (auto _ : state) {
    TSolveRequest request;
    request.Deal = positions[next];
    worker.Request(request);
    // exec() blocks this thread until the lambda quits the loop, so each iteration holds one
    // request and its answer.
    loop.exec();
    if (cards == 0) ++failures;
    next = (next + 1) % positions.size();
  }
  if (failures) state.SkipWithError("a solve failed");
  state.SetItemsProcessed(state.iterations());
}

// 120 iterations, each position three times; real time is needed because the worker's solving is
// not on this thread's CPU clock.
BENCHMARK(BM_SolveDirect)->Unit(benchmark::kMillisecond)->Iterations(3 * kDeals)->UseRealTime();
BENCHMARK(BM_SolveThroughWorker)->Unit(benchmark::kMillisecond)->Iterations(3 * kDeals)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Without the solver library no benchmark can run, so the program exits with 1 before any
  // starts.
  if (LoadSolverLibrary() != 0) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
