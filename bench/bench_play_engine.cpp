// Replaying the recorded play of every game of the 10,000-deal corpus with the
// trick-play engine, headless, as the main window does when it shows a deal: the
// record's hands dealt into the four seats, then the recorded play replayed to fill
// the play history. The games are loaded from the converted deal file first; only
// the dealing and the replays are timed.
//
// The corpus plays each trick with the next card of every hand (spades first), so
// most tricks hold revokes: they replay as recorded, all 52 cards of every game
// that has a contract. Reported: time per pass over the corpus, games per second.
//
// Input: bench/make_pbn_corpus.sh's deals-10000.pbn, looked for in
// $QUORBEL_PBN_CORPUS, else build/pbn-corpus below the current folder.
#include "core/bridge_types.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/play_engine.h"
#include "deals/seat.h"
#include "deals/sqlite_db.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {

struct HeadlessSeats {
  HeadlessSeats() {
    for (int p = 0; p < 4; ++p) Seats[size_t(p)] = new TSeat(uint8_t(p));
  }
  ~HeadlessSeats() {
    for (TSeat*& seat : Seats) {
      delete seat;
      seat = nullptr;
    }
  }
};

void BM_ReplayRecordedPlay(benchmark::State& state) {
  const int64_t games = state.range(0);
  QString why;
  const QString corpus = PbnCorpusFile(games, why);
  if (corpus.isEmpty()) return state.SkipWithError(qPrintable(why));
  QTemporaryDir dir;
  const QString pbn = dir.filePath(QStringLiteral("deals.pbn"));
  if (!dir.isValid() || !QFile::link(QFileInfo(corpus).absoluteFilePath(), pbn))
    return state.SkipWithError("cannot link the corpus file");
  RecordingFeedback feedback;
  HeadlessSeats seats;

  // Every game loaded into a record of its own, as a deal shown would be.
  std::vector<std::unique_ptr<TFillRecord>> records;
  {
    TBridgeINI file(pbn, false);
    QStringList ids;
    SqlQuery query(file.Connection);
    if (query.Open(QStringLiteral("SELECT ID FROM Game ORDER BY ID ASC")))
      for (; !query.Eof(); query.Next()) ids << query.Text(0);
    query.Close();
    if (int64_t(ids.size()) != games) return state.SkipWithError("the deal file lacks games");
    records.reserve(size_t(ids.size()));
    for (const QString& id : ids) {
      auto record = std::make_unique<TFillRecord>();
      file.LoadGame(id, *record, false);
      if (!record->DealValid) return state.SkipWithError("a game without a valid deal");
      records.push_back(std::move(record));
    }
  }
  ProgramPhase = 2;

  for (auto _ : state) {
    int64_t cards = 0;
    for (const auto& record : records) {
      LoadSeatsFromGame(*record);
      SeatToPlay = SeatAfter(record->DeclarerSeat);
      ReplayRecordedPlay(*record);
      for (int k = 0; k < 52 && record->PlayHistory[size_t(k)].Card != 0; ++k) ++cards;
    }
    // Four games in five have a contract and the play of all 52 cards.
    if (cards != games / 5 * 4 * 52) {
      why = QStringLiteral("%1 cards replayed").arg(cards);
      return state.SkipWithError(qPrintable(why));
    }
    benchmark::DoNotOptimize(cards);
  }
  state.SetItemsProcessed(state.iterations() * games);
}
BENCHMARK(BM_ReplayRecordedPlay)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  InitCoreModules();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
