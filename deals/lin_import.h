// Reading the line notation of the online bridge service (LIN): a flat run of
// two-letter keys and values, each ended by "|", holding names, boards, deals,
// auctions with alerts, play, claims, results and the event data of vugraph files.
// Every board becomes a game of a deal file, written through the buffered writer
// of the deal database.
#pragma once

#include "core/bridge_types.h"

#include <QString>
#include <QStringList>

class ProgressFeedback;
class TBDB;
class TFillRecord;
class TSourceLines;

// The name of the file being read, shown in the message about player names. Set by
// the caller before ImportLIN.
extern QString LinFileName;
// LinFileName empty, as at start-up.
void ResetLinImportGlobals();

struct TLinImportResult {
  // Games written: one per board of the text, numbered on from the file's highest ID.
  int Games = 0;
  QString FirstID;  // ID of the first game written; empty when none
  QString LastID;
  // Every problem met, in order. The first five were shown as they occurred; when
  // there were more, one further message said how many.
  QStringList Problems;
  // A write to the deal file failed (the database layer has said so); the import
  // stopped there.
  bool WriteFailed = false;
  // Esc stopped the reading; the boards read until then were written.
  bool Stopped = false;
};

// Reads all of Lines (the lines of a LIN file, or a single LIN record) and writes
// their boards into AFile as new games after its highest ID, using ARecord as the
// buffer of the game being written. ADefaultDate is the Date tag when the text gives
// none. Nothing of one import reaches the next. Does not commit.
TLinImportResult ImportLIN(const QStringList& Lines, TBDB& AFile, const QString& ADefaultDate,
                           TFillRecord& ARecord);

// The same for a file read as a stream of lines (Source just opened), so that a file
// of any size costs its longest line. With AProgress the position in the file is
// shown and the window system runs now and then; Esc (EscapePressed) stops there.
TLinImportResult ImportLINSource(TSourceLines& Source, TBDB& AFile, const QString& ADefaultDate,
                                 TFillRecord& ARecord, ProgressFeedback* AProgress = nullptr);

// Rewrites ARecord.PlayItems from the order the cards were played (LIN) into PBN play
// order (the opening leader's letter, then one row of four per trick by seat, "*" when
// fewer than 52 cards) and returns the declaring side's tricks: AClaimedTricks when it
// is 0 or more, else the tricks counted from the play. Uses ContractCode and
// DeclarerSeat; sets Strain and Result. An unreadable card is reported ("Illegal card")
// through AProblems when given, else through Feedback(). Empty PlayItems: returns 0.
int ConvertLINPlay(int AClaimedTricks, TFillRecord& ARecord, QStringList* AProblems = nullptr);

// Sets ARecord's ContractCode (with doubling), Strain and DoubledState from a list of
// calls ("1S", "Pass", "X", "XX", alert marks allowed; entries starting with "=" are
// skipped; a first entry that is a lone seat letter names the dealer), returns the
// contract text in AContract and the declarer as the result: the first of the side to
// name the strain. A passed-out auction gives code 2 with the seat before the dealer
// as declarer; a list without any readable call gives 38 and, as declarer, the dealer.
THand ContractFromCalls(const QStringList& ACalls, THand ADealer, TFillRecord& ARecord, QString& AContract);

// The items of a LIN list value: separated by commas; a double-quoted item keeps its
// commas; a leading "h " is dropped; a trailing comma adds no empty item.
QStringList SplitLinList(const QString& AValue);
