// A damaged deal file: whatever bytes stand where a deal file should be are opened
// as the main window opens a deal file, then every game it still holds is loaded.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::FreshPath(QStringLiteral("input.sql"));
  if (fuzz::WriteFile(path, data, size)) fuzz::OpenAndLoadEveryGame(path);
  return 0;
}
