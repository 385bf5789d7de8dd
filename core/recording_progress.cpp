/*
 * Records each call of a job's progress in counters and lists, and can raise EscapePressed once
 * when the progress reaches escapeAt.
 */
#include "core/recording_progress.h"

RecordingProgress::RecordingProgress() : previous_(&Progress()) { SetProgressFeedback(this); }

RecordingProgress::~RecordingProgress() { SetProgressFeedback(previous_ == this ? nullptr : previous_); }

void RecordingProgress::Start(int max, const QString& text) {
  ++starts;
  maxValue = max;
  caption = text;
}

void RecordingProgress::SetProgress(int value) {
  values.append(value);
  if (escapeAt >= 0 && value >= escapeAt) {
    EscapePressed = true;
    // Disarms, so later positions do not set the flag again after the job has cleared it.
    escapeAt = -1;
  }
}

void RecordingProgress::Finish() { ++finishes; }

void RecordingProgress::ProcessEvents() { ++eventRounds; }

void RecordingProgress::SetBusy(bool on) { busy += on ? 1 : -1; }
