// A recap page of the results service (one pair's results of a session), with the
// tricks each row's score stands for as the import works them out, then the board
// page a row links to: both are read from what the service sends.
#include "core/bids.h"
#include "core/bridge_types.h"
#include "fuzz/fuzz_support.h"
#include "sources/results_page.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzz::Utf8(data, size);
  const TResultsPage page = ReadRecapPage(text);
  for (const TRecapRow& row : page.Rows) {
    BoardOfViewerLink(row.ViewerLink);
    TricksFromScore(SeatFromText(row.Declarer), row.ScoreNS, TextToBid(row.Contract), row.Board);
  }
  ReadBoardPage(text);
  return 0;
}
