/*
 * Holds the stop flags and the installed progress; Progress() falls back to a do-nothing
 * implementation while none is set, so it always returns a usable reference.
 */
#include "core/progress_feedback.h"

bool EscapePressed = false;
bool BatchAborted = false;

void ResetStopFlags() {
  EscapePressed = false;
  BatchAborted = false;
}

namespace {

class NoProgress final : public ProgressFeedback {
 public:
  void Start(int, const QString&) override {}
  void SetProgress(int) override {}
  void Finish() override {}
  void ProcessEvents() override {}
  void SetBusy(bool) override {}
};

NoProgress noProgress;
// Not owned; null selects noProgress.
ProgressFeedback* current = nullptr;

}  // namespace

ProgressFeedback& Progress() { return current ? *current : noProgress; }

void SetProgressFeedback(ProgressFeedback* progress) { current = progress; }
