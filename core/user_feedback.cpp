/*
 * Holds the UserFeedback in force as a plain, unowned pointer and, while none is set, answers
 * through a built-in implementation that writes each message to the warning log and answers every
 * question No or Cancel.
 */
#include "core/user_feedback.h"

#include <QDebug>

namespace {

class LogFeedback final : public UserFeedback {
 public:
  void Information(const QString& text, const QString& caption) override {
    qWarning().noquote() << caption << text;
  }
  void Warning(const QString& text, const QString& caption) override {
    qWarning().noquote() << caption << text << "(warning)";
  }
  bool YesNo(const QString& text, const QString& caption) override {
    qWarning().noquote() << caption << text << "(answered No)";
    return false;
  }
  bool RetryCancel(const QString& text, const QString& caption) override {
    qWarning().noquote() << caption << text << "(answered Cancel)";
    return false;
  }
};

LogFeedback logFeedback;
// Null until SetFeedback; Feedback() then falls back to logFeedback.
UserFeedback* current = nullptr;

}  // namespace

UserFeedback& Feedback() { return current ? *current : logFeedback; }

void SetFeedback(UserFeedback* feedback) { current = feedback; }
