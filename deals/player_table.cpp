/*
 * Builds and keeps up the Player table of a deal file: one row per game with a whole deal, seen
 * from the bottom player, holding names, score, IMPs or percentage, par, a double-dummy comparison
 * and a string of filter codes. ComputeFilterCodes fills the game record's FilterCodes, each left
 * '-' where it does not apply. It does so by finding the bottom seat, scanning the auction for the
 * opening and the first overcall, and classing the opening lead. ComputeRow then turns the record
 * into the row's text values. BuildPlayerTable empties or creates the table, loads every game into
 * a record of its own and writes the rows, then commits them or rolls them back as a whole;
 * UpdatePlayerRow rewrites the row of one game already in the table. Byes get the average of the
 * other rows' results after the rows are written.
 */
#include "deals/player_table.h"

#include "core/bids.h"
#include "core/cards.h"
#include "core/options.h"
#include "core/progress_feedback.h"
#include "core/scoring.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/dd_bidding.h"
#include "deals/deal_list.h"
#include "deals/filter_storage.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"

#include <algorithm>
#include <cmath>

namespace {

// A value v seen from North-South, seen from the side of seat s.
int32_t FromSide(int32_t v, int seat) { return IsNorthSouth(seat) ? v : -v; }

bool IsPassCall(int code) { return code == BidPass || code == BidNoBid; }

// The call of an auction entry; an unreadable entry counts as a pass.
int CallAt(const QStringList& calls, int i) {
  // Entry 0 of an auction holds the seat of the first call, not a call (ScanAuction reads it with
  // SeatFromText). So index 0 and any index past the end, such as the two calls after the last
  // that ScanOvercall looks at, read as passes.
  if (i < 1 || i >= calls.size()) return BidPass;
  const int code = TextToBid(calls.at(i));
  return code == BidNoBid ? BidPass : code;
}

// Position of seat s seen from the bottom player: 0 the player, 1 partner,
// 2 the seat after the player (LHO), 3 the seat before (RHO).
int Relative(int s, int bottom) {
  if (s == bottom) return 0;
  if (s == Partner(bottom)) return 1;
  if (s == NextSeat(bottom)) return 2;
  return 3;
}

// Sets BottomSeat from FixedPlayerName and answers in found whether a seat was named; with no
// option or no matching name the seat stays West. A '**' prefix names the seat by the character
// after it, DeclarerAsBottom takes the declarer's seat, and any other text is matched against the
// four names without regard to case.
void FindBottomSeat(TFillRecord& g, bool& found) {
  found = false;
  g.BottomSeat = West;
  const QString& name = FixedPlayerName;
  if (name.isEmpty()) return;
  if (name.compare(DeclarerAsBottom, Qt::CaseInsensitive) == 0) {
    g.BottomSeat = g.DeclarerSeat & 3;
    found = true;
    return;
  }
  if (name.size() > 4 && name.startsWith(QStringLiteral("**"))) {
    g.BottomSeat = uint8_t(SeatFromText(name.mid(2, 1)));
    found = true;
    return;
  }
  for (uint8_t s = North; s <= West; ++s) {
    if (g.Names[s].compare(name, Qt::CaseInsensitive) == 0) {
      g.BottomSeat = s;
      found = true;
      return;
    }
  }
}

// Records the first bid or double of the auction, at index i by seat. For a North-South bottom
// player the vulnerability codes 1 and 2 swap and 0 and 3 stay. The opening position is i - 1
// capped at 3, so the first call at i = 1 gives 0. The bid class puts a double at 0, codes up to
// 12 at code - 2 (code 5 gives 3), 13 to 17 at 11 and higher codes at 12.
void ScanOpening(TFillRecord& g, int i, uint8_t seat) {
  g.OpeningBid = g.CurrentCall;
  g.OpenerSeat = seat;
  g.ResponderSeat = uint8_t(Partner(seat));
  g.SetFilterCode(tfcOpens, Relative(seat, g.BottomSeat));
  int vul = g.VulCode & 3;
  if (IsNorthSouth(g.BottomSeat) && (vul == 1 || vul == 2)) vul = 3 - vul;
  g.SetFilterCode(tfcVul, vul);
  g.SetFilterCode(tfcOpenPos, std::min(i - 1, 3));
  const int c = g.CurrentCall;
  g.SetFilterCode(tfcBids, c == BidDouble ? 0 : c <= 12 ? c - 2 : c <= 17 ? 11 : 12);
  g.SetFilterCode(tfcOCType, 0);
}

// Records the first bid or double by a seat outside the opening side. The type is 10 for a double
// and 11 for a penalty one (the final contract is the doubled bid, or the next two calls pass).
// Otherwise it is 4 + jump in no trump, 7 + jump in a strain the opening side has bid, and 1 +
// jump elsewhere; a negative jump adds nothing.
void ScanOvercall(TFillRecord& g, int i, uint8_t seat, uint32_t openersSuits) {
  g.OvercallerSeat = seat;
  g.OvercallBid = g.CurrentCall;
  g.SetFilterCode(tfcOC, Relative(seat, g.BottomSeat));
  // Towards zero, as the jump of a double over a bid is negative.
  g.OvercallJump = std::min((int(g.OvercallBid) - int(g.LastBid) - 1) / 5, 2);
  int type = 0;
  if (g.OvercallBid == BidDouble) {
    const bool penalty =
        (g.DoubledState > 0 && g.ContractBid == g.LastBid) ||
        (IsPassCall(CallAt(g.AuctionCalls, i + 1)) && IsPassCall(CallAt(g.AuctionCalls, i + 2)));
    type = penalty ? 11 : 10;
  } else if (BidStrain(g.OvercallBid) == NT) {
    type = 4 + std::max(g.OvercallJump, 0);
  } else if (openersSuits & (1u << BidStrain(g.OvercallBid))) {
    type = 7 + std::max(g.OvercallJump, 0);
  } else {
    type = 1 + std::max(g.OvercallJump, 0);
  }
  g.SetFilterCode(tfcOCType, type);
  g.SetFilterCode(tfcOCDec, (g.WeDeclare ? 0 : 1) + (SameSide(seat, g.BottomSeat) ? 2 : 0));
  // Seat code: 1 when the two calls before were passes (from the fourth call on), 0 for the fourth
  // call when the dealer opened, 2 for any other call among the first four, 3 after that.
  int where = 3;
  if (i >= 4 && IsPassCall(CallAt(g.AuctionCalls, i - 1)) && IsPassCall(CallAt(g.AuctionCalls, i - 2)))
    where = 1;
  else if (i == 4 && g.OpenerSeat == g.DealerSeat)
    where = 0;
  else if (i <= 4)
    where = 2;
  g.SetFilterCode(tfcSeat, where);
}

// Returns the seat of the last double of the auction, or 4 when none.
int ScanAuction(TFillRecord& g) {
  // The defaults stand when the auction holds no bid: opener is declarer and the leader sits after
  // declarer. Seat steps once per call, starting from entry 0's seat, or the dealer when there is
  // no auction. Calls below BidLowest other than a double are skipped. openersSuits is updated
  // after the overcall test, so a suit counts from the call after it is named, and LastBid follows
  // doubles too.
  g.OvercallBid = g.OpeningBid = g.LastBid = BidPass;
  g.OpenerSeat = g.DeclarerSeat;
  g.ResponderSeat = uint8_t(Partner(g.DeclarerSeat));
  g.LeaderSeat = SeatAfter(g.DeclarerSeat);
  uint32_t openersSuits = 0;
  int lastDoubler = 4;
  uint8_t seat = g.AuctionCalls.isEmpty() ? g.DealerSeat : uint8_t(SeatFromText(g.AuctionCalls.at(0)));
  for (int i = 1; i < g.AuctionCalls.size(); ++i, seat = SeatAfter(seat)) {
    g.CurrentCall = uint8_t(CallAt(g.AuctionCalls, i));
    const int c = g.CurrentCall;
    if (c == BidDouble) lastDoubler = seat;
    if (c != BidDouble && c < BidLowest) continue;
    if (g.OpeningBid == BidPass)
      ScanOpening(g, i, seat);
    else if (g.OvercallBid == BidPass && seat != g.OpenerSeat && seat != g.ResponderSeat)
      ScanOvercall(g, i, seat, openersSuits);
    if (c != BidDouble && BidStrain(c) < NT && (seat == g.OpenerSeat || seat == g.ResponderSeat))
      openersSuits |= 1u << BidStrain(c);
    g.LastBid = uint8_t(c);
  }
  return lastDoubler;
}

// Classes a lead of rank r (2 to 14, ace 14) by the leader's top cards h1, h2, h3 in the suit. 0
// marks a solid top: A or K from AK, Q from AKQ, J from AKQJ, T from AKQJT. 1 and 2 mark one of
// two touching top cards. 3 marks an interior sequence, e.g. K J T leading the J (h1 13, h2 11, h3
// 10, r 11). Then 4 + (14 - r) covers other honours (A 4, K 5, Q 6, J 7), 22 - h1 a lower card
// under a J or better (ace-headed 8, jack-headed 11), and 12 anything else.
int LeadType(const TFillRecord& g, int suit, int r) {
  const uint8_t s = g.LeaderSeat;
  const int h1 = g.NthHighestRank(s, uint8_t(suit), 1);
  const int h2 = g.NthHighestRank(s, uint8_t(suit), 2);
  const int h3 = g.NthHighestRank(s, uint8_t(suit), 3);
  if ((r == 13 || r == 14) && h2 == 13) return 0;
  if ((r == 12 && h3 == 12) || (r == 11 && g.NthHighestRank(s, uint8_t(suit), 4) == 11) ||
      (r == 10 && g.NthHighestRank(s, uint8_t(suit), 5) == 10))
    return 0;
  if (h1 >= 10 && h2 == h1 - 1 && h3 >= h1 - 3 && r >= h2) return 1;
  if (h1 >= 10 && h2 == h1 - 1 && h3 == h1 - 2 && r >= h3) return 1;
  if (h1 >= 11 && h2 == h1 - 1 && r >= h2) return 2;
  if (h1 >= 12 && r == h2 && h3 == r - 1 && r >= 10) return 3;
  if (h1 >= 12 && r == h3 && h2 == r + 1 && r >= 9) return 3;
  if (r >= 10 && r == h3 && h2 == r + 1 && h1 == h2 + 2) return 3;
  if (r >= 11) return 4 + (14 - r);
  if (h1 >= r && h1 >= 11) return 22 - h1;
  return 12;
}

// The opening lead is PlayItems[1], a suit character then a rank character. With no lead only
// tfcDDLead is set, to 0. A lead that names no suit, or a card the leader does not hold, leaves
// every lead code at '-'. The rank is the character's position in '123456789TJQKA' plus one, so
// '2' gives 2 and 'A' 14.
void LeadCodes(TFillRecord& g) {
  const bool hasLead = g.PlayItems.size() > 1 && g.PlayItems.at(1).size() == 2;
  if (!hasLead) {
    g.SetFilterCode(tfcDDLead, 0);
    return;
  }
  const QString& lead = g.PlayItems.at(1);
  const int suit = StrainFromChar(lead.left(1));
  // A lead the leader does not hold says nothing about the leader's choice.
  if (suit > 3 || g.CardMissing(g.LeaderSeat, lead)) return;
  const int rank = int(QStringView(u"123456789TJQKA").indexOf(lead.at(1))) + 1;
  g.SetFilterCode(tfcLeadSuit, g.Strain == NT ? 0 : 1);
  g.LeadCard = TextToCard(lead);
  // The code is the letter 'A' + class: a class past 'Z' is none (and would overflow).
  g.SetFilterCode(tfcDDLead, DotIntInRange(g.Lead, 1, 25));
  // 1 only when the lead is in the trump strain, so always 0 at no trump.
  g.SetFilterCode(tfcLeadNT, g.Strain < NT && suit == g.Strain ? 1 : 0);
  const int len = g.CardCounts[g.LeaderSeat][size_t(suit)];
  // Length 1 to 4 is stored as 0 to 3, and 5 or more as 4.
  g.SetFilterCode(tfcLen, std::min(len, 5) - 1);
  g.SetFilterCode(tfcLeadType, LeadType(g, suit, rank));
}

// Buckets final-contract bid codes into classes 1 to 13 by fixed code ranges; the caller first
// checks the code lies between BidLowest and BidHighest.
int ContractCategory(int bid) {
  if (bid <= 6) return 1;
  if (bid == 7) return 2;
  if (bid <= 12) return 3;
  if (bid <= 16) return 4;
  if (bid == 17) return 5;
  if (bid <= 19) return 6;
  if (bid <= 21) return 7;
  if (bid == 22) return 8;
  if (bid <= 24) return 9;
  if (bid <= 26) return 10;
  if (bid == 27) return 11;
  if (bid <= 32) return 12;
  return 13;
}

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// A double-dummy table counts only when its text has the full expected length; a partial or empty
// one is ignored.
bool HasDDTable(const TFillRecord& g) { return g.OptimumResultTable.size() == DDTableTextLength; }
bool HasPar(const TFillRecord& g) { return !NoValue(g.OptimumScore) && !g.OptimumResult.isEmpty(); }

}  // namespace

// Fills g.FilterCodes for the loaded game and returns whether FindBottomSeat found the bottom
// player. Every code starts as '-', and a game with no contract or a result of '-' gets only the
// scores flag. Problems, when given, collects contract and double-dummy bidding faults by game ID.
bool ComputeFilterCodes(TFillRecord& g, QStringList* Problems) {
  g.FilterCodes.fill(QLatin1Char('-'));
  bool found = false;
  FindBottomSeat(g, found);
  if (g.ContractCode == BidNoBid || g.ResultText == QStringLiteral("-")) {
    g.DDBiddingClass = -1;
    g.SetFilterCode(tfcScores, 1);
    return found;
  }
  const bool passedOut = g.ContractCode == BidPass;
  const uint8_t bottom = g.BottomSeat;
  g.ContractBid = StripDouble(g.ContractCode);
  g.BottomPartner = uint8_t(Partner(bottom));
  g.WeDeclare = SameSide(g.DeclarerSeat, bottom);
  g.ParBid = StripDouble(g.ParContractCode);
  g.ParScore = TFillRecord::ScoreNS(g.OptimumScore);
  // Par and score are seen from the bottom player and from declarer: a North-South par of 420 is
  // -420 for an East-West seat. SidePar holds the defenders' par at 0 and declarer's at 1.
  g.BottomPar = FromSide(g.ParScore, bottom);
  g.DeclarerPar = FromSide(g.ParScore, g.DeclarerSeat);
  g.BottomScore = FromSide(g.ScoreNSValue, bottom);
  g.DeclarerScore = FromSide(g.ScoreNSValue, g.DeclarerSeat);
  g.SidePar[1] = g.DeclarerPar;
  g.SidePar[0] = -g.SidePar[1];
  // The strain index into the table is held at 4 for any strain past no trump.
  g.DeclarerDDTricks = passedOut ? 0 : g.DDTable[g.DeclarerSeat & 3][std::min<int>(g.Strain, 4)];

  int lastDoubler = 4;
  if (passedOut) {
    g.SetFilterCode(tfcFinalDec, 0);
    g.SetFilterCode(tfcContract, 0);
    g.SetFilterCode(tfcBids, 0);
    g.SetFilterCode(tfcOCType, 0);
  } else {
    lastDoubler = ScanAuction(g);
    const int dec = g.DeclarerSeat & 3;
    g.SetFilterCode(tfcFinalDec, 1 + Relative(dec, bottom));
    // 0 to 3: 2 when declarer is vulnerable, plus 1 when the seat after declarer is.
    g.SetFilterCode(tfcDecVul, 2 * IsVulnerable(TVul(g.VulCode), dec) +
                                   IsVulnerable(TVul(g.VulCode), SeatAfter(uint8_t(dec))));
    if (g.ContractBid > BidHighest || g.ContractBid < BidLowest) {
      if (Problems) *Problems << Tr("texts.pt_contracterror").arg(g.ID);
      g.SetFilterCode(tfcContract, 0);
    } else {
      g.SetFilterCode(tfcContract, ContractCategory(g.ContractBid));
    }
    // Tricks over the contract, shifted by 3 and held to 0..6: just made gives 3, down two 1, down
    // four or more 0, three or more over 6.
    g.SetFilterCode(tfcResult, Clamp(g.TricksMade - (g.Level + 6) + 3, 0, 6));
    const int opener = g.OpenerSeat, responder = g.ResponderSeat;
    // The declaring side's shown points less 10, held to 0..27. Each single holding of shown
    // points outside 0..22 becomes 23, and the opener's Zar points less 19 are held to 0..25.
    g.SetFilterCode(tfcOFFHCP,
                    Clamp(g.ShownPoints[size_t(dec)] + g.ShownPoints[size_t(Partner(dec))] - 10, 0, 27));
    auto points = [](int p) { return p < 0 || p > 22 ? 23 : p; };
    g.SetFilterCode(tfcOHCP, points(g.ShownPoints[size_t(opener)]));
    g.SetFilterCode(tfcRHCP, points(g.ShownPoints[size_t(responder)]));
    g.SetFilterCode(tfcOZar, Clamp(g.ZarPoints[size_t(opener)] - 19, 0, 25));
    for (int suit = 0; suit < 4; ++suit) {
      g.SetFilterCode(tFilterCode(tfcOLenC + suit), std::min(g.CardCounts[size_t(opener)][size_t(suit)], 7));
      g.SetFilterCode(tFilterCode(tfcRlenC + suit),
                      std::min(g.CardCounts[size_t(responder)][size_t(suit)], 7));
    }
    LeadCodes(g);
  }
  // Set only for a game with an auction: 0 when the bottom player's side opened, 1 the other side,
  // 2 passed out.
  if (!NoValue(g.Auction) && !g.AuctionCalls.isEmpty())
    g.SetFilterCode(tfcWho, passedOut ? 2 : SameSide(g.OpenerSeat, bottom) ? 0 : 1);

  // Scores flag 1 when there is nothing to compare: BAM scoring, 'M' scoring with '?' for both MP
  // and percentage, 'I' scoring with '?' for IMPs, no score texts at all, or no score.
  const bool withoutScores = g.Scoring == QStringLiteral("BAM") ||
                             (g.Scoring.startsWith(QLatin1Char('M')) && g.ScoreMP == QStringLiteral("?") &&
                              g.ScorePercentage == QStringLiteral("?")) ||
                             (g.Scoring.startsWith(QLatin1Char('I')) && g.ScoreIMP == QStringLiteral("?")) ||
                             (g.ScoreIMP.isEmpty() && g.ScoreMP.isEmpty() && g.ScorePercentage.isEmpty()) ||
                             NoValue(g.Score);
  g.SetFilterCode(tfcScores, withoutScores ? 1 : 0);

  if (!passedOut) {
    g.SetFilterCode(tfcDeclarer, g.WeDeclare ? 0 : 1);
    const int c = g.ContractBid;
    // 2 for codes 28 and up, 1 for 17 and 20 to 27, else 0. A 0 is raised to 1 for codes 10 to 19
    // with DoubledState 1, or 5 to 19 with DoubledState 2.
    int pgs = c >= 33 || (c >= 28 && c <= 32) ? 2 : (c == 17 || (c >= 20 && c <= 27)) ? 1 : 0;
    if (pgs == 0 &&
        ((g.DoubledState == 1 && c >= 10 && c <= 19) || (g.DoubledState == 2 && c >= 5 && c <= 19)))
      pgs = 1;
    g.SetFilterCode(tfcPGS, pgs);
    // 1 when the contract went down, 0 when it made.
    g.SetFilterCode(tfcMade, g.TricksMade < g.Level + 6 ? 1 : 0);
    int dbl = 0;
    // 0 undoubled; 3 when the bottom player's side declares; else 1 when the bottom player made
    // the last double and 2 otherwise.
    if (g.DoubledState > 0) dbl = g.WeDeclare ? 3 : lastDoubler == bottom ? 1 : 2;
    g.SetFilterCode(tfcDbl, dbl);
  }
  g.SetFilterCode(tfcIMPs,
                  g.Scoring.startsWith(QLatin1Char('M')) || g.Scoring == QStringLiteral("BAM") ? 1 : 0);
  int where = 3;
  // 2 when 'Teams' appears after the event name's first character, 1 for a tourney event or site,
  // 0 for the site 'On line', 3 otherwise.
  if (g.Event.indexOf(QStringLiteral("Teams")) >= 1)
    where = 2;
  else if (g.Event == QStringLiteral("BBO Tourney") || g.Site == QStringLiteral("Tourney"))
    where = 1;
  else if (g.Site == QStringLiteral("On line"))
    where = 0;
  g.SetFilterCode(tfcWhere, where);
  if (g.Scoring.startsWith(QLatin1Char('I'))) {
    // IMPs from the bottom player's side, cut toward zero and shifted by 12 into 0..24: -3.5 gives
    // -3 and so 9.
    const double imps = IsNorthSouth(bottom) ? g.IMPValue : -g.IMPValue;
    g.SetFilterCode(tfcIMPtable, Clamp(int(std::trunc(imps)) + 12, 0, 24));
  }

  // Without the game's own table and par there is nothing to compare against.
  if (HasDDTable(g) && HasPar(g)) {
    // A classification failure is reported by game ID only when Problems is given; the build goes
    // on.
    if (!ClassifyDDBidding(g) && Problems) *Problems << Tr("texts.pt_ddbiddingerror").arg(g.ID);
  } else {
    g.DDBiddingClass = -1;
  }
  if (HasPar(g)) {
    const int32_t diff = g.BottomScore - g.BottomPar;
    // Bottom score against par: 1 equal, 2 off by exactly 10 either way, 0 better, 3 worse.
    g.SetFilterCode(tfcOurResult, diff == 0 ? 1 : std::abs(diff) == 10 ? 2 : diff > 0 ? 0 : 3);
  }
  if (passedOut) {
    g.SetFilterCode(tfcDDPlay, 0);
  } else if (HasDDTable(g)) {
    // 1 when declarer took the double-dummy number of tricks, 2 fewer, 3 more. For the defending
    // side 2 and 3 change places (5 - v).
    int v = g.TricksMade == g.DeclarerDDTricks ? 1 : g.TricksMade < g.DeclarerDDTricks ? 2 : 3;
    if (!g.WeDeclare && v > 1) v = 5 - v;
    g.SetFilterCode(tfcDDPlay, v);
  }
  return found;
}

namespace {

// File numbers use the dot format whatever the user's locale.
QString TwoDecimals(double v) { return QString::number(v, 'f', 2); }

// The row's text values not read straight from the record; fp is the bottom seat + 1, or 0 when
// the bottom player was not found.
struct RowValues {
  QString fpResult, fpScore, fpIMPs, fpParScore, fpVsPar, ddPlay, decAdv;
  int fp = 0;
};

// Sets the four names around the bottom player, taking South as the bottom when the player was not
// found, and works out the row's values. The IMP column holds a percentage for matchpoint games
// (100 - p seen from East-West); otherwise it holds IMPs, with a zero left unnegated.
RowValues ComputeRow(TFillRecord& g, bool found) {
  RowValues r;
  if (found) {
    const uint8_t b = g.BottomSeat;
    g.BottomName = g.Names[b];
    g.PartnerName = g.Names[size_t(Partner(b))];
    g.LHOName = g.Names[size_t(NextSeat(b))];
    g.RHOName = g.Names[size_t(PrevSeat(b))];
    r.fp = b + 1;
  } else {
    g.BottomName = g.Names[South];
    g.PartnerName = g.Names[North];
    g.LHOName = g.Names[East];
    g.RHOName = g.Names[West];
  }
  // Scores follow the seat the player was found in; a game without the player
  // is seen from the seat shown at the bottom.
  const bool negate = found ? !IsNorthSouth(g.BottomSeat) : IsEastWest(Options.BottomSeat, g.Names);
  const int32_t score = negate ? -g.ScoreNSValue : g.ScoreNSValue;
  r.fpScore = QString::number(score);
  if (g.MPScoring)
    r.fpIMPs = TwoDecimals(negate ? 100.0 - g.PercentNS : g.PercentNS) + QLatin1Char('%');
  else
    r.fpIMPs = TwoDecimals(negate && g.IMPValue != 0 ? -g.IMPValue : g.IMPValue);

  const bool hasResult =
      !NoValue(g.Score) && g.Contract != QStringLiteral("-") && g.Contract != QStringLiteral("?");
  const bool passedOut = g.ContractCode == BidPass;
  r.fpResult = QStringLiteral("-");
  r.fpParScore = r.fpVsPar = r.ddPlay = QStringLiteral("-");
  r.decAdv = QStringLiteral("0");
  // DDBidding is the tfcDDBidding letter as a number ('A' 0, 'C' 2), and stays -1 without par or
  // code.
  g.DDBidding = -1;
  int32_t impDiff = 0;
  const bool withPar = (hasResult || passedOut) && HasPar(g);
  if (withPar) {
    const int32_t par = negate ? -TFillRecord::ScoreNS(g.OptimumScore) : TFillRecord::ScoreNS(g.OptimumScore);
    r.fpParScore = QString::number(par);
    impDiff = ScoreToIMPs(score - par);
    const QChar code = g.FilterCodes[tfcDDBidding];
    g.DDBidding = code == QLatin1Char('-') ? -1 : code.unicode() - 'A';
  }
  if (hasResult) {
    if (g.ResultText.size() > 1) r.fpResult = QString(g.ResultText).remove(QLatin1Char('!'));
    if (g.FilterCodes[tfcDDBidding] != QLatin1Char('-')) {
      // Declarer's tricks over the double-dummy number, 0 when passed out. decAdv keeps declarer's
      // view, while DDTricksNow and ddPlay take the bottom player's. E.g. declarer two tricks
      // short while the bottom side defends shows as +2.
      int d = passedOut ? 0 : g.TricksMade - g.DDTable[g.DeclarerSeat & 3][std::min<int>(g.Strain, 4)];
      r.decAdv = QString::number(d);
      if (!SameSide(g.BottomSeat, g.DeclarerSeat)) d = -d;
      g.DDTricksNow = d;
      if (withPar) r.fpVsPar = QString::number(impDiff);
      // ddPlay stays '-' for an exact result or a difference beyond 13.
      if (d != 0 && std::abs(d) <= 13 && !passedOut)
        r.ddPlay = d > 0 ? QStringLiteral("+%1").arg(d) : QString::number(d);
    }
  } else if (g.Score.compare(QStringLiteral("bye"), Qt::CaseInsensitive) == 0) {
    r.fpScore = QStringLiteral("Bye");
  } else if (passedOut) {
    r.fpResult = QStringLiteral("Pass Out");
  }
  return r;
}

// The average result of the games played is the result of each bye.
bool CompleteByeRows(TBridgeINI& file) {
  // Averages FPIMPs over every non-bye row after removing '%'. A value that does not read as a
  // number adds 0 but is still counted. The average goes to bye rows with '%' and to the games'
  // ScorePercentage without it, and both updates must succeed.
  SqlQuery q(file.Connection);
  double total = 0;
  int count = 0;
  if (q.Open(QStringLiteral("SELECT FPIMPs FROM Player WHERE FPScore <> 'Bye'"))) {
    for (; !q.Eof(); q.Next()) {
      bool ok = false;
      const double v = q.Text(0).remove(QLatin1Char('%')).trimmed().toDouble(&ok);
      total += ok ? v : 0;
      ++count;
    }
  }
  q.Close();
  // Every game a bye: there is no average to give them.
  if (count == 0) return true;
  const QString average = TwoDecimals(total / count);
  return q.Exec(QStringLiteral("UPDATE Player SET FPIMPs=?1 WHERE FPScore='Bye'"),
                {average + QLatin1Char('%')}) &&
         q.Exec(QStringLiteral("UPDATE Game SET ScorePercentage=?1 WHERE upper(Score)='BYE'"), {average});
}

// The Player row of a loaded game with a whole deal, in the table's column order.
QStringList PlayerRowValues(TFillRecord& g, const QString& id, QStringList& problems) {
  // ComputeFilterCodes must run first: ComputeRow reads the bottom seat it sets and the
  // tfcDDBidding code.
  const bool found = ComputeFilterCodes(g, &problems);
  const RowValues r = ComputeRow(g, found);
  QString codes(FilterCodeCount, QLatin1Char('-'));
  for (int k = 0; k < FilterCodeCount; ++k) codes[k] = g.FilterCodes[size_t(k)];
  // DDBidding is written as two digits, 5 as '05', and the codes string copies FilterCodes
  // character by character.
  return {id,
          g.BottomName,
          g.PartnerName,
          g.LHOName,
          g.RHOName,
          r.fpResult,
          r.fpScore,
          r.fpIMPs,
          r.fpParScore,
          r.fpVsPar,
          g.DDBidding < 0 ? QStringLiteral("-1") : QString::asprintf("%2.2d", g.DDBidding),
          r.ddPlay,
          QString::number(r.fp),
          codes,
          r.decAdv};
}

// The column list comes from PlayerColumnNames with one numbered parameter each: three columns
// give '(a,b,c) VALUES (?1,?2,?3)'. OR REPLACE lets a row that conflicts with one already held
// replace it.
QString PlayerInsertStatement() {
  QString insert = QStringLiteral("INSERT OR REPLACE INTO Player (") +
                   QStringList(PlayerColumnNames.begin(), PlayerColumnNames.end()).join(QLatin1Char(',')) +
                   QStringLiteral(") VALUES (?1");
  for (int i = 2; i <= int(PlayerColumnNames.size()); ++i) insert += QStringLiteral(",?%1").arg(i);
  return insert + QLatin1Char(')');
}

}  // namespace

// Answers which bottom-seat choice FixedPlayer means: -1 none, 5 declarer, 0 to 3 for '**' + seat
// name + '**', and 4 for a player's name.
int BottomSeatChoice(const QString& FixedPlayer) {
  if (FixedPlayer.isEmpty()) return -1;
  if (FixedPlayer.compare(DeclarerAsBottom, Qt::CaseInsensitive) == 0) return 5;
  for (int seat = 0; seat < 4; ++seat)
    if (FixedPlayer.compare(QStringLiteral("**") + SeatNames[size_t(seat)] + QStringLiteral("**"),
                            Qt::CaseInsensitive) == 0)
      return seat;
  return 4;
}

// The third game without a whole deal stops the build.
constexpr qsizetype kInvalidGamesAllowed = 3;

// Steers the next build: Recreate creates the table instead of emptying it, and Compact runs
// VACUUM after a successful build.
TPlayerTableUpkeep PlayerTableUpkeep;

// Returns Failed for a read-only file or any failed write, Aborted when Esc is pressed or too many
// games lack a whole deal, and Done otherwise. Each failure goes through fail, which rolls back,
// reopens the deal list and ends the progress display.
TBuildResult BuildPlayerTable(TBridgeINI& File) {
  if (!File.IsValid() || File.IsReadOnly()) return TBuildResult::Failed;
  // The games are read into a record of the build's own: the record on screen stays
  // the game the window shows, hands, contract and ID together.
  TFillRecord g;
  g.UsePlayerTable = false;
  QStringList invalid, problems;
  auto fail = [&](TBuildResult result) {
    File.Rollback();
    // The deal list was closed for the build; it reads the earlier table again.
    OpenDealListQuery(File);
    Progress().Finish();
    return result;
  };
  // A statement still on a row of Player would keep the table from being dropped.
  File.WorkQuery.Close();
  File.GameQuery.Close();
  File.DealListQuery.Close();
  // Keeping the table means deleting its rows and restarting LastID at '0'. When that is not
  // chosen or the delete fails, the table is created.
  bool emptied = !PlayerTableUpkeep.Recreate && File.TableExists(QStringLiteral("Player")) &&
                 File.Connection.Execute(QStringLiteral("DELETE FROM Player"));
  if (emptied) File.LastID = QStringLiteral("0");
  if (!(emptied || File.CreatePlayerTable()) || !File.Connection.Execute(QStringLiteral(
                                       "UPDATE Game SET Scoring='IMP' WHERE Scoring='' OR Scoring='?'")))
    return fail(TBuildResult::Failed);
  // Until the table is whole, games load without it.
  const bool usedPlayerTable = File.CurrentGame.UsePlayerTable;
  File.CurrentGame.UsePlayerTable = false;

  const int total = File.CountRows(QStringLiteral("Game"));
  Progress().Start(total, QString());
  Progress().SetProgress(0);
  SqlQuery ids(File.Connection);
  SqlQuery writer(File.Connection);
  const QString insert = PlayerInsertStatement();
  bool ok =
      writer.Prepare(insert) && ids.Open(QStringLiteral("SELECT ID FROM Game WHERE ID>0 ORDER BY ID ASC"));
  bool bye = false;
  int done = 0;
  for (; ok && !ids.Eof(); ids.Next()) {
    Progress().SetProgress(++done);
    // Events are processed so that Esc can set EscapePressed between games.
    Progress().ProcessEvents();
    if (EscapePressed) {
      File.CurrentGame.UsePlayerTable = usedPlayerTable;
      ids.Close();
      const TBuildResult stopped = fail(TBuildResult::Aborted);
      // Stopped by the invalid games rather than by the user: they are named.
      if (invalid.size() >= kInvalidGamesAllowed) Feedback().Information(invalid.join(QLatin1Char('\n')));
      return stopped;
    }
    const QString id = ids.Text(0);
    File.LoadGame(id, g, false);
    // When the third invalid game is the last, the loop ends before it sees the flag, and the
    // build completes with the invalid games in its report.
    if (!g.DealValid) {
      invalid << Tr("texts.sb_invalidgame").arg(id);
      // A file with this many games without a whole deal is no file to build statistics
      // on: the build stops before the next game as Esc stops it.
      if (invalid.size() >= kInvalidGamesAllowed) EscapePressed = true;
      continue;
    }
    if (g.Score.compare(QStringLiteral("bye"), Qt::CaseInsensitive) == 0) bye = true;
    const QStringList values = PlayerRowValues(g, id, problems);
    // The insert is prepared again for every row; a failed write ends the loop with ok false.
    ok = writer.Prepare(insert) && writer.BindAll(values) && writer.Exec();
  }
  ids.Close();
  if (!ok) {
    File.CurrentGame.UsePlayerTable = usedPlayerTable;
    return fail(TBuildResult::Failed);
  }
  // Byes are filled in only when a bye was seen, and only after every row is written.
  if (!File.WriteData(QStringLiteral("0"), QStringLiteral("Version"), ProgramVersion) ||
      (bye && !CompleteByeRows(File)) || !File.Commit()) {
    File.CurrentGame.UsePlayerTable = usedPlayerTable;
    return fail(TBuildResult::Failed);
  }
  // VACUUM refuses to run while any statement of the connection is on a row.
  File.WorkQuery.Close();
  File.GameQuery.Close();
  File.DealListQuery.Close();
  if (PlayerTableUpkeep.Compact) File.Connection.ExecuteDirect(QStringLiteral("VACUUM"));
  File.DealListSQL.Reset();
  OpenDealListQuery(File);
  File.ReadIDRange();
  // The table is whole from here: games load with it again, and the filter lists counted from the
  // old rows are freed.
  File.CurrentGame.UsePlayerTable = true;
  FreeFilterLists();
  Progress().Finish();
  const QStringList report = invalid + problems;
  if (!report.isEmpty()) Feedback().Information(report.join(QLatin1Char('\n')));
  return TBuildResult::Done;
}

// Rewrites the Player row of game AID. True when there was nothing to do: no Player table, no row
// for the game, or no whole deal. False only when the file is not writable or a query fails. This
// function itself does not commit.
bool UpdatePlayerRow(TBridgeINI& File, const QString& AID) {
  if (!File.IsValid() || File.IsReadOnly()) return false;
  if (!File.TableExists(QStringLiteral("Player"))) return true;
  // Only a row the table holds is brought up to date: a first row in an empty or
  // partial table would pass for statistics of the whole file.
  {
    SqlQuery probe(File.Connection);
    if (!probe.Open(QStringLiteral("SELECT 1 FROM Player WHERE IDNo=?1"), {AID})) return false;
    const bool held = !probe.Eof();
    probe.Close();
    if (!held) return true;
  }
  TFillRecord g;
  g.UsePlayerTable = false;
  File.LoadGame(AID, g, false);
  if (!g.DealValid) return true;
  // A full build names these problems; one game's row is written as the build would.
  QStringList problems;
  const QStringList values = PlayerRowValues(g, AID, problems);
  SqlQuery writer(File.Connection);
  if (!writer.Prepare(PlayerInsertStatement()) || !writer.BindAll(values) || !writer.Exec()) return false;
  writer.Close();
  // A bye that got a score changes the average every other bye is given.
  SqlQuery byes(File.Connection);
  const bool anyBye =
      byes.Open(QStringLiteral("SELECT 1 FROM Player WHERE FPScore='Bye' LIMIT 1")) && !byes.Eof();
  byes.Close();
  if (anyBye && !CompleteByeRows(File)) return false;
  // The filter report's lists were counted from the rows as they were.
  FreeFilterLists();
  return true;
}
