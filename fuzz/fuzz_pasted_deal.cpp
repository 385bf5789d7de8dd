// A text pasted into the custom dealer: a PBN deal, a diagram with suit symbols or a
// plain diagram, by its length and content, then placed into the dealer's hands.
#include "fuzz/fuzz_support.h"
#include "sources/custom_hands.h"
#include "sources/pasted_deal.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzz::Utf8(data, size);
  // Both diagram readers take any text; which one the dealer chooses depends on a
  // spade symbol, so each is also given the text the other would get.
  const QString prepared = PreparePastedText(text);
  ReadSymbolDiagram(prepared);
  ReadPlainDiagram(prepared);
  TCustomHands hands;
  PasteDeal(hands, text);
  return 0;
}
