/*
 * Settles what main needs before its window exists: a display check, the settings folder, a dialog
 * log for scripted runs, and SIGTERM handling. A SIGTERM runs OnTermSignal, which only writes one
 * byte into a socket pair. A QSocketNotifier on the other end wakes the GUI thread, which drains
 * the byte and emits Terminate. The pair is file-level state shared by the handler and the
 * watcher, and it is made once per process.
 */
#include "app/startup.h"

#include "core/translations.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <csignal>

namespace {

// Index 0 is the read end, for the notifier, and index 1 the write end, for the handler; both stay
// -1 until the first watcher makes the pair.
int signalPipe[2] = {-1, -1};

extern "C" void OnTermSignal(int) {
  const char byte = 1;
  // Only a write is safe here; the GUI thread does the rest.
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

bool HasDisplay(const QProcessEnvironment& Environment, const QStringList& Args) {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    if (!Environment.value(QLatin1String(name)).isEmpty()) return true;
  // Starts at 1 to skip the program name, and stops one short of the end so that a value follows
  // the flag: {"quorbel", "-platform", "offscreen"} gives true at i = 1, while a trailing
  // "-platform" gives false.
  for (int i = 1; i + 1 < Args.size(); ++i)
    if (Args.at(i) == QLatin1String("-platform") && !Args.at(i + 1).isEmpty()) return true;
  return false;
}

QString NoDisplayHint() {
  return QStringLiteral(
      "Quorbel is a desktop program and found no display (neither DISPLAY nor WAYLAND_DISPLAY "
      "nor QT_QPA_PLATFORM is set).\n"
      "To run it without a desktop, start it under a virtual display:\n"
      "  xvfb-run -a quorbel [FILE]\n");
}

bool PrepareSettingsFolder(const QString& Folder, UserFeedback& Feedback) {
  if (QFileInfo(Folder).isDir()) return true;
  if (!QDir().mkpath(Folder) || !QFileInfo(Folder).isDir()) {
    Feedback.Information(Tr("texts.sb_cannotcreate").arg(QDir::toNativeSeparators(Folder)));
    return false;
  }
  Feedback.Information(Tr("texts.sfilecreated") + QStringLiteral(": ") +
                       QDir::toNativeSeparators(Folder + QStringLiteral("/Quorbel.ini")));
  return true;
}

void TDialogLog::Append(const char* kind, QString text) {
  text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  QFile file(fileName_);
  // The file is opened anew for each line, so each message is appended as it comes; when it cannot
  // be opened the message is dropped.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  file.write(QByteArray(kind) + '\t' + text.toUtf8() + '\n');
}

void TDialogLog::Information(const QString& text, const QString&) { Append("information", text); }

void TDialogLog::Warning(const QString& text, const QString&) { Append("warning", text); }

bool TDialogLog::YesNo(const QString& text, const QString&) {
  Append("yesno", text);
  return false;
}

bool TDialogLog::RetryCancel(const QString& text, const QString&) {
  Append("retrycancel", text);
  return false;
}

TTerminationWatcher::TTerminationWatcher(QObject* parent) : QObject(parent) {
  // If the pair cannot be made, no notifier exists and IsWatching reports false.
  if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
  notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char byte;
    [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
    emit Terminate();
  });
  struct sigaction action {};
  action.sa_handler = OnTermSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
}

TTerminationWatcher::~TTerminationWatcher() {
  struct sigaction action {};
  // Restores the default action, so a later SIGTERM ends the process at once.
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
}
