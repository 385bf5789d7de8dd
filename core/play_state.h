// The card play of the deal on screen: one global state shared by the main
// window, the game record's play check, the seats, the table display, the
// solver binding and the importers that count tricks. The trick-play engine
// moves it card by card; everyone else reads and writes the fields directly.
//
// GUI thread only: the state is global and not reentrant. Code that borrows it
// as scratch (the play check, importers) leaves it at the last card examined;
// whoever goes on playing afterwards must reset it.
#pragma once

#include <cstdint>

extern int32_t CurrentCard;     // card code about to be played or just played; 0 = none
extern uint8_t SeatToPlay;      // seat 0..3 whose turn it is
extern uint8_t LastSeat;        // seat 0..3 that played the previous card
extern uint8_t TrickLeader;     // seat 0..3 that led; after the fourth card, the winner
extern uint8_t LedSuit;         // suit 0..3 led to the current trick
extern int32_t WinningCard;     // card code winning the current trick so far
extern uint8_t WinningSuit;     // its suit 0..3
extern uint8_t WinningSeat;     // the seat 0..3 that played it
extern uint8_t TrickPosition;   // 1..4, place in the trick of the card about to be played (1 = lead)
extern int32_t CardsPlayed;     // 0..52
extern int32_t TricksDone;      // 0..13, CardsPlayed div 4 after each card played or trick taken back
extern int32_t DeclarerTricks;  // tricks won so far by the declaring side

// True when CurrentCard, of suit Suit, beats WinningCard with Trump as the
// contract strain (4 = no trump, which never ruffs).
bool BeatsWinningCard(int Suit, int Trump);

// Adds CurrentCard, played by Seat, to the trick: a lead opens it (led suit and
// winner); a later card takes the trick when BeatsWinningCard says so.
void AddCardToTrick(uint8_t Seat, bool Leads, int Trump);
