#include "core/csv_file.h"

TCsvFile::TCsvFile(const QString& AFileName, bool ATrailingComma)
    : file_(AFileName), trailing_(ATrailingComma) {}

bool TCsvFile::Open() {
  ok_ = file_.open(QIODevice::WriteOnly);
  return ok_;
}

QString TCsvFile::Clean(QString AValue) {
  AValue.replace(QLatin1Char(','), QLatin1Char(':'));
  AValue.replace(QLatin1Char('\r'), QLatin1Char(' '));
  AValue.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return AValue;
}

bool TCsvFile::WriteLine(const QStringList& AFields) {
  if (!ok_) return false;
  for (int i = 0; i < AFields.size(); ++i) {
    buffer_ += Clean(AFields.at(i)).toUtf8();
    if (trailing_ || i + 1 < AFields.size()) buffer_ += ',';
  }
  buffer_ += "\r\n";
  return buffer_.size() < (1 << 16) || Flush();
}

bool TCsvFile::Flush() {
  ok_ = ok_ && file_.write(buffer_) == buffer_.size();
  buffer_.clear();
  return ok_;
}

bool TCsvFile::Commit() {
  if (!Flush()) {
    file_.cancelWriting();
    return false;
  }
  return file_.commit();
}
