// Where a writer of deal files really writes, and whether that is a file it must not
// touch. A deal file is always written with the extension ".sql", so "Club.pbn" chosen
// for a copy lands on "Club.sql"; on a file system that ignores case "Club.SQL" is
// "Club.sql" too.
#pragma once

#include <QString>

// AName with its extension made ".sql" unless it is ".sql" in any case already.
QString DealFileTargetName(const QString& AName);

// True when writing ATarget would write AFile: the same file by its canonical path, or
// the same folder (canonical) and base name with the extension equal without regard to
// case. Either may not exist yet.
bool MapsOntoFile(const QString& ATarget, const QString& AFile);

// A free name beside ATarget, on its file system, for the file that replaces it when
// complete; it ends in ".sql" so that the deal-file layer opens it as a deal file.
QString DealWorkFileBeside(const QString& ATarget);

// Puts the finished work file on the disk and moves it over ATarget (an old target's
// journal goes: opened beside the new file it would be played back into it). False,
// with nothing changed, when the sync or the rename fails.
bool ReplaceWithWorkFile(const QString& AWork, const QString& ATarget);

// Removes a work file that is given up, with its journal.
void DropWorkFile(const QString& AWork);

// Makes sure the content of AFile is on the disk before it is renamed over another.
bool SyncFile(const QString& AFile);
