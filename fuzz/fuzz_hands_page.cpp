// A saved hand-history page of the online service: its rows read into games, then
// each row's LIN record (its movie link) read into its game, as the import does
// before it writes anything.
#include "fuzz/fuzz_support.h"
#include "sources/hand_history_page.h"
#include "sources/link_lin.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  THistoryPage page = ReadHandsPage(fuzz::Utf8(data, size));
  QStringList problems;
  for (THistoryGame& game : page.Games) ReadLinkLIN(game, game.LinkText, problems);
  UserDealFileName(page.UserName);
  return 0;
}
