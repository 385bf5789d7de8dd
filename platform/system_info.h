// What the program asks of the operating system about itself.
#pragma once

namespace platform {

// The Windows version number the program's screen code reasons about (1 Windows 95 ...
// 8 Vista ... 13 Windows 11). Other systems report 0: not Windows, and nothing older than
// Vista, so every modern feature is available.
int WindowsVersion();
// Tests pretend to run on a given version; a negative value restores the real one.
void SetWindowsVersion(int Version);

// This program never runs under Wine: it is native on every system it is built for.
inline bool IsWine() { return false; }

}  // namespace platform
