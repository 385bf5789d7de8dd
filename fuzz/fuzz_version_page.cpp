// The maker's web page read by the check for a newer version: the version it names,
// compared with the running one both ways.
#include "core/bridge_types.h"
#include "core/version_check.h"
#include "fuzz/fuzz_support.h"

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QString newest;
  if (!FindNewestVersion(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)),
                         newest))
    return 0;
  const int forward = CompareVersions(newest, ProgramVersion);
  const int backward = CompareVersions(ProgramVersion, newest);
  // An order both ways must agree, or a version would count as newer than itself.
  if ((forward > 0) != (backward < 0) || (forward == 0) != (backward == 0)) __builtin_trap();
  if (CompareVersions(newest, newest) != 0) __builtin_trap();
  return 0;
}
