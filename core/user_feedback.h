// How model code speaks to the user without knowing about widgets: the program
// installs a message-box implementation, tests a recorder with scripted answers.
#pragma once

#include <QString>

class UserFeedback {
 public:
  virtual ~UserFeedback() = default;
  // A modal note with an OK button.
  virtual void Information(const QString& text, const QString& caption = {}) = 0;
  // A modal warning with an OK button: the user's input was refused. Shown as a note
  // where no warning of its own is made.
  virtual void Warning(const QString& text, const QString& caption = {}) { Information(text, caption); }
  // True for Yes.
  virtual bool YesNo(const QString& text, const QString& caption = {}) = 0;
  // True for Retry.
  virtual bool RetryCancel(const QString& text, const QString& caption = {}) = 0;
};

// The implementation in force. Until one is set, messages go to the log and
// every question is answered No / Cancel, so nothing destructive happens unasked.
UserFeedback& Feedback();
// Does not take ownership; pass nullptr to restore the default.
void SetFeedback(UserFeedback* feedback);
