/*
 * Chooses the encoder by the file name's extension, builds the whole file in memory, then hands
 * the bytes to SaveBytesWhole; every failure returns false through one lambda that fills ErrorText
 * when given.
 */
#include "reports/spreadsheet_writer.h"

#include "core/whole_file.h"
#include "core/translations.h"

#include <QFileInfo>

#include "reports/worksheet.h"

SpreadsheetFormat SpreadsheetFormatOf(const QString& FileName) {
  // Lower-cased, so "Book.XLSX" gives Xlsx; a name with no extension gives an empty suffix and
  // Unknown.
  const QString suffix = QFileInfo(FileName).suffix().toLower();
  if (suffix == QLatin1String("xlsx")) return SpreadsheetFormat::Xlsx;
  if (suffix == QLatin1String("ods")) return SpreadsheetFormat::Ods;
  return SpreadsheetFormat::Unknown;
}

bool SaveWorksheet(const Worksheet& Sheet, const QString& FileName, QString* ErrorText) {
  QString error;
  const auto fail = [&](const QString& why) {
    if (ErrorText) *ErrorText = Tr("texts.sb_notsaved").arg(FileName, why);
    return false;
  };
  QByteArray bytes;
  switch (SpreadsheetFormatOf(FileName)) {
    case SpreadsheetFormat::Xlsx:
      if (!XlsxBytes(Sheet, bytes, error)) return fail(error);
      break;
    case SpreadsheetFormat::Ods:
      if (!OdsBytes(Sheet, bytes, error)) return fail(error);
      break;
    // Refused before any bytes are built or anything is written.
    case SpreadsheetFormat::Unknown: return fail(Tr("texts.sb_spreadsheettypes"));
  }
  if (!SaveBytesWhole(bytes, FileName, error)) return fail(error);
  return true;
}
