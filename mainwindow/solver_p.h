// What the main window's own source files share and no one else needs.
#pragma once

#include "deals/game_record.h"

// A contract was bid: the deal can be played.
inline bool HasContract(const TFillRecord& game) {
  return game.ContractCode >= 3 && game.ContractCode != 38 && game.ContractCode != 74;
}
