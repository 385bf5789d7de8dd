/*
 * Picks the file a deal-file writer really writes, checks whether that lands on a given file, and
 * passes work-file syncing, replacing and removal to the whole-file helpers.
 */
#include "deals/write_target.h"

#include "core/whole_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

// canonicalPath() is empty for a missing folder, so the cleaned absolute path is used and unborn
// targets still compare.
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
  // "Club.pbn" has suffix "pbn", so four characters go and "Club.sql" results; "Club.sql by date"
  // becomes "Club.sql by date.sql".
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
  // When either file is missing, canonical paths cannot match, so folder, complete base name and
  // suffix decide.
  return CanonicalFolder(target) == CanonicalFolder(file) &&
         target.completeBaseName() == file.completeBaseName() &&
         target.suffix().compare(file.suffix(), Qt::CaseInsensitive) == 0;
}

QString DealWorkFileBeside(const QString& ATarget) { return WorkFileBeside(ATarget); }

bool ReplaceWithWorkFile(const QString& AWork, const QString& ATarget) {
  QString why;
  return ReplaceWithWork(AWork, ATarget, why);
}

void DropWorkFile(const QString& AWork) { DropWork(AWork); }

bool SyncFile(const QString& AFile) { return SyncToDisk(AFile); }
