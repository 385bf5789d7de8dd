#include "deals/write_target.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

QString CanonicalFolder(const QFileInfo& info) {
  const QDir folder = info.absoluteDir();
  const QString canonical = folder.canonicalPath();
  return canonical.isEmpty() ? QDir::cleanPath(folder.absolutePath()) : canonical;
}

}  // namespace

QString DealFileTargetName(const QString& AName) {
  const QString suffix = QFileInfo(AName).suffix();
  if (suffix.compare(QStringLiteral("sql"), Qt::CaseInsensitive) == 0) {
    return AName;
  }
  // "Club.sql by date" has no extension: the text after its dot is part of the name.
  const bool extension = !suffix.isEmpty() && !suffix.contains(QLatin1Char(' '));
  return (extension ? AName.left(AName.size() - suffix.size() - 1) : AName) + QStringLiteral(".sql");
}

bool MapsOntoFile(const QString& ATarget, const QString& AFile) {
  if (ATarget.isEmpty() || AFile.isEmpty()) {
    return false;
  }
  const QFileInfo target(ATarget), file(AFile);
  if (target.exists() && file.exists() && target.canonicalFilePath() == file.canonicalFilePath()) {
    return true;
  }
  return CanonicalFolder(target) == CanonicalFolder(file) &&
         target.completeBaseName() == file.completeBaseName() &&
         target.suffix().compare(file.suffix(), Qt::CaseInsensitive) == 0;
}

QString DealWorkFileBeside(const QString& ATarget) {
  const QFileInfo info(ATarget);
  const QString stem = info.absoluteDir().filePath(QStringLiteral(".") + info.completeBaseName());
  for (int n = 0;; ++n) {
    const QString name = stem + QStringLiteral(".new%1.sql").arg(n);
    if (!QFileInfo::exists(name) && !QFileInfo::exists(name + QStringLiteral("-journal"))) {
      return name;
    }
  }
}

bool ReplaceWithWorkFile(const QString& AWork, const QString& ATarget) {
  if (std::rename(QFile::encodeName(AWork).constData(), QFile::encodeName(ATarget).constData()) != 0) {
    return false;
  }
  QFile::remove(ATarget + QStringLiteral("-journal"));
  QFile::remove(ATarget + QStringLiteral("-wal"));
  QFile::remove(ATarget + QStringLiteral("-shm"));
  return true;
}

void DropWorkFile(const QString& AWork) {
  QFile::remove(AWork);
  QFile::remove(AWork + QStringLiteral("-journal"));
}

bool SyncFile(const QString& AFile) {
  const int fd = ::open(QFile::encodeName(AFile).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}
