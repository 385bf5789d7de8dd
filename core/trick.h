// One trick as its cards fall: who led it, the suit led and the card winning so
// far. A plain value: the play state keeps the trick of the deal on screen in one
// (play_state.h), and whoever only counts the tricks of a recorded play (the play
// check, the importers) keeps a local one, so that counting never disturbs the play
// in progress.
#pragma once

#include <cstdint>

struct TTrick {
  uint8_t Leader = 0;       // seat 0..3 that leads; the owner sets it (Start)
  uint8_t LedSuit = 0;      // suit 0..3 of the first card added
  int32_t WinningCard = 0;  // card code winning so far; 0 while no card is known
  uint8_t WinningSuit = 0;  // its suit 0..3
  uint8_t WinningSeat = 0;  // seat 0..3 that played it; the leader until a card is known

  // A new trick led by ALeader, no card in it yet.
  void Start(uint8_t ALeader);

  // The rule of the game alone: Card, of suit Suit, beats WinningCard with Trump as
  // the contract strain (4 = no trump, which never ruffs).
  bool Beats(int32_t Card, int Suit, int Trump) const;

  // Adds Card, played by Seat. A lead opens the trick: its suit is the led suit and
  // it wins so far. A later card takes the trick when it beats the winner.
  //
  // Card 0 stands for a card of a damaged record that could not be read: as a lead it
  // still opens the trick (its seat leads), later it never wins, and the first card
  // that is known beats an unknown lead, so that counting goes on past it.
  void Add(int32_t Card, uint8_t Seat, bool Leads, int Trump);
};
