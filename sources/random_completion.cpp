#include "sources/random_completion.h"

#include <algorithm>
#include <bit>

namespace {

// A state is each seat's number of cards still to come, 0..13, as base-14 digits.
constexpr int kBase = 14;
constexpr int kStates = kBase * kBase * kBase * kBase;
constexpr std::array<int, 4> kPlace{1, kBase, kBase* kBase, kBase* kBase* kBase};

int Digit(int state, int seat) { return state / kPlace[seat] % kBase; }

uint64_t Factorial(int n) {
  uint64_t f = 1;
  for (int i = 2; i <= n; ++i) {
    f *= uint64_t(i);
  }
  return f;
}

int Popcount(int32_t mask) { return std::popcount(static_cast<uint32_t>(mask)); }

// The free cards of one suit handed out: seat h takes total[h] of them, at least
// small[h] from the a free cards 2..10, the rest from the b free honours.
// Calls f(k) for every count of small cards k by seat that is possible, with the
// number of ways to choose the cards for it.
template <typename F>
void ForEachSmallSplit(const std::array<int, 4>& total, const std::array<int, 4>& small, int a, int b,
                       F&& f) {
  std::array<int, 4> k{};
  const uint64_t fa = Factorial(a), fb = Factorial(b);
  for (k[0] = small[0]; k[0] <= total[0]; ++k[0]) {
    for (k[1] = small[1]; k[1] <= total[1]; ++k[1]) {
      for (k[2] = small[2]; k[2] <= total[2]; ++k[2]) {
        k[3] = a - k[0] - k[1] - k[2];
        if (k[3] < small[3] || k[3] > total[3]) {
          continue;
        }
        uint64_t smallWays = fa, bigWays = fb;
        for (int h = 0; h < 4; ++h) {
          smallWays /= Factorial(k[h]);
          bigWays /= Factorial(total[h] - k[h]);
        }
        f(k, smallWays * bigWays);
      }
    }
  }
}

// The ranks of a mask in a random order.
std::vector<int> Shuffled(int32_t mask, std::mt19937& rng) {
  std::vector<int> ranks;
  for (int r = 2; r <= 14; ++r) {
    if (mask & (1 << r)) {
      ranks.push_back(r);
    }
  }
  for (size_t i = ranks.size(); i > 1; --i) {
    std::swap(ranks[i - 1], ranks[RandomBelow(rng, uint32_t(i))]);
  }
  return ranks;
}

}  // namespace

uint32_t RandomBelow(std::mt19937& rng, uint32_t n) {
  // Multiply and keep the high half; the few low halves that would favour some
  // results are drawn again.
  uint64_t m = uint64_t(uint32_t(rng())) * n;
  uint32_t low = uint32_t(m);
  if (low < n) {
    const uint32_t threshold = uint32_t(-n) % n;
    while (low < threshold) {
      m = uint64_t(uint32_t(rng())) * n;
      low = uint32_t(m);
    }
  }
  return uint32_t(m >> 32);
}

TCount RandomBelow(std::mt19937& rng, TCount n) {
  if (n <= 1) {
    return 0;
  }
  const TCount top = n - 1;
  int bits = 0;
  for (TCount t = top; t != 0; t >>= 1) {
    ++bits;
  }
  const TCount mask = bits >= 128 ? ~TCount(0) : (TCount(1) << bits) - 1;
  // Fewer than two tries on average: the mask is below twice n.
  for (;;) {
    TCount v = 0;
    for (int got = 0; got < bits; got += 32) {
      v = (v << 32) | TCount(uint32_t(rng()));
    }
    v &= mask;
    if (v < n) {
      return v;
    }
  }
}

TDealCompletion::TDealCompletion(const TDealPattern& pattern) : pattern_(pattern) {
  for (int h = 0; h < 4; ++h) {
    if (pattern_[h].TotalCards() > 13) {
      status_ = TStatus::HandTooLong;
      longHand_ = h;
      return;
    }
  }
  for (int s = 0; s < 4; ++s) {
    int32_t placed = 0;
    for (int h = 0; h < 4; ++h) {
      const TSuitPattern& p = pattern_[h].Suits[s];
      const int32_t cards = p.Cards & kAllRanks;
      // A card given twice, or a void-marked suit holding cards: nothing fits.
      if ((placed & cards) != 0 || (p.Void && p.Given()) || p.Small < 0) {
        return;
      }
      placed |= cards;
    }
    free_[s] = kAllRanks & ~placed;
  }
  for (int h = 0; h < 4; ++h) {
    start_ += (13 - pattern_[h].TotalCards()) * kPlace[h];
  }
  if (CountWith(true)) {
    status_ = TStatus::Ready;
  } else if (CountWith(false)) {
    status_ = TStatus::Ready;
    ruleDropped_ = true;
  }
}

bool TDealCompletion::CountWith(bool keepRule) {
  for (int s = 0; s < 4; ++s) {
    splits_[s].clear();
    const int a = Popcount(free_[s] & kSmallRanks);
    const int b = Popcount(free_[s] & ~kSmallRanks & kAllRanks);
    std::array<int, 4> small{};
    std::array<int, 4> room{};  // most extra cards a seat may take
    bool open = true;
    int smallSum = 0;
    for (int h = 0; h < 4; ++h) {
      small[h] = pattern_[h].Suits[s].Small;
      smallSum += small[h];
      open = open && pattern_[h].Suits[s].Given();
    }
    const int extra = a + b - smallSum;
    if (extra < 0 || smallSum > a) {
      return false;
    }
    for (int h = 0; h < 4; ++h) {
      const TSuitPattern& p = pattern_[h].Suits[s];
      const bool allowed = !p.Void && (!keepRule || !p.Given() || open);
      room[h] = allowed ? std::min(extra, 13) : 0;
    }
    std::array<uint8_t, 4> e{};
    for (int e0 = 0; e0 <= room[0]; ++e0) {
      for (int e1 = 0; e1 <= room[1] && e0 + e1 <= extra; ++e1) {
        for (int e2 = 0; e2 <= room[2] && e0 + e1 + e2 <= extra; ++e2) {
          const int e3 = extra - e0 - e1 - e2;
          if (e3 > room[3]) {
            continue;
          }
          e = {uint8_t(e0), uint8_t(e1), uint8_t(e2), uint8_t(e3)};
          std::array<int, 4> total{};
          for (int h = 0; h < 4; ++h) {
            total[h] = small[h] + e[h];
          }
          uint64_t ways = 0;
          ForEachSmallSplit(total, small, a, b, [&](const std::array<int, 4>&, uint64_t w) { ways += w; });
          if (ways != 0) {
            splits_[s].push_back(
                {e, ways, e0 * kPlace[0] + e1 * kPlace[1] + e2 * kPlace[2] + e3 * kPlace[3]});
          }
        }
      }
    }
  }
  for (int s = 0; s < 4; ++s) {
    memo_[s].assign(kStates, 0);
    known_[s].assign(kStates, false);
  }
  total_ = Ways(0, start_);
  return total_ != 0;
}

TCount TDealCompletion::Ways(int suit, int state) const {
  if (suit == 4) {
    return state == 0 ? 1 : 0;
  }
  if (known_[suit][state]) {
    return memo_[suit][state];
  }
  TCount sum = 0;
  for (const TSplit& split : splits_[suit]) {
    bool fits = true;
    for (int h = 0; h < 4 && fits; ++h) {
      fits = split.Extra[h] <= Digit(state, h);
    }
    if (fits) {
      const TCount rest = Ways(suit + 1, state - split.Code);
      if (rest != 0) {
        sum += TCount(split.Ways) * rest;
      }
    }
  }
  known_[suit][state] = true;
  memo_[suit][state] = sum;
  return sum;
}

TDeal TDealCompletion::Draw(std::mt19937& rng) const {
  TDeal deal{};
  if (status_ != TStatus::Ready) {
    return deal;
  }
  // One number below the count names the deal: each suit's share of it picks
  // that suit's split, the rest of the number goes on to the next suit.
  TCount u = RandomBelow(rng, total_);
  int state = start_;
  for (int s = 0; s < 4; ++s) {
    const TSplit* chosen = nullptr;
    TCount rest = 0;
    for (const TSplit& split : splits_[s]) {
      bool fits = true;
      for (int h = 0; h < 4 && fits; ++h) {
        fits = split.Extra[h] <= Digit(state, h);
      }
      if (!fits) {
        continue;
      }
      rest = Ways(s + 1, state - split.Code);
      const TCount w = TCount(split.Ways) * rest;
      if (u < w) {
        chosen = &split;
        break;
      }
      u -= w;
    }
    if (chosen == nullptr) {  // cannot happen while the counts are right
      return TDeal{};
    }
    uint64_t pick = uint64_t(u / rest);
    u %= rest;
    state -= chosen->Code;

    std::array<int, 4> small{}, total{};
    for (int h = 0; h < 4; ++h) {
      small[h] = pattern_[h].Suits[s].Small;
      total[h] = small[h] + chosen->Extra[h];
    }
    const int32_t smallFree = free_[s] & kSmallRanks;
    const int32_t bigFree = free_[s] & ~kSmallRanks & kAllRanks;
    std::array<int, 4> k{};
    bool found = false;
    ForEachSmallSplit(total, small, Popcount(smallFree), Popcount(bigFree),
                      [&](const std::array<int, 4>& split, uint64_t w) {
                        if (found) {
                          return;
                        }
                        if (pick < w) {
                          k = split;
                          found = true;
                        } else {
                          pick -= w;
                        }
                      });
    // Every hand out of shuffled cards is equally likely for one count by seat.
    const std::vector<int> smalls = Shuffled(smallFree, rng);
    const std::vector<int> bigs = Shuffled(bigFree, rng);
    size_t i = 0, j = 0;
    for (int h = 0; h < 4; ++h) {
      int32_t mask = pattern_[h].Suits[s].Cards & kAllRanks;
      for (int n = 0; n < k[h]; ++n) {
        mask |= 1 << smalls[i++];
      }
      for (int n = 0; n < total[h] - k[h]; ++n) {
        mask |= 1 << bigs[j++];
      }
      deal[h][s] = mask;
    }
  }
  return deal;
}
