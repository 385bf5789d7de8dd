// Deal records pasted into the custom dealer: a PBN deal string, a hand diagram
// with suit symbols (as copied from a web page) or a plain-text hand diagram.
// The readers are pure functions of the text; PasteDeal places what they found.
#pragma once

#include "core/cards.h"

#include <QString>
#include <QStringList>
#include <vector>

class TCustomHands;

enum class TPasteFormat { PBN, Refused, Symbols, Plain };

struct TPastedCard {
  int Seat, Suit, Code;
  bool operator==(const TPastedCard&) const = default;
};

struct TPastedDeal {
  TPasteFormat Format = TPasteFormat::Plain;
  // PBN: the whole deal by seat and suit, when Messages is empty.
  TDeal Masks{};
  // Diagrams: the cards in the order read, placed through the dealer's rules.
  std::vector<TPastedCard> Cards;
  // What to tell the user, in order: the refusal of a PBN text (then nothing is
  // placed) or one line per illegal character (at most four).
  QStringList Messages;
  int IllegalCharacters = 0;
};

// At most 800 characters, letters upper-cased, characters below 33 trimmed.
QString PreparePastedText(const QString& clipboard);
TPastedDeal ReadPastedDeal(const QString& clipboard);
// The readers of the three forms, on a prepared text.
TPastedDeal ReadPBNDeal(const QString& text);
TPastedDeal ReadSymbolDiagram(const QString& text);
TPastedDeal ReadPlainDiagram(const QString& text);

// Reads the text and places its cards into the hands: a PBN deal replaces them,
// a diagram's cards are added quietly to what is there. Then says what is wrong
// with the hands: fewer than 52 cards (naming the hands short of 13 when the
// text was read through), or a suit or hand that is not whole.
void PasteDeal(TCustomHands& hands, const QString& clipboard);
