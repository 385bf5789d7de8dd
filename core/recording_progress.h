// A ProgressFeedback for tests: records what a job showed and can press Esc for
// the user at a chosen position.
#pragma once

#include "core/progress_feedback.h"

#include <QList>
#include <QString>

class RecordingProgress final : public ProgressFeedback {
 public:
  // Installs itself as the progress in force for its lifetime.
  RecordingProgress();
  ~RecordingProgress() override;
  RecordingProgress(const RecordingProgress&) = delete;
  RecordingProgress& operator=(const RecordingProgress&) = delete;

  // When set (not negative), the first SetProgress to this position or beyond
  // sets EscapePressed, as a user's key press during the job would.
  int escapeAt = -1;

  int starts = 0;
  int finishes = 0;
  int eventRounds = 0;
  int busy = 0;       // SetBusy(true) less SetBusy(false)
  int maxValue = 0;   // of the last Start
  QString caption;    // of the last Start
  QList<int> values;  // every SetProgress in order
  bool Visible() const { return starts > finishes; }

  void Start(int maxValue, const QString& caption) override;
  void SetProgress(int value) override;
  void Finish() override;
  void ProcessEvents() override;
  void SetBusy(bool on) override;

 private:
  ProgressFeedback* previous_;
};
