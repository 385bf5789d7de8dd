// What the program settles before its main window exists: a display to show it on,
// the settings folder, the way dialogs are shown, and an orderly end on SIGTERM.
#pragma once

#include "core/user_feedback.h"

#include <QFile>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <memory>

class QSocketNotifier;

// Whether Qt has a display to open: QT_QPA_PLATFORM, DISPLAY or WAYLAND_DISPLAY is
// set, or the arguments name a platform ("-platform NAME").
bool HasDisplay(const QProcessEnvironment& Environment, const QStringList& Args);
// What to tell a user who started the program without a display.
QString NoDisplayHint();

// Makes the settings folder when it is missing. False when it cannot be made; the user
// has been told so. A folder made here is named to the user, with the settings file.
bool PrepareSettingsFolder(const QString& Folder, UserFeedback& Feedback);

// Dialogs for scripted runs: with QUORBEL_DIALOG_LOG naming a file, every message is
// appended to it as one line ("information", "warning", "yesno" or "retrycancel", a tab,
// the text with line breaks as "\n") instead of being shown, and every question is answered No /
// Cancel, so that nothing destructive happens unasked.
class TDialogLog final : public UserFeedback {
 public:
  explicit TDialogLog(const QString& FileName) : fileName_(FileName) {}
  void Information(const QString& text, const QString& caption) override;
  void Warning(const QString& text, const QString& caption) override;
  bool YesNo(const QString& text, const QString& caption) override;
  bool RetryCancel(const QString& text, const QString& caption) override;

 private:
  void Append(const char* kind, QString text);
  QString fileName_;
};

// Turns SIGTERM into a Qt signal on the GUI thread, so that the program ends the way
// closing its window does.
class TTerminationWatcher : public QObject {
  Q_OBJECT

 public:
  explicit TTerminationWatcher(QObject* parent = nullptr);
  ~TTerminationWatcher() override;
  bool IsWatching() const { return notifier_ != nullptr; }

 signals:
  void Terminate();

 private:
  QSocketNotifier* notifier_ = nullptr;
};
