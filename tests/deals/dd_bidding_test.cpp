// The double-dummy bidding class of one game, on tables and contracts chosen so
// that each class family can be worked out by hand. Each case's comment gives the
// reckoning; the expected class comes from it, never from the code.
#include "deals/dd_bidding.h"

#include "core/bids.h"
#include "deals/game_record.h"

#include <gtest/gtest.h>

namespace {

// Tricks per seat N, E, S, W in strains C, D, H, S, NT.
using Row = std::array<int32_t, 5>;

struct Case {
  const char* id;
  Row ns, ew;  // both hands of a side take the same tricks unless nOnly is set
  Row nOnly;   // North's own row when it differs from South's (NT only used)
  bool useNOnly;
  const char* contract;
  THand declarer;
  THand bottom;
  const char* par;  // par contract, as stored
  int parNS;        // par score for North-South
  THand parDeclarer;
  int expected;
};

// Fills the record as the Player-table builder does before it classifies.
void Prepare(TFillRecord& g, const Case& c) {
  g.ID = QString::fromLatin1(c.id);
  for (int seat = 0; seat < 4; ++seat) {
    const Row& r = IsNorthSouth(seat) ? (seat == North && c.useNOnly ? c.nOnly : c.ns) : c.ew;
    for (int k = 0; k < 5; ++k) g.DDTable[size_t(seat)][size_t(k)] = r[size_t(k)];
  }
  g.VulCode = 0;
  g.ContractCode = TextToBid(QString::fromLatin1(c.contract));
  g.DeclarerSeat = uint8_t(c.declarer);
  g.BottomSeat = uint8_t(c.bottom);
  g.Level = uint8_t(BidLevel(g.ContractCode));
  g.Strain = uint8_t(BidStrain(g.ContractCode));
  g.DoubledState = DoubledState(g.ContractCode);
  g.ContractBid = StripDouble(g.ContractCode);
  g.ParContractCode = TextToBid(QString::fromLatin1(c.par));
  g.ParBid = StripDouble(g.ParContractCode);
  g.ParDeclarer = uint8_t(c.parDeclarer);
  g.SidePar[1] = IsNorthSouth(c.declarer) ? c.parNS : -c.parNS;
  g.SidePar[0] = -g.SidePar[1];
  g.DeclarerDDTricks = g.ContractCode == BidPass ? 0 : g.DDTable[g.DeclarerSeat][g.Strain];
}

// NS: 1C/1D 70, 4S 420 (3NT 400 is lower); EW: 1H 80.
constexpr Row kNS4S = {7, 7, 6, 10, 9};
constexpr Row kEW1H = {6, 6, 7, 3, 4};
constexpr Row kNone = {};

const Case kCases[] = {
    // 4S by S, 10 tricks: 420 = par; EW's top bid 1H is below; EW's best sacrifice
    // 5HX down 4 (-800) is worse than -420.
    {"par-bid", kNS4S, kEW1H, kNone, false, "4S", South, South, "4S", 420, South, ddParWasBid},
    // 3S+1 scores 170 against par 420: below par; 3S is under the best contract 4S,
    // the difference 250 is over 80, 4S is a game.
    {"we-missed-game", kNS4S, kEW1H, kNone, false, "3S", South, South, "4S", 420, South, ddMissedGame},
    // The same seen from West: the declaring side is the opponents', 11 + 2.
    {"they-missed-game", kNS4S, kEW1H, kNone, false, "3S", South, West, "4S", 420, South, 11 + ddMissedGame},
    // 12 spade tricks: best 6S 980; 4S+2 480 misses the small slam.
    {"missed-small-slam",
     {7, 7, 6, 12, 9},
     kEW1H,
     kNone,
     false,
     "4S",
     South,
     South,
     "6S",
     980,
     South,
     ddMissedSmallSlam},
    // 13 spade tricks: best 7S 1510; 6S+1 1010 misses the grand slam.
    {"missed-grand-slam",
     {7, 7, 6, 13, 9},
     kEW1H,
     kNone,
     false,
     "6S",
     South,
     South,
     "7S",
     1510,
     South,
     ddMissedGrandSlam},
    // Passed out, NS make 2S (110), EW nothing: NS's top bid is higher, so the
    // declaring side (North's) missed a partial.
    {"passed-out-missed-partial",
     {7, 7, 6, 8, 6},
     {5, 5, 6, 4, 5},
     kNone,
     false,
     "Pass",
     North,
     South,
     "2S",
     110,
     North,
     ddMissedPartial},
    // Passed out, nobody makes anything: par 0.
    {"passed-out-par-zero",
     {6, 6, 6, 6, 6},
     {6, 6, 6, 6, 6},
     kNone,
     false,
     "Pass",
     North,
     South,
     "pass",
     0,
     North,
     ddParWasBid},
    // 3NT (400) where 4S (420) makes: within 80, both games.
    {"missed-best-contract", kNS4S, kEW1H, kNone, false, "3NT", South, South, "4S", 420, South,
     ddMissedBestContract},
    // 5S with 10 tricks: above everything NS make, par on their side, same level
    // class as 4S: overbid.
    {"overbid-undoubled", kNS4S, kEW1H, kNone, false, "5S", South, South, "4S", 420, South,
     ddOverbidUndoubled},
    {"overbid-doubled", kNS4S, kEW1H, kNone, false, "5SX", South, South, "4S", 420, South, ddOverbidDoubled},
    // 4S doubled making 10: 590 at or above par 420, doubled: the defenders (11
    // + 11 from the declaring bottom player's view) doubled a making contract.
    {"doubled-making-declaring", kNS4S, kEW1H, kNone, false, "4SX", South, South, "4S", 420, South,
     11 + ddDoubledMakingContract},
    {"doubled-making-defending", kNS4S, kEW1H, kNone, false, "4SX", South, West, "4S", 420, South,
     ddDoubledMakingContract},
    // EW sacrifice 5H undoubled down 3 (-150) against NS's 4S (par -420 for
    // EW): at or above par; doubled it would give 500 > 420: NS missed the double.
    {"missed-double",
     kNS4S,
     {6, 6, 8, 3, 4},
     kNone,
     false,
     "5H",
     East,
     South,
     "4S",
     420,
     South,
     ddMissedDouble},
    // 4S making (420); EW's 5HX down 2 (-300) would have paid: par 5HX for NS
    // +300; the defenders missed their sacrifice.
    {"they-missed-sacrifice",
     kNS4S,
     {6, 6, 9, 3, 4},
     kNone,
     false,
     "4S",
     South,
     South,
     "5HX",
     300,
     East,
     11 + ddMissedSacrifice},
    {"we-missed-sacrifice",
     kNS4S,
     {6, 6, 9, 3, 4},
     kNone,
     false,
     "4S",
     South,
     West,
     "5HX",
     300,
     East,
     ddMissedSacrifice},
    // 3NT by North takes 8, South would take 9 (400 = par): wrong side.
    {"wrong-side",
     {6, 6, 6, 6, 9},
     {6, 6, 6, 5, 4},
     {6, 6, 6, 6, 8},
     true,
     "3NT",
     North,
     North,
     "3NT",
     400,
     South,
     ddWrongSideContract},
    // 4S by S with 9 tricks against par 3S 140: higher than the side can make,
    // par on its side, 4S no lower in level class than 3S: overbid, seen from
    // West: 11 + 6.
    {"they-overbid",
     {7, 7, 6, 9, 8},
     kEW1H,
     kNone,
     false,
     "4S",
     South,
     West,
     "3S",
     140,
     South,
     11 + ddOverbidUndoubled},
    // 4C by S making 10 (130) below par 4HX by E (+300 for NS). NS's best contract is
    // 3NT (400), their top one 4C: 4C stands at or above the best but not above the
    // top, and, a partial, is in a lower level class than 3NT: the game 3NT was
    // missed, not the par contract 4H that lies higher.
    {"missed-game-between-best-and-top",
     {10, 6, 6, 8, 9},
     {4, 4, 8, 3, 4},
     kNone,
     false,
     "4C",
     South,
     South,
     "4HX",
     300,
     East,
     ddMissedGame},
};

class DDBidding : public ::testing::TestWithParam<Case> {};

TEST_P(DDBidding, ClassMatchesHandReckoning) {
  TFillRecord g;
  g.FilterCodes.fill(QLatin1Char('-'));
  Prepare(g, GetParam());
  EXPECT_TRUE(ClassifyDDBidding(g));
  EXPECT_EQ(g.DDBiddingClass, GetParam().expected);
  EXPECT_EQ(g.FilterCodes[tfcDDBidding], QChar(char16_t('A' + GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(Cases, DDBidding, ::testing::ValuesIn(kCases), [](const auto& info) {
  QString name = QString::fromLatin1(info.param.id);
  name.replace(QLatin1Char('-'), QLatin1Char('_'));
  return name.toStdString();
});

TEST(DDBiddingSides, DefendersSacrificeAndSideBestContracts) {
  // The 4S game of "they-missed-sacrifice": NS best and top 4S 420, EW 3H 140,
  // and 5HX down 2 (-300) beats -420.
  TFillRecord g;
  g.FilterCodes.fill(QLatin1Char('-'));
  Prepare(g, kCases[13]);
  ClassifyDDBidding(g);
  EXPECT_EQ(g.DDContractScore[1], 420);
  EXPECT_EQ(g.SideBestBid[1], 21);
  EXPECT_EQ(g.SideTopScore[1], 420);
  EXPECT_EQ(g.SideBestBid[0], 15);
  EXPECT_EQ(g.SideBestScore[0], 140);
  EXPECT_TRUE(g.DefenderSacrifice);
}

}  // namespace
