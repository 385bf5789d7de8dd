// The main window's picture on one landscape PDF page: what "Print Screen to PDF" writes.
#pragma once

#include <QLocale>
#include <QPageSize>
#include <QString>

class QImage;

// A4, or Letter where that is the paper people buy (the Americas' Letter countries).
QPageSize::PageSizeId LocalePaperSize(const QLocale& Locale = QLocale());

// Writes Picture on one landscape page of PageSize with margins of three quarters of an
// inch, as large as the page allows while keeping its proportions. The file is written
// beside FileName and renamed over it only when whole, so an old file stays as it was
// when writing fails; false then, with the reason.
bool WriteScreenPdf(const QImage& Picture, const QString& FileName, QPageSize::PageSizeId PageSize,
                    QString& Reason);
