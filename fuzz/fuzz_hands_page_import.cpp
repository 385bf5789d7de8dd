// A saved hand-history page imported as the download does it: its rows and their LIN
// records read into games, the games written into the deal file kept open for the run,
// then every game loaded back as paging through the new file does.
#include "deals/open_deal_file.h"
#include "fuzz/fuzz_support.h"
#include "sources/hand_history_page.h"
#include "sources/hands_page_import.h"
#include "sources/link_lin.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  THistoryPage page = ReadHandsPage(fuzz::Utf8(data, size));
  if (!page.Found) return 0;
  QStringList problems;
  for (THistoryGame& game : page.Games)
    if (!game.LinkText.isEmpty()) ReadLinkLIN(game, game.LinkText, problems);
  TBridgeINI& file = fuzz::ScratchDealFile();
  if (WriteHistoryGames(file, page.Games)) fuzz::LoadEveryGame(file);
  fuzz::EmptyScratchDealFile();
  return 0;
}
