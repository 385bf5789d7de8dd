/*
 * Sorts one played game into a double-dummy bidding class by comparing the contract's double-dummy
 * score with par and with the best and highest making contracts each side could reach.
 * ClassifyDDBidding builds a Classifier over the record. Run first scores the contract, then fills
 * the per-side best and top arrays through BestContracts (index 1 the declaring side, 0 the
 * defenders) and sets DefenderSacrifice; the rule chains read these only afterwards. Run then
 * takes one of four branches: passed out, par reached, below par (BelowPar) or at or above par
 * (AtOrAbovePar). Missed turns a contract code into a partial, game or slam class, and the result
 * is offset by the label bases that Run rewrites for every game.
 */
#include "deals/dd_bidding.h"

#include "core/bids.h"
#include "core/scoring.h"
#include "deals/game_record.h"

#include <algorithm>
#include <cstdlib>

// Overwritten by every Run; these starting values hold only until the first game is classified.
int32_t DeclarerLabelBase = 0;
int32_t DefenderLabelBase = 11;

namespace {

// The rules read many fields of one record; a small object keeps them in reach
// without passing the record to every helper.
class Classifier {
 public:
  // declarer_ is the low two bits of DeclarerSeat and defender_ the seat after it; a contract code
  // equal to BidPass marks the game as passed out.
  explicit Classifier(TFillRecord& g)
      : g_(g),
        declarer_(uint8_t(g.DeclarerSeat & 3)),
        defender_(SeatAfter(declarer_)),
        declarerVul_(IsVulnerable(TVul(g.VulCode), declarer_)),
        defenderVul_(IsVulnerable(TVul(g.VulCode), defender_)),
        doubled_(g.DoubledState > 0),
        passedOut_(g.ContractCode == BidPass) {}

  bool Run();

 private:
  // SideDDTricks also reports which seat of the side does best; that seat is not needed here, so
  // it goes to a local that is dropped.
  int32_t SideTricks(uint8_t seat, int strain) const {
    uint8_t best = 0;
    return g_.SideDDTricks(seat, uint8_t(strain), best);
  }
  // Seven-level 3, six-level 2, 3NT and 4H..5NT 1, else 0; a doubled contract
  // lifts partials that then score a game.
  int LevelClass(int code) const {
    // Class 1 means the contract scores a game, so a partial doubled or redoubled into game ranks
    // with a bid game when Missed and BelowPar compare classes.
    const int c = StripDouble(code);
    int k = 0;
    if (c >= 33 && c <= 37)
      k = 3;
    else if (c >= 28 && c <= 32)
      k = 2;
    else if (c == 17 || (c >= 20 && c <= 27))
      k = 1;
    if (k == 0 && c >= BidLowest && c <= BidHighest) {
      if (g_.DoubledState == 1 && c >= 10) k = 1;
      if (g_.DoubledState == 2 && c > 4) k = 1;
    }
    return k;
  }
  // Both codes played by the declarer with the declaring side's tricks.
  bool ScoresSame(int a, int b) const {
    // Identical codes skip scoring; otherwise each code gets the declaring side's tricks in its
    // own strain, so contracts in different strains can tie.
    if (a == b) return true;
    auto score = [this](int code) {
      return ContractScore(code, THand(declarer_), SideTricks(declarer_, BidStrain(code)), declarerVul_);
    };
    return score(a) == score(b);
  }
  void BestContracts(int side, uint8_t seat, bool vul);
  bool ProfitableDefenderSacrifice() const;
  bool CheapSacrificeMissed() const;
  bool SacrificeAboveTopBeatsPar() const;
  bool SacrificeSearch() const;
  int32_t Missed(int x, int side) const;
  int32_t Overbid() const { return doubled_ ? ddOverbidDoubled : ddOverbidUndoubled; }
  int32_t BelowPar() const;
  // -1 when no rule applies.
  int32_t AtOrAbovePar() const;

  TFillRecord& g_;
  const uint8_t declarer_, defender_;
  const bool declarerVul_, defenderVul_;
  const bool doubled_, passedOut_;
  int32_t bidScore_ = 0;
};

void Classifier::BestContracts(int side, uint8_t seat, bool vul) {
  // A side that makes nothing in any strain keeps pass with score 0 as both best and top.
  g_.SideBestBid[size_t(side)] = BidPass;
  g_.SideTopBid[size_t(side)] = BidPass;
  g_.SideBestScore[size_t(side)] = 0;
  g_.SideTopScore[size_t(side)] = 0;
  g_.SideBestSeat[size_t(side)] = seat;
  for (int strain = 0; strain <= 4; ++strain) {
    uint8_t better = seat;
    const int t = g_.SideDDTricks(seat, uint8_t(strain), better);
    // Six tricks or fewer make no contract; otherwise the contract is the highest that just makes,
    // e.g. t = 10 gives level 4.
    if (t <= 6) continue;
    const BidCode f = MakeBid(t - 6, strain, 0);
    const int32_t score = ContractScore(f, THand(better), t, vul);
    // With >= a later strain wins a tie, so notrump, looked at last, beats an equal-scoring suit;
    // the best seat of that strain becomes the side's seat.
    if (score >= g_.SideBestScore[size_t(side)]) {
      g_.SideBestScore[size_t(side)] = score;
      g_.SideBestBid[size_t(side)] = f;
      g_.SideBestSeat[size_t(side)] = better;
    }
    // Top is the highest code the side makes, whatever it scores; it differs from best when a
    // higher contract scores less.
    if (f >= g_.SideTopBid[size_t(side)]) {
      g_.SideTopBid[size_t(side)] = f;
      g_.SideTopScore[size_t(side)] = score;
    }
  }
}

bool Classifier::ProfitableDefenderSacrifice() const {
  // A doubled contract that scores above the declaring side's par leaves no sacrifice.
  if (doubled_ && g_.DDContractScore[1] > g_.SidePar[1]) return false;
  const int strain = g_.Strain;
  auto bestOver = [this](int from, int& bestStrain) {
    int best = -1;
    for (int s = from; s <= 4; ++s) {
      const int t = SideTricks(defender_, s);
      // With >= ties go to the higher strain.
      if (t >= best) {
        best = t;
        bestStrain = s;
      }
    }
    return best;
  };
  int bs = 4;
  int best = bestOver(0, bs);
  // Tricks the defenders must contract for to overcall: a lower strain needs one level more, e.g.
  // against level 4 in strain 3 a strain-2 bid needs 4 + 7 = 11 tricks.
  int need = bs < strain ? g_.Level + 7 : g_.Level + 6;
  // Past thirteen tricks only strains above the contract's, at its own level, are tried; over
  // notrump nothing is left.
  if (need > 13) {
    if (strain >= 4) return false;
    best = bestOver(strain + 1, bs);
    need = g_.Level + 6;
  }
  // If the defenders would make it, it is no sacrifice.
  if (best > need) return false;
  // Scored doubled at the level it needs; it pays when it costs less than defending, e.g. a
  // contract score of -620 against a sacrifice of -500.
  const int32_t sacrifice = ContractScore(MakeBid(need - 6, bs, 1), THand(defender_), best, defenderVul_);
  return g_.DDContractScore[0] < sacrifice;
}

bool Classifier::CheapSacrificeMissed() const {
  // Only low contracts qualify, with no making contract for the defenders and a loss of more than
  // 100 to them.
  if (g_.ContractBid >= 7 || g_.SideBestBid[0] != BidPass || g_.DDContractScore[0] >= -100) return false;
  if (doubled_ || defenderVul_) return false;
  // Any code above the contract up to 7 in which the defenders take exactly six tricks.
  for (int code = g_.ContractCode + 1; code <= 7; ++code)
    if (SideTricks(defender_, BidStrain(code)) == 6) return true;
  return false;
}

bool Classifier::SacrificeAboveTopBeatsPar() const {
  const int a = BidLevel(g_.SideTopBid[1]);
  const int bs = BidStrain(g_.SideTopBid[1]);
  // A top contract already outranking the bid one is an overcall the side could have made.
  if (g_.Level < a || (g_.Level == a && bs > g_.Strain)) return true;
  // Level at which the top strain outbids the contract: the same level in a higher strain, else
  // one more; past seven there is no bid.
  const int d = bs > g_.Strain ? g_.Level : g_.Level + 1;
  if (d > 7) return false;
  // Scored doubled with the tricks the top contract takes, a + 6.
  const int32_t s = ContractScore(MakeBid(d, bs, 1), THand(declarer_), a + 6, declarerVul_);
  // Par in the same strain at a lower level: the sacrifice was not needed that high.
  if (BidStrain(g_.ParBid) == bs && BidLevel(g_.ParBid) < d) return false;
  // It must cost less than the defenders' best contract and reach the side's par.
  return -g_.SideBestScore[0] < s && s >= g_.SidePar[1];
}

bool Classifier::SacrificeSearch() const {
  // Codes above the contract, five steps at most, or up to 36 from the seven level.
  const int last = g_.Level < 7 ? g_.ContractBid + 5 : 36;
  for (int code = g_.ContractBid + 1; code <= last; ++code) {
    const int t = SideTricks(declarer_, BidStrain(code));
    // A failing bid is scored doubled (code + 36), as in Run.
    const int played = t < BidLevel(code) + 6 ? code + 36 : code;
    const int32_t s = ContractScore(played, THand(declarer_), t, declarerVul_);
    if (s > g_.DDContractScore[1] && s > -g_.SideBestScore[0]) return true;
  }
  return false;
}

int32_t Classifier::Missed(int x, int side) const {
  const size_t i = size_t(side);
  // Within 80 points of par, in the best contract's level class and making, e.g. a contract
  // scoring 620 against a par of 630, only strain or level was wrong.
  if (side == 1 && std::abs(g_.SidePar[1] - g_.DDContractScore[1]) <= 80 && !passedOut_ &&
      LevelClass(g_.ContractCode) == LevelClass(g_.SideBestBid[1]) && g_.DDContractScore[1] > 0)
    return ddMissedBestContract;
  const uint8_t partner = uint8_t(Partner(declarer_));
  // A losing contract that is the side's best, with its top no higher and scoring the same, would
  // make from the partner's hand, which takes more tricks in the strain.
  if (g_.DDContractScore[i] < 0 && g_.SideBestBid[i] == g_.ContractBid &&
      g_.SideTopBid[i] <= g_.ContractBid && g_.SideTopBid[i] > 22 &&
      g_.SideTopScore[i] == g_.SideBestScore[i] && g_.Strain <= 4 &&
      g_.DDTable[partner][g_.Strain] > g_.DDTable[declarer_][g_.Strain])
    return ddWrongSideContract;
  const int c = StripDouble(x);
  if (c == 17 || (c >= 20 && c <= 27)) return ddMissedGame;
  if (c >= 28 && c <= 32) return ddMissedSmallSlam;
  if (c >= 33 && c <= 37) return ddMissedGrandSlam;
  return ddMissedPartial;
}

int32_t Classifier::BelowPar() const {
  const uint8_t partner = uint8_t(Partner(declarer_));
  const bool parOnOurSide = SameSide(g_.ParDeclarer, declarer_);
  const int contract = g_.ContractBid;
  const int best = g_.SideBestBid[1], top = g_.SideTopBid[1];

  // Partner takes more tricks in this strain; a failing contract from that hand is scored doubled
  // as in Run.
  if (g_.Strain <= 4 && g_.DDTable[partner][g_.Strain] > g_.DDTable[declarer_][g_.Strain]) {
    const int pt = g_.DDTable[partner][g_.Strain];
    const bool making = pt >= g_.Level + 6;
    const int code = making ? contract : (g_.DoubledState == 0 ? g_.ContractCode + 36 : g_.ContractCode);
    const int32_t s = ContractScore(code, THand(partner), pt, declarerVul_);
    // Partner's score must reach par and not be beaten by a higher best contract of the side.
    if (s >= g_.DDContractScore[1] && s >= g_.SidePar[1] && !(g_.SideBestScore[1] > s && best > contract))
      return ddWrongSideContract;
  }
  // The side bid its par or best contract, or one scoring the same, and still fell short; more
  // than 80 below its top score means top, a higher best, or too high.
  if (parOnOurSide && (contract == g_.ParBid || contract == best || ScoresSame(contract, best))) {
    if (g_.SideTopScore[1] - g_.DDContractScore[1] > 80) {
      if (contract == g_.ParBid) return Missed(top, 1);
      if (contract < best) return Missed(best, 1);
      return Overbid();
    }
    return Missed(top, 1);
  }
  if (ScoresSame(best, top) && best <= contract && contract < top) return Missed(top, 1);
  if (contract < best) return Missed(best, 1);
  // The contract could make: a lower level class than best means a missed game or slam; above par,
  // par is what was missed.
  if (contract <= top) {
    if (LevelClass(g_.ContractCode) < LevelClass(best)) return Missed(best, 1);
    if (contract > g_.ParBid) return Missed(g_.ParBid, 1);
    return Missed(top, 1);
  }
  // The contract is higher than the side can make.
  if (g_.SidePar[1] < 0 && contract < g_.ParBid && parOnOurSide) return ddMissedSacrifice;
  if (g_.SidePar[1] < 0 && contract < g_.ParBid &&
      (-g_.SideBestScore[0] < g_.DDContractScore[1] || SacrificeSearch()))
    return ddMissedSacrifice;
  auto lastAlternatives = [&] {
    if (LevelClass(g_.ContractCode) < LevelClass(best) && contract < best) return Missed(best, 1);
    return Overbid();
  };
  if (parOnOurSide) {
    if (g_.SidePar[1] < 0 && SacrificeAboveTopBeatsPar()) return ddMissedSacrifice;
    return lastAlternatives();
  }
  // Par on the other side and a making contract between best and par: the best contract was
  // missed.
  if (best < contract && contract < g_.ParBid && g_.DDContractScore[1] > 0) return Missed(best, 1);
  return lastAlternatives();
}

int32_t Classifier::AtOrAbovePar() const {
  const int contract = g_.ContractBid;
  // From here classes are seen from the defenders, hence DefenderLabelBase, except par was bid.
  if (doubled_ && g_.DDContractScore[1] >= 1) return DefenderLabelBase + ddDoubledMakingContract;
  // Defending undoubled gains the defenders more than their best contract: a missed double.
  if (!doubled_ && g_.DDContractScore[0] > g_.SideBestScore[0]) return DefenderLabelBase + ddMissedDouble;
  if (contract < g_.SideBestBid[0]) return DefenderLabelBase + Missed(g_.SideBestBid[0], 0);
  if (contract < g_.SideTopBid[0]) {
    if (doubled_ && g_.DDContractScore[0] == g_.SidePar[0] && g_.ParContractCode == g_.ContractCode)
      return ddParWasBid;
    if (g_.DDContractScore[0] > g_.SideTopScore[0]) return DefenderLabelBase + ddMissedDouble;
    return DefenderLabelBase + Missed(g_.SideTopBid[0], 0);
  }
  if (g_.DefenderSacrifice) return DefenderLabelBase + ddMissedSacrifice;
  if (g_.DDContractScore[0] < g_.SidePar[0] && g_.SidePar[0] < 0)
    return DefenderLabelBase + ddMissedSacrifice;
  if (contract > g_.SideBestBid[0]) return DefenderLabelBase + ddMissedDouble;
  return -1;
}

bool Classifier::Run() {
  // Labels are relative to the bottom player's side: 0 when that side declares, else 11.
  DeclarerLabelBase = SameSide(g_.BottomSeat, declarer_) ? 0 : 11;
  DefenderLabelBase = 11 - DeclarerLabelBase;

  // A contract that fails double-dummy counts as doubled.
  int b = g_.ContractCode;
  // +36 is the doubled form of a code; pass and codes out of range are left as they are.
  if (b >= BidLowest && b <= BidHighest && g_.DeclarerDDTricks < g_.Level + 6) b += 36;
  g_.DDContractScore[1] = ContractScore(b, THand(declarer_), g_.DeclarerDDTricks, declarerVul_);
  g_.DDContractScore[0] = -g_.DDContractScore[1];
  // bidScore_ keeps the score as bid, so a failing undoubled contract is compared with par
  // undoubled.
  bidScore_ = b == g_.ContractCode
                  ? g_.DDContractScore[1]
                  : ContractScore(g_.ContractCode, THand(declarer_), g_.DeclarerDDTricks, declarerVul_);

  // Both sides' arrays must be filled before ProfitableDefenderSacrifice and the rule chains read
  // them.
  BestContracts(1, declarer_, declarerVul_);
  BestContracts(0, defender_, defenderVul_);
  g_.DefenderSacrifice = ProfitableDefenderSacrifice();

  int32_t cls = -1;
  if (passedOut_) {
    if (g_.SidePar[1] == 0) {
      cls = ddParWasBid;
    } else {
      int side = 0;
      // The declaring side is blamed when both best contracts match or its top is higher;
      // otherwise the defenders, and DeclarerLabelBase flips so the class lands on their labels.
      if (g_.SideBestBid[1] == g_.SideBestBid[0] || g_.SideTopBid[1] > g_.SideTopBid[0]) {
        side = 1;
      } else {
        DeclarerLabelBase = 11 - DeclarerLabelBase;
      }
      const int other = 1 - side;
      // The side's best is used when it is the 3NT code and the other side's top is lower, else
      // its top.
      const int x = g_.SideBestBid[size_t(side)] == 17 && g_.SideTopBid[size_t(other)] < 17
                        ? g_.SideBestBid[size_t(side)]
                        : g_.SideTopBid[size_t(side)];
      cls = DeclarerLabelBase + Missed(x, side);
    }
  } else if (g_.DDContractScore[1] == g_.SidePar[1] && (g_.DDContractScore[1] > 0 || doubled_) &&
             g_.SideTopBid[0] < g_.ContractBid && !g_.DefenderSacrifice) {
    // Par reached by a making or doubled contract the defenders could not outbid; only a cheap
    // missed sacrifice changes the class.
    cls = CheapSacrificeMissed() ? DefenderLabelBase + ddMissedSacrifice : ddParWasBid;
  } else if (bidScore_ < g_.SidePar[1]) {
    cls = DeclarerLabelBase + BelowPar();
  } else {
    cls = AtOrAbovePar();
  }

  g_.DDBiddingClass = cls;
  // No rule matched: the code becomes "-" so the previous game's code is not left behind.
  if (cls < 0) {
    g_.FilterCodes[tfcDDBidding] = QLatin1Char('-');
    return false;
  }
  g_.SetFilterCode(tfcDDBidding, cls);
  return true;
}

}  // namespace

// A fresh classifier per game; only the two label bases outlive the call.
bool ClassifyDDBidding(TFillRecord& Game) { return Classifier(Game).Run(); }
