// The main window's way to the download window, which lives in a layer above it:
// the program sets the hook at start-up and wires the two "Download Results"
// commands once the window is up.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class TSolver;

// Shows the download window modally for owner and returns its result: 1 a deal file
// was made (outputFile names it), 4 run the custom dealer, anything else nothing to
// do. Empty until the program sets it.
extern std::function<int(QWidget* owner, QString* outputFile)> RunDownloadWindowHook;

// Connects "Download Results" (File menu, F9) and "Download Results"
// (menu bar, Ctrl+R), as the main window is made; they are enabled while the
// download window is hooked in.
void ConnectDownloadCommands(TSolver& solver);
// Both commands: the window, then the file it made opened, or the custom dealer.
void BBODownloadClick(TSolver& solver);
