// A card as one integer, a suit of a hand as a rank mask, a deal as sixteen masks.
#pragma once

#include "core/bridge_types.h"

#include <QString>
#include <array>
#include <cstdint>

// (1 shl Rank) or Suit; 0 means no card. Within a suit a higher card has the larger code.
using CardCode = int32_t;
// Bit r set for each rank r (2..14) held; bits 0 and 1 are small cards of unknown rank.
using RankMask = int32_t;
// Seat-major: Deal[seat][suit].
using TDeal = std::array<std::array<int32_t, 4>, 4>;

inline constexpr char kRankAlphabet[] = "vx23456789TJQKA";  // character of bit b at index b
inline constexpr char kCardRankAlphabet[] = "123456789TJQKA";

inline constexpr CardCode MakeCard(int rank, int suit) { return (CardCode(1) << rank) | suit; }

int CardSuit(CardCode card);
TRank CardRank(CardCode card);  // 0 when the code holds no rank 2..14
TRank HighestRank(CardCode card);
int32_t HighestRankBit(RankMask mask);
TRank LowestRank(RankMask mask);
TRank LowestCardRank(RankMask mask);
// The bit of one rank character as deal texts write it ("-", "2".."9", "10", "T".."A").
// 0 for a text that names no rank: importers pass longer texts from damaged files.
int32_t RankBit(const QString& text);
QString RanksToText(RankMask mask);
QString CardToText(CardCode card);
QString CardToSuitRankText(CardCode card);
CardCode TextToCard(const QString& text);
QString DealToPBN(THand first, TDeal deal);
