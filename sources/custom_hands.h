// The hands of the custom dealer while the user builds them: the pattern, which
// deck button is where, the steps taken (for Undo), the hand and suit that typed
// cards go to, and the random completion. No widget: the dealer's window shows
// this state and is told when it changed.
#pragma once

#include "core/cards.h"
#include "sources/deal_pattern.h"

#include <QString>
#include <array>
#include <functional>
#include <random>
#include <vector>

// The messages of a refused placement, by refusal 1..3.
QString DealRefusalText(int refusal);

class TCustomHands {
 public:
  // A deck button: suit and code are its place in Buttons.
  struct TButton {
    int Holder = 4;      // seat whose hand received it; 4 in the deck
    bool Dealt = false;  // out of the deck (placed, or the "x" limit reached)
  };
  // One dealing step, undone by Undo. The seat is kept with it: the buttons of
  // "x" and "v" stay in the deck, so their holder cannot tell whose step it was.
  struct TStep {
    int Seat, Suit, Code;
  };

  TCustomHands();

  TDealPattern Hands{};
  std::array<std::array<TButton, 15>, 4> Buttons{};  // [suit][code]
  // Every step still outstanding, oldest first; it grows as far as the steps go.
  std::vector<TStep> DealHistory;
  int CurrentHand = 0;
  int CurrentSuit = 3;
  bool QuietDealing = false;  // no messages, no beeps (a pasted record)
  bool ShowVoidMarks = true;

  // Told after a hand's cards changed, and after anything else (buttons, the
  // current hand or suit) changed.
  std::function<void(int seat)> HandChanged;
  std::function<void()> StateChanged;

  // Places a code (0 "v", 1 "x", 2..14 a rank) into a hand. Returns 0, or the
  // refusal 1..3 after its message (none while QuietDealing).
  int DealCard(int seat, int suit, int code);
  // Takes a code out of a hand and puts its button back into the deck.
  void UnDealCard(int seat, int suit, int code);
  // Moves a dragged card between hands; false, after the message of a full hand,
  // when the target has no room.
  bool MoveCard(int from, int to, int suit, int code);
  // A typed code: a beep when its button is out of the deck, else DealCard.
  void KeyDeal(int code);
  // Takes back the last step; the warning sound when there is none.
  void Undo();

  // Loads a starting pattern of placed cards (no "x", no marks), as the masks by
  // seat and suit; the steps taken are kept.
  void ResetCustomHands(const TDeal& saved);
  // Empties every hand and the steps; North and spades become current.
  void Clear();
  // Exchanges the placed cards of two hands; "x" and "v" stay with their seat.
  void Swap(int a, int b);

  // The random completion: a hand over 13, or a pattern no deal fits, is said
  // and leaves the hands as they were. On success the hands hold the deal.
  bool FinishDealing(std::mt19937& rng);

  void SetCurrHand(int seat);
  void NewSuitActive(int suit);
  void NextHand() { SetCurrHand((CurrentHand + 1) % 4); }
  void NextSuit() { NewSuitActive((CurrentSuit + 3) % 4); }

  // Placeholders of all hands plus ranks 2..9 held by any hand, in a suit.
  int SmallCardCount(int suit) const;
  bool AllThirteen() const;
  // No "x" left, 13 cards each, every card once.
  bool Complete() const;
  TDeal Masks() const;

 private:
  void AddCard(int seat, int suit, int code);
  void RemoveCard(int seat, int suit, int code);
  void ReturnAllCards(int seat, int suit);
  void InDeck(int suit, int code);
  void InHand(int suit, int code);
  void SetEnable();
  void ButtonsUp();
  void DropStep(int seat, int suit, int code);
  bool HeldByAny(int suit, int rank) const;
  void Changed(int seat);
  void StateDone();
};
