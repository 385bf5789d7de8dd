/*
 * Keeps one process-wide list of printer names and the index of the current one, which the setters
 * keep in range or at -1.
 */
#include "platform/printers.h"

namespace platform {

namespace {

struct PrinterState {
  QStringList names{kPdfPrinterName};
  int current = -1;
};

PrinterState& State() {
  static PrinterState state;
  return state;
}

}  // namespace

QStringList PrinterNames() { return State().names; }

void SetPrinterNames(const QStringList& Names) {
  State().names = Names;
  // A new list may be shorter, so the current choice is dropped rather than left pointing past its
  // end.
  State().current = -1;
}

void ResetPrinterNames() { SetPrinterNames({kPdfPrinterName}); }

int CurrentPrinterIndex() { return State().current; }

void SetCurrentPrinterIndex(int Index) {
  State().current = Index >= 0 && Index < State().names.size() ? Index : -1;
}

QString CurrentPrinterName() {
  const int i = State().current;
  return i >= 0 ? State().names.at(i) : QString();
}

}  // namespace platform
