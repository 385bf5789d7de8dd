#include "deals/dd_play.h"

#include "core/progress_feedback.h"
#include "core/translations.h"
#include "deals/dd_batches.h"
#include "deals/dds_binding.h"

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>

namespace {

// Our suits count from clubs, the library's from spades.
int LibrarySuit(int suit) { return 3 - suit; }

struct TPlayState {
  std::array<std::array<unsigned, 4>, 4> hands{};  // [seat][our suit]
  int strain = 4;
  int leader = 0;
  std::array<CardCode, 4> trick{};
  int inTrick = 0;
};

// The seat that wins the complete trick led by state.leader.
int TrickWinner(const TPlayState& state) {
  int best = 0;
  for (int i = 1; i < 4; ++i) {
    const CardCode a = state.trick[size_t(best)], b = state.trick[size_t(i)];
    const bool bTrumps = CardSuit(b) == state.strain && state.strain < 4;
    const bool aTrumps = CardSuit(a) == state.strain && state.strain < 4;
    if ((bTrumps && !aTrumps) || (CardSuit(b) == CardSuit(a) && CardRank(b) > CardRank(a))) best = i;
  }
  return (state.leader + best) & 3;
}

// One solve of the position in state for the seat to play: the library's code, the
// results in Results.
int SolveState(const TPlayState& state, TDDCardResults& results) {
  TDDDeal deal{};
  deal.trump = state.strain == 4 ? 4 : LibrarySuit(state.strain);
  deal.first = state.leader;
  for (int i = 0; i < 3; ++i) {
    deal.currentTrickSuit[i] = i < state.inTrick ? LibrarySuit(CardSuit(state.trick[size_t(i)])) : 0;
    deal.currentTrickRank[i] = i < state.inTrick ? CardRank(state.trick[size_t(i)]) : 0;
  }
  for (int seat = 0; seat < 4; ++seat)
    for (int suit = 0; suit < 4; ++suit)
      deal.remainCards[seat][LibrarySuit(suit)] = state.hands[size_t(seat)][size_t(suit)];
  int r = -1;
  WaitForSolverLibrary();
  std::lock_guard<std::mutex> guard(SolverLibraryLock());
  EnsureSolverMemory();
  if (SolverEntryPoints.SolveBoard) {
    try {
      r = SolverEntryPoints.SolveBoard(deal, -1, 1, 1, &results, 0);
    } catch (...) {
      r = -1;
    }
  }
  return r;
}

QString SolverFailure(int r) {
  const int m = r < 0 ? -r : r;
  return m >= 1 && m <= 13 && r != 1 ? SolverErrorText(m) : Tr("texts.dp_nocard");
}

// One card for the seat to play, or 0 with the reason in error.
CardCode BestCard(const TPlayState& state, QString& error) {
  TDDCardResults results{};
  const int r = SolveState(state, results);
  if (r != 1 || results.cards < 1) {
    error = SolverFailure(r);
    return 0;
  }
  const int suit = 3 - results.suit[0];
  const CardCode card = MakeCard(results.rank[0], suit);
  const int seat = (state.leader + state.inTrick) & 3;
  if (suit < 0 || suit > 3 || !(state.hands[size_t(seat)][size_t(suit)] & (1u << results.rank[0]))) {
    error = Tr("texts.dp_notheld");
    return 0;
  }
  return card;
}

// Plays card for the seat on play; false when that seat does not hold it. A complete
// trick goes to its winner, counted in declarerTricks when on declarer's side.
bool PlayOne(TPlayState& state, CardCode card, int declarer, int& declarerTricks) {
  const int seat = (state.leader + state.inTrick) & 3;
  const int suit = CardSuit(card), rank = CardRank(card);
  if (suit < 0 || suit > 3 || rank < 2 || rank > 14 || !(state.hands[size_t(seat)][size_t(suit)] & (1u << rank)))
    return false;
  state.hands[size_t(seat)][size_t(suit)] &= ~(1u << rank);
  state.trick[size_t(state.inTrick)] = card;
  if (++state.inTrick == 4) {
    const int winner = TrickWinner(state);
    if (((winner - declarer) & 1) == 0) ++declarerTricks;
    state.leader = winner;
    state.inTrick = 0;
  }
  return true;
}

TPlayState StartState(const std::array<std::array<int32_t, 4>, 4>& Hands, int Strain, int Declarer) {
  TPlayState state;
  for (int seat = 0; seat < 4; ++seat)
    for (int suit = 0; suit < 4; ++suit)
      state.hands[size_t(seat)][size_t(suit)] = unsigned(Hands[size_t(seat)][size_t(suit)]) & 0x7FFCu;
  state.strain = Strain;
  state.leader = (Declarer + 1) & 3;
  return state;
}

}  // namespace

TDDFinish FinishDoubleDummy(const std::array<std::array<int32_t, 4>, 4>& Hands, int Strain, int Declarer,
                            const std::vector<CardCode>& Played) {
  TDDFinish finish;
  if (Played.size() > 52) {
    finish.error = Tr("texts.dp_notheld");
    return finish;
  }
  TPlayState state = StartState(Hands, Strain, Declarer);
  int taken = 0;
  for (const CardCode card : Played) {
    if (!PlayOne(state, card, Declarer, taken)) {
      finish.error = Tr("texts.dp_notheld");
      return finish;
    }
  }
  if (Played.size() == 52) {
    finish.declarerTricks = taken;
    return finish;
  }
  TDDCardResults results{};
  const int r = SolveState(state, results);
  if (r != 1 || results.cards < 1) {
    finish.error = SolverFailure(r);
    return finish;
  }
  // The score counts the tricks left, the one under way included, for the side on play.
  const int left = 13 - int(Played.size()) / 4;
  const int onPlay = (state.leader + state.inTrick) & 3;
  const int theirs = results.score[0];
  finish.declarerTricks = taken + ((((onPlay - Declarer) & 1) == 0) ? theirs : left - theirs);
  return finish;
}

TDDPlayOutcome PlayDoubleDummy(const std::array<std::array<int32_t, 4>, 4>& Hands, int Strain, int Declarer) {
  TDDPlayOutcome outcome;
  TPlayState state = StartState(Hands, Strain, Declarer);
  std::atomic<bool> stop{false};
  std::atomic<int> playedSoFar{0};  // what the progress shows, read while the worker runs
  // The cards of the current solve are the worker's until its future is ready.
  auto work = [&]() {
    while (outcome.played < 52 && !stop) {
      QString error;
      const CardCode card = BestCard(state, error);
      if (!card) {
        outcome.kind = TDDPlayOutcome::Failed;
        outcome.error = error;
        return;
      }
      const int seat = (state.leader + state.inTrick) & 3;
      outcome.cards[size_t(outcome.played)] = card;
      outcome.seats[size_t(outcome.played)] = uint8_t(seat);
      PlayOne(state, card, Declarer, outcome.declarerTricks);
      playedSoFar = ++outcome.played;
    }
  };
  Progress().Start(52, QString());
  // A key pressed as the job starts counts: a whole play may take less than one look
  // at the events.
  Progress().ProcessEvents();
  stop = EscapePressed;
  std::future<void> done = std::async(std::launch::async, work);
  using namespace std::chrono_literals;
  int shown = -1;
  while (done.wait_for(15ms) != std::future_status::ready) {
    Progress().ProcessEvents();
    if (EscapePressed) stop = true;
    const int now = playedSoFar;
    if (now != shown) Progress().SetProgress(shown = now);
  }
  done.get();
  Progress().SetProgress(outcome.played);
  Progress().Finish();
  if (outcome.kind == TDDPlayOutcome::Complete && outcome.played < 52) outcome.kind = TDDPlayOutcome::Stopped;
  return outcome;
}
