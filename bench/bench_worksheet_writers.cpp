// Saving a page of hand records as .xlsx and .ods: 25 blocks shaped like the
// formatter's (four hands about a framed compass, an auction with red suit runs,
// twelve rows of play and a double-dummy table), 19 columns with their widths.
// The sheet is built once outside the timings; the time is the whole save, file
// renamed into place included.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "reports/spreadsheet_writer.h"
#include "reports/worksheet.h"

namespace {

// Builds a page of deals blocks of 32 rows each, starting at row 1, over 19 columns whose widths
// are set first. For 25 deals the last block starts at row 769.
Worksheet PageOfRecords(int deals) {
  Worksheet sheet;
  const int widths[] = {18, 19, 24, 29, 55, 15, 19, 70, 20, 6, 19, 65, 76, 9, 15, 70, 70, 70, 70};
  for (int c = 0; c < 19; ++c) sheet.SetColumnWidth(c, widths[c]);
  const QString suits[] = {QStringLiteral("\u2660"), QStringLiteral("\u2665"), QStringLiteral("\u2666"),
                           QStringLiteral("\u2663")};
  int top = 1;
  for (int deal = 0; deal < deals; ++deal) {
    // Every second block gets a tiny "." in the row above its first line, in a 3-point font.
    if (deal % 2 == 0) {
      sheet.SetText(top - 1, 0, QStringLiteral("."));
      sheet.Cell(top - 1, 0).Font.Size = 3;
    }
    for (int line = 0; line < 4; ++line) {
      sheet.SetText(top + line, 0, line == 0 ? QStringLiteral("Board") : QStringLiteral("Dealer"));
      sheet.Cell(top + line, 0).Font.Bold = true;
      sheet.SetText(top + line, 4, QString::number(deal + 1));
    }
    const int hands = top + 5;
    for (int s = 0; s < 4; ++s) {
      for (int hand = 0; hand < 3; ++hand) {
        // Hand 0 sits five rows above the compass, beside the Board lines. Hand 1 is level with it
        // and hand 2 is five rows below. Hand h uses columns 2+3h for the suit and 3+3h for the
        // cards.
        const int row = hands + s + (hand == 1 ? 0 : hand == 0 ? -5 : 5);
        sheet.SetRuns(row, 2 + hand * 3, {{suits[s], s == 1 || s == 2 ? QColor(Qt::red) : QColor()}});
        sheet.SetText(row, 3 + hand * 3, QStringLiteral("A K 10 7 %1").arg((deal + s) % 9 + 2));
      }
    }
    for (int r = 0; r < 4; ++r)
      for (int c = 6; c <= 8; ++c) sheet.Cell(hands + r, c).Borders = BorderTop | BorderLeft;
    // Each compass column joins its middle two rows, so "#n" in column 7 sits centred in the
    // four-row frame drawn just above.
    for (int c = 6; c <= 8; ++c) sheet.Merge(hands + 1, c, hands + 2, c);
    sheet.SetText(hands + 1, 7, QStringLiteral("#%1").arg(deal + 1));
    const int auction = hands + 10;
    // Eight calls fill two rows, four per row, in columns 1, 4, 7 and 10. Levels run 1 to 7 and
    // then 1 again.
    for (int call = 0; call < 8; ++call)
      sheet.SetRuns(auction + call / 4, 1 + (call % 4) * 3,
                    {{QStringLiteral("%1").arg(call % 7 + 1), QColor()}, {suits[call % 4], Qt::red}});
    for (int trick = 0; trick < 12; ++trick)
      for (int seat = 0; seat < 4; ++seat)
        sheet.SetRuns(auction + 3 + trick, 11 + seat,
                      {{suits[seat], Qt::red}, {QStringLiteral("Q"), QColor()}});
    for (int strain = 0; strain < 5; ++strain) sheet.SetText(top + 1 + strain, 16, QStringLiteral("7 - 6"));
    // The auction starts at top+15 and the play ends at top+29. Two blank rows follow, so each
    // block is 32 rows tall.
    top = auction + 3 + 12 + 2;
  }
  return sheet;
}

// The sheet is built once; every iteration saves it to the same path. The two registrations differ
// only in the file name's suffix.
void BM_SaveWorksheet(benchmark::State& state, const char* suffix) {
  QTemporaryDir dir;
  const Worksheet sheet = PageOfRecords(int(state.range(0)));
  const QString file = dir.filePath(QStringLiteral("records.") + QLatin1String(suffix));
  for (auto _ : state) {
    QString error;
    // A failed save reports the writer's error text and stops this benchmark.
    if (!SaveWorksheet(sheet, file, &error)) {
      state.SkipWithError(error.toUtf8().constData());
      return;
    }
  }
  // Reports the sheet's size alongside the timing, so runs with other block shapes can be
  // compared.
  state.counters["rows"] = sheet.RowCount();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_CAPTURE(BM_SaveWorksheet, xlsx, "xlsx")->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveWorksheet, ods, "ods")->Arg(25)->Unit(benchmark::kMillisecond);

}  // namespace

// Creates the QCoreApplication before any benchmark runs and keeps it for the whole run, which
// BENCHMARK_MAIN would not do.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
