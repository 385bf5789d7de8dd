// A TJobProgress for tests: records the range and the positions, and asks to stop once
// a given position is reached.
#pragma once

#include "deals/job_progress.h"

#include <QList>

class JobProgressRecorder final : public TJobProgress {
 public:
  void Start(int maxValue, const QString& caption) override {
    max = maxValue;
    this->caption = caption;
    started = true;
  }
  void SetProgress(int value) override { positions.append(value); }
  bool StopRequested() override { return stopAt > 0 && !positions.isEmpty() && positions.last() >= stopAt; }
  void Finish() override { finished = true; }

  int stopAt = 0;  // 0: never
  int max = -1;
  QString caption;
  bool started = false;
  bool finished = false;
  QList<int> positions;
};
