/*
 * Implements the model's progress feedback on the main window's bar and label, each call checking
 * its pointer so the jobs run with either control absent.
 */
#include "mainwindow/main_progress.h"

#include "controls/color_progress.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>

TColorProgress* MainProgressBar = nullptr;
QLabel* MainProgressLabel = nullptr;

void MainWindowProgress::Start(int maxValue, const QString& caption) {
  if (MainProgressBar) {
    MainProgressBar->SetProgress(0);
    MainProgressBar->SetMinValue(0);
    MainProgressBar->SetMaxValue(maxValue);
    MainProgressBar->show();
    MainProgressBar->raise();
  }
  if (MainProgressLabel) {
    if (!caption.isEmpty()) MainProgressLabel->setText(caption);
    MainProgressLabel->show();
    // repaint() paints at once, since a long job may not return to the event loop before its first
    // step.
    MainProgressLabel->repaint();
  }
}

void MainWindowProgress::SetProgress(int value) {
  if (MainProgressBar) MainProgressBar->SetProgress(value);
}

void MainWindowProgress::Finish() {
  if (MainProgressBar) MainProgressBar->hide();
  if (MainProgressLabel) MainProgressLabel->hide();
}

void MainWindowProgress::ProcessEvents() { QCoreApplication::processEvents(); }

void MainWindowProgress::SetBusy(bool busy) {
  // Each SetBusy(true) pushes a wait cursor that one SetBusy(false) pops.
  if (busy)
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QGuiApplication::restoreOverrideCursor();
}
