#include "core/whole_file.h"

namespace {

// A write cut short by a full disk or a size limit returns fewer bytes without an
// error of its own; the system's error comes only with the next write.
QString ShortWriteText() { return QStringLiteral("The disk is full, or the file may grow no further."); }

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
  error_ = file_.error() == QFileDevice::NoError ? ShortWriteText() : file_.errorString();
  failed_ = true;
  file_.cancelWriting();
  return false;
}

bool TWholeFile::Commit() {
  if (failed_ || !file_.isOpen()) {
    if (error_.isEmpty()) error_ = file_.errorString();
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
