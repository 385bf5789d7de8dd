// The solver worker for the position on the table: one thread that solves a copy
// of the position the window built, so that the window keeps drawing and taking
// clicks while the library searches.
//
// Why a thread in a window that is otherwise single-threaded: a solve of an early
// position can take the library a noticeable time, and the window must never
// freeze for it. Everything else stays on the GUI thread: the request is a plain
// copy made there, and the answer comes back there as a queued signal; the worker
// touches no model state (no seats, no play state, no globals of the binding).
//
// Rules the caller can rely on:
// - Each request gets a sequence number; Solved is emitted on the thread that owns
//   the worker, and only while that number is still the newest one issued. An
//   answer that a newer request (or Cancel) overtook is dropped, also when it was
//   already on its way.
// - At most one request waits: a new one replaces a waiting one, which is never
//   solved. The running solve cannot be interrupted; its answer is dropped.
// - Every call into the library holds SolverLibraryLock(), the lock of the batch
//   calls, so the worker never runs the library beside a batch or another solve.
// - Shutdown (and the destructor) waits for the running solve to end.
#pragma once

#include "deals/dds_binding.h"

#include <QMetaType>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

struct TSolveRequest {
  TDDDeal Deal{};   // trump, trick leader, cards on the trick, remaining cards
  int Target = -1;  // the library's target, solutions and mode
  int Solutions = 3;
  int Mode = 1;
};

struct TSolveAnswer {
  int Code = 0;  // the library's result: 1 success, negative a failure (SolverErrorTexts)
  TDDCardResults Results{};
};
Q_DECLARE_METATYPE(TSolveAnswer)

// GUI thread. The request for the position on the table (seats and play state) as
// SolvePosition asks it; SolverDeal is set to it as well.
TSolveRequest TableSolveRequest(int Solutions, uint8_t Strain);
// GUI thread, for a current answer only. Takes it as SolvePosition takes its own
// solve: the results into SolverCardResults, a failure shown to the user, then
// TakeSolverResults. The answer to TableSolveRequest on an unchanged table thus
// leaves the binding exactly as SolvePosition would.
int TakeSolveAnswer(const TSolveAnswer& Answer, bool DefendersOnPlay, int ChosenPanel);

class TSolveWorker : public QObject {
  Q_OBJECT

 public:
  explicit TSolveWorker(QObject* AParent = nullptr);
  ~TSolveWorker() override;
  TSolveWorker(const TSolveWorker&) = delete;
  TSolveWorker& operator=(const TSolveWorker&) = delete;

  // Queues a solve of ARequest, replacing any request still waiting, and returns
  // its sequence number; 0 after Shutdown (nothing is solved then).
  quint64 Request(const TSolveRequest& ARequest);
  // Makes every answer still to come stale and drops a waiting request (the
  // position changed and nothing is to be solved for it yet).
  void Cancel();
  // The newest sequence number issued; an answer for any other is stale.
  quint64 CurrentSequence() const { return sequence_; }
  // Nothing waits and nothing runs (an answer may still be on its way).
  bool IsIdle() const;
  // Drops a waiting request, waits for the running solve and ends the thread.
  // Answers still on their way are dropped. Idempotent.
  void Shutdown();

 signals:
  void Solved(quint64 Sequence, const TSolveAnswer& Answer);

 private:
  struct TJob {
    quint64 Sequence = 0;
    TSolveRequest Request;
  };
  void Run();
  static TSolveAnswer Solve(TSolveRequest& ARequest);
  void Deliver(quint64 ASequence, const TSolveAnswer& AAnswer);

  mutable std::mutex mutex_;  // guards queued_, running_, stopping_
  std::condition_variable wake_;
  std::optional<TJob> queued_;
  bool running_ = false;
  bool stopping_ = false;
  std::atomic<quint64> sequence_{0};
  std::thread thread_;
};
