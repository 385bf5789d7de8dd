// The names of the open deal file's players, for choosing the bottom player, and
// correcting a player's name throughout the file.
#pragma once

#include <QString>

class TBridgeINI;
class TFillRecord;

// Fills ARecord's Participants and ParticipantIDs: from the event's total-score
// table, else its first score table, and its HTML score tables; when these name
// nobody, or give only the pair numbers of a traveller, from the seat columns of
// table Game, one entry per name and seat with its number of games. A file whose
// games name nobody either keeps the pair numbers.
void GatherPlayerNames(TBridgeINI& File, TFillRecord& ARecord);

// Renames ACurrent (in any letter case) to ANew in the seat columns of every game
// and commits. Returns the number of seat entries renamed; -1 when the file is
// write-protected or a write failed: nothing of the rename is then made, and the
// file's other uncommitted changes stay.
int RenamePlayer(TBridgeINI& File, const QString& ACurrent, const QString& ANew);
