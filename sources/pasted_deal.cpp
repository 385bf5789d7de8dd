/*
 * Reads a deal pasted from the clipboard into custom hands. ReadPastedDeal chooses a reader from
 * the shape of the prepared text: PBN (with or without a seat prefix), a diagram with suit
 * symbols, or a plain diagram. PBN yields whole masks, checked before anything is placed; both
 * diagram readers yield a list of cards placed one by one. PasteDeal then applies the result to
 * TCustomHands and checks the resulting hands for 52 cards, each card once, and 13 per seat,
 * telling the user about each fault it finds.
 */
#include "sources/pasted_deal.h"

#include "core/bridge_types.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "sources/custom_hands.h"

namespace {

const QChar kSpadeSymbol(0x2660);
const QChar kHeartSymbol(0x2665);
const QChar kDiamondSymbol(0x2666);
const QChar kClubSymbol(0x2663);
const QChar kEmDash(0x2014);

// The code of a rank character, 2..14; "1" stands for the ten of "10". 0 for none.
int RankCode(QChar ch) {
  if (ch == QLatin1Char('1')) {
    return 10;
  }
  // The rank is its index in this string plus 2, so 'T' gives 10 and 'A' gives 14.
  const int at = QStringLiteral("23456789TJQKA").indexOf(ch);
  return at < 0 ? 0 : at + 2;
}

// C gives 0 through S gives 3; any other character gives -1.
int SuitOfLetter(QChar ch) { return QStringLiteral("CDHS").indexOf(ch); }

QString Illegal(QChar ch) { return Tr("texts.sb_illegalcharacter") + QStringLiteral(" \"%1\"").arg(ch); }

const QString kSuitLetters = QStringLiteral("CDHS");

}  // namespace

QString PreparePastedText(const QString& clipboard) {
  // At most 800 characters are read. Only ASCII a-z are upper-cased, so the suit symbols and the
  // em dash keep their codes.
  QString text = clipboard.left(800);
  for (QChar& ch : text) {
    if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) {
      ch = QChar(ch.unicode() - 32);
    }
  }
  qsizetype from = 0, to = text.size();
  while (from < to && text[from].unicode() < 33) {
    ++from;
  }
  while (to > from && text[to - 1].unicode() < 33) {
    --to;
  }
  return text.mid(from, to - from);
}

TPastedDeal ReadPastedDeal(const QString& clipboard) {
  const QString text = PreparePastedText(clipboard);
  const bool colon = text.size() > 1 && text[1] == QLatin1Char(':');
  // A PBN deal without a seat prefix has 52 cards, 12 dots and 3 blanks, which is 67 characters;
  // writing every ten as "10" adds 4, giving 71. The "N:" prefix adds 2, giving 69 and 73.
  if ((text.size() == 69 || text.size() == 73) && colon) {
    return ReadPBNDeal(text);
  }
  if (text.size() == 67 || text.size() == 71) {
    return ReadPBNDeal(QStringLiteral("N:") + text);
  }
  // Any other text with a colon in second place is refused as a short line.
  if (colon) {
    TPastedDeal refused;
    refused.Format = TPasteFormat::Refused;
    refused.Messages << Tr("CustDealer.ShortLine") + QLatin1Char(' ') + QLatin1Char('"') + text +
                            QLatin1Char('"');
    return refused;
  }
  // A spade symbol anywhere in the text selects the symbol reader.
  if (text.contains(kSpadeSymbol)) {
    return ReadSymbolDiagram(text);
  }
  return ReadPlainDiagram(text);
}

TPastedDeal ReadPBNDeal(const QString& text) {
  // Checked whole before anything is placed: a deal that is wrong anywhere would
  // otherwise leave the user half of it to clear.
  TPastedDeal deal;
  deal.Format = TPasteFormat::PBN;
  const auto fail = [&deal](const QString& message) {
    deal.Masks = TDeal{};
    deal.Messages = QStringList{message};
    return deal;
  };
  // The hands follow in clockwise order from the seat whose letter comes first.
  const int first = QStringLiteral("NESW").indexOf(text.left(1));
  if (first < 0 || text.size() < 2 || text[1] != QLatin1Char(':')) {
    return fail(Tr("CustDealer.PasteNoSeat").arg(text.left(1)));
  }
  const QStringList hands = text.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (hands.size() != 4) {
    return fail(Tr("CustDealer.PasteHands").arg(hands.size()));
  }
  std::array<int32_t, 4> seen{};
  for (int i = 0; i < 4; ++i) {
    const int seat = (first + i) % 4;
    const QString& name = TrSeatNames[seat];
    const QStringList suits = hands[i].split(QLatin1Char('.'));
    if (suits.size() != 4) {
      return fail(Tr("CustDealer.PasteSuits").arg(name).arg(suits.size()));
    }
    int count = 0;
    for (int k = 0; k < 4; ++k) {
      // PBN lists spades first, so suit k maps to index 3 - k.
      const int suit = 3 - k;  // spades first
      const QString& ranks = suits[k];
      for (qsizetype j = 0; j < ranks.size(); ++j) {
        const QChar ch = ranks[j];
        const int rank = RankCode(ch);
        // A '1' counts only when it is followed by '0'.
        if (rank == 0 ||
            (ch == QLatin1Char('1') && (j + 1 >= ranks.size() || ranks[j + 1] != QLatin1Char('0')))) {
          return fail(Tr("CustDealer.PasteCharacter").arg(name, QString(ch)));
        }
        if (ch == QLatin1Char('1')) {
          ++j;  // the "0" of "10"
        }
        // seen covers all four hands per suit, so a card in two hands, or twice in one hand, is
        // refused.
        if (seen[suit] & (1 << rank)) {
          return fail(Tr("CustDealer.PasteTwice")
                          .arg(name, kSuitLetters.mid(suit, 1), QString(QLatin1Char(kRankAlphabet[rank]))));
        }
        seen[suit] |= 1 << rank;
        deal.Masks[seat][suit] |= 1 << rank;
        ++count;
      }
    }
    // Each hand must hold exactly 13 cards; the first fault found ends the reading with empty
    // masks.
    if (count != 13) {
      return fail(Tr("CustDealer.PasteCount").arg(name).arg(count));
    }
  }
  return deal;
}

TPastedDeal ReadSymbolDiagram(const QString& prepared) {
  TPastedDeal deal;
  deal.Format = TPasteFormat::Symbols;
  QString text;
  for (QChar ch : prepared) {
    // Dropping every '0' leaves the '1' of "10", which RankCode reads as the ten.
    if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QLatin1Char('\t') ||
        ch == QLatin1Char(' ') || ch == QLatin1Char('0')) {
      continue;
    }
    if (ch == kSpadeSymbol) {
      ch = QLatin1Char('S');
    } else if (ch == kHeartSymbol) {
      ch = QLatin1Char('H');
    } else if (ch == kDiamondSymbol) {
      ch = QLatin1Char('D');
    } else if (ch == kClubSymbol) {
      ch = QLatin1Char('C');
    }
    text += ch;
  }
  // "NONE" is removed so that its letters are not taken as ranks or illegal characters.
  text.remove(QStringLiteral("NONE"));
  static constexpr int kAfter[4] = {3, 2, 0, 1};  // South, North, West, East, South...
  // Each spade letter starts a new hand: from 2, the index goes to 0, then 3, then 1, then 2.
  int hand = 2;
  int suit = -1;
  for (QChar ch : text) {
    const int letter = SuitOfLetter(ch);
    if (letter >= 0) {
      if (letter == 3) {
        hand = kAfter[hand];
      }
      suit = letter;
      continue;
    }
    const int rank = RankCode(ch);
    if (rank != 0 && suit >= 0) {
      deal.Cards.push_back({hand, suit, rank});
      continue;
    }
    // A card before any suit belongs nowhere: it counts as an illegal character.
    deal.Messages << Illegal(ch);
    // Reading stops at the fourth illegal character; the cards already read stay in Cards.
    if (++deal.IllegalCharacters == 4) {
      break;
    }
  }
  return deal;
}

TPastedDeal ReadPlainDiagram(const QString& prepared) {
  TPastedDeal deal;
  deal.Format = TPasteFormat::Plain;
  // Lines end in CR LF here whatever the clipboard used: a CR ends a suit line,
  // and a CR right after an LF is a blank line.
  QString text = prepared;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  // Reading starts at hand 0 with spades, and each suit line steps the suit down.
  int hand = 0, suit = 3;
  bool gap = true, noCard = true;
  QChar prev;
  for (QChar ch : text) {
    const int rank = RankCode(ch);
    if (ch == QLatin1Char('-') || ch == kEmDash) {
      gap = false;
      if (hand == 3) {
        hand = 1;
      }
    } else if (ch == QLatin1Char('0') || SuitOfLetter(ch) >= 0) {
      gap = true;
    } else if (rank != 0) {
      gap = false;
      noCard = false;
      deal.Cards.push_back({hand, suit, rank});
    } else if (ch == QLatin1Char(' ') && gap) {
    } else if (ch == QLatin1Char('\r') && (noCard || prev == QLatin1Char('\n'))) {
    } else if (hand == 3 && !gap && !noCard &&
               ((ch == QLatin1Char(' ') && prev == QLatin1Char(' ')) || ch == QLatin1Char('\t'))) {
      hand = 1;
      gap = true;
    } else if (ch == QLatin1Char('\r')) {
      gap = true;
      if (suit > 0) {
        --suit;
        if (hand == 1) {
          hand = 3;
        }
      } else {
        suit = 3;
        if (hand == 2) {
          break;
        }
        static constexpr int kNext[4] = {3, 2, -1, 1};  // North to West, East to South, West to East
        hand = kNext[hand];
      }
    } else if (ch != QLatin1Char(' ') && ch != QLatin1Char('\n')) {
      deal.Messages << Illegal(ch);
      if (++deal.IllegalCharacters == 4) {
        break;
      }
    }
    prev = ch;
  }
  return deal;
}

void PasteDeal(TCustomHands& hands, const QString& clipboard) {
  const TPastedDeal deal = ReadPastedDeal(clipboard);
  // A refused paste, or a PBN deal with any message, is reported and leaves the hands unchanged.
  if (deal.Format == TPasteFormat::Refused ||
      (deal.Format == TPasteFormat::PBN && !deal.Messages.isEmpty())) {
    for (const QString& message : deal.Messages) {
      Feedback().Information(message);
    }
    return;
  }
  if (deal.Format == TPasteFormat::PBN) {
    // PBN replaces all four hands at once. The diagram cards are dealt one by one with
    // QuietDealing set, and it is cleared again once they are placed.
    hands.ResetCustomHands(deal.Masks);
  } else {
    for (const QString& message : deal.Messages) {
      Feedback().Information(message);
    }
    hands.QuietDealing = true;
    for (const TPastedCard& card : deal.Cards) {
      hands.DealCard(card.Seat, card.Suit, card.Code);
    }
    hands.QuietDealing = false;
  }
  int total = 0;
  for (const THandPattern& hand : hands.Hands) {
    total += hand.TotalCards();
  }
  if (total != 52) {
    QString message = Tr("texts.sb_52");
    // After a reading that went through, the hands that are not whole are named:
    // a card missed in a long diagram is otherwise hard to find. A reading cut
    // short by illegal characters has already said why cards are missing.
    if (deal.IllegalCharacters == 0) {
      QStringList notWhole;
      for (int h = 0; h < 4; ++h) {
        if (hands.Hands[h].TotalCards() != 13) {
          notWhole << TrSeatNames[h];
        }
      }
      if (!notWhole.isEmpty()) {
        message += QStringLiteral(" - ") + notWhole.join(QStringLiteral(", "));
      }
    }
    Feedback().Information(message);
  }
  // Missing cards or illegal characters end the paste here, before the per-suit checks.
  if (total != 52 || deal.IllegalCharacters > 0) {
    return;
  }
  // The hands just built are what is checked, not a deal text left in the game
  // record from before: a seat or suit at fault is named.
  const QString invalid = Tr("CustDealer.InvalidCards");
  for (int s = 0; s < 4; ++s) {
    int32_t all = 0;
    bool twice = false;
    for (const THandPattern& hand : hands.Hands) {
      // A card held by two hands, or any nonzero Small, marks the suit as wrong.
      twice = twice || (all & hand.Suits[s].Cards) != 0 || hand.Suits[s].Small != 0;
      all |= hand.Suits[s].Cards;
    }
    if (twice || all != kAllRanks) {
      Feedback().Information(invalid + QStringLiteral(" - ") + TrStrainNames[s]);
    }
  }
  // Each seat without exactly 13 cards is named separately.
  for (int h = 0; h < 4; ++h) {
    if (hands.Hands[h].TotalCards() != 13) {
      Feedback().Information(invalid + QStringLiteral(" - ") + TrSeatNames[h]);
    }
  }
}
