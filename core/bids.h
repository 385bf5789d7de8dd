// Calls and contracts as one-byte bid codes, and every conversion between a
// code and its texts: short and long call texts, suit-markup texts, contract
// texts with doubling and result, call texts read from files and imported
// hand histories, and the questions asked of a whole auction list.
//
// Nothing here reports an error: a text that cannot be read gives
// BidNoBid (38), a code outside the table gives "??" or "????".
#pragma once

#include "core/bridge_types.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Codes are stored in files and records: never renumber.
//   0 redouble, 1 double, 2 pass,
//   3..37   the contracts, strain + 5 * level - 2 (1C = 3, 1NT = 7, 7NT = 37),
//   38      no bid, or a text that cannot be read,
//   39..73  a doubled contract (contract + 36),
//   75..109 a redoubled contract (contract + 72).
using BidCode = uint8_t;

inline constexpr BidCode BidRedouble = 0;
inline constexpr BidCode BidDouble = 1;
inline constexpr BidCode BidPass = 2;
inline constexpr BidCode BidLowest = 3;    // 1C
inline constexpr BidCode BidHighest = 37;  // 7NT
inline constexpr BidCode BidNoBid = 38;

// The code arithmetic takes int so that callers may pass any integer; codes
// outside the table count as no contract (level 0, strain 4).

// The undoubled code: codes up to 37 unchanged, 38..73 minus 36 (38 gives 2),
// above 73 minus 72.
constexpr BidCode StripDouble(int code) {
  if (code <= 37) return BidCode(code);
  if (code <= 73) return BidCode(code - 36);
  return BidCode(code - 72);
}

// 1..7 for a contract (doubled or not); 0 for calls and invalid codes.
constexpr int BidLevel(int code) {
  if (code < 0 || code > 109) return 0;
  const int s = StripDouble(code);
  return s >= BidLowest && s <= BidHighest ? (s - 3) / 5 + 1 : 0;
}

// 0..4 (club .. no trump) for a contract; 4 for every code that is no contract.
constexpr int BidStrain(int code) {
  if (code < 0 || code > 109) return 4;
  const int s = StripDouble(code);
  return s >= BidLowest && s <= BidHighest ? (s - 3) % 5 : 4;
}

// 0 undoubled (below 39), 2 redoubled (above 74), otherwise 1.
constexpr int DoubledState(int code) { return code < 39 ? 0 : code > 74 ? 2 : 1; }

// A level below 1 gives pass whatever the rest; a level above 7 counts as 7.
// A strain outside 0..4 or a doubling outside 0..2 gives BidNoBid.
BidCode MakeBid(int level, int strain, int doubled);

// The next higher undoubled contract; 7NT stays 7NT; calls give 1C.
BidCode NextHigherBid(int code);

// 0 "XX", 1 "X", 2 "Pass" or "P", 3..37 "1C" .. "7NT", anything else "??".
QString BidToText(int code, bool LongPass);
// Short contract text with its doubling: "4SX", "6NTXX", "1D".
QString ContractToText(int code);
// Contract with strain as "NT"/"S" or, when Marked, as suit markup ("3!N");
// calls "RDbl", "Dbl", "Pass"; 38 three em dashes and a blank.
QString BidToMarkup(int code, bool Marked);
// "ReDbl", "Double", "Pass", "No Bid", or the contract with Doubled (0..2) X's.
QString CallToText(int code, int Doubled, bool Marked);
// Marked contract with doubling and, for a seat 0..3, a blank and the
// translated seat letter ("4!HX W"); "XX", "X" and TrPass for the calls.
QString BidToMarkedText(int code, int seat);
// BidToMarkedText followed by " =", " +1" or " -2" against the tricks taken by
// declarer; nothing is added for a pass or when tricks is 0.
QString ContractResultText(int code, int seat, int tricks);
// Translates the seat letters after the first blank ("4!S NS") into the
// interface language.
QString TranslateSeatLetters(const QString& text);

// Reads a call or contract text ("1!S", "(2H)", "3NT=1=", "4SX", "Dbl", "Pass").
BidCode TextToBid(const QString& text);
// Whether a text of two or more characters is a call a PBN auction may hold:
// "Pass" or a level 1..7 with a strain letter.
bool IsBidText(const QString& text);
// The display text of one call of an imported auction; with Symbols the suit
// letter becomes the suit symbol, without it suit markup.
QString ImportedBidToDisplay(const QString& S, bool Symbols);

// Whether an auction list has ended. The list may start with the dealer's
// seat letter, as the game record and the PBN reader keep it.
bool AuctionComplete(const QStringList& auction);
// The declarer: the first player of the side that made the last contract bid
// to name its strain; the dealer when the list holds no contract. A first
// entry that is a lone seat letter replaces the dealer.
THand FindDeclarer(const QStringList& auction, THand dealer);
