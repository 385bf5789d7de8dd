#include "platform/shell_open.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

namespace platform {

namespace {
UrlOpener& CurrentOpener() {
  static UrlOpener opener;
  return opener;
}
}  // namespace

bool OpenUrl(const QUrl& Url) {
  if (!Url.isValid() || Url.isEmpty()) return false;
  if (CurrentOpener()) return CurrentOpener()(Url);
  return QDesktopServices::openUrl(Url);
}

void OpenUrlOrElse(const QUrl& Url, std::function<void()> NothingOpened) {
  if (!Url.isValid() || Url.isEmpty() || CurrentOpener() || !Url.isLocalFile()) {
    if (!OpenUrl(Url) && NothingOpened) NothingOpened();
    return;
  }
  // QDesktopServices counts a started xdg-open as success, though the script ends with
  // an error when no program on the desktop can show the file.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    if (!QDesktopServices::openUrl(Url) && NothingOpened) NothingOpened();
    return;
  }
  // Owned by the application: the script may live as long as the browser it started.
  auto* process = new QProcess(QCoreApplication::instance());
  auto failed = std::make_shared<std::function<void()>>(std::move(NothingOpened));
  QObject::connect(process, &QProcess::finished, process,
                   [process, failed](int ExitCode, QProcess::ExitStatus Status) {
                     if ((Status != QProcess::NormalExit || ExitCode != 0) && *failed) (*failed)();
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, failed](QProcess::ProcessError Error) {
                     if (Error != QProcess::FailedToStart) return;
                     if (*failed) (*failed)();
                     process->deleteLater();
                   });
  process->start(opener, {Url.toString(QUrl::FullyEncoded)});
}

void SetUrlOpener(UrlOpener Opener) { CurrentOpener() = std::move(Opener); }

}  // namespace platform
