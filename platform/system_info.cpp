/*
 * Reports a Windows version pretended by tests, otherwise 0.
 */
#include "platform/system_info.h"

namespace platform {

namespace {
// -1 means no version is pretended.
int pretendedVersion = -1;
}  // namespace

int WindowsVersion() { return pretendedVersion >= 0 ? pretendedVersion : 0; }

void SetWindowsVersion(int Version) { pretendedVersion = Version; }

}  // namespace platform
