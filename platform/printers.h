// The printers the program may print to, and which one is current. Qt's own PDF output
// (TPdfPrinter) is always among them under kPdfPrinterName; a program linking Qt's print
// support may put the system's printers before it.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

inline const QString kPdfPrinterName = QStringLiteral("Quorbel Print to PDF");

// The names in order; by default only kPdfPrinterName.
QStringList PrinterNames();
// Replaces the list (the program's print support; tests). ResetPrinterNames restores it.
void SetPrinterNames(const QStringList& Names);
void ResetPrinterNames();

// Index into PrinterNames of the current printer; -1 when none is current.
int CurrentPrinterIndex();
void SetCurrentPrinterIndex(int Index);
// Empty when none is current.
QString CurrentPrinterName();

}  // namespace platform
