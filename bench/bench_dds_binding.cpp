// The solver binding's two heavy paths:
//  - the solve before each card while a deal is played (100 random deals played
//    out with the solver's own best card; median and 95th percentile per solve),
//  - the double-dummy tables of 320 deals in batches through the binding, next
//    to the bare library call on the same deals, and their ratio.
// Deals come from a fixed seed. Answers are checked: with best play the
// declaring side's double-dummy total never changes during the play and equals
// the tricks it ends with, and the binding's tables equal the bare call's.
#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "deals/dds_binding.h"
#include "deals/seat.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSeed = 20261214;

std::vector<TDeal> RandomDeals(int count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<TDeal> deals(count);
  for (TDeal& deal : deals) {
    deal = {};
    std::array<int, 52> cards;
    for (int i = 0; i < 52; ++i) cards[i] = i;
    for (int i = 51; i > 0; --i) std::swap(cards[i], cards[rng() % uint32_t(i + 1)]);
    for (int i = 0; i < 52; ++i) deal[i / 13][cards[i] / 13] |= 1 << (cards[i] % 13 + 2);
  }
  return deals;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
  return values[i];
}

struct SeatsForBench {
  SeatsForBench() {
    for (int p = 0; p < 4; ++p) Seats[p] = new TSeat(uint8_t(p));
  }
  ~SeatsForBench() {
    for (TSeat*& seat : Seats) {
      delete seat;
      seat = nullptr;
    }
  }
};

// Plays one deal out, solving before every card; returns false when a check fails.
bool PlayDeal(const TDeal& deal, uint8_t strain, uint8_t declarer, std::vector<double>& millis) {
  for (int p = 0; p < 4; ++p) {
    for (int s = 0; s < 4; ++s) Seats[p]->Suits[s].Cards = deal[p][s];
    Seats[p]->DealCards(strain);
    Seats[p]->TrickCard = 0;
  }
  TrickLeader = SeatToPlay = uint8_t((declarer + 1) & 3);
  TrickPosition = 1;
  CardsPlayed = TricksDone = DeclarerTricks = 0;
  int expected = -1;
  for (int n = 0; n < 52; ++n) {
    const bool defenders = SideParity(SeatToPlay, declarer) != 0;
    const auto start = std::chrono::steady_clock::now();
    const int total = SolvePosition(1, defenders, strain, 0);
    millis.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (expected < 0) expected = total;
    if (total != expected) return false;

    CurrentCard = SolverBestCard;
    const int suit = CurrentCard & 3;
    TSeat* seat = Seats[SeatToPlay];
    seat->Suits[suit].Cards &= ~(CurrentCard & ~3);
    seat->Suits[suit].Length -= 1;
    seat->TrickCard = CurrentCard;
    if (TrickPosition == 1 || BeatsWinningCard(suit, strain)) {
      if (TrickPosition == 1) LedSuit = uint8_t(suit);
      WinningCard = CurrentCard;
      WinningSuit = uint8_t(suit);
      WinningSeat = SeatToPlay;
    }
    ++CardsPlayed;
    if (TrickPosition == 4) {
      TricksDone = CardsPlayed / 4;
      if (SideParity(WinningSeat, declarer) == 0) ++DeclarerTricks;
      TrickLeader = SeatToPlay = WinningSeat;
      TrickPosition = 1;
      for (TSeat* s : Seats) s->TrickCard = 0;
    } else {
      ++TrickPosition;
      SeatToPlay = uint8_t((SeatToPlay + 1) & 3);
    }
  }
  return DeclarerTricks == expected;
}

void BM_SolveBeforeEachCard(benchmark::State& state) {
  const std::vector<TDeal> deals = RandomDeals(int(state.range(0)), kSeed);
  SeatsForBench seats;
  std::vector<double> millis;
  RecordingFeedback feedback;  // any solver message is a failure
  int failures = 0;
  for (auto _ : state) {
    millis.clear();
    for (size_t i = 0; i < deals.size(); ++i)
      if (!PlayDeal(deals[i], uint8_t(i % 5), uint8_t(i % 4), millis)) ++failures;
  }
  if (!feedback.messages().isEmpty()) state.SkipWithError("the solver reported an error");
  if (failures) state.SkipWithError("double-dummy total changed under best play");
  state.counters["solves"] = double(millis.size());
  state.counters["median_ms"] = Percentile(millis, 0.5);
  state.counters["p95_ms"] = Percentile(millis, 0.95);
  state.counters["max_ms"] = Percentile(millis, 1.0);
  state.SetItemsProcessed(int64_t(millis.size()));
}
BENCHMARK(BM_SolveBeforeEachCard)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<std::string> TableDealTexts(int count) {
  std::vector<std::string> texts;
  for (const TDeal& deal : RandomDeals(count, kSeed + 1))
    texts.push_back(DealToPBN(North, deal).toStdString());
  return texts;
}

// The bare library call's results, kept to check the binding's.
std::vector<ddTableResults> BareResults;

void BM_TablesThroughBinding(benchmark::State& state) {
  const std::vector<std::string> texts = TableDealTexts(int(state.range(0)));
  std::vector<ddTableResults> results(texts.size());
  int failures = 0;
  for (auto _ : state) {
    for (size_t first = 0; first < texts.size(); first += SolverBatchSize) {
      const int count = int(std::min(texts.size() - first, size_t(SolverBatchSize)));
      for (int i = 0; i < count; ++i) {
        std::memset(TableDeals.deals[i].cards, 0, sizeof TableDeals.deals[i].cards);
        std::strncpy(TableDeals.deals[i].cards, texts[first + i].c_str(), 79);
      }
      if (CallCalcAllTables(count) != RETURN_NO_FAULT) ++failures;
      for (int i = 0; i < count; ++i) results[first + i] = TableResults.results[i];
    }
  }
  if (BareResults.size() == results.size())
    for (size_t i = 0; i < results.size(); ++i)
      if (std::memcmp(&results[i], &BareResults[i], sizeof results[i]) != 0) ++failures;
  if (failures) state.SkipWithError("tables differ from the bare library call");
  state.SetItemsProcessed(state.iterations() * int64_t(texts.size()));
}

void BM_TablesBareLibrary(benchmark::State& state) {
  const std::vector<std::string> texts = TableDealTexts(int(state.range(0)));
  static ddTableDealsPBN in;
  static ddTablesRes out;
  static allParResults par;
  int filter[DDS_STRAINS] = {0, 0, 0, 0, 0};
  BareResults.assign(texts.size(), ddTableResults{});
  int failures = 0;
  for (auto _ : state) {
    for (size_t first = 0; first < texts.size(); first += MAXNOOFTABLES) {
      const int count = int(std::min(texts.size() - first, size_t(MAXNOOFTABLES)));
      in.noOfTables = count;
      for (int i = 0; i < count; ++i) {
        std::memset(in.deals[i].cards, 0, sizeof in.deals[i].cards);
        std::strncpy(in.deals[i].cards, texts[first + i].c_str(), 79);
      }
      if (::CalcAllTablesPBN(&in, -1, filter, &out, &par) != RETURN_NO_FAULT) ++failures;
      for (int i = 0; i < count; ++i) BareResults[first + i] = out.results[i];
    }
  }
  if (failures) state.SkipWithError("library call failed");
  state.SetItemsProcessed(state.iterations() * int64_t(texts.size()));
}
// The bare call runs first so that the binding's results can be checked against it.
BENCHMARK(BM_TablesBareLibrary)->Arg(320)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TablesThroughBinding)->Arg(320)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the ratio of the binding's batch time to the bare call's after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      if (name.find("BM_TablesBareLibrary") == 0) bare_ = run.GetAdjustedRealTime();
      if (name.find("BM_TablesThroughBinding") == 0) binding_ = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (bare_ > 0 && binding_ > 0)
      std::printf("tables of 320 deals: binding / bare library = %.3f\n", binding_ / bare_);
  }

 private:
  double bare_ = 0, binding_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  InitCoreModules();
  if (LoadSolverLibrary() != 0) return 1;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  FreeSolverMemory();
  return 0;
}
