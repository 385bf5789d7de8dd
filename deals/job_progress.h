// What a long job on a deal file (an export, a save, a merge) shows of its progress and
// how it learns that the user wants it to stop, without knowing of any window. The main
// window hands in an implementation that drives its progress bar and sees Esc; tests a
// recorder; headless callers nothing.
#pragma once

#include <QString>

class TJobProgress {
 public:
  virtual ~TJobProgress() = default;
  // Position 0 of 0..maxValue, with a caption (such as "Writing .pbn file").
  virtual void Start(int maxValue, const QString& caption) = 0;
  // Sets the position and lets the window react (repaint, see keys).
  virtual void SetProgress(int value) = 0;
  // True once the user asked to stop; the job then ends after the step in hand.
  virtual bool StopRequested() = 0;
  virtual void Finish() = 0;
};
