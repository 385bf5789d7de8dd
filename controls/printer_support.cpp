/*
 * Builds the printer list with the program's PDF output last, and sets a QPrinter up for whichever
 * printer platform/printers reports as current: a PDF file at the PDF output's resolution, or a
 * system printer by name. IsPDFPrinter and LocalePaperSize answer questions about a chosen printer
 * and the default paper.
 */
#include "controls/printer_support.h"

#include "platform/pdf_printer.h"
#include "platform/printers.h"

#include <QPrinter>
#include <QPrinterInfo>

void RegisterSystemPrinters() {
  QStringList names = QPrinterInfo::availablePrinterNames();
  // Removing before appending keeps exactly one PDF entry, always at the end, even if the system
  // lists a printer of the same name.
  names.removeAll(platform::kPdfPrinterName);
  names.append(platform::kPdfPrinterName);
  platform::SetPrinterNames(names);
}

bool SetUpPrinter(QPrinter& Printer, const QString& PdfFileName) {
  const QString name = platform::CurrentPrinterName();
  if (name.isEmpty()) return false;
  if (name == platform::kPdfPrinterName) {
    if (PdfFileName.trimmed().isEmpty()) return false;
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(PdfFileName);
    // The print layouts count in 600-dpi dots (ScreenToPrinter).
    Printer.setResolution(platform::TPdfPrinter::kResolution);
    return true;
  }
  Printer.setOutputFormat(QPrinter::NativeFormat);
  Printer.setPrinterName(name);
  // Reading the name back tells whether the system accepted it.
  return Printer.printerName() == name;
}

bool IsPDFPrinter(const QPrinter& Printer) {
  return Printer.outputFormat() == QPrinter::PdfFormat ||
         Printer.printerName().contains(QStringLiteral("PDF"));
}

QPageSize::PageSizeId LocalePaperSize(const QLocale& Locale) {
  // An imperial-US locale gets Letter whatever its territory; the territory list then catches
  // metric locales in Letter countries.
  if (Locale.measurementSystem() == QLocale::ImperialUSSystem) return QPageSize::Letter;
  switch (Locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::CostaRica:
    case QLocale::Guatemala:
    case QLocale::PuertoRico: return QPageSize::Letter;
    default: return QPageSize::A4;
  }
}
