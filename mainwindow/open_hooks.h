// What the File menu needs from the layers above the main window, set by the
// program at start-up before the main window is made.
#pragma once

#include <QString>
#include <functional>

// Reads a saved online hand-history page (Source) into the new deal file Target,
// closing the open deal file and leaving the new one open in DealFile; false when
// nothing was made (it has told the user why). Unset: "Open BBO.ddb file" stays off.
extern std::function<bool(const QString& Source, const QString& Target)> ImportBBOddbHook;
