// The duplicate score of a played contract and the IMP scale. Both run once per
// deal over whole files (loading, the Player table, the reports), so they work
// on plain integers and never allocate.
#pragma once

#include "core/bridge_types.h"

#include <array>
#include <cstdint>

// Values that depend on the declaring side's vulnerability, indexed by
// 0 (not vulnerable) and 1 (vulnerable).
struct TScoreValues {
  int32_t DoubledOvertrick;  // per doubled overtrick; redoubled counts twice
  int32_t SmallSlam;         // level 6
  int32_t GrandSlam;         // level 7
  int32_t Game;              // trick score (after doubling) of 100 or more
};
inline constexpr std::array<TScoreValues, 2> ScoreValues = {{{100, 500, 1000, 300}, {200, 750, 1500, 500}}};
inline constexpr int32_t PartScoreBonus = 50;
// Per trick by strain club, diamond, heart, spade, no trump; the first
// no-trump trick is worth NoTrumpFirstTrickExtra more.
inline constexpr std::array<int32_t, 5> TrickValues = {20, 20, 30, 30, 30};
inline constexpr int32_t NoTrumpFirstTrickExtra = 10;

// The standard IMP scale: the IMPs of a difference are the number of entries
// at most its size. 99999 only closes the table.
inline constexpr std::array<int32_t, 25> IMPThresholds = {
    20,  50,   90,   130,  170,  220,  270,  320,  370,  430,  500,  600,  750,
    900, 1100, 1300, 1500, 1750, 2000, 2250, 2500, 3000, 3500, 4000, 99999};
inline constexpr int32_t MaxIMPs = 24;

// The declaring side's score for Code (a bid code, possibly doubled or
// redoubled) with Tricks taken by declarer (0..13; values outside are taken
// as 0 or 13): positive when made, negative when defeated, 0 for every code
// that is no contract (pass, no bid, double, redouble).
int32_t ContractScore(int Code, TBidHandtype Declarer, int Tricks, bool Vulnerable);

// ContractScore seen from North-South: negated for an East or West declarer.
int32_t NSContractScore(int Code, TBidHandtype Declarer, int Tricks, bool Vulnerable);

// IMPs for a score difference, with its sign; at most 24 either way.
int32_t ScoreToIMPs(int32_t Diff);
