// What the window's double-dummy numbers must be, worked out by a solve of the tests'
// own on the position the table shows.
#pragma once

#include "core/cards.h"
#include "core/play_state.h"
#include "deals/dds_binding.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"

#include <gtest/gtest.h>

#include <map>

// The number every card the seat to play may play must show: the declaring side's
// total after the card, less the contract's tricks.
inline std::map<CardCode, int> LibraryNumbers() {
  const TFillRecord& game = DealFile->CurrentGame;
  BuildSolverDeal(game.Strain);
  TDDDeal d = SolverDeal;
  TDDCardResults r{};
  EXPECT_EQ(CallSolveBoard(d, -1, 3, 1, r), 1);
  const bool defenders = ((SeatToPlay ^ game.DeclarerSeat) & 1) != 0;
  std::map<CardCode, int> numbers;
  for (int i = 0; i < r.cards; ++i) {
    const int total =
        defenders ? 13 - ((TricksDone - DeclarerTricks) + r.score[i]) : r.score[i] + DeclarerTricks;
    const auto suit = uint8_t(3 - r.suit[i]);
    numbers[MakeCard(r.rank[i], suit)] = total - (game.Level + 6);
    for (int rank = 2; rank <= 14; ++rank)
      if (r.equals[i] & (1 << rank)) numbers[MakeCard(rank, suit)] = total - (game.Level + 6);
  }
  return numbers;
}
