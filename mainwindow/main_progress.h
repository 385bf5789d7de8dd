// The main window's progress control and its label, and the progress feedback that
// shows the model's long jobs on them.
#pragma once

#include "core/progress_feedback.h"

class QLabel;
class TColorProgress;

// Set by the main window when it is created, null before and after it; the long
// jobs reach them only through MainWindowProgress.
extern TColorProgress* MainProgressBar;
extern QLabel* MainProgressLabel;

// Drives MainProgressBar and MainProgressLabel, either of which may be absent.
class MainWindowProgress final : public ProgressFeedback {
 public:
  void Start(int maxValue, const QString& caption) override;
  void SetProgress(int value) override;
  void Finish() override;
  void ProcessEvents() override;
  void SetBusy(bool busy) override;
};
