// A window's own progress bar as the progress of the model's long jobs while the window
// runs one: the job's progress shows where the user is looking, not on the main window
// behind it.
#pragma once

#include "core/progress_feedback.h"

#include <functional>

class TColorProgress;

class TProgressBarFeedback final : public ProgressFeedback {
 public:
  // Installs itself as the progress in force until it is destroyed, when the one before
  // is back. Place runs before the bar shows (to put it where the window wants it).
  explicit TProgressBarFeedback(TColorProgress* Bar, std::function<void()> Place = {});
  ~TProgressBarFeedback() override;
  TProgressBarFeedback(const TProgressBarFeedback&) = delete;
  TProgressBarFeedback& operator=(const TProgressBarFeedback&) = delete;

  void Start(int maxValue, const QString& caption) override;
  void SetProgress(int value) override;
  void Finish() override;
  void ProcessEvents() override;
  void SetBusy(bool busy) override;

 private:
  TColorProgress* bar_;
  std::function<void()> place_;
  ProgressFeedback* previous_;
};
