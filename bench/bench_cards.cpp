// Writing deal texts: the step every importer and the solver binding run per deal.
#include "core/cards.h"

#include <benchmark/benchmark.h>

#include <random>

static void BM_DealToPBN(benchmark::State& state) {
  // A fixed seed gives the same 1,024 deals on every run.
  std::mt19937 rng(12345);
  std::vector<TDeal> deals(1024);
  for (TDeal& deal : deals) {
    // Cleared first, since the loop below only ORs bits in.
    deal = {};
    std::array<int, 52> cards;
    for (int i = 0; i < 52; ++i) cards[i] = i;
    std::shuffle(cards.begin(), cards.end(), rng);
    // Hand is i / 13, suit is cards[i] / 13 and rank bit is cards[i] % 13 + 2, so bits 2 to 14;
    // card 51 sets bit 14 of suit 3.
    for (int i = 0; i < 52; ++i) deal[i / 13][cards[i] / 13] |= 1 << (cards[i] % 13 + 2);
  }
  size_t total = 0;
  for (auto _ : state)
    for (const TDeal& deal : deals) total += DealToPBN(North, deal).size();
  benchmark::DoNotOptimize(total);
  // Counts deals written, 1,024 per iteration.
  state.SetItemsProcessed(state.iterations() * int64_t(deals.size()));
}
BENCHMARK(BM_DealToPBN);

BENCHMARK_MAIN();
