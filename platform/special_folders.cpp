/*
 * Translates shell folder numbers into QStandardPaths locations, optionally creating the folder,
 * and returns native paths without a trailing separator.
 */
#include "platform/special_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {

// Masked off before the switch, so a number maps to the same folder with or without it.
constexpr int kCreateFlag = 0x8000;

QString Location(QStandardPaths::StandardLocation location) {
  return QStandardPaths::writableLocation(location);
}

QString WithoutTrailingSeparator(QString path) {
  while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\'))) path.chop(1);
  return path;
}

}  // namespace

QString StandardFolderPath(int Csidl) {
  QString path;
  switch (Csidl & ~kCreateFlag) {
    case 0x00:  // desktop
    case 0x10:  // desktop directory
      path = Location(QStandardPaths::DesktopLocation);
      break;
    case 0x05: path = Location(QStandardPaths::DocumentsLocation); break;
    case 0x0D: path = Location(QStandardPaths::MusicLocation); break;
    case 0x0E: path = Location(QStandardPaths::MoviesLocation); break;
    case 0x27: path = Location(QStandardPaths::PicturesLocation); break;
    case 0x28: path = Location(QStandardPaths::HomeLocation); break;
    // Application data: the base folder, without this program's name, as the shell gives it.
    case 0x1A: path = Location(QStandardPaths::GenericConfigLocation); break;
    case 0x1C: path = Location(QStandardPaths::GenericDataLocation); break;
    case 0x23: {
      const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
      // Only the last of several generic data locations is used; with one or none, the result is
      // empty.
      path = all.size() > 1 ? all.last() : QString();
      break;
    }
    default: return {};
  }
  if (path.isEmpty()) return {};
  // mkpath's result is not checked: the path comes back even if creation failed.
  if (Csidl & kCreateFlag) QDir().mkpath(path);
  return WithoutTrailingSeparator(QDir::toNativeSeparators(path));
}

QString DownloadsPath() {
  QString path = Location(QStandardPaths::DownloadLocation);
  // Falls back to Downloads under the home folder when the desktop names none.
  if (path.isEmpty()) path = QDir::homePath() + QStringLiteral("/Downloads");
  QDir().mkpath(path);
  return WithoutTrailingSeparator(QDir::toNativeSeparators(path));
}

}  // namespace platform
