// Importing a LIN file whose boards all stand on one line, as the online service writes
// them: 10,000 boards (and 100,000 for the size the program must handle), each with
// names, deal, vulnerability, an auction with an alert and the play of all 52 cards.
// The file is made at the start from a fixed seed, so every run reads the same bytes.
// Reported: time per import, boards per second, the file size and the peak memory the
// conversion added (resident set, from /proc) as a multiple of the file size, once for
// reading the file into lines and once for the import that follows.
#include "core/bridge_types.h"
#include "core/file_helpers.h"
#include "core/recording_feedback.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/lin_import.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

// A small generator of our own: std::shuffle's use of the engine differs between
// standard libraries, and the file must be the same everywhere.
struct SplitMix {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

QString MakeLinText(int boards) {
  static const char suits[] = "SHDC";
  static const char ranks[] = "AKQJT98765432";
  static const char* vuls[] = {"o", "n", "e", "b"};
  SplitMix rng{20261214};
  QString text;
  text.reserve(qsizetype(boards) * 420);
  text += QStringLiteral("vg|Bench Teams,Final,I,1,%1,Home,0,Away,0|pn|Ann,Bob,Cyd,Dee,Eve,Fay,Gus,Hal|")
              .arg(boards);
  for (int b = 0; b < boards; ++b) {
    std::array<int, 52> cards;
    for (int i = 0; i < 52; ++i) cards[size_t(i)] = i;
    for (int i = 51; i > 0; --i) std::swap(cards[size_t(i)], cards[size_t(rng.Next() % uint64_t(i + 1))]);
    // hands[seat] in LIN order South, West, North, East; card c is suit c / 13, rank c % 13.
    std::array<std::array<int, 13>, 4> hands;
    for (int i = 0; i < 52; ++i) hands[size_t(i / 13)][size_t(i % 13)] = cards[size_t(i)];
    for (auto& h : hands) std::sort(h.begin(), h.end());
    const int board = b / 2 + 1;
    text += QStringLiteral("qx|%1%2|md|%3")
                .arg(b % 2 ? QLatin1Char('c') : QLatin1Char('o'))
                .arg(board)
                .arg(board % 4 + 1);
    for (int seat = 0; seat < 3; ++seat) {
      int suit = -1;
      for (int c : hands[size_t(seat)]) {
        while (suit < c / 13) text += QLatin1Char(suits[++suit]);
        text += QLatin1Char(ranks[c % 13]);
      }
      while (suit < 3) text += QLatin1Char(suits[++suit]);
      text += QLatin1Char(',');
    }
    text += QStringLiteral("|sv|%1|mb|1N!|an|15-17 \"strong\"|mb|p|mb|3N|mb|p|mb|p|mb|p|")
                .arg(QLatin1String(vuls[board % 4]));
    // Each trick takes the next card of every hand: not legal bridge, but 52 cards.
    for (int t = 0; t < 13; ++t) {
      for (int seat = 0; seat < 4; ++seat) {
        const int c = hands[size_t(seat)][size_t(t)];
        text += QStringLiteral("pc|") + QLatin1Char(suits[c / 13]) + QLatin1Char(ranks[c % 13]) +
                QLatin1Char('|');
      }
    }
    if (b % 3 == 0) text += QStringLiteral("mc|9|");
    text += QStringLiteral("pg||");
  }
  text += QLatin1Char('\n');
  return text;
}

// Resident-set figures of this process in kB (VmRSS, VmHWM).
long ProcStatus(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  return -1;
}

// Starts a new high-water mark at the current resident size (Linux 4.0 and later).
void ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

struct Input {
  std::unique_ptr<QTemporaryDir> dir;
  QString path;
  qint64 bytes = 0;
};

const Input& InputFile(int boards) {
  static std::map<int, Input> inputs;
  Input& in = inputs[boards];
  if (in.dir) return in;
  in.dir = std::make_unique<QTemporaryDir>();
  in.path = in.dir->filePath(QStringLiteral("bench%1.lin").arg(boards));
  QFile file(in.path);
  if (file.open(QIODevice::WriteOnly)) file.write(MakeLinText(boards).toUtf8());
  file.close();
  in.bytes = QFileInfo(in.path).size();
  return in;
}

void BM_ImportLIN(benchmark::State& state) {
  const int boards = int(state.range(0));
  const Input& in = InputFile(boards);
  RecordingFeedback feedback;
  int run = 0;
  long loadPeakKB = 0;
  long importPeakKB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString target = in.dir->filePath(QStringLiteral("run%1.lin").arg(++run));
    const long before = ProcStatus("VmRSS");
    ResetPeak();
    state.ResumeTiming();

    // What converting the file costs the user: reading and decoding it, the import,
    // and the commit.
    auto db = std::make_unique<TBDB>(target, false);
    QStringList lines;
    LoadTextFileUTF8(lines, in.path);
    state.PauseTiming();
    loadPeakKB = std::max(loadPeakKB, ProcStatus("VmHWM") - before);
    ResetPeak();
    state.ResumeTiming();
    TFillRecord record;
    const TLinImportResult r = ImportLIN(lines, *db, QStringLiteral("2026.12.14"), record);
    db->Commit();

    state.PauseTiming();
    // Measured from before the file was read: the lines stay in memory throughout.
    importPeakKB = std::max(importPeakKB, ProcStatus("VmHWM") - before);
    if (r.Games != boards || !r.Problems.isEmpty() || db->CountRows(QStringLiteral("Game")) != boards ||
        db->ReadGameField(QString::number(boards), QStringLiteral("Contract"), QString()) !=
            QLatin1String("3NT")) {
      state.SkipWithError("the import did not store every board");
    }
    db.reset();
    QFile::remove(in.dir->filePath(QStringLiteral("run%1.sql").arg(run)));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * boards);
  const double file = double(std::max<qint64>(1, in.bytes));
  state.counters["file_MB"] = double(in.bytes) / 1e6;
  // Reading the file (bytes, decoded text and its lines at once) ...
  state.counters["read_peak_x"] = double(loadPeakKB) * 1e3 / file;
  // ... and the import with the lines held.
  state.counters["import_peak_x"] = double(importPeakKB) * 1e3 / file;
}
BENCHMARK(BM_ImportLIN)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Reading and decoding the file into lines alone, the part of a conversion before
// the import proper.
void BM_ReadLINFile(benchmark::State& state) {
  const Input& in = InputFile(int(state.range(0)));
  for (auto _ : state) {
    QStringList lines;
    LoadTextFileUTF8(lines, in.path);
    if (lines.size() != 1) state.SkipWithError("the file is not one line");
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * in.bytes);
}
BENCHMARK(BM_ReadLINFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  InitCoreModules();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
