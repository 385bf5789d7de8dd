// The random completion of the custom dealer: every deal that fits the pattern
// is counted, suit by suit, and one of them is drawn by those counts, so each
// fitting deal is equally likely and an impossible pattern is known at once.
//
// A fitting deal keeps every placed card, turns each "x" into a different free
// card 2..10 of its suit in that hand, leaves a void-marked suit empty and gives
// every hand 13 cards. A hand that was given cards or "x" in a suit gets no more
// of that suit unless all four hands were given some of it; when no deal keeps
// that rule, it is dropped and the deal is drawn among those that keep the rest.
#pragma once

#include "core/cards.h"
#include "sources/deal_pattern.h"

#include <array>
#include <cstdint>
#include <random>
#include <vector>

using TCount = unsigned __int128;

// A draw in 0..n-1 without modulo bias; n at least 1.
uint32_t RandomBelow(std::mt19937& rng, uint32_t n);
TCount RandomBelow(std::mt19937& rng, TCount n);

class TDealCompletion {
 public:
  enum class TStatus {
    Ready,        // Count() deals fit; Draw() gives one
    HandTooLong,  // LongHand() counts more than 13
    Impossible,   // no deal fits
  };

  // Counts the fitting deals; the cost is a few milliseconds at most.
  explicit TDealCompletion(const TDealPattern& pattern);

  TStatus Status() const { return status_; }
  // The first seat (North, East, South, West) counting more than 13; -1 when none.
  int LongHand() const { return longHand_; }
  // True when the suit rule could not be kept by any deal and was dropped.
  bool RuleDropped() const { return ruleDropped_; }
  TCount Count() const { return total_; }

  // One fitting deal, each equally likely; masks by seat and suit. Only when Ready.
  TDeal Draw(std::mt19937& rng) const;

 private:
  struct TSplit {
    std::array<uint8_t, 4> Extra;  // cards beyond the placeholders, by seat
    uint64_t Ways;                 // ways to hand out the suit's free cards so
    int Code;                      // Extra as a step of the state
  };

  bool CountWith(bool keepRule);
  TCount Ways(int suit, int state) const;

  TDealPattern pattern_;
  TStatus status_ = TStatus::Impossible;
  int longHand_ = -1;
  bool ruleDropped_ = false;
  TCount total_ = 0;
  int start_ = 0;                  // each seat's cards still to come as a state
  std::array<int32_t, 4> free_{};  // rank masks of the cards nobody was given
  std::array<std::vector<TSplit>, 4> splits_;
  // Fitting ways to deal suits s..3 from a state: memo_[s][state], known_ marks.
  mutable std::array<std::vector<TCount>, 4> memo_;
  mutable std::array<std::vector<bool>, 4> known_;
};
