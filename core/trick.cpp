#include "core/trick.h"

void TTrick::Start(uint8_t ALeader) {
  *this = TTrick{};
  Leader = ALeader;
  WinningSeat = ALeader;
}

bool TTrick::Beats(int32_t Card, int Suit, int Trump) const {
  // Card codes of one suit order by rank, so a plain comparison suffices there.
  if (Card > WinningCard && Suit == WinningSuit) return true;
  // A first ruff. Once the trick is ruffed only rule one can beat it, and with
  // no trump (4) no suit ever equals Trump.
  return Suit == Trump && WinningSuit != Trump;
}

void TTrick::Add(int32_t Card, uint8_t Seat, bool Leads, int Trump) {
  const int suit = Card & 3;
  if (Leads) LedSuit = uint8_t(suit);
  if (Leads || (Card != 0 && (WinningCard == 0 || Beats(Card, suit, Trump)))) {
    WinningCard = Card;
    WinningSuit = uint8_t(suit);
    WinningSeat = Seat;
  }
}
