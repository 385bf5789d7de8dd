// The bidding box's rules: legal calls, declarer, the end of the auction.
#include "sources/custom_auction.h"

#include "core/bridge_types.h"

#include <gtest/gtest.h>

// Four passes with South dealing: ProcessBids marks the auction ended, IsAuctionOver agrees on the
// raw call list, and the dealer becomes declarer. The seat after the dealer is therefore the one
// expected to lead.
TEST(CustomAuction, FourPassesEndWithTheDealerDeclaring) {
  const QStringList bids(4, QStringLiteral("Pass"));
  const TAuctionState s = ProcessBids(bids, South);
  EXPECT_TRUE(s.Ended);
  EXPECT_TRUE(IsAuctionOver(bids));
  EXPECT_EQ(s.Declarer, South);
  EXPECT_EQ(s.LastBid, 2);
  // (South + 1) % 4 must equal West, so the seat values run with West straight after South and
  // wrap back at 4.
  EXPECT_EQ((s.Declarer + 1) % 4, West);  // the opening leader
}

// North deals in every case, so the one to call is the seat after the last call. East may double
// North's 1NT, and South may redouble East's double. West may do neither after XX, and South may
// not double its partner's bid. North may double West's fresh 2C because a new bid ends the
// earlier double and redouble. With only a pass there is nothing to double.
TEST(CustomAuction, DoubleAndRedoubleOnlyWhenLegal) {
  struct Case {
    const char* id;
    QStringList bids;
    bool canDouble, canRedouble;
  };
  const Case cases[] = {
      {"after-1NT-north", {QStringLiteral("1NT")}, true, false},
      {"after-1NT-X", {QStringLiteral("1NT"), QStringLiteral("X")}, false, true},
      {"after-1NT-X-XX", {QStringLiteral("1NT"), QStringLiteral("X"), QStringLiteral("XX")}, false, false},
      {"partner-of-bidder", {QStringLiteral("1NT"), QStringLiteral("Pass")}, false, false},
      {"new-bid-after-XX",
       {QStringLiteral("1NT"), QStringLiteral("X"), QStringLiteral("XX"), QStringLiteral("2C")},
       true,
       false},
      {"no-bid-yet", {QStringLiteral("Pass")}, false, false},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE tags any failure with the case id, since one loop checks every case.
    SCOPED_TRACE(c.id);
    const TAuctionState s = ProcessBids(c.bids, North);
    EXPECT_EQ(CanDouble(s), c.canDouble);
    EXPECT_EQ(CanRedouble(s), c.canRedouble);
  }
}

// After 3H a bid must rank higher, by level first and then in the order clubs, diamonds, hearts,
// spades, notrump. So 3S and 3NT are allowed, while 3H itself and every lower bid are not. An
// empty auction allows 1C, the lowest bid.
TEST(CustomAuction, OnlyHigherBidsAreOffered) {
  const TAuctionState s = ProcessBids({QStringLiteral("3H")}, West);
  EXPECT_FALSE(BidAllowed(s, 3, club));
  EXPECT_FALSE(BidAllowed(s, 3, diamond));
  EXPECT_FALSE(BidAllowed(s, 3, heart));
  EXPECT_FALSE(BidAllowed(s, 2, NT));
  EXPECT_TRUE(BidAllowed(s, 3, spade));
  EXPECT_TRUE(BidAllowed(s, 3, NT));
  EXPECT_TRUE(BidAllowed(ProcessBids({}, West), 1, club));
}

// Bid buttons are named suit letter then level, with N for notrump, and turn into
// level-then-strain calls. In a cell the strain letter gets a "!" before it, alert marks stay, and
// Pass shows as the translated TrPass. CompleteAuction adds passes until three follow the last
// bid.
TEST(CustomAuction, ButtonsCallsAndCells) {
  EXPECT_EQ(CallOfButton(QStringLiteral("S3")), QStringLiteral("3S"));
  EXPECT_EQ(CallOfButton(QStringLiteral("N7")), QStringLiteral("7NT"));
  EXPECT_EQ(CallOfButton(QStringLiteral("PassBtn")), QStringLiteral("Pass"));
  EXPECT_EQ(CallOfButton(QStringLiteral("XDblBtn")), QStringLiteral("X"));
  EXPECT_EQ(CallOfButton(QStringLiteral("RReDblBtn")), QStringLiteral("XX"));
  EXPECT_EQ(CallCellText(QStringLiteral("2C(1)(2)")), QStringLiteral("2!C(1)(2)"));
  EXPECT_EQ(CallCellText(QStringLiteral("Pass")), TrPass);
  EXPECT_EQ(CallCellText(QStringLiteral("XX(3)")), QStringLiteral("XX(3)"));
  EXPECT_EQ(CompleteAuction({QStringLiteral("1H"), QStringLiteral("Pass")}),
            (QStringList{QStringLiteral("1H"), QStringLiteral("Pass"), QStringLiteral("Pass"),
                         QStringLiteral("Pass")}));
  // An alerted pass still counts as a pass.
  EXPECT_TRUE(IsAuctionOver(
      {QStringLiteral("1S"), QStringLiteral("Pass(1)"), QStringLiteral("Pass"), QStringLiteral("Pass")}));
}
