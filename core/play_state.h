// The card play of the deal on screen: one global state shared by the main
// window, the seats, the table display and the solver binding. The trick-play
// engine moves it card by card; everyone else reads and writes the fields directly.
// The trick in progress is a TTrick (trick.h); its fields go by the play state's
// own names below.
//
// GUI thread only: the state is global and not reentrant. Code that only counts
// the tricks of a recorded play (the play check, the importers) keeps a TTrick of
// its own and leaves this state alone.
#pragma once

#include "core/trick.h"

#include <cstdint>

extern TTrick PlayTrick;        // the trick in progress
extern int32_t CurrentCard;     // card code about to be played or just played; 0 = none
extern uint8_t SeatToPlay;      // seat 0..3 whose turn it is
extern uint8_t LastSeat;        // seat 0..3 that played the previous card
extern uint8_t TrickPosition;   // 1..4, place in the trick of the card about to be played (1 = lead)
extern int32_t CardsPlayed;     // 0..52
extern int32_t TricksDone;      // 0..13, CardsPlayed div 4 after each card played or trick taken back
extern int32_t DeclarerTricks;  // tricks won so far by the declaring side

// The fields of PlayTrick.
inline uint8_t& TrickLeader = PlayTrick.Leader;  // seat that led; after the fourth card, the winner
inline uint8_t& LedSuit = PlayTrick.LedSuit;     // suit 0..3 led to the current trick
inline int32_t& WinningCard = PlayTrick.WinningCard;
inline uint8_t& WinningSuit = PlayTrick.WinningSuit;
inline uint8_t& WinningSeat = PlayTrick.WinningSeat;

// Puts every field back to its value at start-up: no card played, no trick begun.
void ResetPlayState();

// True when CurrentCard, of suit Suit, beats WinningCard with Trump as the
// contract strain (4 = no trump, which never ruffs).
bool BeatsWinningCard(int Suit, int Trump);

// Adds CurrentCard, played by Seat, to the trick: a lead opens it (led suit and
// winner); a later card takes the trick when BeatsWinningCard says so.
void AddCardToTrick(uint8_t Seat, bool Leads, int Trump);
