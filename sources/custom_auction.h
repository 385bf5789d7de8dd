// The auction entered in the custom dealer's bidding box: which calls are legal
// next, who declares, and the texts of the auction grid.
#pragma once

#include <QString>
#include <QStringList>

struct TAuctionState {
  int LastBid = 2;     // bid code of the last contract bid; 2 none yet
  int Doubled = 0;     // 0, 1 doubled, 2 redoubled
  int Declarer = 0;    // seat
  int SeatToCall = 0;  // seat
  int Strain = 4;
  bool Ended = false;  // more than three calls, the last three passes (or "AP")
};

// The state after the calls (the dealer's first); an alert reference "(n)" after
// a call is ignored.
TAuctionState ProcessBids(const QStringList& bids, int dealer);
// At least four calls ending in three passes, or at least two ending in "AP".
bool IsAuctionOver(const QStringList& bids);
// Double is legal for the side that did not make the last bid, redouble for the
// side that was doubled.
bool CanDouble(const TAuctionState& state);
bool CanRedouble(const TAuctionState& state);
// Whether the bid of a level and strain (0 clubs .. 4 no trump) is above the last.
bool BidAllowed(const TAuctionState& state, int level, int strain);
// The call of a bidding-box button name: "P" Pass, "X" X, "R" (second letter) XX,
// "N3" 3NT, "S3" 3S.
QString CallOfButton(const QString& name);
// The text of a call in the auction grid, suit markup for bids ("3!S"); the alert
// reference stays behind it.
QString CallCellText(const QString& call);
// The auction as stored: passes added until it has ended, one call per line,
// alert references "(n)" written as note references "=n=".
QStringList CompleteAuction(const QStringList& bids);
