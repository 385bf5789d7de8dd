// The PBN reader on a text in memory: its lines read into the games of a deal file
// kept open for the whole run. Loading the games back and the checks that follow a
// conversion cost a new statement each; they belong to the open of a file from the
// disk, which has a target of its own (pbn_open).
#include "deals/open_deal_file.h"
#include "deals/pbn_reader.h"
#include "fuzz/fuzz_support.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBridgeINI& file = fuzz::ScratchDealFile();
  QStringList lines = fuzz::FileLines(data, size);
  {
    TFillRecord buffer;
    TPBNReader reader(buffer, file);
    reader.Run(lines);
  }
  fuzz::EmptyScratchDealFile();
  return 0;
}
