// Saving games of the open deal file: as a new deal file, appended to an existing one,
// as PBN (deals/pbn_writer.h) or as a CSV file, and the routine behind the save commands
// that asks for the target and reports the result.
//
// Long writes show their progress through the progress feedback in force and stop on
// Esc. Every write goes to a file beside its target that replaces the target only when
// it is complete; appending to a deal file runs in one transaction. A failure or a stop
// leaves an existing target byte for byte as it was.
#pragma once

#include "deals/deal_scope.h"

#include <QString>
#include <QStringList>

class TBridgeINI;

// Asks the user for the file to write (a save-file dialog in the program). Returns the
// chosen name, or an empty text when the user cancelled.
class TSaveTargetChooser {
 public:
  virtual ~TSaveTargetChooser() = default;
  // AFilter as "PBN Bridge text file|*.pbn"; ADefaultSuffix without its dot.
  virtual QString ChooseFile(const QString& AProposedName, const QString& AFolder, const QString& AFilter,
                             const QString& ADefaultSuffix) = 0;
};

// A new deal file of the games of the scope, numbered 1, 2, 3 ... in scope order, with
// their Data rows and without a Player table.
TWriteOutcome SaveAsSQL(TBridgeINI& DealFile, const QString& AFileName, int AScope,
                        const QStringList& AIDs = {});
// The games of the scope appended to the existing deal file AFileName after its last ID.
TWriteOutcome AppendToFile(TBridgeINI& DealFile, const QString& AFileName, int AScope,
                           const QStringList& AIDs = {});
// A CSV file (RFC 4180: fields holding a comma, a double quote, CR or LF quoted, quotes
// doubled; lines ended by CR LF; UTF-8 without a byte-order mark) of the games of the
// scope, one line each after the header line, values as stored.
TWriteOutcome SaveAsCSV(TBridgeINI& DealFile, const QString& AFileName, int AScope,
                        const QStringList& AIDs = {});
// The header line's fields and one game's fields of a CSV file, unquoted.
QStringList CSVHeader();
// One CSV field as written.
QString CSVField(const QString& AValue);

// Asks for the target (AFileName proposed unless empty or the open file itself, else a
// dated name from APrefix and AExt), then writes by the chosen name's extension
// (".sql", ".pbn" or ".csv"). An existing ".sql" target may be replaced or appended to;
// an existing ".pbn" or ".csv" target is replaced, or another name chosen. Reports the
// result. Returns 1 when a file was written or appended to, 2 when the user cancelled or
// stopped the writing, 0 when it failed (the user has been told why).
int SaveDealsAs(TBridgeINI& DealFile, TSaveTargetChooser& ADialog, int AScope, const QString& AFileName,
                const QStringList& AIDs, const QString& APrefix, const QString& AExt);
