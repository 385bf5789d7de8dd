// The settings file as it stands on the disk (whatever an editor or an older version
// left there): read into the settings store, every option loaded from it, and the
// file's bytes written back.
#include "core/ini_store.h"
#include "core/options.h"
#include "fuzz/fuzz_support.h"

#include <QByteArray>

namespace {
QString missingFile;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  // The store is made on a name that never exists, so it starts empty and the input
  // is all it holds.
  missingFile = fuzz::FreshPath(QStringLiteral("Quorbel.ini"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OptionsINI = std::make_unique<TIniStore>(missingFile, false);
  OptionsINI->LoadFromBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  Options = TOption();
  LoadSettings();
  OptionsINI->FileBytes();
  OptionsINI.reset();
  return 0;
}
