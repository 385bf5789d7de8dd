#include "core/play_state.h"

int32_t CurrentCard = 0;
uint8_t SeatToPlay = 0;
uint8_t LastSeat = 0;
uint8_t TrickLeader = 0;
uint8_t LedSuit = 0;
int32_t WinningCard = 0;
uint8_t WinningSuit = 0;
uint8_t WinningSeat = 0;
uint8_t TrickPosition = 1;
int32_t CardsPlayed = 0;
int32_t TricksDone = 0;
int32_t DeclarerTricks = 0;

bool BeatsWinningCard(int Suit, int Trump) {
  // Card codes of one suit order by rank, so a plain comparison suffices there.
  if (CurrentCard > WinningCard && Suit == WinningSuit) return true;
  // A first ruff. Once the trick is ruffed only rule one can beat it, and with
  // no trump (4) no suit ever equals Trump.
  return Suit == Trump && WinningSuit != Trump;
}

void AddCardToTrick(uint8_t Seat, bool Leads, int Trump) {
  const int suit = CurrentCard & 3;
  if (Leads) LedSuit = uint8_t(suit);
  if (Leads || BeatsWinningCard(suit, Trump)) {
    WinningCard = CurrentCard;
    WinningSuit = uint8_t(suit);
    WinningSeat = Seat;
  }
}
