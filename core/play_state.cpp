/*
 * Defines the shared play state and its reset, and hands CurrentCard to the trick's own rules for
 * beating and adding.
 */
#include "core/play_state.h"

TTrick PlayTrick;
int32_t CurrentCard = 0;
uint8_t SeatToPlay = 0;
uint8_t LastSeat = 0;
// Starts at 1 because the first card of a trick is the lead.
uint8_t TrickPosition = 1;
int32_t CardsPlayed = 0;
int32_t TricksDone = 0;
int32_t DeclarerTricks = 0;

void ResetPlayState() {
  PlayTrick = TTrick{};
  CurrentCard = 0;
  SeatToPlay = 0;
  LastSeat = 0;
  TrickPosition = 1;
  CardsPlayed = 0;
  TricksDone = 0;
  DeclarerTricks = 0;
}

bool BeatsWinningCard(int Suit, int Trump) { return PlayTrick.Beats(CurrentCard, Suit, Trump); }

void AddCardToTrick(uint8_t Seat, bool Leads, int Trump) { PlayTrick.Add(CurrentCard, Seat, Leads, Trump); }
