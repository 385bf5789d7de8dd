/*
 * Works out the state of an auction typed into the custom dealer from its list of calls. Calls may
 * carry an alert reference "(n)", which is stripped before any parsing. ProcessBids replays the
 * calls from the dealer's seat into a TAuctionState. CanDouble, CanRedouble and BidAllowed then
 * read that state to decide which buttons are legal next.
 */
#include "sources/custom_auction.h"

#include "core/bids.h"
#include "core/bridge_types.h"
#include "core/translations.h"
#include "deals/open_deal_file.h"

namespace {

// Everything from the first '(' on is dropped, so "2H(1)" gives "2H"; a call without one is
// returned whole.
QString CallPart(const QString& entry) {
  const qsizetype at = entry.indexOf(QLatin1Char('('));
  return at < 0 ? entry : entry.left(at);
}

}  // namespace

TAuctionState ProcessBids(const QStringList& bids, int dealer) {
  TAuctionState state;
  state.Ended = TBridgeINI::IsAuctionEnded(bids);
  QStringList plain;
  for (const QString& entry : bids) {
    plain << CallPart(entry);
  }
  state.Declarer = FindDeclarer(plain, THand(dealer));
  state.SeatToCall = dealer;
  for (const QString& call : plain) {
    if (!call.startsWith(QLatin1Char('P'), Qt::CaseInsensitive)) {
      if (call == QStringLiteral("X")) {
        state.Doubled = 1;
      } else if (call == QStringLiteral("XX")) {
        state.Doubled = 2;
      } else if (call.compare(QStringLiteral("AP"), Qt::CaseInsensitive) != 0 && call.size() >= 2) {
        const int strain = QStringLiteral("CDHSN").indexOf(call.at(1).toUpper());
        const int level = call.at(0).digitValue();
        if (strain >= 0 && level >= 1 && level <= 7) {
          // Bid codes start at 3 for 1C and rise by one per strain and five per level, so 3S gives
          // 5*2+3+3 = 16; code 2 means no bid yet.
          state.LastBid = 5 * (level - 1) + 3 + strain;
          state.Doubled = 0;
        }
      }
    }
    // The seat moves on after every call, passes included, so it ends on the seat to call next.
    state.SeatToCall = (state.SeatToCall + 1) % 4;
  }
  // This recovers the strain from the code: 16 gives (16-3)%5 = 3, spades; with no bid the strain
  // stays 4.
  state.Strain = state.LastBid >= 3 ? (state.LastBid - 3) % 5 : 4;
  return state;
}

bool IsAuctionOver(const QStringList& bids) {
  if (bids.size() >= 2 && bids.last().toUpper() == QStringLiteral("AP")) {
    return true;
  }
  if (bids.size() < 4) {
    return false;
  }
  for (qsizetype i = bids.size() - 3; i < bids.size(); ++i) {
    if (!CallPart(bids[i]).startsWith(QLatin1Char('P'), Qt::CaseInsensitive)) {
      return false;
    }
  }
  return true;
}

bool CanDouble(const TAuctionState& s) {
  // Seat parity picks the partnership, so only the side opposite the declarer may double.
  return s.LastBid >= 3 && s.Doubled == 0 && (s.SeatToCall % 2) != (s.Declarer % 2);
}

bool CanRedouble(const TAuctionState& s) {
  return s.LastBid >= 3 && s.Doubled == 1 && (s.SeatToCall % 2) == (s.Declarer % 2);
}

bool BidAllowed(const TAuctionState& s, int level, int strain) {
  return 5 * (level - 1) + 3 + strain > s.LastBid;
}

QString CallOfButton(const QString& name) {
  if (name.isEmpty()) {
    return {};
  }
  if (name.at(0) == QLatin1Char('P')) {
    return QStringLiteral("Pass");
  }
  if (name.size() >= 2 && name.at(0) == QLatin1Char('N')) {
    return name.mid(1, 1) + QStringLiteral("NT");
  }
  if (name.at(0) == QLatin1Char('X')) {
    return QStringLiteral("X");
  }
  if (name.size() >= 2 && name.at(1) == QLatin1Char('R')) {
    return QStringLiteral("XX");
  }
  // Any other two-letter name is swapped round, so "S3" gives "3S".
  return name.size() >= 2 ? name.mid(1, 1) + name.left(1) : QString();
}

QString CallCellText(const QString& call) {
  const qsizetype at = call.indexOf(QLatin1Char('('));
  const QString ref = at < 0 ? QString() : call.mid(at);
  if (call.startsWith(QLatin1Char('P'), Qt::CaseInsensitive)) {
    return TrPass + ref;
  }
  if (call.startsWith(QStringLiteral("XX"))) {
    return Tr("texts.sxrdbl") + ref;
  }
  if (call.startsWith(QLatin1Char('X'))) {
    return Tr("texts.sxdbl") + ref;
  }
  if (call.size() < 2) {
    return call;
  }
  // For example, "3S(2)" becomes "3!S(2)".
  return call.left(1) + QLatin1Char('!') + call.mid(1, 1) + ref;
}

QStringList CompleteAuction(const QStringList& bids) {
  QStringList calls = bids;
  while (!TBridgeINI::IsAuctionEnded(calls)) {
    calls << QStringLiteral("Pass");
  }
  for (QString& call : calls) {
    // For example, "1H(1)" is stored as "1H=1=".
    call.replace(QLatin1Char('('), QLatin1Char('=')).replace(QLatin1Char(')'), QLatin1Char('='));
  }
  return calls;
}
