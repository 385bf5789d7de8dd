// The random completion against rules written out here: the fitting deals of a
// small pattern listed by brute force, draws tested for uniformity, and random
// patterns of many seeds checked deal by deal.
#include "sources/random_completion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <set>

namespace {

int Bits(int32_t m) { return std::popcount(static_cast<uint32_t>(m)); }

// The deal of the test: North all spades, East all hearts, South all diamonds,
// West all clubs; six cards are then left free.
TDealPattern SixFreeCards() {
  TDealPattern p{};
  p[0].Suits[3].Cards = kAllRanks;
  p[1].Suits[2].Cards = kAllRanks;
  p[2].Suits[1].Cards = kAllRanks;
  p[3].Suits[0].Cards = kAllRanks;
  p[0].Suits[3].Cards &= ~((1 << 2) | (1 << 3));   // spade 2 and 3
  p[1].Suits[2].Cards &= ~((1 << 2) | (1 << 14));  // heart 2 and ace
  p[2].Suits[1].Cards &= ~(1 << 5);                // diamond 5
  p[3].Suits[0].Cards &= ~(1 << 13);               // club king
  p[0].Suits[3].Small = 1;                         // North: "x" in spades
  p[1].Suits[0].Void = true;                       // East: clubs marked void
  return p;
}

// Whether a full deal fits a pattern by the rules; keepRule adds the rule that a
// suit given to a hand grows only when all four hands were given some of it.
bool Fits(const TDealPattern& p, const TDeal& d, bool keepRule) {
  int32_t seen[4] = {};
  for (int h = 0; h < 4; ++h) {
    int count = 0;
    for (int s = 0; s < 4; ++s) {
      const TSuitPattern& sp = p[h].Suits[s];
      const int32_t got = d[h][s];
      if ((got & ~kAllRanks) || (seen[s] & got)) {
        return false;
      }
      seen[s] |= got;
      count += Bits(got);
      if ((got & sp.Cards) != sp.Cards) {
        return false;  // a placed card moved
      }
      const int32_t added = got & ~sp.Cards;
      if (Bits(added & kSmallRanks) < sp.Small) {
        return false;  // an "x" that is no card 2..10
      }
      if (sp.Void && got != 0) {
        return false;
      }
      bool open = true;
      for (int o = 0; o < 4; ++o) {
        open = open && (p[o].Suits[s].Cards != 0 || p[o].Suits[s].Small > 0);
      }
      if (keepRule && sp.Given() && !open && Bits(added) != sp.Small) {
        return false;
      }
    }
    if (count != 13) {
      return false;
    }
  }
  for (int s = 0; s < 4; ++s) {
    if (seen[s] != kAllRanks) {
      return false;
    }
  }
  return true;
}

// Every fitting deal of a pattern with few free cards, by trying every seat for
// every free card.
std::vector<TDeal> ListFitting(const TDealPattern& p, bool keepRule) {
  std::vector<std::pair<int, int>> freeCards;  // suit, rank
  for (int s = 0; s < 4; ++s) {
    int32_t placed = 0;
    for (int h = 0; h < 4; ++h) {
      placed |= p[h].Suits[s].Cards;
    }
    for (int r = 2; r <= 14; ++r) {
      if (!(placed & (1 << r))) {
        freeCards.push_back({s, r});
      }
    }
  }
  std::vector<TDeal> found;
  const int n = int(freeCards.size());
  int combos = 1;
  for (int i = 0; i < n; ++i) {
    combos *= 4;
  }
  for (int c = 0; c < combos; ++c) {
    TDeal d{};
    for (int h = 0; h < 4; ++h) {
      for (int s = 0; s < 4; ++s) {
        d[h][s] = p[h].Suits[s].Cards;
      }
    }
    int code = c;
    for (const auto& [s, r] : freeCards) {
      d[code % 4][s] |= 1 << r;
      code /= 4;
    }
    if (Fits(p, d, keepRule)) {
      found.push_back(d);
    }
  }
  return found;
}

// The chi-square bound that a fair draw exceeds with probability 0.001
// (Wilson and Hilferty's approximation).
double ChiSquareBound(int df) {
  const double z = 3.090232;
  const double k = 2.0 / (9.0 * df);
  return df * std::pow(1 - k + z * std::sqrt(k), 3);
}

}  // namespace

TEST(RandomCompletion, CountsAgreeWithTheListedDeals) {
  const TDealPattern p = SixFreeCards();
  const std::vector<TDeal> listed = ListFitting(p, true);
  ASSERT_GE(listed.size(), 8u);
  const TDealCompletion completion(p);
  ASSERT_EQ(completion.Status(), TDealCompletion::TStatus::Ready);
  EXPECT_FALSE(completion.RuleDropped());
  EXPECT_EQ(uint64_t(completion.Count()), listed.size());
}

TEST(RandomCompletion, DrawsAreUniformOverTheFittingDeals) {
  const TDealPattern p = SixFreeCards();
  const std::vector<TDeal> listed = ListFitting(p, true);
  std::map<TDeal, int> hits;
  for (const TDeal& d : listed) {
    hits[d] = 0;
  }
  const TDealCompletion completion(p);
  std::mt19937 rng(20261214);
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) {
    const TDeal d = completion.Draw(rng);
    auto it = hits.find(d);
    ASSERT_NE(it, hits.end()) << "draw " << i << " gave a deal that does not fit";
    ++it->second;
  }
  const double expected = double(draws) / double(listed.size());
  double chi = 0;
  for (const auto& [deal, n] : hits) {
    EXPECT_GT(n, 0);
    chi += (n - expected) * (n - expected) / expected;
  }
  EXPECT_LT(chi, ChiSquareBound(int(listed.size()) - 1)) << listed.size() << " deals";
}

TEST(RandomCompletion, RuleIsDroppedOnlyWhenNoDealKeepsIt) {
  // The spade three is the one free card, and only East, which was given the
  // spade two, has room for it: with the rule nothing fits.
  TDealPattern p{};
  p[0].Suits[3].Cards = kAllRanks & ~((1 << 2) | (1 << 3));
  p[0].Suits[2].Cards = (1 << 14) | (1 << 13);
  p[1].Suits[2].Cards = kAllRanks & ~((1 << 14) | (1 << 13));
  p[1].Suits[3].Cards = 1 << 2;
  p[2].Suits[1].Cards = kAllRanks;
  p[3].Suits[0].Cards = kAllRanks;
  const std::vector<TDeal> kept = ListFitting(p, true);
  const std::vector<TDeal> free = ListFitting(p, false);
  const TDealCompletion completion(p);
  ASSERT_EQ(completion.Status(), TDealCompletion::TStatus::Ready);
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(free.size(), 1u);
  EXPECT_EQ(completion.RuleDropped(), kept.empty());
  EXPECT_EQ(uint64_t(completion.Count()), kept.empty() ? free.size() : kept.size());
}

TEST(RandomCompletion, ImpossiblePatternsAndLongHands) {
  struct Case {
    const char* id;
    TDealPattern pattern;
    TDealCompletion::TStatus status;
    int longHand;
  };
  std::vector<Case> cases;
  {
    // North, East and West void in clubs and diamonds: South would need all 26.
    TDealPattern p{};
    for (int h : {0, 1, 3}) {
      p[h].Suits[0].Void = p[h].Suits[1].Void = true;
    }
    cases.push_back({"void-clubs-diamonds", p, TDealCompletion::TStatus::Impossible, -1});
  }
  {
    TDealPattern p{};
    p[1].Suits[3].Cards = kAllRanks;
    p[1].Suits[2].Small = 1;
    p[2].Suits[0].Small = 20;
    cases.push_back({"east-fourteen", p, TDealCompletion::TStatus::HandTooLong, 1});
  }
  {
    // Nine "x" in hearts but only nine cards 2..10, of which one is placed.
    TDealPattern p{};
    p[0].Suits[2].Cards = 1 << 2;
    p[1].Suits[2].Small = 4;
    p[2].Suits[2].Small = 4;
    p[3].Suits[2].Small = 1;
    cases.push_back({"x-runs-out", p, TDealCompletion::TStatus::Impossible, -1});
  }
  {
    TDealPattern p{};
    p[0].Suits[2].Cards = 1 << 14;
    p[2].Suits[2].Cards = 1 << 14;
    cases.push_back({"card-twice", p, TDealCompletion::TStatus::Impossible, -1});
  }
  {
    TDealPattern p{};
    p[0].Suits[2].Cards = 1 << 14;
    p[0].Suits[2].Void = true;  // an honour placed into a void-marked suit
    cases.push_back({"honour-in-void", p, TDealCompletion::TStatus::Impossible, -1});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const TDealCompletion completion(c.pattern);
    EXPECT_EQ(completion.Status(), c.status);
    EXPECT_EQ(completion.LongHand(), c.longHand);
    EXPECT_EQ(completion.Count(), TCount(0));
  }
}

TEST(RandomCompletion, RandomPatternsOfManySeedsKeepEveryRule) {
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    // A real deal, of which some cards are placed, some small cards become "x" and
    // some empty suits are marked void: at least that deal fits.
    std::vector<int> cards(52);
    for (int i = 0; i < 52; ++i) {
      cards[i] = i;
    }
    std::shuffle(cards.begin(), cards.end(), rng);
    TDeal real{};
    for (int i = 0; i < 52; ++i) {
      real[i / 13][cards[i] / 13] |= 1 << (cards[i] % 13 + 2);
    }
    const int keep = int(rng() % 100);
    TDealPattern p{};
    for (int h = 0; h < 4; ++h) {
      for (int s = 0; s < 4; ++s) {
        for (int r = 2; r <= 14; ++r) {
          if (!(real[h][s] & (1 << r))) {
            continue;
          }
          const int roll = int(rng() % 100);
          if (roll < keep) {
            p[h].Suits[s].Cards |= 1 << r;
          } else if (r <= 10 && roll < keep + 15) {
            ++p[h].Suits[s].Small;
          }
        }
        if (real[h][s] == 0 && rng() % 2 == 0 && p[h].VoidMarks() < 2) {
          p[h].Suits[s].Void = true;
        }
      }
    }
    const TDealCompletion completion(p);
    ASSERT_EQ(completion.Status(), TDealCompletion::TStatus::Ready);
    EXPECT_TRUE(Fits(p, real, false));
    for (int i = 0; i < 5; ++i) {
      const TDeal d = completion.Draw(rng);
      ASSERT_TRUE(Fits(p, d, !completion.RuleDropped()));
    }
    if (completion.RuleDropped()) {
      EXPECT_FALSE(Fits(p, real, true));
    }
  }
}
