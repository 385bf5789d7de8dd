// UserFeedback through modal message boxes, the program's way of speaking to its user.
#pragma once

#include "core/user_feedback.h"

class QWidget;

class MessageBoxFeedback final : public UserFeedback {
 public:
  explicit MessageBoxFeedback(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  void Information(const QString& text, const QString& caption) override;
  void Warning(const QString& text, const QString& caption) override;
  bool YesNo(const QString& text, const QString& caption) override;
  bool RetryCancel(const QString& text, const QString& caption) override;

 private:
  QString Title(const QString& caption) const;
  QWidget* parent_;
};
