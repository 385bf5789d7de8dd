// The system's printers beside the program's own PDF output, and QPrinter set up for the
// current printer (platform/printers.h), for printing through Qt's print support and its
// print dialog.
#pragma once

#include <QLocale>
#include <QPageSize>
#include <QString>

class QPrinter;

// Puts the system's printers (as the print system lists them) before the program's own
// PDF output in the printer list; the current printer is cleared. Call once the
// application exists, before SelectPDFPrinter.
void RegisterSystemPrinters();

// Sets Printer up for the current printer: the program's own PDF output writes PdfFileName
// at 600 dots per inch; a system printer is chosen by name. False when no printer is
// current, or when the PDF output has no file name.
bool SetUpPrinter(QPrinter& Printer, const QString& PdfFileName = {});

// Whether the printer writes PDF: Qt's PDF output, or a system printer named with "PDF"
// (what a user chose in the print dialog is checked with this).
bool IsPDFPrinter(const QPrinter& Printer);

// A4, or Letter where that is the paper people buy (the Americas' Letter countries).
QPageSize::PageSizeId LocalePaperSize(const QLocale& Locale = QLocale());
