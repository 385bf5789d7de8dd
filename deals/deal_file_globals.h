// The program-wide state around the open deal file: the one open file and the
// texts of the deal-file messages that follow the interface language.
#pragma once

#include <QString>
#include <array>

class TBridgeINI;

// The one open deal file of the program; whoever opens another one deletes the
// current object first and assigns the new one. Owned through this pointer by the
// main window: ResetDealFileTexts leaves it alone.
extern TBridgeINI* DealFile;
// "Open", "Closed"
extern const std::array<QString, 2> RoomNames;

// Messages of the save routines and of the auction editor; the main window sets
// them whenever the language changes.
extern QString TrAppend;
extern QString TrDealAppended;
extern QString TrOnlyFileType;
extern QString TrFileWritten;
extern QString TrReplaceFile;
extern QString TrBadBids;
extern QString TrWritingSQL;
// The caption of the progress while a PBN or LIN file is converted into a deal file.
extern QString TrConvertingSQL;

// Puts the message texts back to their English start values.
void ResetDealFileTexts();
