/*
 * Tests TSolveWorker, which hands double-dummy positions to the solver library while the test
 * thread goes on, and posts each answer with the sequence number its Request returned. Answers
 * arrive only while the event loop runs, so WaitFor and Drain process events. GatedSolveBoard, put
 * into the library's entry points, holds a solve until the test opens the gate. This lets tests
 * line up a running solve with waiting requests, Cancel, Shutdown and destruction. Answers are
 * compared with direct library calls, and in WorkerOnTheTable TakeSolveAnswer is compared with
 * SolvePosition on positions dealt into the global seats.
 */
#include "deals/solve_worker.h"

#include "core/cards.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "deals/dd_batches.h"
#include "deals/dds_binding.h"
#include "deals/seat.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Deals made by Debian's dealer (seed 7).
const char* const kDeals[] = {
    "N:AQT6542.5.T86.A5 K7.QJT743.74.KQ6 983.A96.J9.J9432 J.K82.AKQ532.T87",
    "N:A752.K62.J64.KQ4 QT3.JT.AQT2.AJ87 986.A953.93.T952 KJ4.Q874.K875.63",
    "N:AK84.J62.A64.KQ5 J632.753.KQ2.J93 T97.K984.T853.72 Q5.AQT.J97.AT864",
};

// A PBN deal ("N:" and four hands spades.hearts.diamonds.clubs) as the library's
// position with nothing played.
TDDDeal DealOf(const char* pbn, int trump, int leader) {
  TDDDeal d{};
  d.trump = trump;
  d.first = leader;
  // pbn + 2 skips "N:", so the hands come North, East, South, West. Suits keep PBN order with
  // spades at index 0, matching the trump numbers used below (0 spades, 4 no trump).
  const QStringList hands = QString::fromLatin1(pbn + 2).split(QLatin1Char(' '));
  for (int h = 0; h < 4; ++h) {
    const QStringList suits = hands[h].split(QLatin1Char('.'));
    for (int s = 0; s < 4; ++s)
      for (QChar c : suits[s]) {
        // The index in the rank string plus 2 gives 2 to 14: 'T' is at index 8, so its rank is 10.
        const int rank = QStringLiteral("23456789TJQKA").indexOf(c) + 2;
        d.remainCards[h][s] |= 1u << rank;
      }
  }
  return d;
}

// The position after the leader led its highest card of suit (which it holds).
TDDDeal AfterLead(TDDDeal d, int suit) {
  const unsigned held = d.remainCards[d.first][suit];
  // Searches down from the ace. For example, kDeals[2] with North on lead in hearts (index 1)
  // finds J62 and leads the jack, rank 11.
  int rank = 14;
  while (!(held & (1u << rank))) --rank;
  d.remainCards[d.first][suit] &= ~(1u << rank);
  // Only the trick's first card is set; the other trick entries stay as DealOf left them.
  d.currentTrickSuit[0] = suit;
  d.currentTrickRank[0] = rank;
  return d;
}

// Runs the event loop until done() holds or ten seconds pass.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    // Returns false after ten seconds, so a missing answer fails an assertion instead of hanging
    // the test.
    if (timer.elapsed() > 10000) return false;
    // Answers posted by the worker are delivered during this call.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Lets the posted answers of a finished solve arrive.
void Drain() {
  // Twenty rounds of 2 ms give late-posted answers a chance to arrive, so an empty record
  // afterwards means none was sent.
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A stand-in for the library's SolveBoard that notes the trump of each position it
// is given, holds until the gate opens and then solves with the real library.
struct Gate {
  // Shared by the test thread and the solving thread under this mutex. started and trumps show
  // which positions reached the library and in what order; finished counts the solves that came
  // back.
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int started = 0;
  int finished = 0;
  std::vector<int> trumps;
};
// Globals, since GatedSolveBoard has the library's plain function type and can carry no state.
Gate* gate = nullptr;
decltype(&::SolveBoard) realSolveBoard = nullptr;

int GatedSolveBoard(deal d, int target, int solutions, int mode, futureTricks* results, int thread) {
  {
    std::unique_lock<std::mutex> lock(gate->mutex);
    gate->trumps.push_back(d.trump);
    ++gate->started;
    gate->changed.notify_all();
    // Waits with the mutex released, so the test can read the counts and open the gate meanwhile.
    gate->changed.wait(lock, [] { return gate->open; });
  }
  // The real solve runs outside the lock.
  const int r = realSolveBoard(d, target, solutions, mode, results, thread);
  std::lock_guard<std::mutex> lock(gate->mutex);
  ++gate->finished;
  return r;
}

class SolveWorker : public ::testing::Test {
 protected:
  // Loaded once for the suite; a failure stops every test.
  static void SetUpTestSuite() { ASSERT_EQ(LoadSolverLibrary(), 0); }

  void TearDown() override {
    // Restores the library's SolveBoard, so a gate installed by one test never holds another
    // test's solves.
    if (realSolveBoard) SolverEntryPoints.SolveBoard = realSolveBoard;
    realSolveBoard = nullptr;
    gate = nullptr;
  }

  // Must run before the Request whose solve should be held.
  void InstallGate() {
    gate = &gate_;
    realSolveBoard = SolverEntryPoints.SolveBoard;
    SolverEntryPoints.SolveBoard = GatedSolveBoard;
  }
  void WaitStarted(int count) {
    std::unique_lock<std::mutex> lock(gate_.mutex);
    // Fails after ten seconds instead of waiting forever.
    ASSERT_TRUE(
        gate_.changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate_.started >= count; }));
  }
  void OpenGate() {
    std::lock_guard<std::mutex> lock(gate_.mutex);
    gate_.open = true;
    gate_.changed.notify_all();
  }

  // Records every answer the worker lets through.
  void Listen(TSolveWorker& worker) {
    // With the worker as context the connection ends with the worker, so nothing is recorded after
    // it is destroyed. The lambda runs only while events are processed.
    QObject::connect(&worker, &TSolveWorker::Solved, &worker,
                     [this](quint64 sequence, const TSolveAnswer& answer) {
                       sequences_.push_back(sequence);
                       answers_.push_back(answer);
                     });
  }

  Gate gate_;
  std::vector<quint64> sequences_;
  std::vector<TSolveAnswer> answers_;
};

TEST_F(SolveWorker, AnswersEqualTheLibrarysOwnOnTheSamePosition) {
  struct Case {
    const char* name;
    TDDDeal deal;
    int solutions;
  };
  const Case cases[] = {
      {"opening lead, spades, every card", DealOf(kDeals[0], 0, 1), 3},
      {"opening lead, no trump, every card", DealOf(kDeals[1], 4, 3), 3},
      {"second hand after a heart lead", AfterLead(DealOf(kDeals[2], 2, 0), 1), 3},
      {"third deal, clubs, one best card", DealOf(kDeals[2], 3, 2), 1},
      {"after a diamond lead, optimal cards", AfterLead(DealOf(kDeals[0], 4, 1), 2), 2},
  };
  TSolveWorker worker;
  Listen(worker);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sequences_.clear();
    answers_.clear();
    TSolveRequest request;
    request.Deal = c.deal;
    request.Solutions = c.solutions;
    const quint64 sequence = worker.Request(request);
    ASSERT_TRUE(WaitFor([&] { return !sequences_.empty(); }));
    ASSERT_EQ(sequences_, std::vector<quint64>{sequence});

    // A copy for the direct call, which takes the deal by reference, so the case's position stays
    // as given.
    TDDDeal same = c.deal;
    TDDCardResults direct{};
    // Uses the same solutions count as the request, so the answers must agree card for card.
    const int code = CallSolveBoard(same, -1, c.solutions, 1, direct);
    const TSolveAnswer& got = answers_.front();
    ASSERT_EQ(got.Code, code);
    ASSERT_EQ(code, RETURN_NO_FAULT);
    ASSERT_EQ(got.Results.cards, direct.cards);
    // Ensures the loop below compares at least one card.
    ASSERT_GT(direct.cards, 0);
    for (int i = 0; i < direct.cards; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got.Results.suit[i], direct.suit[i]);
      EXPECT_EQ(got.Results.rank[i], direct.rank[i]);
      EXPECT_EQ(got.Results.equals[i], direct.equals[i]);
      EXPECT_EQ(got.Results.score[i], direct.score[i]);
    }
  }
}

TEST_F(SolveWorker, WaitingRequestIsReplacedByANewerOne) {
  InstallGate();
  TSolveWorker worker;
  Listen(worker);
  TSolveRequest request;
  request.Deal = DealOf(kDeals[0], 0, 1);
  worker.Request(request);  // runs, held at the gate
  WaitStarted(1);
  // Only the trump changes, so gate_.trumps tells the requests apart.
  request.Deal.trump = 1;
  worker.Request(request);  // waits
  request.Deal.trump = 2;
  const quint64 newest = worker.Request(request);  // takes its place
  OpenGate();
  ASSERT_TRUE(WaitFor([&] { return !sequences_.empty(); }));
  // Waits for the worker to go idle and drains, so any answer still on its way would be recorded
  // too.
  ASSERT_TRUE(WaitFor([&] { return worker.IsIdle(); }));
  Drain();
  // The spade solve ran but was overtaken; the heart request was never solved.
  EXPECT_EQ(gate_.trumps, (std::vector<int>{0, 2}));
  EXPECT_EQ(sequences_, std::vector<quint64>{newest});
}

TEST_F(SolveWorker, AnswerOvertakenOnItsWayIsDropped) {
  TSolveWorker worker;
  Listen(worker);
  TSolveRequest request;
  request.Deal = DealOf(kDeals[1], 4, 0);
  const quint64 first = worker.Request(request);
  // Solved and posted, but not delivered: no event has been processed yet.
  QElapsedTimer timer;
  timer.start();
  // Waits without processing events, so the first answer is posted but stays undelivered.
  while (!worker.IsIdle() && timer.elapsed() < 10000)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(worker.IsIdle());
  request.Deal.trump = 3;
  // A new request makes the answer still on its way stale.
  const quint64 second = worker.Request(request);
  ASSERT_NE(first, second);
  ASSERT_TRUE(WaitFor([&] { return !sequences_.empty(); }));
  Drain();
  EXPECT_EQ(sequences_, std::vector<quint64>{second});

  // Cancel makes an answer on its way stale too.
  sequences_.clear();
  worker.Request(request);
  timer.restart();
  while (!worker.IsIdle() && timer.elapsed() < 10000)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Cancel is called while the answer is posted but not yet delivered.
  worker.Cancel();
  Drain();
  EXPECT_TRUE(sequences_.empty());
}

TEST_F(SolveWorker, ShutdownDuringASolveWaitsForItAndEndsCleanly) {
  InstallGate();
  auto worker = std::make_unique<TSolveWorker>();
  Listen(*worker);
  TSolveRequest request;
  request.Deal = DealOf(kDeals[2], 4, 1);
  worker->Request(request);
  WaitStarted(1);
  request.Deal.trump = 0;
  worker->Request(request);  // waiting: dropped by the shut-down
  // Shutdown blocks the test thread until the running solve ends, so the gate is opened from
  // another thread. The 50 ms delay lets Shutdown start waiting first.
  std::thread opener([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    OpenGate();
  });
  worker->Shutdown();
  opener.join();
  {
    std::lock_guard<std::mutex> lock(gate_.mutex);
    EXPECT_EQ(gate_.finished, 1);  // the running solve ended before Shutdown returned
    // Only the first request reached the library (trump 4); the waiting one with trump 0 never
    // did.
    EXPECT_EQ(gate_.trumps, std::vector<int>{4});
  }
  // Nothing holds the library any more.
  ASSERT_TRUE(SolverLibraryLock().try_lock());
  SolverLibraryLock().unlock();
  // After Shutdown, Request refuses the work and returns 0.
  EXPECT_EQ(worker->Request(request), 0u);
  Drain();
  EXPECT_TRUE(sequences_.empty());
  // Destroying the shut-down worker posts nothing either.
  worker.reset();
  Drain();
  EXPECT_TRUE(sequences_.empty());
}

TEST_F(SolveWorker, DestroyedRightAfterARequestEndsCleanly) {
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto worker = std::make_unique<TSolveWorker>();
    Listen(*worker);
    TSolveRequest request;
    request.Deal = DealOf(kDeals[i], i, (i + 1) % 4);
    worker->Request(request);
    // In round 1 the solve gets 5 ms to start, so destruction meets a running solve; rounds 0 and
    // 2 destroy the worker at once.
    if (i == 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    worker.reset();
    Drain();
    EXPECT_TRUE(sequences_.empty());
  }
}

TEST_F(SolveWorker, SolvesAgainAfterTheLibraryFreedItsMemory) {
  // The worker must still solve after the library's memory has been freed.
  FreeSolverMemory();
  TSolveWorker worker;
  Listen(worker);
  TSolveRequest request;
  request.Deal = DealOf(kDeals[0], 4, 1);
  worker.Request(request);
  ASSERT_TRUE(WaitFor([&] { return !answers_.empty(); }));
  EXPECT_EQ(answers_.front().Code, RETURN_NO_FAULT);
  EXPECT_EQ(answers_.front().Results.cards > 0, true);
}

TEST_F(SolveWorker, DirectLibraryCallsWaitForTheLibraryLock) {
  // Found while adding the worker: the direct calls of the binding ran the library
  // without the batch jobs' lock, so a solve for the table could run beside a batch
  // on the same working tables.
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"solve of a position",
       [] {
         TDDDeal d = DealOf(kDeals[0], 4, 1);
         TDDCardResults r{};
         CallSolveBoard(d, -1, 1, 1, r);
       }},
      {"par",
       [] {
         TDDTableResult table{};
         CallDealerPar(table, 0, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> done{false};
    // Holds the lock as a batch job would. A call that ignored the lock would finish within the 50
    // ms sleep and set done.
    SolverLibraryLock().lock();
    std::thread caller([&] {
      c.call();
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done);
    // Releasing the lock lets the call go on, so it has finished by the join.
    SolverLibraryLock().unlock();
    caller.join();
    EXPECT_TRUE(done);
  }
}

// spades.hearts.diamonds.clubs into a seat's suits.
void SetHand(TSeat& seat, const QString& pbnHand) {
  const QStringList parts = pbnHand.split(QLatin1Char('.'));
  for (int s = 0; s < 4; ++s) {
    TSuitData& suit = seat.Suits[s];
    suit.Cards = 0;
    // Suit s reads part 3 − s because the seat counts suits from clubs at 0, while PBN starts with
    // spades.
    for (QChar c : parts[3 - s]) suit.Cards |= RankBit(QString(c));
    suit.Length = suit.CardCount();
  }
}

// The worker's answer taken by TakeSolveAnswer leaves the binding as SolvePosition
// does, so the window can move its solves onto the worker without a change in what
// it shows.
class WorkerOnTheTable : public SolveWorker {
 protected:
  void SetUp() override {
    savedPhase_ = ProgramPhase;
    // Phase 2 makes DealCards lay the cards out for play.
    ProgramPhase = 2;
    // These are the global seats the table routines read.
    for (int p = 0; p < 4; ++p) Seats[p] = new TSeat(uint8_t(p));
  }
  void TearDown() override {
    for (TSeat*& seat : Seats) {
      delete seat;
      seat = nullptr;
    }
    ProgramPhase = savedPhase_;
    // Resets the globals that Deal sets, so later tests start with nothing played.
    CardsPlayed = TricksDone = DeclarerTricks = 0;
    // Calls the base, which restores the library's SolveBoard after a gate.
    SolveWorker::TearDown();
  }
  // The deal with East on lead and, when played, East's and South's first cards of
  // their longest suits on the trick.
  void Deal(const char* pbn, int cardsOnTrick) {
    const QStringList hands = QString::fromLatin1(pbn + 2).split(QLatin1Char(' '));
    for (int p = 0; p < 4; ++p) {
      SetHand(*Seats[p], hands[p]);
      // Dealt at no trump; each case passes its own strain to the solves.
      Seats[p]->DealCards(NT);
      Seats[p]->TrickCard = 0;
    }
    TrickLeader = SeatToPlay = East;
    TrickPosition = 1;
    TricksDone = DeclarerTricks = CardsPlayed = 0;
    for (int i = 0; i < cardsOnTrick; ++i) {
      TSeat* seat = Seats[SeatToPlay];
      uint8_t suit = i == 0 ? uint8_t(spade) : LedSuit;
      // The first card comes from East's longest suit. The search starts at spades and a suit
      // replaces it only when strictly longer. In kDeals[1], East's QT3.JT.AQT2.AJ87 has 4 clubs,
      // which beat 3 spades, and 4 diamonds, which do not beat clubs. East leads the club ace, and
      // South follows with its highest club, the ten.
      if (i == 0)
        for (uint8_t s = 0; s < 4; ++s)
          if (seat->Suits[s].Length > seat->Suits[suit].Length) suit = s;
      // A void seat moves to the next suit index, which must then hold a card.
      if (seat->Suits[suit].Length == 0) suit = (suit + 1) & 3;
      int rank = 14;
      while (!(seat->Suits[suit].Cards & (1 << rank))) --rank;
      const CardCode card = MakeCard(rank, suit);
      // The card code with its two low bits cleared serves as the card's bit in the suit mask.
      seat->Suits[suit].Cards &= ~(card & ~3);
      seat->Suits[suit].Length -= 1;
      seat->TrickCard = card;
      if (i == 0) LedSuit = suit;
      // TrickPosition, CardsPlayed and SeatToPlay advance as after a real play.
      ++TrickPosition;
      ++CardsPlayed;
      SeatToPlay = (SeatToPlay + 1) & 3;
    }
  }
  uint8_t savedPhase_ = 0;
};

TEST_F(WorkerOnTheTable, TakenAnswerLeavesTheBindingAsSolvePositionDoes) {
  struct Case {
    const char* name;
    const char* deal;
    int cardsOnTrick;
    uint8_t strain;
    bool defenders;
  };
  const Case cases[] = {
      {"opening lead at no trump", kDeals[0], 0, NT, true},
      {"third hand in hearts", kDeals[1], 2, heart, false},
      {"second hand in clubs", kDeals[2], 1, club, true},
  };
  TSolveWorker worker;
  Listen(worker);
  for (const Case& c : cases) {
    // chosen takes only the values 0 and 13.
    for (int chosen = 0; chosen <= 13; chosen += 13) {
      SCOPED_TRACE(std::string(c.name) + " chosen panel " + std::to_string(chosen));
      Deal(c.deal, c.cardsOnTrick);
      // The direct solve's results and SolverDeal are kept for comparison.
      const int direct = SolvePosition(3, c.defenders, c.strain, chosen);
      const int bestCard = SolverBestCard;
      const int tricks = SolverTricks;
      const std::vector<TCardTricks> values = CardTrickValues(7, c.defenders);
      const TDDDeal solvedDeal = SolverDeal;

      // Cleared so that the answer taken later has to set the results again.
      ResetSolverResults();
      sequences_.clear();
      answers_.clear();
      const quint64 sequence = worker.Request(TableSolveRequest(3, c.strain));
      // Right after the request is built, SolverDeal equals the position the direct solve used.
      EXPECT_EQ(std::memcmp(&SolverDeal, &solvedDeal, sizeof(TDDDeal)), 0);
      ASSERT_TRUE(WaitFor([&] { return !answers_.empty(); }));
      ASSERT_EQ(sequences_.front(), sequence);
      // TakeSolveAnswer must return what SolvePosition returned and leave the same best card,
      // trick count and per-card values.
      EXPECT_EQ(TakeSolveAnswer(answers_.front(), c.defenders, chosen), direct);
      EXPECT_EQ(SolverBestCard, bestCard);
      EXPECT_EQ(SolverTricks, tricks);
      const std::vector<TCardTricks> taken = CardTrickValues(7, c.defenders);
      ASSERT_EQ(taken.size(), values.size());
      for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(taken[i].Card, values[i].Card);
        EXPECT_EQ(taken[i].Tricks, values[i].Tricks);
        EXPECT_EQ(taken[i].Best, values[i].Best);
      }
    }
  }
}

TEST_F(WorkerOnTheTable, FailedAnswerIsReportedAndLeavesALowCard) {
  RecordingFeedback feedback;
  Deal(kDeals[0], 1);
  // Preset so the test can see that a failed answer leaves them unchanged.
  SolverTricks = 5;
  SolverBestCard = MakeCard(9, club);
  CurrentCard = 0;
  TSolveAnswer failed;
  // An error code as the library returns it.
  failed.Code = -12;
  EXPECT_EQ(TakeSolveAnswer(failed, true, 0), 0);
  EXPECT_EQ(feedback.texts(), QStringList({"Suit or rank value out of range for Suit or Rank"}));
  // A card is still chosen even though the solve failed.
  EXPECT_NE(CurrentCard, 0);
  EXPECT_EQ(SolverTricks, 5);
  EXPECT_EQ(SolverBestCard, MakeCard(9, club));
}

}  // namespace
