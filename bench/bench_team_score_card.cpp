// The team score card on a big file: the 100,000 deals of bench/make_pbn_corpus.sh
// (Debian's dealer) converted into a deal file, with 200 generated team matches of
// 24 boards in two rooms after them. Timed: the list of matches, the sheet of one
// match (its games read, scored and totalled), and the whole card showing the match
// of a deal (list, sheet and grid); the same for an online event of 30 tables a
// board. Reported with the load average at the start.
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

// An online team event: 30 tables a board under one Event and Date, each table half
// of one of 15 matches (the same two teams, home and visitors swapped), 24 boards.
// Timed: its matches listed (the tables paired by their teams) and the card showing
// the match of a deal.
constexpr int kEventTables = 30;

struct TEventFile {
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<TBridgeINI> file;
  QString currentID;
};

TEventFile& EventFile() {
  static TEventFile e = [] {
    TEventFile b;
    b.dir = std::make_unique<QTemporaryDir>();
    const QString pbn = b.dir->filePath(QStringLiteral("event.pbn"));
    QFile out(pbn);
    if (!out.open(QIODevice::WriteOnly)) return b;
    static const char* const contracts[] = {"4S", "3NT", "2H", "5D", "1NT", "6C"};
    static const char* const declarers[] = {"N", "E", "S", "W"};
    QString text;
    for (int board = 1; board <= kBoards; ++board)
      for (int table = 1; table <= kEventTables; ++table) {
        // Tables t and t + 15 are the two halves of match t.
        const int match = (table - 1) % (kEventTables / 2);
        const bool home = table <= kEventTables / 2;
        const QString a = QStringLiteral("Team %1a").arg(match), v = QStringLiteral("Team %1v").arg(match);
        text += QStringLiteral(
                    "[Event \"Online Teams\"]\n[Date \"2026.05.02\"]\n[Board \"%1\"]\n[West \"w%2\"]\n"
                    "[North \"n%2\"]\n[East \"e%2\"]\n[South \"s%2\"]\n[Dealer \"N\"]\n"
                    "[Vulnerable \"None\"]\n[Deal \"N:AKQ.AKQ.AKQ.AKQ2 876.876.876.8764 5432.5432.5432.5 "
                    "JT9.JT9.JT9.JT93\"]\n[Scoring \"IMP\"]\n[Declarer \"%3\"]\n[Contract \"%4\"]\n"
                    "[Result \"%5\"]\n[Table \"%2\"]\n[HomeTeam \"%6\"]\n[VisitTeam \"%7\"]\n\n")
                    .arg(board)
                    .arg(table)
                    .arg(QLatin1String(declarers[(board * 3 + table) % 4]),
                         QLatin1String(contracts[(board + table) % 6]))
                    .arg(7 + (board + table * 2) % 6)
                    .arg(home ? a : v, home ? v : a);
      }
    out.write(text.toUtf8());
    out.close();
    b.file = std::make_unique<TBridgeINI>(pbn, false);
    if (!b.file->IsValid() || b.file->CountRows(QStringLiteral("Game")) != kBoards * kEventTables) {
      b.file.reset();
      return b;
    }
    // The rooms named as the main window names them when a deal of the event is shown.
    b.file->LoadGame(QStringLiteral("1"), b.file->CurrentGame, false);
    b.file->FindSameDeals();
    if (!b.file->Commit()) b.file.reset();
    // Board 7 at table 20: the second half of match 4.
    b.currentID = QString::number(6 * kEventTables + 20);
    return b;
  }();
  return e;
}

void BM_EventOfManyTablesMatchList(benchmark::State& state) {
  if (!EventFile().file) {
    state.SkipWithError("the event did not convert");
    return;
  }
  Load(state);
  size_t n = 0;
  for (auto _ : state) n = TTeamScoreSheet::Matches(*EventFile().file).size();
  if (n != kEventTables / 2) state.SkipWithError("the event is not 15 matches");
}
BENCHMARK(BM_EventOfManyTablesMatchList)->Unit(benchmark::kMillisecond);

void BM_EventOfManyTablesCardShow(benchmark::State& state) {
  if (!EventFile().file) {
    state.SkipWithError("the event did not convert");
    return;
  }
  Load(state);
  TTeamScoreCard card;
  card.File = EventFile().file.get();
  card.CurrentID = EventFile().currentID;
  card.resize(1000, 700);
  for (auto _ : state) card.SelectMatches();
  if (card.Sheet.Rows.size() != kBoards + 1 || card.Sheet.Match.Teams[0] != u"Team 4a")
    state.SkipWithError("the deal's match was not shown");
}
BENCHMARK(BM_EventOfManyTablesCardShow)->Unit(benchmark::kMillisecond);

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
