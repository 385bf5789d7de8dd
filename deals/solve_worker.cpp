#include "deals/solve_worker.h"

#include "deals/dd_batches.h"

namespace {
// What the binding answers for a call that failed inside the library or a missing
// entry point ("Access error").
constexpr int kAccessError = -13;
}  // namespace

TSolveRequest TableSolveRequest(int Solutions, uint8_t Strain) {
  BuildSolverDeal(Strain);
  TSolveRequest request;
  request.Deal = SolverDeal;
  request.Target = -1;
  request.Solutions = Solutions;
  request.Mode = 1;
  return request;
}

int TakeSolveAnswer(const TSolveAnswer& Answer, bool DefendersOnPlay, int ChosenPanel) {
  SolverCardResults = Answer.Results;
  if (Answer.Code < 0) ShowSolverError(Answer.Code);
  return TakeSolverResults(Answer.Code, DefendersOnPlay, ChosenPanel);
}

TSolveWorker::TSolveWorker(QObject* AParent) : QObject(AParent) {
  qRegisterMetaType<TSolveAnswer>();
  thread_ = std::thread([this] { Run(); });
}

TSolveWorker::~TSolveWorker() { Shutdown(); }

quint64 TSolveWorker::Request(const TSolveRequest& ARequest) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (stopping_) return 0;
  const quint64 sequence = ++sequence_;
  queued_ = TJob{sequence, ARequest};
  wake_.notify_all();
  return sequence;
}

void TSolveWorker::Cancel() {
  std::lock_guard<std::mutex> guard(mutex_);
  queued_.reset();
  ++sequence_;
}

bool TSolveWorker::IsIdle() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return !queued_ && !running_;
}

void TSolveWorker::Shutdown() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stopping_ = true;
    queued_.reset();
    ++sequence_;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TSolveWorker::Run() {
  for (;;) {
    TJob job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || queued_.has_value(); });
      if (stopping_) return;
      job = std::move(*queued_);
      queued_.reset();
      running_ = true;
    }
    const TSolveAnswer answer = Solve(job.Request);
    // Checked here to spare the event, and again on arrival: a request made while
    // the event travels makes it stale as well. With this object as context the
    // event dies with it; Shutdown has joined this thread before the object goes,
    // so no event is posted to a dead object. Posted before the worker counts as
    // idle, so that idle means every answer is either dropped or on its way.
    if (job.Sequence == sequence_) {
      QMetaObject::invokeMethod(
          this, [this, sequence = job.Sequence, answer] { Deliver(sequence, answer); }, Qt::QueuedConnection);
    }
    std::lock_guard<std::mutex> guard(mutex_);
    running_ = false;
  }
}

void TSolveWorker::Deliver(quint64 ASequence, const TSolveAnswer& AAnswer) {
  if (ASequence == sequence_) emit Solved(ASequence, AAnswer);
}

TSolveAnswer TSolveWorker::Solve(TSolveRequest& ARequest) {
  TSolveAnswer answer;
  answer.Code = kAccessError;
  WaitForSolverLibrary();
  std::lock_guard<std::mutex> guard(SolverLibraryLock());
  EnsureSolverMemory();
  if (!SolverEntryPoints.SolveBoard) return answer;
  // Nothing may leave this thread as an exception: it would end the program.
  try {
    answer.Code = SolverEntryPoints.SolveBoard(ARequest.Deal, ARequest.Target, ARequest.Solutions,
                                               ARequest.Mode, &answer.Results, 0);
  } catch (...) {
    answer.Code = kAccessError;
  }
  return answer;
}
