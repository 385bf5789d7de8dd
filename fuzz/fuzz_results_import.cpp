// A page of the results service imported as the download does it: read as a recap
// (each row's board page being the same text) and as a hand-records page, and what
// each gave written as the games of the deal file kept open for the run, then every
// game loaded back as paging through the new file does.
#include "deals/open_deal_file.h"
#include "fuzz/fuzz_support.h"
#include "sources/results_import.h"
#include "sources/results_page.h"

#include <vector>

namespace {

const QString kDate = QStringLiteral("2026.01.02");
const QString kService = QStringLiteral("https://results.example");
// Every game of a page is written; the first of them are loaded back. The games of a
// page are made the same way row after row (a recap's rows all from the one board
// page), so what one can upset in loading shows in the first few, and loading a dozen
// cost more than the page's reading and writing.
constexpr int kGamesLoaded = 4;

void WriteAndLoad(TResultsMode mode, const TResultsPage& page, const std::vector<TRecapBoard>& boards) {
  // A page that gave no game would write an empty file: nothing to read back.
  if (page.Status != 0 || (page.Rows.empty() && page.Boards.empty())) return;
  TBridgeINI& file = fuzz::ScratchDealFile();
  TResultsImport result;
  if (WriteResultsGames(file, mode, page, boards, QString(), kService, kDate, result))
    fuzz::LoadEveryGame(file, kGamesLoaded);
  fuzz::EmptyScratchDealFile();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzz::Utf8(data, size);
  const TResultsPage recap = ReadRecapPage(text);
  TRecapBoard board;
  board.Page = ReadBoardPage(text);
  board.Found = board.Page.Found;
  WriteAndLoad(TResultsMode::Recap, recap, std::vector<TRecapBoard>(recap.Rows.size(), board));
  WriteAndLoad(TResultsMode::HandRecords, ReadHandRecordsPage(text), {});
  return 0;
}
