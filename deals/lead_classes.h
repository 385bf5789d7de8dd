// What the Player table needs beside the double-dummy tables: the double-dummy
// class of every recorded opening lead and the IMPs of team games from the other
// table of the same deal.
#pragma once

#include <QString>
#include <QStringList>

class TBridgeINI;
class TFillRecord;
struct TLeadRequest;

enum class TLeadsResult { Done, Aborted, Failed };

// The position after the recorded opening lead of a loaded game, in the library's
// numbering. A lead card the leader does not hold becomes the leader's lowest card
// of that suit; false when there is no lead, or the leader holds no card of its suit.
bool SetupOpeningLead(const TFillRecord& Game, TLeadRequest& Request);

// Game.Lead of every game not yet classed ("0", "1", "2"): "1" when the lead gives
// declarer no trick beyond the double-dummy table, "2" when it gives one, "0"
// without a lead or without the game's own table, "-1" without a valid deal. The
// leads are solved in batches on a worker thread while Progress() keeps the window
// reacting; each batch's classes are committed once solved. Esc stops after the
// batch in flight; a batch the library fails leaves its games to the next run.
TLeadsResult ClassifyLeads(TBridgeINI& File);

// Game.Lead of game AID classed again, whatever it holds, for the play and contract
// the game now has (a play or contract just saved); not committed. False when a
// write failed.
bool ClassifyLead(TBridgeINI& File, const QString& AID);

// Of the games holding the same deal (IDs in list order), the other table's game:
// with two, the one that is not AID; with more, the nearest ID (the first on a tie).
QString OtherTableID(const QStringList& TableIDs, const QString& AID);

// Team games without IMPs ("?") and without a partner table recorded: Inc := "x"
// when no other game holds the deal, else the other table's ID, and ScoreIMP the
// IMPs of this table against it ("?" while either score is unknown). Committed.
bool TeamIMPs(TBridgeINI& File);
