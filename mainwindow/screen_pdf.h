// The main window's picture on one landscape PDF page: what "Print Screen to PDF" writes.
#pragma once

#include "controls/printer_support.h"

#include <QPageSize>
#include <QString>

class QImage;

// Writes Picture on one landscape page of PageSize with margins of three quarters of an
// inch, as large as the page allows while keeping its proportions. The file is written
// beside FileName and renamed over it only when whole, so an old file stays as it was
// when writing fails; false then, with the reason.
bool WriteScreenPdf(const QImage& Picture, const QString& FileName, QPageSize::PageSizeId PageSize,
                    QString& Reason);
