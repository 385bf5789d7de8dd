/*
 * Counts for the dealer's patterns: ranks placed in a suit, a hand's cards with its placeholders,
 * and its void marks.
 */
#include "sources/deal_pattern.h"

#include <bit>

int TSuitPattern::Length() const { return std::popcount(static_cast<uint32_t>(Cards & kAllRanks)); }

int THandPattern::TotalCards() const {
  int n = 0;
  for (const TSuitPattern& s : Suits) {
    n += s.Length() + s.Small;
  }
  return n;
}

int THandPattern::VoidMarks() const {
  int n = 0;
  for (const TSuitPattern& s : Suits) {
    n += s.Void ? 1 : 0;
  }
  return n;
}
