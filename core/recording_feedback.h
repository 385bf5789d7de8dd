// A UserFeedback for tests: records every message and answers questions from a script.
#pragma once

#include "core/user_feedback.h"

#include <QList>
#include <QString>

class RecordingFeedback final : public UserFeedback {
 public:
  enum class Kind { Information, YesNo, RetryCancel, Warning };
  struct Message {
    Kind kind;
    QString text;
    QString caption;
  };

  // Installs itself as the feedback in force for its lifetime.
  RecordingFeedback();
  ~RecordingFeedback() override;
  RecordingFeedback(const RecordingFeedback&) = delete;
  RecordingFeedback& operator=(const RecordingFeedback&) = delete;

  // Answers given to the next questions in order (true = Yes / Retry);
  // once used up, every question gets defaultAnswer.
  void Script(QList<bool> answers) { answers_ = std::move(answers); }
  bool defaultAnswer = false;

  const QList<Message>& messages() const { return messages_; }
  QStringList texts() const;
  void clear() { messages_.clear(); }

  void Information(const QString& text, const QString& caption) override;
  void Warning(const QString& text, const QString& caption) override;
  bool YesNo(const QString& text, const QString& caption) override;
  bool RetryCancel(const QString& text, const QString& caption) override;

 private:
  bool NextAnswer();
  QList<Message> messages_;
  QList<bool> answers_;
  UserFeedback* previous_;
};
