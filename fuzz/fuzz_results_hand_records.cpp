// A hand-records page of the results service: the deals of a whole session.
#include "fuzz/fuzz_support.h"
#include "sources/results_page.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadHandRecordsPage(fuzz::Utf8(data, size));
  return 0;
}
