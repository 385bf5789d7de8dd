// What the user has entered into the custom dealer: per seat and suit the cards
// placed, the "x" placeholders (some small card of the suit) and the void mark.
#pragma once

#include <array>
#include <cstdint>

// Card codes of the dealer, also the index of its deck buttons: 0 the void mark
// "v", 1 the placeholder "x", 2..14 the ranks two to ace.
inline constexpr int kVoidCode = 0;
inline constexpr int kSmallCode = 1;
inline constexpr int32_t kAllRanks = 0x7FFC;   // bits 2..14
inline constexpr int32_t kSmallRanks = 0x7FC;  // ranks 2..10: what an "x" may become

struct TSuitPattern {
  int32_t Cards = 0;  // rank mask, bits 2..14
  int Small = 0;      // "x" placeholders
  bool Void = false;  // marked void ("v")

  int Length() const;  // ranks placed
  bool Given() const { return Cards != 0 || Small > 0; }
  bool operator==(const TSuitPattern&) const = default;
};

struct THandPattern {
  std::array<TSuitPattern, 4> Suits{};  // clubs, diamonds, hearts, spades

  // Cards placed plus placeholders.
  int TotalCards() const;
  int VoidMarks() const;
  bool operator==(const THandPattern&) const = default;
};

// By seat: 0 North, 1 East, 2 South, 3 West.
using TDealPattern = std::array<THandPattern, 4>;
