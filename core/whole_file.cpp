/*
 * Writes files so that the old target is replaced only by a complete new one. TWholeFile wraps an
 * unbuffered QSaveFile used as Open, any number of Write calls, then Commit or Cancel. The first
 * failure sets failed_, which makes every later Write and Commit fail. For files another writer
 * produces, WorkFileBeside picks a free name in the target's directory and WriteWholeBeside lets
 * the writer fill it. ReplaceWithWork then syncs the file and renames it over the target, while
 * DropWork removes a given-up work file together with its SQLite side files.
 */
#include "core/whole_file.h"

#include "core/translations.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// A write cut short by a full disk or a size limit returns fewer bytes without an
// error of its own; the system's error comes only with the next write.
QString ShortWriteText() { return Tr("texts.wh_diskfull"); }

}  // namespace

TWholeFile::TWholeFile(const QString& FileName) : file_(FileName) {}

bool TWholeFile::Open() {
  error_.clear();
  failed_ = false;
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    error_ = file_.errorString();
    failed_ = true;
    return false;
  }
  return true;
}

bool TWholeFile::Write(const QByteArray& Bytes) {
  if (failed_ || !file_.isOpen()) {
    if (error_.isEmpty()) error_ = file_.errorString();
    failed_ = true;
    return false;
  }
  if (file_.write(Bytes) == Bytes.size()) return true;
  // A short count with no error set is taken as a full disk. cancelWriting makes a later commit
  // discard the partial file instead of renaming it.
  error_ = file_.error() == QFileDevice::NoError ? ShortWriteText() : file_.errorString();
  failed_ = true;
  file_.cancelWriting();
  return false;
}

bool TWholeFile::Commit() {
  if (failed_ || !file_.isOpen()) {
    if (error_.isEmpty()) error_ = file_.errorString();
    // Cancel removes the partial file that sits beside the target.
    Cancel();
    return false;
  }
  if (!file_.commit()) {
    error_ = file_.errorString();
    failed_ = true;
    return false;
  }
  return true;
}

void TWholeFile::Cancel() {
  if (!file_.isOpen()) return;
  file_.cancelWriting();
  file_.commit();  // with writing cancelled this only removes the file beside the target
}

bool SaveBytesWhole(const QByteArray& Bytes, const QString& FileName, QString& ErrorText) {
  TWholeFile file(FileName);
  if (!file.Open() || !file.Write(Bytes) || !file.Commit()) {
    ErrorText = file.Error();
    return false;
  }
  return true;
}

QString WorkFileBeside(const QString& Target, const QString& Suffix) {
  const QFileInfo info(Target);
  const QString stem = info.absoluteDir().filePath(QStringLiteral(".") + info.completeBaseName());
  // For "/d/game.sql" with ".sql" the first try is "/d/.game.new0.sql". If it or its journal
  // exists, ".new1" is tried next, and so on without limit.
  for (int n = 0;; ++n) {
    const QString name = stem + QStringLiteral(".new%1").arg(n) + Suffix;
    if (!QFileInfo::exists(name) && !QFileInfo::exists(name + QStringLiteral("-journal"))) return name;
  }
}

bool SyncToDisk(const QString& FileName) {
  const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool ReplaceWithWork(const QString& Work, const QString& Target, QString& ErrorText) {
  if (!SyncToDisk(Work)) {
    ErrorText = Tr("texts.mg_notsynced");
    return false;
  }
  // Renaming within one directory replaces the target in one step, which is why the work file is
  // made beside it.
  if (std::rename(QFile::encodeName(Work).constData(), QFile::encodeName(Target).constData()) != 0) {
    ErrorText = Tr("texts.wh_notreplaced").arg(Target);
    return false;
  }
  for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(Target + QLatin1String(suffix));
  return true;
}

void DropWork(const QString& Work) {
  QFile::remove(Work);
  for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(Work + QLatin1String(suffix));
}

bool WriteWholeBeside(const QString& Target, const std::function<bool(const QString& Work)>& Write,
                      QString& ErrorText) {
  const QString suffix = QFileInfo(Target).suffix();
  // Keeps the target's last suffix: "a.b.sql" gives a work file ending in ".sql", and a name
  // without a suffix gives none.
  const QString work = WorkFileBeside(Target, suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
  if (!Write(work) || !ReplaceWithWork(work, Target, ErrorText)) {
    DropWork(work);
    return false;
  }
  return true;
}
