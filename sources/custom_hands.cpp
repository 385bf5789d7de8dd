/*
 * Keeps the custom dealer's hands while the user places cards: what each seat holds, each deck
 * button's place, and the steps for Undo. Hands holds what each seat has, Buttons tracks for each
 * suit and code whether its button is out of the deck and who holds it, and DealHistory lists the
 * outstanding steps. DealCard, UnDealCard and MoveCard update all three together and then report
 * through HandChanged and StateChanged; InDeck and InHand change only Buttons. A suit's "x" button
 * leaves the deck once eight small cards are accounted for. FinishDealing passes the pattern to
 * TDealCompletion and replaces every hand with the deal it draws.
 */
#include "sources/custom_hands.h"

#include "core/bridge_types.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "platform/sound.h"
#include "sources/random_completion.h"

// The cases follow DealCard's refusals; any other number is shown as its digits.
QString DealRefusalText(int refusal) {
  switch (refusal) {
    case 1: return Tr("texts.syoumustdeletesome");
    case 2: return Tr("texts.sdealingproblemper");
    case 3: return Tr("texts.sthiscarddealt");
    default: return QString::number(refusal);
  }
}

TCustomHands::TCustomHands() = default;

void TCustomHands::Changed(int seat) {
  if (HandChanged) {
    HandChanged(seat);
  }
}

void TCustomHands::StateDone() {
  if (StateChanged) {
    StateChanged();
  }
}

bool TCustomHands::HeldByAny(int suit, int rank) const {
  for (const THandPattern& h : Hands) {
    if (h.Suits[suit].Cards & (1 << rank)) {
      return true;
    }
  }
  return false;
}

// For example, North with two "x" and South holding the 3 and the 7 of the suit gives 4. The "x"
// button leaves the deck once this reaches 8.
int TCustomHands::SmallCardCount(int suit) const {
  int n = 0;
  for (const THandPattern& h : Hands) {
    const TSuitPattern& s = h.Suits[suit];
    n += s.Small;
    for (int r = 2; r <= 9; ++r) {
      n += (s.Cards >> r) & 1;
    }
  }
  return n;
}

// Puts the button back in the deck: no holder (4) and not dealt.
void TCustomHands::InDeck(int suit, int code) { Buttons[suit][code] = {4, false}; }

void TCustomHands::InHand(int suit, int code) { Buttons[suit][code].Dealt = true; }

// Only returns "x" buttons to the deck where fewer than eight small cards remain; it never takes
// one out.
void TCustomHands::SetEnable() {
  for (int s = 0; s < 4; ++s) {
    if (SmallCardCount(s) < 8) {
      Buttons[s][kSmallCode].Dealt = false;
    }
  }
}

void TCustomHands::ButtonsUp() {
  for (int s = 0; s < 4; ++s) {
    for (int c = 0; c <= 14; ++c) {
      InDeck(s, c);
    }
  }
}

void TCustomHands::AddCard(int seat, int suit, int code) {
  TSuitPattern& s = Hands[seat].Suits[suit];
  if (code == kSmallCode) {
    ++s.Small;
  } else if (code >= 2) {
    s.Cards |= 1 << code;
  } else {
    ReturnAllCards(seat, suit);
    s.Small = 0;
    s.Void = true;
  }
  Changed(seat);
  if (suit != CurrentSuit) {
    NewSuitActive(suit);
  }
}

void TCustomHands::ReturnAllCards(int seat, int suit) {
  TSuitPattern& s = Hands[seat].Suits[suit];
  for (int r = 2; r <= 14; ++r) {
    if (s.Cards & (1 << r)) {
      s.Cards &= ~(1 << r);
      InDeck(suit, r);
      DropStep(seat, suit, r);
    }
  }
  // Placeholders have no button of their own, so only their steps are dropped.
  while (s.Small > 0) {
    --s.Small;
    DropStep(seat, suit, kSmallCode);
  }
}

void TCustomHands::RemoveCard(int seat, int suit, int code) {
  TSuitPattern& s = Hands[seat].Suits[suit];
  if (code == kVoidCode) {
    s.Void = false;
  } else if (code == kSmallCode) {
    s.Small = std::max(0, s.Small - 1);
  } else if (s.Cards & (1 << code)) {
    s.Cards &= ~(1 << code);
  } else {
    // A rank the seat does not hold changes nothing, and nothing is reported.
    return;
  }
  Changed(seat);
}

void TCustomHands::DropStep(int seat, int suit, int code) {
  for (auto it = DealHistory.rbegin(); it != DealHistory.rend(); ++it) {
    if (it->Seat == seat && it->Suit == suit && it->Code == code) {
      // std::next(it).base() is the forward iterator to the element it refers to, so the latest
      // matching step is erased.
      DealHistory.erase(std::next(it).base());
      return;
    }
  }
}

int TCustomHands::DealCard(int seat, int suit, int code) {
  ShowVoidMarks = true;
  THandPattern& hand = Hands[seat];
  int refusal = 0;
  // The refusals are checked in order: the hand's room first, then a void mark in a suit that is
  // not void while two are already placed, then a rank some hand already holds.
  if (hand.TotalCards() - hand.VoidMarks() >= 14) {
    refusal = 1;
  } else if (code == kVoidCode && hand.VoidMarks() >= 2 && !hand.Suits[suit].Void) {
    refusal = 2;
    InDeck(suit, kVoidCode);
  } else if (code >= 2 && HeldByAny(suit, code)) {
    refusal = 3;
  }
  if (refusal != 0) {
    if (!QuietDealing) {
      Feedback().Information(DealRefusalText(refusal));
    }
    StateDone();
    return refusal;
  }
  AddCard(seat, suit, code);
  Buttons[suit][code].Holder = seat;
  DealHistory.push_back({seat, suit, code});
  if (code >= 2) {
    InHand(suit, code);
  } else if (code == kVoidCode) {
    InDeck(suit, kVoidCode);
  }
  // Codes 1 to 9 are small cards. Once eight are accounted for in the suit, the buttons of ranks 2
  // to 9 still in the deck are taken out, so no further small card can be placed.
  if (code >= 1 && code <= 9) {
    if (SmallCardCount(suit) >= 8) {
      for (int c = 1; c <= 9; ++c) {
        if (c != 1 && Buttons[suit][c].Holder == 4) {
          InHand(suit, c);
        }
      }
    }
    hand.Suits[suit].Void = false;
    Changed(seat);
  } else if (code == kVoidCode) {
    for (int c = 1; c <= 14; ++c) {
      if (Buttons[suit][c].Holder == seat) {
        InDeck(suit, c);
      }
    }
  }
  if (SmallCardCount(suit) < 8) {
    Buttons[suit][kSmallCode].Dealt = false;
  } else {
    InHand(suit, kSmallCode);
  }
  // A full hand moves input on to the next seat, with spades as the current suit.
  if (hand.TotalCards() == 13) {
    SetCurrHand((seat + 1) % 4);
    NewSuitActive(3);
    if (!QuietDealing) {
      platform::Tone(275, 120);
    }
  }
  StateDone();
  return 0;
}

void TCustomHands::UnDealCard(int seat, int suit, int code) {
  RemoveCard(seat, suit, code);
  DropStep(seat, suit, code);
  InDeck(suit, code);
  // More than seven means the limit still holds. Below it, the "x" button returns along with every
  // rank 2 to 9 that no hand holds.
  if (SmallCardCount(suit) > 7) {
    InHand(suit, kSmallCode);
  } else {
    InDeck(suit, kSmallCode);
    // The small cards the limit took out of the deck come back with it.
    for (int r = 2; r <= 9; ++r) {
      if (!HeldByAny(suit, r)) {
        InDeck(suit, r);
      }
    }
  }
  StateDone();
}

bool TCustomHands::MoveCard(int from, int to, int suit, int code) {
  const THandPattern& target = Hands[to];
  // Uses the same room test as DealCard's refusal 1. Changed(from) lets the source hand be redrawn
  // with the card still in it.
  if (target.TotalCards() - target.VoidMarks() >= 14) {
    Feedback().Information(DealRefusalText(1));
    Changed(from);
    return false;
  }
  RemoveCard(from, suit, code);
  AddCard(to, suit, code);
  // Undo and a click on the card must find it where it went.
  if (code >= 2) {
    Buttons[suit][code].Holder = to;
  }
  // Rewrites the seat of the latest matching step, so Undo takes the card from the hand it was
  // moved to.
  for (auto it = DealHistory.rbegin(); it != DealHistory.rend(); ++it) {
    if (it->Seat == from && it->Suit == suit && it->Code == code) {
      it->Seat = to;
      break;
    }
  }
  StateDone();
  return true;
}

void TCustomHands::KeyDeal(int code) {
  if (Buttons[CurrentSuit][code].Dealt) {
    platform::Tone(475, 160);
    return;
  }
  DealCard(CurrentHand, CurrentSuit, code);
}

void TCustomHands::Undo() {
  if (DealHistory.empty()) {
    platform::WarningSound();
    return;
  }
  // Copied, because UnDealCard erases this step from DealHistory.
  const TStep step = DealHistory.back();
  UnDealCard(step.Seat, step.Suit, step.Code);
}

void TCustomHands::ResetCustomHands(const TDeal& saved) {
  ButtonsUp();
  for (int h = 0; h < 4; ++h) {
    for (int s = 0; s < 4; ++s) {
      TSuitPattern& p = Hands[h].Suits[s];
      p = TSuitPattern{};
      // Only placed ranks are loaded; placeholders and void marks start empty, and DealHistory is
      // left as it is.
      p.Cards = saved[h][s] & kAllRanks;
      for (int r = 2; r <= 14; ++r) {
        if (p.Cards & (1 << r)) {
          InHand(s, r);
          Buttons[s][r].Holder = h;
        }
      }
    }
  }
  for (int s = 0; s < 4; ++s) {
    if (SmallCardCount(s) >= 8) {
      InHand(s, kSmallCode);
    }
  }
  SetEnable();
  for (int h = 0; h < 4; ++h) {
    Changed(h);
  }
  StateDone();
}

void TCustomHands::Clear() {
  DealHistory.clear();
  ShowVoidMarks = true;
  Hands = TDealPattern{};
  ButtonsUp();
  SetEnable();
  CurrentHand = 0;
  CurrentSuit = 3;
  for (int h = 0; h < 4; ++h) {
    Changed(h);
  }
  StateDone();
}

void TCustomHands::Swap(int a, int b) {
  if (a == b || a < 0 || b < 0 || a > 3 || b > 3) {
    return;
  }
  // Only placed ranks change hands; Small and Void stay with the seat.
  for (int s = 0; s < 4; ++s) {
    std::swap(Hands[a].Suits[s].Cards, Hands[b].Suits[s].Cards);
  }
  Changed(a);
  Changed(b);
  StateDone();
}

bool TCustomHands::FinishDealing(std::mt19937& rng) {
  const TDealCompletion completion(Hands);
  switch (completion.Status()) {
    case TDealCompletion::TStatus::HandTooLong:
      Feedback().Information(Tr("texts.serrormorethan") + QLatin1Char(' ') +
                             TrSeatNames[completion.LongHand()]);
      return false;
    case TDealCompletion::TStatus::Impossible:
      Feedback().Information(Tr("texts.susealessrestricti"));
      return false;
    case TDealCompletion::TStatus::Ready: break;
  }
  const TDeal deal = completion.Draw(rng);
  for (int h = 0; h < 4; ++h) {
    for (int s = 0; s < 4; ++s) {
      // Each hand keeps only the drawn ranks, so every placeholder and void mark is cleared.
      Hands[h].Suits[s] = TSuitPattern{deal[h][s], 0, false};
    }
  }
  ShowVoidMarks = false;
  // After a completed deal every button is out of the deck except the void mark's.
  for (int s = 0; s < 4; ++s) {
    InDeck(s, kVoidCode);
    for (int c = 1; c <= 14; ++c) {
      InHand(s, c);
    }
  }
  for (int h = 0; h < 4; ++h) {
    Changed(h);
  }
  StateDone();
  return true;
}

void TCustomHands::SetCurrHand(int seat) {
  CurrentHand = seat;
  StateDone();
}

void TCustomHands::NewSuitActive(int suit) {
  CurrentSuit = suit;
  StateDone();
}

bool TCustomHands::AllThirteen() const {
  for (const THandPattern& h : Hands) {
    if (h.TotalCards() != 13) {
      return false;
    }
  }
  return true;
}

bool TCustomHands::Complete() const {
  for (int s = 0; s < 4; ++s) {
    int32_t all = 0;
    for (const THandPattern& h : Hands) {
      // Fails on any "x" left, or on a rank that two hands hold; the union of the four hands must
      // also be every rank from 2 to ace.
      if (h.Suits[s].Small != 0 || (all & h.Suits[s].Cards)) {
        return false;
      }
      all |= h.Suits[s].Cards;
    }
    if (all != kAllRanks) {
      return false;
    }
  }
  return AllThirteen();
}

TDeal TCustomHands::Masks() const {
  TDeal d{};
  for (int h = 0; h < 4; ++h) {
    for (int s = 0; s < 4; ++s) {
      // Only placed ranks go into the masks; placeholders are not counted.
      d[h][s] = Hands[h].Suits[s].Cards;
    }
  }
  return d;
}
