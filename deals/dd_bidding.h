// The double-dummy bidding class of one game: was par bid, and if not, which
// side missed what (a partial, a game, a slam, the best contract, a sacrifice,
// a double), overbid, doubled a making contract or played from the wrong side.
#pragma once

#include <cstdint>

class TFillRecord;

// 0 when the bottom player's side declares, else 11: added to a value seen from
// the declaring side. The values of the last game classified.
extern int32_t DeclarerLabelBase;
// 11 - DeclarerLabelBase: added to a value seen from the defending side.
extern int32_t DefenderLabelBase;

// Classes 1..11 of the bottom player's side; the opponents' are 11 higher.
enum TDDBiddingKind : int32_t {
  ddParWasBid = 0,
  ddMissedPartial = 1,
  ddMissedGame = 2,
  ddMissedSmallSlam = 3,
  ddMissedGrandSlam = 4,
  ddMissedBestContract = 5,
  ddOverbidUndoubled = 6,
  ddOverbidDoubled = 7,
  ddMissedSacrifice = 8,
  ddWrongSideContract = 9,
  ddMissedDouble = 10,
  ddDoubledMakingContract = 11,
};

// Works on a record whose contract, table, par and bottom seat are in place
// (the Player-table builder fills ContractBid, ParBid, SidePar, DeclarerDDTricks
// and BottomSeat first); a game without a result must not come here. Sets the
// side arrays, DefenderSacrifice, DDBiddingClass and the tfcDDBidding code.
// Returns false for a contract none of the rules covers: the class is then -1
// and the code "-", never the class of the game classified before.
bool ClassifyDDBidding(TFillRecord& Game);
