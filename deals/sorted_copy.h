// The copy of the open deal file with its games in order of date: IDs 1, 2, 3 ... by
// Date and then the old ID, each game's Data rows under its new ID and, when the file
// has a Player table, the Player rows (with the point count PtType they were built
// under), so the copy opens without the bottom-player dialog.
#pragma once

#include <QString>

class TBridgeINI;

struct TSortedCopyOutcome {
  enum Kind { Written, Stopped, Failed };
  Kind kind = Written;
  int copied = 0;  // games in the copy
  int total = 0;   // games of the open file
  QString error;   // why it failed, for the user
};

// Writes the copy into a new file beside ATargetName, in one transaction, and renames
// it over ATargetName when complete. Esc (EscapePressed, checked after each step of some
// thousand games) stops it: the games copied so far make the copy, which is committed
// and takes the target's place like a whole one. A failure removes the new file and
// leaves an existing target as it was. The caller refuses a target that maps onto the
// open file; this routine refuses it as well. Progress through Progress().
TSortedCopyOutcome CopySortedByDate(TBridgeINI& DealFile, const QString& ATargetName);
