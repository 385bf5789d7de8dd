// What the main window's own source files share and no one else needs.
#pragma once

#include "deals/game_record.h"
#include "mainwindow/solver.h"

// A contract was bid: the deal can be played.
inline bool HasContract(const TFillRecord& game) {
  return game.ContractCode >= 3 && game.ContractCode != 38 && game.ContractCode != 74;
}

#include "deals/solve_worker.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

// Calls Done once, after the first paint of the widget it filters has ended.
class TFirstPaint : public QObject {
 public:
  TFirstPaint(QObject* parent, std::function<void()> done) : QObject(parent), done_(std::move(done)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && done_) {
      auto done = std::move(done_);
      done_ = nullptr;
      watched->removeEventFilter(this);
      // After this paint has ended.
      QTimer::singleShot(0, parent(), std::move(done));
    }
    return false;
  }

 private:
  std::function<void()> done_;
};

// The declaring side's total from a solve's best score for the side on play.
inline int DeclarerTotalOf(int Score, bool DefendersOnPlay, int TricksDone, int DeclarerTricks) {
  if (Score < 0) return Score;
  return DefendersOnPlay ? 13 - ((TricksDone - DeclarerTricks) + Score) : Score + DeclarerTricks;
}

// The trick grid's solves: the start and the position after each recorded card,
// solved one after another on the worker while the window goes on.
struct TSolver::TTrickGridJob {
  struct TPosition {
    int TricksDone = 0;
    int DeclarerTricks = 0;
    bool DefendersOnPlay = false;
  };
  std::vector<TSolveRequest> Requests;
  std::vector<QString> Cards;  // the recorded card that led to each position ("" for the start)
  std::vector<TPosition> Positions;
  std::vector<int> Totals;
  size_t Next = 0;
  quint64 Sequence = 0;
};
