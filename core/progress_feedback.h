// How a long job of the model shows how far it got, lets the window system breathe
// and learns that the user wants it to stop, without knowing about widgets: the
// program installs one that drives its progress control, tests a recorder, and a
// headless tool none (then nothing is shown and no events are handled).
#pragma once

#include <QString>

class ProgressFeedback {
 public:
  virtual ~ProgressFeedback() = default;
  // Shows the progress at 0 of 0..maxValue together with its label; a non-empty
  // caption replaces the label's text first.
  virtual void Start(int maxValue, const QString& caption) = 0;
  virtual void SetProgress(int value) = 0;
  // Hides the progress and its label.
  virtual void Finish() = 0;
  // Handles the pending events once. This is where a key press reaches
  // EscapePressed, so a loop that stops on Esc calls it before each test.
  virtual void ProcessEvents() = 0;
  // The hourglass while a job that shows no progress runs; calls nest.
  virtual void SetBusy(bool busy) = 0;
};

// The implementation in force; until one is set, one that does nothing.
ProgressFeedback& Progress();
// Does not take ownership; pass nullptr to restore the default.
void SetProgressFeedback(ProgressFeedback* progress);

// The stop flags polled by long jobs.
// Set by every key press in the main window to whether the key was Esc; cleared
// by the jobs that stop on it when they start.
extern bool EscapePressed;
// The stop flag of batch runs: cleared when a save, an export or a batch solve
// starts, set only by the batch solve.
extern bool BatchAborted;
// Clears both flags.
void ResetStopFlags();
