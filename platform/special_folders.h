// The desktop's special folders, named by the Windows shell numbers (CSIDL) callers use,
// found through QStandardPaths.
#pragma once

#include <QString>

namespace platform {

// The folder's path without a trailing separator; empty when this desktop has no such
// folder. Numbers with the create flag (0x8000) create the folder when it is missing.
QString StandardFolderPath(int Csidl);

// The user's Downloads folder, created when missing, without a trailing separator.
QString DownloadsPath();

}  // namespace platform
