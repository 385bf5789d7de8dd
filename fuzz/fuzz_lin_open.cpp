// A LIN file opened from the disk as the main window opens one: imported into a new
// deal file, then every game loaded.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::FreshPath(QStringLiteral("input.lin"));
  if (fuzz::WriteFile(path, data, size)) fuzz::OpenAndLoadEveryGame(path);
  return 0;
}
