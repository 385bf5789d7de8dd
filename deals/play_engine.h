// The trick-play engine: moves the play state (core/play_state.h) of the deal on
// screen card by card over the four seats' suits (Seats) and the game record's
// play history. Headless: it touches the model only; a window that shows the
// cards reads the seats and the play history afterwards.
//
// GUI thread only, like the play state it moves.
#pragma once

#include "core/cards.h"

class TFillRecord;
class TSeat;

// Plays CurrentCard for SeatToPlay at TrickPosition: the card leaves the seat's
// hand (its card place is marked played and the seat's view told) and enters
// Game.PlayHistory, the trick's winner is kept up to date, and
// after the fourth card the declaring side's trick count, the next leader and
// (after the last card) PlayHistory[52].Seat follow. TrickPosition is the
// caller's to advance. Refused, with nothing changed, for a card the seat does
// not hold (no card, a card already played, another seat's card). Revokes are
// the caller's to refuse: a recorded play replays as it was recorded.
bool PlayCard(TFillRecord& Game);

// True when Seat may play Card now: it holds the card, and it follows suit
// unless it leads or holds no card of the suit led.
bool IsPlayableCard(const TSeat& Seat, CardCode Card);

// The recorded card of Game for trick TricksDone and SeatToPlay; 0 when the
// play is over or the record holds no readable card there.
CardCode NextRecordedCard(const TFillRecord& Game);

// Plays Game's recorded play from its opening lead to fill Game.PlayHistory;
// entries after the last card played hold no card. The hands it starts from are
// the seats' hands with the cards played so far (by PlayHistory) put back. It
// stops at the first recorded card its seat does not hold; revokes replay as
// recorded. The seats' hands, card places and the play state are given back
// as they were, so a deal on screen keeps its position; views are not told.
void ReplayRecordedPlay(TFillRecord& Game);

// Takes back the cards of the current trick, or of the last complete trick when
// none of the current one has been played, into their seats' hands. Answers
// how many cards came back: 0, with nothing changed, when no card has been
// played. The cards taken back are Game.PlayHistory[CardsPlayed ..
// CardsPlayed + answer - 1]; their places are no longer played, no card of
// the trick lies on the table (TrickCard 0, LiftedCard 0), and each seat's
// view is told.
int UndoTrick(TFillRecord& Game);
