/*
 * Stands in as the feedback in force, keeping every message with its kind and caption and
 * answering YesNo and RetryCancel from the scripted list, then from defaultAnswer.
 */
#include "core/recording_feedback.h"

#include <QStringList>

RecordingFeedback::RecordingFeedback() : previous_(&Feedback()) { SetFeedback(this); }

// Puts back the feedback found at construction, but installs null rather than this object when
// that was the one found.
RecordingFeedback::~RecordingFeedback() { SetFeedback(previous_ == this ? nullptr : previous_); }

QStringList RecordingFeedback::texts() const {
  QStringList list;
  for (const Message& m : messages_) list << m.text;
  return list;
}

// Each scripted answer is used once, front first.
bool RecordingFeedback::NextAnswer() { return answers_.isEmpty() ? defaultAnswer : answers_.takeFirst(); }

void RecordingFeedback::Information(const QString& text, const QString& caption) {
  messages_.append({Kind::Information, text, caption});
}

void RecordingFeedback::Warning(const QString& text, const QString& caption) {
  messages_.append({Kind::Warning, text, caption});
}

bool RecordingFeedback::YesNo(const QString& text, const QString& caption) {
  messages_.append({Kind::YesNo, text, caption});
  return NextAnswer();
}

bool RecordingFeedback::RetryCancel(const QString& text, const QString& caption) {
  messages_.append({Kind::RetryCancel, text, caption});
  return NextAnswer();
}
