// Table Player of the open deal file: one row per game seen from the bottom
// player, with the 47 category codes the filter report counts.
#pragma once

#include <QString>
#include <QStringList>

class TBridgeINI;
class TFillRecord;

// The bottom-player name that builds each game for its declarer.
inline const QString DeclarerAsBottom = QStringLiteral("**Declarer**");

// The choice of the seat drawn at the bottom (Options.BottomSeat) that a file's stored
// bottom player stands for: 0..3 for "**North**" .. "**West**", 5 for the declarer, 4
// (the player's own seat) for a player's name; -1 when none is stored.
int BottomSeatChoice(const QString& FixedPlayer);

// Finds BottomSeat for FixedPlayerName and computes the 47 filter codes, the
// bidding class and the fields they need on a loaded game. Returns whether the
// bottom player was found. A problem (a contract code out of range, a contract
// none of the class rules covers) is appended to Problems.
bool ComputeFilterCodes(TFillRecord& Game, QStringList* Problems = nullptr);

enum class TBuildResult { Done, Aborted, Failed };

// What a build does beside reading the games, none of which looks at a game's data:
// compacting the file once the table is written, and a table Player already there
// dropped and made anew rather than emptied (a schema change, after which SQLite
// prepares every statement of the connection again). The program always does both; a
// harness that builds the table thousands of times over on one scratch file of its own
// (whose table has the current layout) may turn them off.
struct TPlayerTableUpkeep {
  bool Compact = true;
  bool Recreate = true;
};
extern TPlayerTableUpkeep PlayerTableUpkeep;

// Rebuilds table Player for FixedPlayerName, showing its progress through
// Progress(). Esc (EscapePressed) or a failed write rolls back to the last
// commit, so the file keeps its earlier table;
// per-game problems are shown once at the end. The third game without a whole deal
// sets EscapePressed, so the build stops before the next game as Esc stops it (when
// that game was the last, the build ends as usual); the invalid games are then named
// in one message. On success the Player table and
// the program version are committed, the file is compacted and its deal list
// reads through the new table. The games are read into a record of the build's own:
// the file's current game record keeps the game it held.
TBuildResult BuildPlayerTable(TBridgeINI& File);

// Brings the Player row of game AID up to date for FixedPlayerName after the game's
// Game row changed, as a build would write it; the caller commits. A file without a
// Player table, a game without a row (a stopped build, a deal that is not whole) is
// left alone: the whole table is built when a bottom player is chosen. False when a
// read or write failed.
bool UpdatePlayerRow(TBridgeINI& File, const QString& AID);
