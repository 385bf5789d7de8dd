// Writing games of the open deal file as a PBN file in the standard's export format:
// the export header, then per game the fifteen tags of the standard's mandatory set in
// order, the other plain tags sorted by name, the Auction and Play sections with their
// notes, the tables sorted by name, and the comments read with each of them. Tags that
// every game of the scope shares are written once, with "##", in the first game.
//
// Reading such a file back gives the same Game columns and Data rows as the games
// written; only game 1's header comments gain the header lines of the export.
#pragma once

#include "deals/deal_scope.h"

#include <QString>
#include <QStringList>

class TBridgeINI;

// Writes the games of AScope into FileName through a file beside it, which replaces
// FileName only when every game was written; a failure or a stop leaves FileName as it
// was (or absent). AListedIDs serves scope 4. WithComments writes the stored comments.
// The deal file is only read; its current game and deal list are left alone. Shows its
// progress through the progress feedback in force and stops on Esc.
TWriteOutcome ExportPBN(TBridgeINI& DealFile, const QString& FileName, int AScope, bool WithComments,
                        const QStringList& AListedIDs = {});

// The text of a tag value between its double quotes: a quote as \", a backslash doubled
// where it stands before a quote, a backslash or the end (so "Result\2R" stays as other
// files have it), a tab or line break as a blank.
QString EscapePBNValue(const QString& AValue);
