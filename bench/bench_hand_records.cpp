// The hand-record formatter and the total score table on real data.
//
// A deal file of 100,000 games converted by the program itself from the PBN file of
// bench/make_pbn_corpus.sh (Debian's dealer; looked for in $QUORBEL_PBN_CORPUS, else
// build/pbn-corpus below the current folder). Measured:
//   - laying out a page of 25 deals from the list's first deal and from its last page
//     (every game read from the file, seats loaded, the sheet filled);
//   - saving such a page as .xlsx and as .ods (file renamed into place included);
//   - filling the total score window's grid from a stored table of 40 columns and
//     600 rows (reading the stored text, the grid's columns and cells).
//
//   bench_hand_records --benchmark_filter=BM_HandRecordPage
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/deal_list.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "pbn_corpus.h"
#include "reports/hand_record_pages.h"
#include "reports/spreadsheet_writer.h"
#include "reports/tot_score_table_form.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace {

struct TOpenCorpus {
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<TBridgeINI> file;
  TDealList list;
};

RecordingFeedback* feedback = nullptr;

// The 100,000-game file, converted once for the run.
TOpenCorpus* Corpus(benchmark::State& state) {
  static std::unique_ptr<TOpenCorpus> corpus;
  if (corpus) return corpus.get();
  QString why;
  const QString pbn = PbnCorpusFile(100000, why);
  if (pbn.isEmpty()) {
    state.SkipWithError(qPrintable(why));
    return nullptr;
  }
  auto made = std::make_unique<TOpenCorpus>();
  made->dir = std::make_unique<QTemporaryDir>();
  const QString link = made->dir->filePath(QStringLiteral("deals.pbn"));
  if (!QFile::link(QFileInfo(pbn).absoluteFilePath(), link)) {
    state.SkipWithError("cannot link the corpus");
    return nullptr;
  }
  made->file = std::make_unique<TBridgeINI>(link, false);
  if (!made->file->IsValid() ||
      !made->list.Load(made->file->Connection, QStringLiteral("SELECT ID,Date,Deal FROM Game ORDER BY ID"))) {
    state.SkipWithError("cannot open the converted corpus");
    return nullptr;
  }
  corpus = std::move(made);
  return corpus.get();
}

void Loads(benchmark::State& state) {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) > 0) state.counters["load1"] = load[0];
}

// range(0): 0 the list's first deal, 1 its last page.
void BM_HandRecordPage(benchmark::State& state) {
  TOpenCorpus* corpus = Corpus(state);
  if (!corpus) return;
  TBridgeINI& file = *corpus->file;
  const int start = state.range(0) == 0 ? 0 : corpus->list.Count() - 25;
  int rows = 0;
  for (auto _ : state) {
    file.CurrentGame.ID = corpus->list.Row(start).ID;
    THandRecordPages pages(file, corpus->list, 25);
    pages.FillFirst();
    rows = pages.Sheet().RowCount();
    if (pages.LaidOut().size() != 25) state.SkipWithError("short page");
  }
  state.counters["rows"] = rows;
  state.counters["games"] = corpus->list.Count();
  Loads(state);
}
BENCHMARK(BM_HandRecordPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HandRecordSave(benchmark::State& state, const char* suffix) {
  TOpenCorpus* corpus = Corpus(state);
  if (!corpus) return;
  TBridgeINI& file = *corpus->file;
  file.CurrentGame.ID = corpus->list.Row(corpus->list.Count() - 25).ID;
  THandRecordPages pages(file, corpus->list, 25);
  pages.FillFirst();
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("page.") + QLatin1String(suffix));
  for (auto _ : state) {
    QString error;
    if (!SaveWorksheet(pages.Sheet(), target, &error)) state.SkipWithError(qPrintable(error));
  }
  state.counters["bytes"] = double(QFileInfo(target).size());
  Loads(state);
}
BENCHMARK_CAPTURE(BM_HandRecordSave, xlsx, "xlsx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HandRecordSave, ods, "ods")->Unit(benchmark::kMillisecond);

// A stored total score table of Columns x Rows in a small deal file of its own.
void BM_TotalScoreTableFill(benchmark::State& state) {
  const int columns = int(state.range(0));
  const int rows = int(state.range(1));
  QTemporaryDir dir;
  const QString pbn = dir.filePath(QStringLiteral("event.pbn"));
  {
    QFile f(pbn);
    if (!f.open(QIODevice::WriteOnly)) {
      state.SkipWithError("cannot write the event file");
      return;
    }
    f.write(
        "[Event \"Pairs\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
        "[Deal \"N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765\"]\n");
    static const char* const kNames[] = {"Rank",  "PairId",   "Direction", "TotalScoreMP", "TotalPercentage",
                                         "Names", "NrBoards", "Club",      "Section",      "Strata"};
    QStringList header;
    for (int c = 0; c < columns; ++c) header << QLatin1String(kNames[c % 10]) + QStringLiteral("\\5R");
    f.write("[TotalScoreTable \"" + header.join(QLatin1Char(';')).toUtf8() + "\"]\n");
    for (int r = 0; r < rows; ++r) {
      QStringList cells;
      for (int c = 0; c < columns; ++c)
        cells << (c % 10 == 5 ? QStringLiteral("\"Player %1 - Partner %1\"").arg(r)
                              : QString::number(r * 7 + c));
      f.write(cells.join(QLatin1Char(' ')).toUtf8() + "\n");
    }
  }
  TBridgeINI file(pbn, false);
  if (!file.IsValid()) {
    state.SkipWithError("cannot open the event file");
    return;
  }
  DealFile = &file;
  TTotScoreTableForm form;
  for (auto _ : state) {
    file.CurrentGame.SortedParticipantIDs.clear();
    file.CurrentGame.TotalValues.clear();
    form.DisplayTotalScoreTable();
  }
  DealFile = nullptr;
  state.counters["cells"] = double(form.Table().Rows.size()) * double(form.Table().Codes.size());
  Loads(state);
}
BENCHMARK(BM_TotalScoreTableFill)->Args({40, 600})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  InitCoreModules();
  QApplication app(argc, argv);
  RecordingFeedback messages;
  feedback = &messages;
  std::array<std::unique_ptr<TSeat>, 4> seats;
  for (int p = 0; p < 4; ++p) {
    seats[size_t(p)] = std::make_unique<TSeat>(uint8_t(p));
    Seats[size_t(p)] = seats[size_t(p)].get();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (TSeat*& seat : Seats) seat = nullptr;
  return 0;
}
