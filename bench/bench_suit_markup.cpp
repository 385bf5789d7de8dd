// Suit markup: grids draw every visible cell through DrawMarkupText, and exports turn
// every contract and comment into plain text.
#include "core/bridge_types.h"
#include "core/suit_markup.h"
#include "core/suit_markup_paint.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <random>

namespace {

// A fixed seed gives the same cells each run: bare Pass, contracts such as 3!H= N, two holdings
// such as !SAKQ2 !HJT9, or doubled results such as 4!DX-2 E. Holdings use only the first four
// strains, never N.
QStringList CellTexts(int count) {
  static const char* const kStrains = "CDHSN";
  std::mt19937 rng(4711);
  QStringList texts;
  texts.reserve(count);
  for (int i = 0; i < count; ++i) {
    switch (rng() % 4) {
      case 0: texts.append("Pass"); break;
      case 1: texts.append(QString("%1!%2= N").arg(1 + rng() % 7).arg(kStrains[rng() % 5])); break;
      case 2:
        texts.append(QString("!%1AKQ2 !%2JT9").arg(kStrains[rng() % 4]).arg(kStrains[rng() % 4]));
        break;
      default:
        texts.append(QString("%1!%2X-%3 E").arg(1 + rng() % 7).arg(kStrains[rng() % 5]).arg(1 + rng() % 4));
    }
  }
  return texts;
}

// Every cell of a 40 x 25 grid drawn once per iteration.
void BM_DrawMarkupCells(benchmark::State& state) {
  const QStringList texts = CellTexts(1000);
  // 40 columns of 80 pixels by 25 rows of 20 pixels; cell 41 sits at x 80, y 20.
  QImage image(40 * 80, 25 * 20, QImage::Format_RGB32);
  QPainter painter(&image);
  QFont font("DejaVu Sans");
  font.setPixelSize(13);
  painter.setFont(font);
  int64_t width = 0;
  for (auto _ : state) {
    for (int i = 0; i < texts.size(); ++i) {
      const QRect cell((i % 40) * 80, (i / 40) * 20, 80, 20);
      // Sums what DrawMarkupText returns; a total of zero or less fails the run once timing ends.
      width += DrawMarkupText(painter, cell, 2, 2, texts.at(i), true, true);
    }
  }
  if (width <= 0) state.SkipWithError("nothing was drawn");
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_DrawMarkupCells);

void BM_MarkupToPlain(benchmark::State& state) {
  const QStringList texts = CellTexts(int(state.range(0)));
  qsizetype total = 0;
  for (auto _ : state)
    for (const QString& text : texts) total += MarkupToPlain(text).size();
  // Each marker of two characters becomes one symbol or the two letters of NT.
  if (MarkupToPlain("4!S 3!N") != QString("4") + QChar(0x2660) + " 3NT") state.SkipWithError("wrong text");
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_MarkupToPlain)->Arg(1000)->Arg(100000);

}  // namespace

int main(int argc, char** argv) {
  // Offscreen is set only when the caller chose no platform, so fonts and painting work without a
  // display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  InitCoreModules();
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
