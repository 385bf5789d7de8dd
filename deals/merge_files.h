// Merging several deal files into a new one: what the merge dialog lists of each file
// (read without changing it), the name it proposes, and the merge itself, which builds
// the new file beside its target and puts it in place only when it is finished.
#pragma once

#include "deals/merge_file.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TMergeListing {
  QString FullName;
  QString BareName;     // without folder
  int Deals = 0;        // rows of table Game
  QString NewestDate;   // the highest Date as text ("?" sorts after the digits)
  QString FixedPlayer;  // Data FixedPlayer of ID 0, "----" when none
  QString Error;        // not empty when the file cannot be listed
};

// Reads the file read-only: no upgrade, no duplicate check, no journal written, so the
// file stays byte for byte as it was.
TMergeListing ListMergeFile(const QString& AFileName);

// The longest text that every non-empty string of AList contains, in the letters of the
// shortest (ties: the first in text order without regard to case), the leftmost of equal
// length; "nul list" for no strings, "no match" when none is common.
QString LongestCommonSubstring(const QStringList& AList, bool ACaseSensitive);

// The proposed name of the merged file, full path without extension: the longest common
// part of the files' base names (without folders, which full paths would share, and
// without extensions, and without blanks, dots, "_" and "-" at its ends) in AFolder;
// when that part is shorter than three characters or holds no letter, the dated name
// "DD Merge m-d" free in AFolder.
QString MergeProposal(const QStringList& AFiles, const QString& AFolder);

struct TMergeFilesOutcome {
  enum Kind { Done, Stopped, Failed };
  Kind kind = Done;
  int filesMerged = 0;  // listed files that went in, the first (the base) included
  int files = 0;
  QList<TMergeOutcome> outcomes;  // of the files appended to the base
  QString error;                  // why it failed, for the user
};

// Copies AFiles[0] into a new file beside ATarget and appends the others in order
// (MergeFile); then drops score tables, PBN headers and table Player, which do not hold
// for the merged file, compacts it and renames it over ATarget. Esc stops after the
// game step in flight: the file gets the same closing steps and takes the target's
// place. A failure anywhere removes the new file: ATarget and the sources stay as they
// were. Refuses a target that maps onto one of AFiles.
TMergeFilesOutcome MergeDealFiles(const QStringList& AFiles, const QString& ATarget);
