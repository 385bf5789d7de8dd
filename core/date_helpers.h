// Dates found in texts and file names, written as PBN dates "yyyy.mm.dd".
#pragma once

#include <QDateTime>
#include <QString>

// "Mar 5, 2021" -> "2021.03.05". Empty when the first comma is at position 4 or before.
// A month name that is not one of the twelve English three-letter names gives month 00;
// a day or year that is no number gives 00 or 0000.
QString MonthDateToPBN(const QString& S);

// The first real calendar date in a file name written yyyy-mm-dd (year 1981 to 2199),
// mm-dd-yy or mm-dd-yyyy, as "yyyy.mm.dd"; empty when there is none. Two-digit years up
// to 50 are 20xx, the others 19xx.
QString DateFromFileName(const QString& FileName);

// The file's last-modification time; an invalid QDateTime when there is no such file.
QDateTime GetFileDate(const QString& FileName);
