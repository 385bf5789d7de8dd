// Merging deal files: every game of another deal file appended to the open one. Games
// held twice are left to the duplicate check of the merged file, which asks the user.
// The source is only read: opened read-only, never upgraded, a column it lacks read
// as "?".
#pragma once

#include <QList>
#include <QString>

class TBridgeINI;

struct TMergeOutcome {
  QString FileName;
  int Games = 0;         // games of the source
  int Merged = 0;        // games appended; all of them unless Stopped
  bool Skipped = false;  // the source was not merged at all: Why says why
  bool Stopped = false;  // Esc: the games merged so far stay
  bool Failed = false;   // a write failed: the target is as it was before this source
  QString Why;
};

// Appends every game of the deal file AFileName to DealFile under new IDs following its
// last one, with their Data rows (those of ID 0 excepted) and, when both files keep
// Player rows for the same bottom player, their Player rows; when they do not, the
// target's Player table is dropped, as it would no longer cover every game. Runs in one
// transaction: committed when done or stopped (Esc), rolled back on failure. Shows its
// progress through the progress feedback in force.
TMergeOutcome MergeFile(TBridgeINI& DealFile, const QString& AFileName);

// The closing message of a merge: per source the games merged, or why it was
// skipped, stopped or failed.
QString MergeReport(const QList<TMergeOutcome>& AOutcomes);
