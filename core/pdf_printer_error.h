// The program's own PDF output says why it failed as a code; this puts it in words.
#pragma once

#include <QString>

namespace platform {
class TPdfPrinter;
}

// Why the last document of Printer failed, in the language in force; empty when it did not.
QString PdfPrinterError(const platform::TPdfPrinter& Printer);
