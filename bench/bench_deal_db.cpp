// Deal files of 1,000 and 100,000 games: writing them through the importers' buffered
// writer, reading them back game by game, the duplicate check of the opening, and for
// comparison the sqlite3 shell inserting the same rows in one transaction.
#include "core/cards.h"
#include "core/recording_feedback.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <vector>

namespace {

struct Game {
  QString id;
  std::vector<std::pair<QString, QString>> tags;  // Game columns, in file order
  std::vector<std::pair<QString, QString>> data;  // Data rows
};

// Deterministic games: the same seed gives the same file at every run. Every tenth
// game repeats an earlier deal, date and South, so the duplicate check sorts all the
// games of those deals into groups; the few that agree in the rest too are duplicates.
std::vector<Game> MakeGames(int count) {
  std::mt19937 rng(20261214);
  std::vector<Game> games;
  games.reserve(count);
  std::vector<QString> deals;
  const QString names[] = {"Ann", "Bob", "Cyd", "Dee", "Eve", "Fay", "Gus", "Hal"};
  for (int n = 1; n <= count; ++n) {
    TDeal deal{};
    std::array<int, 52> cards;
    for (int i = 0; i < 52; ++i) cards[i] = i;
    std::shuffle(cards.begin(), cards.end(), rng);
    for (int i = 0; i < 52; ++i) deal[i / 13][cards[i] / 13] |= 1 << (cards[i] % 13 + 2);
    QString dealText = DealToPBN(North, deal);
    if (n % 10 == 0) {
      dealText = deals[rng() % deals.size()];
    }
    deals.push_back(dealText);
    const int board = (n - 1) % 32 + 1;
    Game g;
    g.id = QString::number(n);
    const bool repeat = n % 10 == 0;
    g.tags = {{"Event", "Bench Pairs"},
              {"Site", "Club"},
              {"Date", repeat ? QStringLiteral("2026.01.01")
                              : QStringLiteral("2026.%1.%2")
                                    .arg(n % 12 + 1, 2, 10, QLatin1Char('0'))
                                    .arg(n % 28 + 1, 2, 10, QLatin1Char('0'))},
              {"Board", QString::number(board)},
              {"West", names[n % 8]},
              {"North", names[(n + 1) % 8]},
              {"East", names[(n + 2) % 8]},
              {"South", repeat ? QStringLiteral("Ann") : names[(n + 3) % 8]},
              {"Dealer", QStringLiteral("N")},
              {"Vulnerable", QStringLiteral("None")},
              {"Deal", dealText},
              {"Scoring", QStringLiteral("MP")},
              {"Declarer", QStringLiteral("S")},
              {"Contract", QStringLiteral("4S")},
              {"Result", QString::number(8 + n % 5)},
              {"Auction", QStringLiteral("1S Pass 2S Pass 4S Pass Pass Pass")},
              {"Play", QStringLiteral("HA H2 H5 H7")},
              {"Score", QStringLiteral("NS %1").arg(420 - 50 * (n % 3))},
              {"ScoreMP", QString::number(n % 13)}};
    g.data = {{"Note1", QStringLiteral("Alert %1: natural").arg(n)},
              {"TeamNS", names[n % 8] + QStringLiteral(" & ") + names[(n + 2) % 8]}};
    games.push_back(std::move(g));
  }
  return games;
}

const std::vector<Game>& Games(int count) {
  static std::map<int, std::vector<Game>> cache;
  auto it = cache.find(count);
  if (it == cache.end()) {
    it = cache.emplace(count, MakeGames(count)).first;
  }
  return it->second;
}

// The importer's way: tags in file order, Data rows at once, one commit at the end.
bool WriteFile(const QString& file, const std::vector<Game>& games) {
  QFile::remove(file);
  TBDB db(file, false);
  TFillRecord record;
  for (const Game& g : games) {
    for (const auto& [tag, value] : g.tags) {
      if (!db.SetTag(g.id, tag, record, value)) return false;
    }
    for (const auto& [key, value] : g.data) {
      if (!db.SetTag(g.id, key, record, value)) return false;
    }
  }
  return db.WriteGame(games.back().id, record, true) && db.Commit();
}

QString FileFor(const QTemporaryDir& dir, int count) {
  return dir.filePath(QStringLiteral("bench%1.sql").arg(count));
}

void BM_WriteDealFile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<Game>& games = Games(count);
  QTemporaryDir dir;
  const QString file = FileFor(dir, count);
  for (auto _ : state) {
    if (!WriteFile(file, games)) {
      state.SkipWithError("write failed");
      return;
    }
  }
  TBDB check(file, false);
  if (check.CountRows(QStringLiteral("Game")) != count ||
      check.CountRows(QStringLiteral("Data")) != 2 * count) {
    state.SkipWithError("wrong row count");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WriteDealFile)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A deal file of count games in dir, written outside the timed region; empty after
// marking the benchmark skipped.
QString WrittenFile(benchmark::State& state, const QTemporaryDir& dir, int count) {
  const QString file = FileFor(dir, count);
  if (WriteFile(file, Games(count))) return file;
  state.SkipWithError("write failed");
  return {};
}

// What showing every game once costs: its Game row by name and its Data rows.
void BM_ReadDealFile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  const QString file = WrittenFile(state, dir, count);
  if (file.isEmpty()) return;
  TBDB db(file, false);
  int64_t checksum = 0;
  for (auto _ : state) {
    checksum = 0;
    int rows = 0;
    QStringList data;
    db.GameQuery.Open(QStringLiteral("SELECT * FROM Game ORDER BY ID"));
    for (; !db.GameQuery.Eof(); db.GameQuery.Next()) {
      checksum += db.GameQuery.Text(QStringLiteral("Deal")).size() +
                  db.GameQuery.Integer(QStringLiteral("Result")) +
                  db.GameQuery.LongText(QStringLiteral("Auction")).size();
      db.LoadDataRows(db.GameQuery.Text(0), data);
      checksum += data.size();
      ++rows;
    }
    db.GameQuery.Close();
    if (rows != count) {
      state.SkipWithError("wrong row count");
      return;
    }
  }
  benchmark::DoNotOptimize(checksum);
  state.counters["checksum"] = static_cast<double>(checksum);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadDealFile)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Opening an existing file: the upgrade's checks and its compaction ("Vacuum").
void BM_OpenDealFile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  const QString file = WrittenFile(state, dir, count);
  if (file.isEmpty()) return;
  int games = 0;
  for (auto _ : state) {
    TBDB db(file, false);
    games = db.CountRows(QStringLiteral("Game"));
  }
  if (games != count) {
    state.SkipWithError("wrong row count");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OpenDealFile)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The duplicate check of the opening: one query over the whole table.
void BM_CheckDuplicates(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  const QString file = WrittenFile(state, dir, count);
  if (file.isEmpty()) return;
  RecordingFeedback feedback;
  TBDB db(file, false);
  int found = 0;
  for (auto _ : state) {
    found = db.CheckDuplicates();  // the recorder answers the deletion question No
  }
  state.counters["duplicates"] = found;
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CheckDuplicates)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

QString Quoted(const QString& text) {
  QString q = text;
  q.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// For comparison: the sqlite3 shell inserting the same rows in one transaction,
// process start included. The script is made outside the timing.
void BM_SqliteShellInsert(benchmark::State& state) {
  const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (shell.isEmpty()) {
    state.SkipWithError("no sqlite3 shell");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  const QString script = dir.filePath(QStringLiteral("insert.txt"));
  {
    QString text = GameTableSQL() + QLatin1Char('\n') + DataTableSQL() + QStringLiteral("\nBEGIN;\n");
    for (const Game& g : Games(count)) {
      QStringList columns{QStringLiteral("ID")};
      QStringList values{g.id};
      for (const auto& [tag, value] : g.tags) {
        columns << tag;
        values << Quoted(value);
      }
      text += QStringLiteral("INSERT OR REPLACE INTO Game (%1) VALUES (%2);\n")
                  .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
      for (const auto& [key, value] : g.data) {
        text += QStringLiteral("INSERT OR REPLACE INTO Data (ID,Key,Value) VALUES (%1,%2,%3);\n")
                    .arg(g.id, Quoted(key), Quoted(value));
      }
    }
    text += QStringLiteral("COMMIT;\n");
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly)) {
      state.SkipWithError("cannot write the script");
      return;
    }
    f.write(text.toUtf8());
  }
  const QString file = dir.filePath(QStringLiteral("shell.sql"));
  for (auto _ : state) {
    QFile::remove(file);
    const auto start = std::chrono::steady_clock::now();
    QProcess process;
    process.setStandardInputFile(script);
    process.start(shell, {file});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
      state.SkipWithError("the shell failed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  TBDB check(file, false);
  if (check.CountRows(QStringLiteral("Game")) != count) {
    state.SkipWithError("wrong row count");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SqliteShellInsert)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
