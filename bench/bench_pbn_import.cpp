// Converting a PBN file into a deal file: reading the text with encoding detection
// and the PBN reader writing every game, as opening a ".pbn" file does
// (ImportPBNFile: the file is read as a stream of lines, never held whole).
//
// Input: the files of bench/make_pbn_corpus.sh (deals-10000.pbn, deals-100000.pbn),
// looked for in $QUORBEL_PBN_CORPUS, else build/pbn-corpus below the current folder.
// Checks the number of games and a sample of the stored values; reports the file
// size and the process's peak memory so far (run one size per process to read it
// for that size alone: --benchmark_filter=BM_ImportPBN/100000).
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/pbn_reader.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void BM_ImportPBN(benchmark::State& state) {
  const int64_t games = state.range(0);
  QString why;
  const QString file = PbnCorpusFile(games, why);
  if (file.isEmpty()) {
    state.SkipWithError(qPrintable(why));
    return;
  }
  const double fileMB = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
  RecordingFeedback feedback;  // problems and notes are counted, not shown
  int64_t stored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<QTemporaryDir>();
    const QString target = dir->filePath(QStringLiteral("deals.pbn"));
    feedback.clear();
    state.ResumeTiming();

    {
      TBDB db(target, false);
      TFillRecord record;
      if (!ImportPBNFile(file, record, db)) {
        state.SkipWithError("cannot read the corpus file");
        return;
      }

      state.PauseTiming();
      stored = db.CountRows(QStringLiteral("Game"));
      const QString last = QString::number(games);
      const bool sample = db.ReadGameField(last, QStringLiteral("Board"), QString()) == last &&
                          db.ReadGameField(QStringLiteral("1"), QStringLiteral("Event"), QString()) ==
                              QStringLiteral("Benchmark Club Pairs") &&
                          db.ReadGameField(QStringLiteral("2"), QStringLiteral("Auction"), QString())
                              .startsWith(QStringLiteral("E,1H$1,2C,4H,X,"));
      if (stored != games || !sample || !feedback.messages().isEmpty()) {
        const QString why = QStringLiteral("unexpected deal file: %1 games, sample %2, %3 messages: %4")
                                .arg(stored)
                                .arg(sample)
                                .arg(feedback.messages().size())
                                .arg(feedback.texts().join(QLatin1Char('|')).left(300));
        state.SkipWithError(qPrintable(why));
        return;
      }
      state.ResumeTiming();
    }
    state.PauseTiming();
    dir.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * stored);
  state.counters["file_MB"] = fileMB;
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["peak_per_file"] = PeakMegabytes() / fileMB;
}
BENCHMARK(BM_ImportPBN)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  InitCoreModules();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
