// Reading deal text files of unknown encoding (the first step of every PBN and LIN
// conversion) and reading HTML score tables (once per game when a file's names are
// gathered). Inputs are made here with a fixed seed; answers are checked.
#include "core/file_helpers.h"
#include "core/html_table_reader.h"
#include "core/recording_feedback.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>

namespace {

constexpr int kLinesPerGame = 16;

// A PBN-like text of `games` games, CR LF line ends, with an "é" in every game: as UTF-8,
// or as the Windows-1252 byte, in which case the UTF-8 check fails and the text is decoded
// a second time.
QByteArray MakeText(int games, bool windows1252) {
  std::mt19937 rng(20261214);
  std::uniform_int_distribution<int> digit(0, 9);
  QByteArray text;
  text.reserve(games * 620);
  for (int g = 1; g <= games; ++g) {
    text += windows1252 ? "[Event \"Caf\xE9 Pairs\"]\r\n" : "[Event \"Caf\xC3\xA9 Pairs\"]\r\n";
    text += "[Site \"Oslo\"]\r\n[Date \"2026.03.07\"]\r\n";
    text += "[Board \"" + QByteArray::number(g) + "\"]\r\n";
    text += "[West \"Player " + QByteArray::number(digit(rng)) + "\"]\r\n[North \"N\"]\r\n";
    text += "[East \"E\"]\r\n[South \"S\"]\r\n[Dealer \"N\"]\r\n[Vulnerable \"None\"]\r\n";
    text += "[Deal \"N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765\"]\r\n";
    text += "[Scoring \"IMP\"]\r\n[Declarer \"S\"]\r\n[Contract \"3NT\"]\r\n[Result \"9\"]\r\n\r\n";
  }
  return text;
}

void BM_LoadTextFileUTF8(benchmark::State& state) {
  const int games = int(state.range(0));
  const bool windows1252 = state.range(1) != 0;
  QTemporaryDir dir;
  const QString name = dir.filePath("deals.pbn");
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly) || file.write(MakeText(games, windows1252)) < 0) {
    state.SkipWithError("cannot write the input file");
    return;
  }
  file.close();
  const qsizetype expectedLines = qsizetype(games) * kLinesPerGame;
  QStringList lines;
  for (auto _ : state) {
    if (!LoadTextFileUTF8(lines, name) || lines.size() != expectedLines) {
      state.SkipWithError("wrong line count");
      return;
    }
    benchmark::DoNotOptimize(lines.data());
  }
  if (lines.first() != QString::fromUtf8("[Event \"Café Pairs\"]")) state.SkipWithError("wrong text");
  state.SetItemsProcessed(state.iterations() * games);
  state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_LoadTextFileUTF8)
    ->ArgsProduct({{1000, 100000}, {0, 1}})
    ->ArgNames({"games", "cp1252"})
    ->Unit(benchmark::kMillisecond);

void BM_ReadHTMLTable(benchmark::State& state) {
  const int rows = int(state.range(0));
  QString html = "<table><tr><th>Board</th><th colspan=3>Contract</th><th>Score</th><th>Names</th></tr>\n";
  for (int r = 0; r < rows; ++r)
    html += QStringLiteral(
                "<tr><td>%1</td><td><b>4&hearts;</b></td><td>N</td><td>&minus;1</td>"
                "<td>-50</td><td>Pair&nbsp;%1 - Team %1</td></tr>\n")
                .arg(r + 1);
  html += "</table>";
  RecordingFeedback quiet;
  for (auto _ : state) {
    if (ReadHTMLTable(html) != rows || HTMLGrid[0][1] != "4H") {
      state.SkipWithError("wrong table");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadHTMLTable)->Arg(12)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
