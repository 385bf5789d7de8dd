/*
 * Scores a contract by the duplicate rules from the tables in scoring.h, turns that score to
 * North-South's view, and maps score differences onto the IMP scale by binary search.
 */
#include "core/scoring.h"

#include "core/bids.h"

#include <algorithm>

int32_t ContractScore(int Code, TBidHandtype /*Declarer*/, int Tricks, bool Vulnerable) {
  const int level = BidLevel(Code);
  if (level == 0) return 0;
  const int strain = BidStrain(Code);
  const int doubled = DoubledState(Code);
  const TScoreValues& values = ScoreValues[Vulnerable ? 1 : 0];
  // Tricks taken beyond six plus the level: 4 of a suit with 11 tricks gives 1, with 8 tricks
  // gives -2.
  const int over = std::clamp(Tricks, 0, 13) - level - 6;

  if (over >= 0) {
    int32_t trickScore = level * TrickValues[strain];
    if (strain == NT) trickScore += NoTrumpFirstTrickExtra;
    int32_t overScore;
    if (doubled == 0) {
      overScore = over * TrickValues[strain];
    } else {
      trickScore *= doubled * 2;
      // The 50 is the bonus for making a doubled contract; times two when redoubled.
      overScore = (over * values.DoubledOvertrick + 50) * doubled;
    }
    if (level == 6) overScore += values.SmallSlam;
    if (level == 7) overScore += values.GrandSlam;
    // Game is reached at a trick score of 100: for 3NT, 3 times 30 plus 10 makes 100.
    const int32_t bonus = trickScore >= 100 ? values.Game : PartScoreBonus;
    return trickScore + overScore + bonus;
  }

  const int under = -over;
  if (doubled == 0) return -(Vulnerable ? 100 : 50) * under;
  // Three down doubled, not vulnerable: 300 plus 200 plus 0, so 500.
  int32_t penalty = Vulnerable ? 200 * under + 100 * std::max(under - 1, 0)
                               : 100 * under + 100 * std::max(under - 1, 0) + 100 * std::max(under - 3, 0);
  if (doubled == 2) penalty *= 2;
  return -penalty;
}

int32_t NSContractScore(int Code, TBidHandtype Declarer, int Tricks, bool Vulnerable) {
  const int32_t score = ContractScore(Code, Declarer, Tricks, Vulnerable);
  return SideOf(Declarer) == TVul::E_W ? -score : score;
}

int32_t ScoreToIMPs(int32_t Diff) {
  // 64 bits so that the size of INT32_MIN is representable.
  const int64_t size = Diff < 0 ? -int64_t(Diff) : int64_t(Diff);
  const auto steps =
      std::upper_bound(IMPThresholds.begin(), IMPThresholds.end(), size) - IMPThresholds.begin();
  const int32_t imps = std::min<int32_t>(int32_t(steps), MaxIMPs);
  return Diff < 0 ? -imps : imps;
}
