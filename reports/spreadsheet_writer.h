// Saving a worksheet as a spreadsheet file, in the format its extension names.
#pragma once

#include <QByteArray>
#include <QString>

class Worksheet;

enum class SpreadsheetFormat { Unknown, Xlsx, Ods };

// By the file name's extension, in any case: ".xlsx" or ".ods".
SpreadsheetFormat SpreadsheetFormatOf(const QString& FileName);

// Writes the sheet beside FileName and renames it over FileName only once it is
// whole, so a failure (no space, read-only folder, a sheet the format cannot hold)
// leaves an existing file as it was. False with ErrorText saying why; an extension
// other than ".xlsx" or ".ods" is refused before anything is written.
bool SaveWorksheet(const Worksheet& Sheet, const QString& FileName, QString* ErrorText = nullptr);

// The whole file's bytes in memory, or false with ErrorText. Used by SaveWorksheet;
// callers that want the file itself call SaveWorksheet.
bool XlsxBytes(const Worksheet& Sheet, QByteArray& Bytes, QString& ErrorText);
bool OdsBytes(const Worksheet& Sheet, QByteArray& Bytes, QString& ErrorText);
