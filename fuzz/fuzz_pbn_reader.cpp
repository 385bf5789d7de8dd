// The PBN reader on a text in memory: its lines read into the games of a deal file
// kept open for the whole run, then the first games loaded as the main window
// shows them. The open of a file from the disk has a target of its own (pbn_open).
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
    if (reader.Run(lines)) file.CheckDeclarers();
  }
  fuzz::LoadEveryGame(file, 4);
  fuzz::EmptyScratchDealFile();
  return 0;
}
