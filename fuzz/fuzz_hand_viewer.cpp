// A hand-viewer address of the online service, as pasted or found in a page: its
// keys read into one game, its hands and play laid out as the import lays them out.
#include "fuzz/fuzz_support.h"
#include "sources/hand_viewer_link.h"
#include "sources/results_import.h"
#include "sources/results_page.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzz::Utf8(data, size);
  BoardOfViewerLink(text);
  const TViewerGame game = ReadHandViewerLink(text);
  if (!game.Valid || !game.LINText.isEmpty()) return 0;
  const QString deal = game.Deal();
  if (!game.PlayCards.isEmpty())
    ArrangeViewerPlay(deal, QStringLiteral("W") + game.PlayLeaderMark, game.PlayCards);
  return 0;
}
