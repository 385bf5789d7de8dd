// The LIN import on a text in memory: its lines read into the games of a deal file
// kept open for the whole run. The open of a file from the disk, with every game
// loaded back, has a target of its own (lin_open).
#include "deals/lin_import.h"
#include "deals/open_deal_file.h"
#include "fuzz/fuzz_support.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBridgeINI& file = fuzz::ScratchDealFile();
  LinFileName = QStringLiteral("input.lin");
  {
    TFillRecord buffer;
    const TLinImportResult result =
        ImportLIN(fuzz::FileLines(data, size), file, QStringLiteral("2026.01.02"), buffer);
    if (!result.WriteFailed) file.Commit();
  }
  fuzz::EmptyScratchDealFile();
  return 0;
}
