/*
 * Routes the model's progress reports to one window's bar while the object lives. Construction
 * saves the feedback in force and installs this one; destruction hides the bar and reinstates the
 * saved one, so nested instances must be destroyed in reverse order of creation.
 */
#include "controls/progress_bar_feedback.h"

#include "controls/color_progress.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

TProgressBarFeedback::TProgressBarFeedback(TColorProgress* Bar, std::function<void()> Place)
    : bar_(Bar), place_(std::move(Place)), previous_(&Progress()) {
  SetProgressFeedback(this);
}

TProgressBarFeedback::~TProgressBarFeedback() {
  if (bar_) bar_->hide();
  SetProgressFeedback(previous_);
}

// The caption is ignored; Place runs before the range is reset and the bar is raised above its
// siblings.
void TProgressBarFeedback::Start(int maxValue, const QString&) {
  if (!bar_) return;
  if (place_) place_();
  bar_->SetProgress(0);
  bar_->SetMinValue(0);
  bar_->SetMaxValue(maxValue);
  bar_->raise();
  bar_->show();
}

void TProgressBarFeedback::SetProgress(int value) {
  if (bar_) bar_->SetProgress(value);
}

void TProgressBarFeedback::Finish() {
  if (bar_) bar_->hide();
}

void TProgressBarFeedback::ProcessEvents() { QCoreApplication::processEvents(); }

// Qt stacks override cursors, so each SetBusy(true) needs its own SetBusy(false).
void TProgressBarFeedback::SetBusy(bool busy) {
  if (busy)
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QGuiApplication::restoreOverrideCursor();
}
