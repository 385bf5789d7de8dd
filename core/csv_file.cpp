/*
 * Buffers CSV lines in memory and hands them to TWholeFile in blocks of about 64 KiB. After the
 * first failed write ok_ stays false, so later lines are refused and Commit cancels the file
 * rather than committing it.
 */
#include "core/csv_file.h"

#include "core/translations.h"

#include <QDir>

TCsvFile::TCsvFile(const QString& AFileName, bool ATrailingComma)
    : file_(AFileName), trailing_(ATrailingComma) {}

bool TCsvFile::Open() {
  ok_ = file_.Open();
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
  // The buffer is written out once it reaches 65536 bytes.
  return buffer_.size() < (1 << 16) || Flush();
}

bool TCsvFile::Flush() {
  ok_ = ok_ && file_.Write(buffer_);
  buffer_.clear();
  return ok_;
}

bool TCsvFile::Commit() {
  if (!Flush()) {
    file_.Cancel();
    return false;
  }
  return file_.Commit();
}

QString CsvErrorText(const QString& FileName, const QString& Reason) {
  QString text = Tr("texts.sb_csverror");
  if (!Reason.isEmpty())
    text += QStringLiteral("\n\n") + QDir::toNativeSeparators(FileName) + QStringLiteral(": ") + Reason;
  return text;
}
