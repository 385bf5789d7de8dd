// The team score card on a big file: the 100,000 deals of bench/make_pbn_corpus.sh
// (Debian's dealer) converted into a deal file, with 200 generated team matches of
// 24 boards in two rooms after them. Timed: the list of matches, the sheet of one
// match (its games read, scored and totalled), and the whole card showing the match
// of a deal (list, sheet and grid). Reported with the load average at the start.
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"
#include "pbn_corpus.h"
#include "reports/team_score_card.h"
#include "reports/team_score_sheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

constexpr int kMatches = 200;
constexpr int kBoards = 24;
// A match of the newest month: the card lists only the 50 newest matches.
constexpr int kTarget = 11;

struct TBigFile {
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<TBridgeINI> file;
  QString matchKey, currentID;
  QString why;
};

TBigFile& BigFile() {
  static TBigFile big = [] {
    TBigFile b;
    const QString corpus = PbnCorpusFile(100000, b.why);
    if (corpus.isEmpty()) return b;
    b.dir = std::make_unique<QTemporaryDir>();
    const QString pbn = b.dir->filePath(QStringLiteral("deals.pbn"));
    if (!QFile::link(corpus, pbn) && !QFile::copy(corpus, pbn)) {
      b.why = QStringLiteral("cannot link the corpus");
      return b;
    }
    b.file = std::make_unique<TBridgeINI>(pbn, false);
    TBridgeINI& f = *b.file;
    if (!f.IsValid() || f.CountRows(QStringLiteral("Game")) != 100000) {
      b.why = QStringLiteral("the corpus did not convert into 100,000 games");
      return b;
    }
    int id = f.GetLastID().toInt();
    TFillRecord record;
    static const char* const contracts[] = {"4S", "3NT", "2H", "5D", "1NT", "6C"};
    static const char* const declarers[] = {"N", "E", "S", "W"};
    for (int m = 0; m < kMatches; ++m) {
      const QString event = QStringLiteral("Team match %1").arg(m);
      const QString date = QStringLiteral("2025.%1.%2")
                               .arg(1 + m % 12, 2, 10, QChar(u'0'))
                               .arg(1 + m % 28, 2, 10, QChar(u'0'));
      for (int board = 1; board <= kBoards; ++board)
        for (int room = 0; room < 2; ++room) {
          const QString gid = QString::number(++id);
          if (m == kTarget && board == 7 && room == 0) b.currentID = gid;
          const auto tag = [&](const char* name, const QString& value) {
            f.SetTag(gid, QLatin1String(name), record, value);
          };
          tag("Event", event);
          tag("Date", date);
          tag("Board", QString::number(board));
          tag("Room", room == 0 ? QStringLiteral("Open") : QStringLiteral("Closed"));
          tag("Scoring", QStringLiteral("IMP"));
          tag("North", room == 0 ? QStringLiteral("ann") : QStringLiteral("gus"));
          tag("East", room == 0 ? QStringLiteral("eve") : QStringLiteral("carl"));
          tag("South", room == 0 ? QStringLiteral("bob") : QStringLiteral("hana"));
          tag("West", room == 0 ? QStringLiteral("finn") : QStringLiteral("dora"));
          tag("Deal",
              QStringLiteral("N:AKQ.AKQ.AKQ.AKQ2 876.876.876.8764 5432.5432.5432.5 JT9.JT9.JT9.JT93"));
          tag("Contract", QLatin1String(contracts[(board + room) % 6]));
          tag("Declarer", QLatin1String(declarers[(board * 3 + room) % 4]));
          tag("Result", QString::number(7 + (board + room * 2) % 6));
          tag("OptimumResult", QStringLiteral("4S N"));
          tag("OptimumScore", QStringLiteral("NS 420"));
          if (board == 1 && room == 0) {
            f.WriteData(gid, QStringLiteral("TeamNS"), QStringLiteral("Lions"));
            f.WriteData(gid, QStringLiteral("TeamEW"), QStringLiteral("Tigers"));
          }
        }
      if (m == kTarget) b.matchKey = date + QLatin1String(kMatchKeySeparator) + event;
    }
    f.WriteGame(QString::number(id), record, true);
    if (!f.Commit()) b.why = QStringLiteral("cannot write the matches");
    return b;
  }();
  return big;
}

bool Ready(benchmark::State& state) {
  if (!BigFile().why.isEmpty() || !BigFile().file) {
    state.SkipWithError(qPrintable(BigFile().why.isEmpty() ? QStringLiteral("no file") : BigFile().why));
    return false;
  }
  return true;
}

void Load(benchmark::State& state) {
  double load[1] = {0};
  if (getloadavg(load, 1) == 1) state.counters["load"] = load[0];
}

void BM_TeamMatchList(benchmark::State& state) {
  if (!Ready(state)) return;
  Load(state);
  qsizetype n = 0;
  for (auto _ : state) n = TTeamScoreSheet::MatchList(*BigFile().file).size();
  if (n != 50) state.SkipWithError("the list is not the 50 newest matches");
}
BENCHMARK(BM_TeamMatchList)->Unit(benchmark::kMillisecond);

void BM_TeamScoreSheetFill(benchmark::State& state) {
  if (!Ready(state)) return;
  Load(state);
  TTeamScoreSheet sheet;
  for (auto _ : state) sheet.Fill(*BigFile().file, BigFile().matchKey);
  if (sheet.Rows.size() != kBoards + 1) state.SkipWithError("the sheet is not the match");
}
BENCHMARK(BM_TeamScoreSheetFill)->Unit(benchmark::kMillisecond);

// The card as the window switch shows it: the matches listed, the match of the deal
// shown filled into the grid.
void BM_TeamScoreCardShow(benchmark::State& state) {
  if (!Ready(state)) return;
  Load(state);
  TTeamScoreCard card;
  card.File = BigFile().file.get();
  card.CurrentID = BigFile().currentID;
  card.resize(1000, 700);
  for (auto _ : state) card.SelectMatches();
  if (card.Sheet.MatchKey.isEmpty()) state.SkipWithError("the deal's match was not found");
}
BENCHMARK(BM_TeamScoreCardShow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitCoreModules();
  RecordingFeedback feedback;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
