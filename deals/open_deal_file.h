// The open deal file: a deal database together with the game record of the current
// deal, the lists the main window shows for it, and the program-wide state around
// it (the one open file, the Esc and stop flags, the progress controls the readers
// and writers drive, and the translated texts of the deal-file messages).
#pragma once

#include "deals/deal_db.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class TFillRecord;
class TColorProgress;
class QLabel;
class TBridgeINI;

// The one open deal file of the program; whoever opens another one deletes the
// current object first and assigns the new one.
extern TBridgeINI* DealFile;
// The Esc flag polled by long operations after each step.
extern bool EscapePressed;
// The stop flag of batch runs.
extern bool BatchAborted;
// The main window's progress control and conversion label; null when there is no
// main window (tests, batch tools).
extern TColorProgress* MainProgressBar;
extern QLabel* MainProgressLabel;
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
