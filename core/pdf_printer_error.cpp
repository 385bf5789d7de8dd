/*
 * Puts a PDF printer's failure code into translated words, empty when nothing failed.
 */
#include "core/pdf_printer_error.h"

#include "core/translations.h"
#include "platform/pdf_printer.h"

QString PdfPrinterError(const platform::TPdfPrinter& Printer) {
  switch (Printer.Failure()) {
    case platform::TPdfFailure::None:
      return {};
    case platform::TPdfFailure::AlreadyPrinting:
      return Tr("texts.sh_pdfbusy");
    case platform::TPdfFailure::NoFileName:
      return Tr("texts.sh_pdfnoname");
    // Leaves the switch so that the message naming the printer's file, built below it, is
    // returned.
    case platform::TPdfFailure::CannotWrite:
      break;
  }
  return Tr("texts.sh_pdfnotwritten").arg(Printer.FileName());
}
