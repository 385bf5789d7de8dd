// Switches of the program's command line besides the file to open, for measuring and
// for pictures of the window: the time from start to the first deal on screen, a
// picture of the window, and the zoom, size, West area and game to show.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

struct TLaunchSwitches {
  QString File;              // the first argument that is no switch
  bool StartupTime = false;  // --startup-time: print the time to the first deal, then quit
  QString Screenshot;        // --screenshot=FILE: save a PNG of the window, then quit
  std::optional<int> Zoom;   // --zoom=N, -40..60
  QSize ClientSize;          // --size=WxH of the client area
  std::optional<bool> West;  // --west=0|1
  QString Game;              // --game=ID, or a contract such as 5HX: the first game with it
  QString Language;          // --language=CODE, a catalogue code such as "de"
  QStringList Errors;        // switches that were not understood
};

TLaunchSwitches ParseLaunchSwitches(const QStringList& Arguments);

// Milliseconds since the program was loaded (before main() runs).
qint64 MillisecondsSinceStart();
