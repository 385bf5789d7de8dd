// One card of the custom dealer's deck as a small drawn button: captioned with its
// suit symbol and rank ("!SA"), named after the card ("SA"), and placed by itself in
// its parent's grid of suit columns (spades left) and rank rows (ace on top).
#pragma once

#include "controls/panel_button.h"

#include <cstdint>

class TCardButton : public TPanelButton {
  Q_OBJECT

 public:
  // ASuit 0 clubs .. 3 spades; ARank 2..14 for the cards (ace 14), 1 for the "X"
  // and 0 for the "0" button. Out-of-range values are brought into range.
  TCardButton(QWidget* AOwner, int ASuit, int ARank);

  uint8_t Suit = 0;
  uint8_t Rank = 0;
  // The seat 0..3 that holds the card in the custom dealer; 4 while it is in the deck.
  int DealtTo = 4;
  // The dealer's name for DealtTo.
  int Holder() const { return DealtTo; }
  void SetHolder(int Value) { DealtTo = Value; }
  // The card is placed (or its small-card limit reached): key entry refuses it.
  bool Dealt = false;
  int Tag = 2;
};
