// Reading a saved hands page of 2,000 rows (the longest period the service lists
// for an active player), each row with its names, a contract in suit markup, the
// IMP result, a movie link holding the whole LIN record and a traveller link, in
// groups of 20 rows under their tourney. The page is made at the start, so every
// run reads the same text. Reported: time per page and rows per second, for the
// page alone and with every row's LIN record read into its game.
#include "core/bridge_types.h"
#include "sources/hand_history_page.h"
#include "sources/hands_page_import.h"
#include "sources/link_lin.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString MakePage(int rows) {
  static const char* const suits[] = {"black\">&spades;", "red\">&hearts;", "red\">&diams;",
                                      "black\">&clubs;"};
  QString page = QStringLiteral(
      "<html><body>\n<h2>Hands played by <span class=\"username\">player_one</span></h2>\n<table>\n");
  for (int row = 0; row < rows; ++row) {
    if (row % 20 == 0)
      page += QStringLiteral(
                  "<td colspan=\"11\">2026-03-%1</td>\n<tr><td class=\"tourneyName\"><a "
                  "href=\"https://www.bridgebase.com/myhands/hands.php?tourney=%2-1&amp;offset=0\">Pairs "
                  "&amp; More &#9824; %2</a></td></tr>\n")
                  .arg(1 + row / 100 % 28, 2, 10, QChar(u'0'))
                  .arg(row / 20);
    const int level = 1 + row % 7;
    page +=
        QStringLiteral(
            "<tr>\n<td class=\"handnum\">%1</td>\n<td class=\"north\">north%1</td>\n"
            "<td class=\"south\">south%1</td>\n<td class=\"east\">player_one</td>\n"
            "<td class=\"west\">west%1</td>\n<td class=\"result\">%2<span style=\"color:%3</span>%4+1</td>\n"
            "<td class=\"score\">450</td>\n<td>-%5</td>\n")
            .arg(row + 1)
            .arg(level)
            .arg(QLatin1String(suits[row % 4]))
            .arg(QLatin1String("NESW").mid(row % 4, 1))
            .arg(row % 13);
    page += QStringLiteral(
                "<td class=\"movie\"><a href=\"https://www.bridgebase.com/tools/handviewer.html?lin="
                "pn|north%1,west%1,south%1,player_one|st||md|3SAKQ2HAK3DJ54CT98,S9876HQJ2DKQ3C765,"
                "SJT5H987DA987CAKQ,|rh||ah|Board %2|sv|o|mb|1S|mb|p|mb|2S|mb|p|mb|4S|mb|p|mb|p|mb|p|"
                "pg||pc|HQ|pc|HK|pc|H7|pc|H4|pg||pc|SA|pc|S6|pc|S5|pc|S3|pg||mc|11|\">Movie</a></td>\n"
                "<td class=\"traveller\"><a href=\"https://www.bridgebase.com/myhands/"
                "hands.php?traveller=%1-1-%2&amp;username=player_one\">Traveller</a></td>\n<td>12:%3</td>\n</"
                "tr>\n")
                .arg(row + 1)
                .arg(1 + row % 36)
                .arg(row % 60, 2, 10, QChar(u'0'));
  }
  page += QStringLiteral("</table>\n<table><tr><td class=\"even\">end</td></tr></table></body></html>\n");
  return page;
}

void BM_ReadHandsPage(benchmark::State& state) {
  const int rows = int(state.range(0));
  const QString page = MakePage(rows);
  size_t games = 0;
  for (auto _ : state) {
    const THistoryPage read = ReadHandsPage(page);
    games = read.Games.size();
    benchmark::DoNotOptimize(read.Games.data());
  }
  if (games != size_t(rows)) state.SkipWithError("the page did not read whole");
  state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["page MB"] = double(page.toUtf8().size()) / 1e6;
}
BENCHMARK(BM_ReadHandsPage)->Arg(2000)->Unit(benchmark::kMillisecond);

// The page and every row's LIN record: deal, auction, play in table order.
void BM_ReadHandsPageAndRecords(benchmark::State& state) {
  const int rows = int(state.range(0));
  const QString page = MakePage(rows);
  QStringList problems;
  for (auto _ : state) {
    THistoryPage read = ReadHandsPage(page);
    for (THistoryGame& game : read.Games) ReadLinkLIN(game, game.LinkText, problems);
    benchmark::DoNotOptimize(read.Games.data());
  }
  if (!problems.isEmpty()) state.SkipWithError(problems.first().toStdString().c_str());
  state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadHandsPageAndRecords)->Arg(2000)->Unit(benchmark::kMillisecond);

// The whole import as "Get Results" runs it: the page and its LIN records read, every
// game written into a new deal file beside the target, which is then renamed over it.
void BM_ImportHandsPage(benchmark::State& state) {
  const int rows = int(state.range(0));
  const QString page = MakePage(rows);
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("player_one.sql"));
  int games = 0;
  for (auto _ : state) {
    const THandsPageImport imported = ImportHandsPage(page, target);
    if (!imported.Ok) return state.SkipWithError("the import failed");
    games = imported.Games;
    state.PauseTiming();
    QFile::remove(target);
    state.ResumeTiming();
  }
  if (games != rows) state.SkipWithError("not every row became a game");
  state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ImportHandsPage)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  InitCoreModules();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
