/*
 * Holds one global pointer to the installed FileDialogs; Dialogs() falls back to a static
 * implementation that answers every request with an empty result.
 */
#include "core/file_dialogs.h"

namespace {

class CancelledDialogs final : public FileDialogs {
 public:
  QStringList OpenFileNames(const TFileDialogRequest&, bool) override { return {}; }
  QString SaveFileName(const TFileDialogRequest&) override { return {}; }
};

CancelledDialogs cancelled;
FileDialogs* current = nullptr;

}  // namespace

FileDialogs& Dialogs() { return current ? *current : cancelled; }

void SetFileDialogs(FileDialogs* dialogs) { current = dialogs; }
