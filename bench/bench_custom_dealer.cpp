// The custom dealer: random completions (counting and drawing), an impossible
// pattern, opening the dealer on a deal file and saving deals into it.
//
// Completions: each benchmark counts the pattern's fitting deals once and draws
// 100,000 of them; BM_CountOnly times the counting alone. Deal files: the corpus
// of bench/make_pbn_corpus.sh (Debian's dealer), converted once outside the
// timings; looked for in $QUORBEL_PBN_CORPUS, else build/pbn-corpus.
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"
#include "pbn_corpus.h"
#include "sources/cust_dealer.h"
#include "sources/custom_deal_file.h"
#include "sources/random_completion.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

TDealPattern OneHandGiven() {
  TDealPattern p{};
  p[0].Suits[3].Cards = (1 << 14) | (1 << 13) | (1 << 5) | (1 << 4) | (1 << 2);
  p[0].Suits[2].Cards = (1 << 12) | (1 << 11) | (1 << 3);
  p[0].Suits[1].Cards = (1 << 14) | (1 << 9);
  p[0].Suits[0].Cards = (1 << 10) | (1 << 8) | (1 << 7);
  return p;
}

// Voids, placeholders and suits closed to the hands given them.
TDealPattern VoidsXClosed() {
  TDealPattern p{};
  p[0].Suits[3].Cards = (1 << 14) | (1 << 13) | (1 << 12);
  p[0].Suits[3].Small = 2;
  p[0].Suits[0].Void = true;
  p[1].Suits[2].Cards = (1 << 14) | (1 << 11);
  p[1].Suits[2].Small = 1;
  p[1].Suits[1].Void = true;
  p[2].Suits[1].Small = 3;
  p[3].Suits[0].Cards = (1 << 13);
  p[3].Suits[3].Void = true;
  return p;
}

TDealPattern Impossible() {
  TDealPattern p{};
  for (int h : {0, 1, 3}) {
    p[h].Suits[0].Void = p[h].Suits[1].Void = true;
  }
  return p;
}

const TDealPattern& PatternOf(int64_t which) {
  static const TDealPattern patterns[] = {OneHandGiven(), VoidsXClosed(), Impossible()};
  return patterns[which];
}

// Counting once and 100,000 draws; a checksum of the draws shows a wrong build.
void BM_Completions(benchmark::State& state) {
  std::mt19937 rng(1);
  uint64_t check = 0;
  for (auto _ : state) {
    const TDealCompletion completion(PatternOf(state.range(0)));
    if (completion.Status() != TDealCompletion::TStatus::Ready) {
      return state.SkipWithError("pattern has no completion");
    }
    for (int i = 0; i < 100000; ++i) {
      const TDeal d = completion.Draw(rng);
      check += uint64_t(d[1][3]) ^ uint64_t(d[2][0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  state.counters["check"] = double(check % 1000003);
}
BENCHMARK(BM_Completions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CountOnly(benchmark::State& state) {
  for (auto _ : state) {
    const TDealCompletion completion(PatternOf(state.range(0)));
    benchmark::DoNotOptimize(completion.Count());
  }
}
BENCHMARK(BM_CountOnly)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A deal file made from the corpus, with a Player table, in a folder of its own.
struct DealFilePlace {
  QTemporaryDir dir;
  QString sql;
  bool Make(benchmark::State& state, int64_t games) {
    QString why;
    const QString corpus = PbnCorpusFile(games, why);
    if (corpus.isEmpty()) {
      state.SkipWithError(qPrintable(why));
      return false;
    }
    const QString pbn = dir.filePath(QStringLiteral("deals.pbn"));
    sql = dir.filePath(QStringLiteral("deals.sql"));
    if (!QFile::link(QFileInfo(corpus).absoluteFilePath(), pbn)) {
      state.SkipWithError("cannot link the corpus");
      return false;
    }
    TBridgeINI converted(pbn, false);
    converted.CreatePlayerTable();
    converted.Commit();
    return converted.IsValid();
  }
};

std::map<int64_t, std::unique_ptr<DealFilePlace>>& Places() {
  static std::map<int64_t, std::unique_ptr<DealFilePlace>> places;
  return places;
}

DealFilePlace* PlaceFor(benchmark::State& state, int64_t games) {
  auto& place = Places()[games];
  if (!place) {
    place = std::make_unique<DealFilePlace>();
    if (!place->Make(state, games)) {
      place.reset();
      return nullptr;
    }
  }
  return place.get();
}

TCustomDeal SimpleDeal(int board) {
  TCustomDeal deal;
  deal.Masks[0][3] = deal.Masks[1][2] = deal.Masks[2][1] = deal.Masks[3][0] = kAllRanks;
  deal.Board = board;
  deal.Calls = {QStringLiteral("1S(1)"), QStringLiteral("Pass"), QStringLiteral("4S")};
  deal.AlertTexts = {{1, QStringLiteral("five")}};
  return deal;
}

// The window made and set up on the open deal file: starting hands, the
// question, the file's last board.
void BM_DealerOpens(benchmark::State& state) {
  DealFilePlace* place = PlaceFor(state, state.range(0));
  if (place == nullptr) return;
  TBridgeINI file(place->sql, false);
  RecordingFeedback feedback;
  feedback.defaultAnswer = true;
  std::mt19937 rng(1);
  for (auto _ : state) {
    TCustDealer dealer(nullptr, rng);
    if (!dealer.Prepare(&file, [](const QString&) { return QString(); })) {
      return state.SkipWithError("dealer could not start");
    }
    benchmark::DoNotOptimize(dealer.BoardNumber);
    dealer.Output.Close();
  }
}
BENCHMARK(BM_DealerOpens)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first save, which drops the Player table, then saves after it.
void BM_FirstSave(benchmark::State& state) {
  DealFilePlace* place = PlaceFor(state, state.range(0));
  if (place == nullptr) return;
  RecordingFeedback feedback;
  feedback.defaultAnswer = true;
  for (auto _ : state) {
    state.PauseTiming();
    {
      TBridgeINI file(place->sql, false);
      file.CreatePlayerTable();
      file.Commit();
    }
    TBridgeINI file(place->sql, false);
    TCustomDealFile out;
    out.ChooseOutputFile(&file, [](const QString&) { return QString(); });
    state.ResumeTiming();
    if (!out.SaveDeal(SimpleDeal(1))) return state.SkipWithError("save failed");
    state.PauseTiming();
    out.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveDeal(benchmark::State& state) {
  DealFilePlace* place = PlaceFor(state, state.range(0));
  if (place == nullptr) return;
  RecordingFeedback feedback;
  feedback.defaultAnswer = true;
  TBridgeINI file(place->sql, false);
  TCustomDealFile out;
  out.ChooseOutputFile(&file, [](const QString&) { return QString(); });
  out.SaveDeal(SimpleDeal(1));  // the Player table goes with the first
  int board = 2;
  for (auto _ : state) {
    if (!out.SaveDeal(SimpleDeal(board++))) return state.SkipWithError("save failed");
  }
  out.Close();
}
BENCHMARK(BM_SaveDeal)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  InitCoreModules();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Places().clear();
  return 0;
}
