/*
 * Converts card codes and rank masks to ranks, suits and texts and back. The suit is the low two
 * bits and each rank is one bit from 2 to 14, so lookups scan those bits and index the rank
 * alphabets by rank.
 */
#include "core/cards.h"

#include <cstring>

int CardSuit(CardCode card) { return card & 3; }

TRank CardRank(CardCode card) {
  const int32_t ranks = card - CardSuit(card);
  for (TRank r = 2; r <= 14; ++r)
    if (ranks & (1 << r)) return r;
  return 0;
}

TRank HighestRank(CardCode card) {
  const uint32_t ranks = uint32_t(card) & ~3u;
  for (TRank n = 14; n >= 2; --n)
    if ((ranks & ~(1u << n)) == 0) return n;
  return 0;
}

int32_t HighestRankBit(RankMask mask) {
  for (int b = 14; b >= 2; --b)
    if (mask & (1 << b)) return 1 << b;
  return 1;
}

TRank LowestRank(RankMask mask) {
  // Zero, the lone small-card bit and negative masks give 0 at once.
  if (mask < 2) return 0;
  for (TRank r = 2; r <= 14; ++r)
    if (mask & (1 << r)) return r;
  return 0;
}

TRank LowestCardRank(RankMask mask) {
  // Returns 14 when no rank from 2 to 13 is held, whether the ace is held or not.
  for (TRank r = 2; r <= 13; ++r)
    if (mask & (1 << r)) return r;
  return 14;
}

int32_t RankBit(const QString& text) {
  if (text == QLatin1String("-")) return 1;
  // This is a text comparison, so "10" falls here and gives the ten's bit, 1 << 10.
  if (text <= QLatin1String("9")) {
    bool ok = false;
    const int n = text.toInt(&ok);
    // Only the ranks a mask can hold: a wider shift is undefined and no card anyway.
    return ok && n >= 0 && n <= 14 ? 1 << n : 0;
  }
  const int pos = QStringLiteral("TJQKA").indexOf(text) + 1;  // 0 when not found
  return 1 << (9 + pos);
}

QString RanksToText(RankMask mask) {
  QString text;
  for (int b = 14; b >= 2; --b)
    if (mask & (1 << b)) text += QLatin1Char(kRankAlphabet[b]);
  return text;
}

QString CardToText(CardCode card) {
  const TRank rank = CardRank(card);
  if (card < 2 || rank == 0) return {};
  return QLatin1Char(kRankAlphabet[rank]) + StrainLetters[CardSuit(card)];
}

QString CardToSuitRankText(CardCode card) {
  const TRank rank = CardRank(card);
  if (card < 2 || rank == 0) return {};
  return StrainLetters[CardSuit(card)] + QLatin1Char(kRankAlphabet[rank]);
}

CardCode TextToCard(const QString& text) {
  if (text.size() < 2) return 0;
  const tAllTrump suit = StrainFromChar(text);
  if (suit > spade) return 0;
  const QChar rankChar = text.at(1);
  if (rankChar.unicode() > 0x7f) return 0;
  const char* found = rankChar.unicode() ? std::strchr(kCardRankAlphabet, char(rankChar.unicode())) : nullptr;
  // The index plus one is the rank: "K" gives 13, while "1" gives 1 and is refused below.
  const TRank rank = found ? TRank(found - kCardRankAlphabet) + 1 : 0;
  if (rank < 2) return 0;
  return MakeCard(rank, suit);
}

QString DealToPBN(THand first, TDeal deal) {
  QString text = SeatLetters[first] + QLatin1Char(':');
  int seat = first;
  for (int i = 0; i < 4; ++i, seat = NextSeat(seat)) {
    for (int suit = spade; suit >= club; --suit) {
      text += RanksToText(deal[seat][suit]);
      text += suit > club ? QLatin1Char('.') : QLatin1Char(' ');
    }
  }
  // A full deal has 70 characters (seat and colon, 52 cards, 12 dots, 4 blanks), so taking 69
  // drops only the blank after the last hand.
  return text.left(69);
}
