// The copy by date and the merge dialog's listing on deal files of 10,000 and 100,000
// games whose deals come from Debian's dealer (bench/make_pbn_corpus.sh), with dates
// spread over two years in no order, two Data rows per game and a full Player row.
// Measured beside the copy: the sqlite3 shell copying the same Game, Data and Player
// rows into a new file with INSERT ... SELECT ... ORDER BY Date, ID, in the same run.
//
//   bench_sorted_copy --benchmark_filter='/100000'
#include "core/bridge_types.h"
#include "core/progress_feedback.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/merge_files.h"
#include "deals/open_deal_file.h"
#include "deals/sorted_copy.h"
#include "deals/sqlite_db.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <random>

namespace {

// getloadavg returns how many samples it filled; anything but 1 reports -1 as the load.
double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

struct TBuiltFile {
  // Owns the temporary directory holding the file, its twin and the copy targets; the directory
  // lives as long as the static map entry.
  std::unique_ptr<QTemporaryDir> dir;
  QString name;
  QString twin;  // a copy, the second file the merge dialog lists
};

// One file per size, built on first use and kept for the run.
const TBuiltFile* DealFileOf(benchmark::State& state, int64_t games) {
  // Cached by game count, so the 10,000 and 100,000 files are each built once for all three
  // benchmarks. A failed build is not cached, and the next benchmark tries again.
  static std::map<int64_t, TBuiltFile> built;
  auto found = built.find(games);
  if (found != built.end()) return &found->second;
  QString why;
  const QString corpus = PbnCorpusFile(games, why);
  if (corpus.isEmpty()) {
    state.SkipWithError(qPrintable(why));
    return nullptr;
  }
  QFile pbn(corpus);
  if (!pbn.open(QIODevice::ReadOnly)) {
    state.SkipWithError("cannot read the corpus");
    return nullptr;
  }
  TBuiltFile file;
  file.dir = std::make_unique<QTemporaryDir>();
  file.name = file.dir->filePath(QStringLiteral("club.sql"));
  {
    SqlDatabase db(file.name);
    db.Execute(GameTableSQL());
    db.Execute(DataTableSQL());
    db.Execute(PlayerTableSQL());
    SqlQuery game(db), data(db), player(db);
    const QString insertGame = QStringLiteral(
        "INSERT INTO Game (ID, Event, Site, Date, Board, West, North, East, South, Dealer, Vulnerable, Deal, "
        "Declarer, Contract, Result, Score, OptimumResultTable, OptimumResult, OptimumScore) VALUES "
        "(?,'Club Pairs','Town Hall',?,?,'Wes','Nor','Eas','Sou','N','None',?,'S','3N','9','NS 400',"
        "'78978978978978978978','3N NS','NS 400')");
    const QString insertData = QStringLiteral("INSERT INTO Data (ID, Key, Value) VALUES (?, ?, ?)");
    // The column list and the placeholders grow together; with columns IDNo, A, B this gives
    // INSERT INTO Player (IDNo,A,B) VALUES (?,?,?).
    QString insertPlayer = QStringLiteral("INSERT INTO Player (IDNo");
    QString values = QStringLiteral("?");
    for (size_t i = 1; i < PlayerColumnNames.size(); ++i) {
      insertPlayer += QLatin1Char(',') + PlayerColumnNames[i];
      values += QStringLiteral(",?");
    }
    insertPlayer += QStringLiteral(") VALUES (") + values + QLatin1Char(')');
    // A fixed seed gives the same dates on every run.
    std::mt19937 random(20241214);
    int64_t id = 0;
    const QString codes(FilterCodesWidth - 2, QLatin1Char('B'));
    // Only Deal lines count as games; a corpus with fewer deals gives a shorter file, which the
    // copy and listing checks then report.
    while (!pbn.atEnd() && id < games) {
      const QByteArray line = pbn.readLine().trimmed();
      if (!line.startsWith("[Deal \"")) continue;
      ++id;
      const QString ids = QString::number(id);
      // Days 0 to 729 from 2023.01.01 span up to 2024.12.30; the yyyy.MM.dd form sorts as text in
      // date order, which ORDER BY Date relies on.
      const int day = int(random() % 730);
      const QString date = QDate(2023, 1, 1).addDays(day).toString(QStringLiteral("yyyy.MM.dd"));
      QStringList row{ids};
      for (size_t i = 1; i < PlayerColumnNames.size(); ++i)
        row << (PlayerColumnNames[i] == QStringLiteral("FilterCodes") ? codes : QStringLiteral("12"));
      // Boards run 1 to 32 by id; the deal text is the line without [Deal " and the closing "].
      if (!game.Exec(insertGame, {ids, date, QString::number(id % 32 + 1),
                                  QString::fromLatin1(line.mid(7, line.size() - 9))}) ||
          !data.Exec(insertData, {ids, QStringLiteral("Note1"), QStringLiteral("Two-suited overcall")}) ||
          !data.Exec(insertData, {ids, QStringLiteral("Time"), QStringLiteral("19:45")}) ||
          !player.Exec(insertPlayer, row)) {
        state.SkipWithError("cannot write the deal file");
        return nullptr;
      }
    }
    // Rows with ID 0 belong to no game; the fixed player named here matches FixedPlayerName set
    // before the copy.
    db.Execute(QStringLiteral(
        "INSERT INTO Data (ID, Key, Value) VALUES (0, 'FixedPlayer', 'Sou'), (0, 'PtType', '1')"));
    db.Commit();
  }
  file.twin = file.dir->filePath(QStringLiteral("club twin.sql"));
  QFile::copy(file.name, file.twin);
  return &built.emplace(games, std::move(file)).first->second;
}

void BM_CopySortedByDate(benchmark::State& state) {
  const TBuiltFile* file = DealFileOf(state, state.range(0));
  if (!file) return;
  FixedPlayerName = QStringLiteral("Sou");
  TBridgeINI source(file->name, false);
  const QString target = file->dir->filePath(QStringLiteral("by date.sql"));
  int copied = 0;
  for (auto _ : state) {
    // Each copy writes a new file, and only the last iteration's count is checked against the game
    // count.
    QFile::remove(target);
    copied = CopySortedByDate(source, target).copied;
  }
  if (copied != state.range(0)) state.SkipWithError("the copy is short");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["load"] = LoadAverage();
}

// The same rows through the sqlite3 shell: one INSERT ... SELECT per table.
void BM_ShellSortedCopy(benchmark::State& state) {
  const TBuiltFile* file = DealFileOf(state, state.range(0));
  if (!file) return;
  const QString target = file->dir->filePath(QStringLiteral("shell.sql"));
  QString columns;
  // Every tag from tpEvent to tpDDLead, each preceded by a comma; the g. copy turns ,Event,Site
  // into ,g.Event,g.Site for the SELECT side.
  for (int k = tpEvent; k <= tpDDLead; ++k) columns += QLatin1Char(',') + TagNames[size_t(k)];
  QString playerColumns;
  for (size_t i = 1; i < PlayerColumnNames.size(); ++i)
    playerColumns += QLatin1Char(',') + PlayerColumnNames[i];
  // The temp table numbers games from 1 in (Date, ID) order; Game, Data and Player rows all take
  // that number as their new ID, so a game's rows stay together.
  const QString script =
      QStringLiteral("ATTACH '%1' AS s;\nBEGIN;\n").arg(file->name) + GameTableSQL() + QLatin1Char('\n') +
      DataTableSQL() + QLatin1Char('\n') + PlayerTableSQL() +
      QStringLiteral(
          "\nCREATE TEMP TABLE o AS SELECT row_number() OVER (ORDER BY Date, ID) AS n, ID FROM s.Game;\n"
          "INSERT INTO main.Game (ID%1) SELECT o.n%2 FROM s.Game g JOIN o ON o.ID=g.ID ORDER BY Date, g.ID;\n"
          "INSERT INTO main.Data SELECT o.n, d.Key, d.Value FROM s.Data d JOIN o ON o.ID=d.ID ORDER BY o.n;\n"
          "INSERT INTO main.Player (IDNo%3) SELECT o.n%4 FROM s.Player p JOIN o ON o.ID=p.IDNo ORDER BY "
          "o.n;\n"
          "COMMIT;\n")
          .arg(columns, QString(columns).replace(QLatin1Char(','), QStringLiteral(",g.")), playerColumns,
               QString(playerColumns).replace(QLatin1Char(','), QStringLiteral(",p.")));
  for (auto _ : state) {
    QFile::remove(target);
    QProcess shell;
    // Starting the shell inside the loop puts process start-up into each timed copy.
    shell.start(QStringLiteral("sqlite3"), {target});
    shell.write(script.toUtf8());
    shell.closeWriteChannel();
    // Waits up to ten minutes; a timeout or nonzero exit ends the benchmark with the shell's error
    // output.
    if (!shell.waitForFinished(600000) || shell.exitCode() != 0) {
      state.SkipWithError(shell.readAllStandardError().constData());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["load"] = LoadAverage();
}

// What the merge dialog reads of two such files.
void BM_MergeListing(benchmark::State& state) {
  const TBuiltFile* file = DealFileOf(state, state.range(0));
  if (!file) return;
  int deals = 0;
  for (auto _ : state) {
    // The twin is a copy of the same file, so a right listing totals twice the game count.
    deals = ListMergeFile(file->name).Deals + ListMergeFile(file->twin).Deals;
  }
  if (deals != 2 * state.range(0)) state.SkipWithError("the listing is wrong");
  state.counters["load"] = LoadAverage();
}

// Iterations are fixed because each copy of 100,000 games takes long.
BENCHMARK(BM_CopySortedByDate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShellSortedCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MergeListing)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
