// Scoring a whole file: the Player table and the reports score every deal and
// turn the difference between the rooms into IMPs. Both must stay allocation
// free; this program counts heap allocations inside the timed loops and fails
// the run (not on time, on allocations or wrong answers).
#include "core/scoring.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<int64_t> allocations{0};

struct Result {
  int code;
  TBidHandtype declarer;
  int tricks;
  bool vulnerable;
};

// A fixed linear congruential sequence: the same results on every machine
// and library, unlike the standard distributions.
std::vector<Result> MakeResults(int64_t count) {
  std::vector<Result> results;
  results.reserve(size_t(count));
  uint64_t x = 0x2545F4914F6CDD1DULL;
  auto next = [&x](uint32_t bound) {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    return uint32_t((x >> 33) % bound);
  };
  for (int64_t i = 0; i < count; ++i) {
    const int level = 1 + int(next(7));
    const int strain = int(next(5));
    const uint32_t d = next(10);  // mostly undoubled, as real files are
    const int doubled = d < 7 ? 0 : d < 9 ? 1 : 2;
    const int made = level + 6 + int(next(5)) - 2;  // two down to two over
    results.push_back({strain + 5 * level - 2 + 36 * doubled, TBidHandtype(next(4)),
                       made < 0    ? 0
                       : made > 13 ? 13
                                   : made,
                       next(2) == 1});
  }
  return results;
}

// Known scores that a wrong build would miss.
bool ScoresLookRight() {
  const int threeNT = 4 + 5 * 3 - 2, fourSpades = 3 + 5 * 4 - 2;
  return ContractScore(threeNT, North, 9, false) == 400 &&
         ContractScore(fourSpades + 36, South, 10, true) == 790 &&
         ContractScore(fourSpades + 72, North, 9, true) == -400 &&
         NSContractScore(threeNT, East, 9, true) == -600 && ScoreToIMPs(-430) == -10 &&
         ScoreToIMPs(19) == 0 && ScoreToIMPs(7600) == 24;
}

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

static void BM_ContractScore(benchmark::State& state) {
  const std::vector<Result> results = MakeResults(state.range(0));
  if (!ScoresLookRight()) return state.SkipWithError("wrong scores");
  int64_t expected = 0;
  for (const Result& r : results) expected += NSContractScore(r.code, r.declarer, r.tricks, r.vulnerable);
  int64_t allocated = 0;
  for (auto _ : state) {
    const int64_t before = allocations.load(std::memory_order_relaxed);
    int64_t total = 0;
    for (const Result& r : results) total += NSContractScore(r.code, r.declarer, r.tricks, r.vulnerable);
    allocated += allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(total);
    if (total != expected) return state.SkipWithError("scores differ between runs");
  }
  if (allocated != 0) return state.SkipWithError("scoring allocated memory");
  state.counters["checksum"] = double(expected);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ContractScore)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Two rooms per board: score both results and convert the difference.
static void BM_ScoreAndIMPs(benchmark::State& state) {
  const std::vector<Result> results = MakeResults(state.range(0));
  if (!ScoresLookRight()) return state.SkipWithError("wrong scores");
  auto run = [&results] {
    int64_t imps = 0;
    for (size_t i = 0; i + 1 < results.size(); i += 2) {
      const Result& a = results[i];
      const Result& b = results[i + 1];
      imps += ScoreToIMPs(NSContractScore(a.code, a.declarer, a.tricks, a.vulnerable) -
                          NSContractScore(b.code, b.declarer, b.tricks, b.vulnerable));
    }
    return imps;
  };
  const int64_t expected = run();
  int64_t allocated = 0;
  for (auto _ : state) {
    const int64_t before = allocations.load(std::memory_order_relaxed);
    const int64_t imps = run();
    allocated += allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(imps);
    if (imps != expected) return state.SkipWithError("IMPs differ between runs");
  }
  if (allocated != 0) return state.SkipWithError("IMP conversion allocated memory");
  state.counters["checksum"] = double(expected);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScoreAndIMPs)->Arg(1000000)->Unit(benchmark::kMillisecond);

// IMP conversion alone over every difference two contract scores can make.
static void BM_ScoreToIMPs(benchmark::State& state) {
  std::vector<int32_t> diffs(size_t(state.range(0)));
  for (size_t i = 0; i < diffs.size(); ++i) diffs[i] = int32_t(i % 15201) - 7600;
  int64_t allocated = 0;
  for (auto _ : state) {
    const int64_t before = allocations.load(std::memory_order_relaxed);
    int64_t total = 0;
    for (int32_t d : diffs) total += ScoreToIMPs(d);
    allocated += allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(total);
  }
  if (allocated != 0) return state.SkipWithError("IMP conversion allocated memory");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScoreToIMPs)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
