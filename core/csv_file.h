// The CSV writer of the report windows: one line per call, each field cleaned ("," in
// a value becomes ":", CR and LF a blank), lines ended by CR LF, UTF-8. The file is
// written beside its target and renamed over it only when whole, so a failed export
// leaves an existing file as it was.
#pragma once

#include "core/whole_file.h"

#include <QString>
#include <QStringList>

class TCsvFile {
 public:
  // ATrailingComma: every field followed by "," (the scoreboard's lines), else the
  // fields separated by "," (the filter report's).
  TCsvFile(const QString& AFileName, bool ATrailingComma);
  bool Open();
  bool WriteLine(const QStringList& AFields);
  // Writes what is buffered and renames the file over its target.
  bool Commit();
  // Why Open, WriteLine or Commit failed.
  const QString& Error() const { return file_.Error(); }
  static QString Clean(QString AValue);

 private:
  bool Flush();
  TWholeFile file_;
  bool trailing_;
  bool ok_ = false;
  QByteArray buffer_;
};

// The message of a CSV file that could not be written: the program's text, then the
// file and the reason when one is known.
QString CsvErrorText(const QString& FileName, const QString& Reason);
