#include "controls/printer_support.h"

#include "platform/pdf_printer.h"
#include "platform/printers.h"

#include <QPrinter>
#include <QPrinterInfo>

void RegisterSystemPrinters() {
  QStringList names = QPrinterInfo::availablePrinterNames();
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
  return Printer.printerName() == name;
}

bool IsPDFPrinter(const QPrinter& Printer) {
  return Printer.outputFormat() == QPrinter::PdfFormat ||
         Printer.printerName().contains(QStringLiteral("PDF"));
}
