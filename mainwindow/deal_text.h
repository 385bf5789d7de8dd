// The deal shown as plain text for the clipboard: header, the hand diagram, the auction
// and its notes. Widths count characters, so a suit symbol, an accented letter or a
// Cyrillic seat name each take one column, as they do on the reader's screen.
#pragma once

#include "core/bridge_types.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class TBridgeGrid;

struct TDealTextInput {
  QString Event, Site, Date, Board, Dealer, Vulnerable;  // the game's tags
  // Labels and seat names in the interface language.
  QString BoardLabel = QStringLiteral("Board"), DealerLabel = QStringLiteral("Dealer"),
          VulLabel = QStringLiteral("Vulnerable");
  std::array<QString, 4> SeatNames{QStringLiteral("North"), QStringLiteral("East"), QStringLiteral("South"),
                                   QStringLiteral("West")};
  TLang Language = 0;  // the honour letters
  // Rank masks by seat (North .. West) and suit (clubs .. spades), bit r for rank r.
  std::array<std::array<int32_t, 4>, 4> Cards{};
  uint8_t BottomSeat = 2;  // the auction's columns start with the seat after it
  // The auction grid's rows from row 1 on, four cells each, as the grid shows them;
  // empty when the deal has no auction to copy.
  QList<QStringList> AuctionRows;
  QStringList Notes;  // the note list: "01:text" ...
};

// The text as the clipboard gets it, lines ending in CR LF.
QString DealToText(const TDealTextInput& Input);

// The deal on screen: the current game of DealFile, the four Seats as shown and the
// auction grid BidGrid, seen from Seat. Empty without an open deal file.
QString DealToText(const TBridgeGrid& BidGrid, uint8_t Seat);
