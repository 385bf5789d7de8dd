// A complete double-dummy play of a deal: from the opening lead, each seat in turn
// plays the card the solver rates best, until 52 cards are played. Runs on a worker
// thread while the caller's events keep running, one solve per card under the solver
// library's lock; Esc (EscapePressed) stops it after the card being solved.
#pragma once

#include "core/cards.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct TDDPlayOutcome {
  enum Kind { Complete, Stopped, Failed };
  Kind kind = Complete;
  int played = 0;  // cards played
  std::array<CardCode, 52> cards{};
  std::array<uint8_t, 52> seats{};
  int declarerTricks = 0;
  QString error;  // why a step played no card
};

// Hands as [seat N..W][suit C..S] rank masks (bit r for rank r), strain 0 clubs .. 4 no
// trump, the declarer's seat. Shows its progress (0..52) through Progress().
TDDPlayOutcome PlayDoubleDummy(const std::array<std::array<int32_t, 4>, 4>& Hands, int Strain, int Declarer);

struct TDDFinish {
  int declarerTricks = -1;  // -1 when there is no answer
  QString error;            // why
};

// The declaring side's tricks when the play of Played (from the opening lead, each card
// held by the seat on play) goes on double dummy: the tricks it took plus those the
// solver gives it from the position reached, as the table shows them. One solve on the
// caller's thread.
TDDFinish FinishDoubleDummy(const std::array<std::array<int32_t, 4>, 4>& Hands, int Strain, int Declarer,
                            const std::vector<CardCode>& Played);
