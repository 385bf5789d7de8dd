#include "deals/play_engine.h"

#include "core/bridge_types.h"
#include "core/play_state.h"
#include "deals/game_record.h"
#include "deals/seat.h"

#include <algorithm>
#include <array>

namespace {

// The rank bits of a card code: the card's bit in its suit's rank mask.
int32_t RankBits(CardCode card) { return card & ~3; }

bool Holds(const TSeat& seat, CardCode card) {
  const int32_t bits = RankBits(card);
  // A code carries exactly one rank 2..14; anything else is no card.
  if (card <= 0 || (bits & (bits - 1)) != 0 || (bits & 0x7FFC) == 0) return false;
  return (seat.Suits[size_t(card & 3)].Cards & bits) != 0;
}

void SetPlacePlayed(TSeat& seat, CardCode card, bool played) {
  const int place = seat.PanelOfRank(uint8_t(CardRank(card)), uint8_t(card & 3));
  if (place > 0) seat.CardPlaces[size_t(place)].Played = played;
}

// Everything of the model that a replay moves, to be put back afterwards.
struct TSavedPosition {
  std::array<std::array<int32_t, 4>, 4> Cards{}, Lengths{};
  std::array<int32_t, 4> TrickCards{};
  std::array<std::array<TCardPlace, 17>, 4> Places{};
  std::array<TSeatObserver*, 4> Observers{};
  TTrick Trick;
  int32_t CurrentCard, CardsPlayed, TricksDone, DeclarerTricks;
  uint8_t SeatToPlay, LastSeat, TrickPosition;

  TSavedPosition() {
    for (int p = 0; p < 4; ++p) {
      if (!Seats[size_t(p)]) continue;
      for (int s = 0; s < 4; ++s) {
        Cards[size_t(p)][size_t(s)] = Seats[size_t(p)]->Suits[size_t(s)].Cards;
        Lengths[size_t(p)][size_t(s)] = Seats[size_t(p)]->Suits[size_t(s)].Length;
      }
      TrickCards[size_t(p)] = Seats[size_t(p)]->TrickCard;
      Places[size_t(p)] = Seats[size_t(p)]->CardPlaces;
      // A replay is model work: no view follows its cards.
      Observers[size_t(p)] = Seats[size_t(p)]->Observer;
      Seats[size_t(p)]->Observer = nullptr;
    }
    Trick = PlayTrick;
    CurrentCard = ::CurrentCard;
    CardsPlayed = ::CardsPlayed;
    TricksDone = ::TricksDone;
    DeclarerTricks = ::DeclarerTricks;
    SeatToPlay = ::SeatToPlay;
    LastSeat = ::LastSeat;
    TrickPosition = ::TrickPosition;
  }

  void Restore() const {
    for (int p = 0; p < 4; ++p) {
      if (!Seats[size_t(p)]) continue;
      for (int s = 0; s < 4; ++s) {
        Seats[size_t(p)]->Suits[size_t(s)].Cards = Cards[size_t(p)][size_t(s)];
        Seats[size_t(p)]->Suits[size_t(s)].Length = Lengths[size_t(p)][size_t(s)];
      }
      Seats[size_t(p)]->TrickCard = TrickCards[size_t(p)];
      Seats[size_t(p)]->CardPlaces = Places[size_t(p)];
      Seats[size_t(p)]->Observer = Observers[size_t(p)];
    }
    PlayTrick = Trick;
    ::CurrentCard = CurrentCard;
    ::CardsPlayed = CardsPlayed;
    ::TricksDone = TricksDone;
    ::DeclarerTricks = DeclarerTricks;
    ::SeatToPlay = SeatToPlay;
    ::LastSeat = LastSeat;
    ::TrickPosition = TrickPosition;
  }
};

}  // namespace

bool PlayCard(TFillRecord& Game) {
  TSeat* seat = Seats[SeatToPlay & 3];
  if (!seat || CardsPlayed < 0 || CardsPlayed >= 52 || !Holds(*seat, CurrentCard)) return false;
  const int suit = CurrentCard & 3;
  TSuitData& held = seat->Suits[size_t(suit)];
  held.Cards &= ~RankBits(CurrentCard);
  held.Length -= 1;
  Game.PlayHistory[size_t(CardsPlayed)] = {CurrentCard, SeatToPlay};
  SetPlacePlayed(*seat, CurrentCard, true);

  AddCardToTrick(SeatToPlay, TrickPosition == 1, Game.Strain);
  if (TrickPosition == 1) TrickLeader = SeatToPlay;
  if (TrickPosition == 4) {
    if (SameSide(WinningSeat, Game.DeclarerSeat)) ++DeclarerTricks;
    TrickLeader = WinningSeat;
    if (CardsPlayed == 51) Game.PlayHistory[52].Seat = WinningSeat;
  }
  ++CardsPlayed;
  TricksDone = CardsPlayed / 4;
  LastSeat = SeatToPlay;
  SeatToPlay = uint8_t((TrickLeader + CardsPlayed) & 3);
  seat->NotifyCardsPlayed();
  return true;
}

bool IsPlayableCard(const TSeat& Seat, CardCode Card) {
  if (!Holds(Seat, Card)) return false;
  if (TrickPosition == 1) return true;
  return (Card & 3) == (LedSuit & 3) || Seat.Suits[size_t(LedSuit & 3)].Cards == 0;
}

CardCode NextRecordedCard(const TFillRecord& Game) {
  if (TricksDone < 0 || TricksDone > 12) return 0;
  const QString& text = Game.PlayTable[size_t(TricksDone)][SeatToPlay & 3];
  if (text.isEmpty() || text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('*'))) return 0;
  return TextToCard(text);
}

void ReplayRecordedPlay(TFillRecord& Game) {
  const TSavedPosition saved;
  // The record is played from the opening lead: cards already played on screen
  // go back into their hands first.
  for (int k = std::min<int>(CardsPlayed, 52) - 1; k >= 0; --k) {
    const TPlayedCard& e = Game.PlayHistory[size_t(k)];
    if (TSeat* seat = Seats[e.Seat & 3]; seat && e.Card > 0) {
      TSuitData& suit = seat->Suits[size_t(e.Card & 3)];
      if (!(suit.Cards & RankBits(e.Card))) {
        suit.Cards |= RankBits(e.Card);
        suit.Length += 1;
      }
    }
  }
  CardsPlayed = 0;
  TricksDone = 0;
  TrickPosition = 1;
  DeclarerTricks = 0;
  if (Game.Play.size() > 1) SeatToPlay = uint8_t(SeatFromText(Game.Play.left(1)));
  while (TricksDone < 13) {
    CurrentCard = NextRecordedCard(Game);
    if (CurrentCard == 0 || !PlayCard(Game)) break;
    TrickPosition = TrickPosition == 4 ? 1 : TrickPosition + 1;
  }
  for (int k = CardsPlayed; k <= 52; ++k) Game.PlayHistory[size_t(k)].Card = 0;
  saved.Restore();
}

int UndoTrick(TFillRecord& Game) {
  if (CardsPlayed <= 0 || CardsPlayed > 52) return 0;
  const int before = CardsPlayed;
  // At the start of a trick the last complete one comes back, and with it the
  // trick its winner (who leads now) may have scored. The place in the trick is
  // read from the count of cards, which a caller cannot leave stale.
  if (CardsPlayed % 4 == 0 && SameSide(TrickLeader, Game.DeclarerSeat)) --DeclarerTricks;
  std::array<bool, 4> changed{};
  do {
    --CardsPlayed;
    const TPlayedCard& e = Game.PlayHistory[size_t(CardsPlayed)];
    if (TSeat* seat = Seats[e.Seat & 3]) {
      TSuitData& suit = seat->Suits[size_t(e.Card & 3)];
      suit.Cards |= RankBits(e.Card);
      suit.Length += 1;
      seat->LiftedCard = 0;
      SetPlacePlayed(*seat, e.Card, false);
      changed[e.Seat & 3] = true;
    }
  } while (CardsPlayed % 4 != 0);
  const TPlayedCard& lead = Game.PlayHistory[size_t(CardsPlayed)];
  TrickLeader = lead.Seat;
  SeatToPlay = lead.Seat;
  TricksDone = CardsPlayed / 4;
  // No card of the trick taken back lies on the table any more.
  for (TSeat* seat : Seats)
    if (seat) seat->TrickCard = 0;
  SelectSeatToPlay();
  for (int p = 0; p < 4; ++p)
    if (changed[size_t(p)]) Seats[size_t(p)]->NotifyCardsPlayed();
  return before - CardsPlayed;
}
