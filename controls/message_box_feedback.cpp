#include "controls/message_box_feedback.h"

#include <QApplication>
#include <QMessageBox>

QString MessageBoxFeedback::Title(const QString& caption) const {
  return caption.isEmpty() ? QApplication::applicationName() : caption;
}

void MessageBoxFeedback::Information(const QString& text, const QString& caption) {
  QMessageBox::information(parent_, Title(caption), text, QMessageBox::Ok);
}

void MessageBoxFeedback::Warning(const QString& text, const QString& caption) {
  QMessageBox::warning(parent_, Title(caption), text, QMessageBox::Ok);
}

bool MessageBoxFeedback::YesNo(const QString& text, const QString& caption) {
  return QMessageBox::question(parent_, Title(caption), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBoxFeedback::RetryCancel(const QString& text, const QString& caption) {
  return QMessageBox::warning(parent_, Title(caption), text, QMessageBox::Retry | QMessageBox::Cancel,
                              QMessageBox::Retry) == QMessageBox::Retry;
}
