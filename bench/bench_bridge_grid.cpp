// Bridge grid: sorting 100,000 rows by a column of each kind, fitting the columns
// of such a grid, and fitting them again after the grid was resized.
#include "controls/bridge_grid.h"
#include "core/bridge_types.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDate>
#include <QTime>
#include <map>
#include <random>

namespace {

// Columns: one per kind of text the windows sort, with a few unreadable values.
struct ColumnKind {
  const char* name;
  // Given to the grid's SortType when this column is sorted; CellText also picks the shape of its
  // text by it.
  int sortType;
};
const ColumnKind kColumns[] = {{"text", 1},  {"case", 3},  {"number", 4},    {"percent", 6}, {"natural", 9},
                               {"date", 10}, {"time", 11}, {"contract", 12}, {"markup", 13}, {"holding", 14},
                               {"rank", 15}, {"pair", 17}, {"prefixed", 18}};
constexpr int kColumnCount = int(std::size(kColumns));

// Builds the cell for column index kind from one draw v in 0 to 2^30, taking each part of the text
// from v by a different modulus, division or bit.
QString CellText(int kind, std::mt19937& random) {
  std::uniform_int_distribution<int> d(0, 1 << 30);
  const int v = d(random);
  // A draw divisible by 97 gives about one such cell in 97.
  if (v % 97 == 0) return QStringLiteral("?");  // unreadable for most kinds
  static const char* kNames[] = {"Smith", "jones", "Brown", "de Vries", "Ødegaard", "Müller", "Li", "Okafor"};
  static const char* kStrains[] = {"!C", "!D", "!H", "!S", "!N"};
  static const char* kSeats[] = {"N", "E", "S", "W"};
  switch (kColumns[kind].sortType) {
    case 1:
    case 3:
    case 13: return QStringLiteral("%1%2 %3").arg(kind == 12 ? "~" : "").arg(kNames[v % 8]).arg(v % 5000);
    // v % 2000000 - 1000000 spans -1000000 to 999999, so amounts run from -10000.00 to 9999.99: v
    // = 1000123 gives 123, shown as 1.23.
    case 4: return QLocale::c().toString(double(v % 2000000 - 1000000) / 100, 'f', 2);
    case 6: return QStringLiteral("%1%").arg(double(v % 10000) / 100);
    // Two draws in three get no suffix: v = 12 gives Board 12a, v = 13 gives Board 13.
    case 9: return QStringLiteral("Board %1%2").arg(v % 400).arg(v % 3 ? "" : "a");
    case 10: return QDate(2000, 1, 1).addDays(v % 9000).toString(QStringLiteral("yyyy.MM.dd"));
    case 11: return QTime(0, 0).addSecs(v % 86400).toString(QStringLiteral("H:mm"));
    case 12:
      // One draw in 11 is Pass; otherwise the level runs 1 to 7, and the double is added when (v /
      // 35) % 3 is 0.
      return v % 11 == 0 ? QStringLiteral("Pass")
                         : QStringLiteral("%1%2%3 %4")
                               .arg(1 + v % 7)
                               .arg(kStrains[(v / 7) % 5])
                               .arg((v / 35) % 3 == 0 ? "X" : "")
                               .arg(kSeats[(v / 105) % 4]);
    case 14:
    case 15: {
      static const QString ranks = QStringLiteral("AKQJT98765432");
      QString h;
      // Bit i of v adds rank i, up to seven cards: v = 5 sets bits 0 and 2 and gives AQ, while a v
      // whose low 13 bits are clear gives an empty holding.
      for (int i = 0; i < 13; ++i)
        if ((v >> i) & 1 && h.size() < 7) h += ranks[i];
      return h;
    }
    case 17: return QStringLiteral("%1-%2").arg(v % 30).arg(v % 12);
    // The prefixed column, sort type 18, lands here: v = 41 gives 1-B.
    default: return QStringLiteral("%1-%2").arg(v % 40).arg(QChar(u'A' + v % 8));
  }
}

std::unique_ptr<TBridgeGrid> MakeGrid(int rows) {
  auto grid = std::make_unique<TBridgeGrid>();
  grid->resize(900, 600);
  grid->SetColCount(kColumnCount);
  // Row 0 holds the column names, so the data rows run from 1 to rows.
  grid->SetRowCount(rows + 1);
  // A fixed seed fills the same cells on every run.
  std::mt19937 random(1);
  for (int c = 0; c < kColumnCount; ++c) {
    grid->SetCells(c, 0, QString::fromLatin1(kColumns[c].name));
    for (int r = 1; r <= rows; ++r) grid->SetCells(c, r, CellText(c, random));
  }
  return grid;
}

// Built once per size; emptied before the application object goes.
std::map<int, std::unique_ptr<TBridgeGrid>> grids;

TBridgeGrid& SharedGrid(int rows) {
  // operator[] inserts an empty pointer the first time a size is asked for, and the grid is built
  // then; later benchmarks on that size share the grid and start from whatever row order earlier
  // ones left.
  auto& g = grids[rows];
  if (!g) g = MakeGrid(rows);
  return *g;
}

void BM_SortColumn(benchmark::State& state) {
  const int col = int(state.range(0));
  const int rows = int(state.range(1));
  TBridgeGrid& grid = SharedGrid(rows);
  grid.SortType = uint8_t(kColumns[col].sortType);
  std::mt19937 random(2);
  for (auto _ : state) {
    // The reset stays out of the timing, so only the sort of col is measured.
    state.PauseTiming();
    // Each round starts from rows in no order, sorted ascending.
    grid.SortColumn(0);  // a cheap shuffle stand-in: another column's order
    grid.SortDescending = 0;
    grid.SortType = uint8_t(kColumns[col].sortType);
    state.ResumeTiming();
    grid.SortColumn(col);
    state.PauseTiming();
    // The next round's sort by column 0 reads SortType, so it is set to the text kind, that of
    // column 0.
    grid.SortType = 1;
    state.ResumeTiming();
  }
  // Answers the check: the column is in order afterwards.
  grid.SortType = uint8_t(kColumns[col].sortType);
  grid.SortDescending = 0;
  bool ordered = true;
  // Each neighbouring pair must compare at or below zero for ascending order; the loop stops at
  // the first pair out of order.
  for (int r = 2; r <= rows && ordered; ++r) ordered = grid.CompareCells(col, r - 1, col, r) <= 0;
  // 1 when the column ended in order, 0 otherwise.
  state.counters["ordered"] = ordered;
  state.SetLabel(kColumns[col].name);
  // Each round sorts every data row once, so items are rounds times rows.
  state.SetItemsProcessed(state.iterations() * rows);
}

void SortArgs(benchmark::internal::Benchmark* b) {
  for (int c = 0; c < kColumnCount; ++c) b->Args({c, 100000});
  // Column 7, the contract kind, also gets a run on 1,000 rows.
  b->Args({7, 1000});
}
BENCHMARK(BM_SortColumn)->Apply(SortArgs)->Unit(benchmark::kMillisecond);

void BM_FitColumns(benchmark::State& state) {
  TBridgeGrid& grid = SharedGrid(int(state.range(0)));
  for (auto _ : state) grid.FitColumns();
  // Reports how many columns FitColumns left visible at this width.
  state.counters["visible"] = grid.FormatOptions().VisibleColumns;
}
BENCHMARK(BM_FitColumns)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RefitAfterResize(benchmark::State& state) {
  TBridgeGrid& grid = SharedGrid(int(state.range(0)));
  grid.FitColumns();
  int width = 900;
  for (auto _ : state) {
    // The width alternates between 900 and 940, so every round is a real resize that the fit must
    // follow.
    width = width == 900 ? 940 : 900;
    grid.resize(width, 600);
    grid.FitColumns();
  }
}
BENCHMARK(BM_RefitAfterResize)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless a platform was named, so the benchmarks run without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  InitCoreModules();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  grids.clear();
  return 0;
}
