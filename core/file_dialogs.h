// How model code and windows ask the user for file names without opening a dialog
// themselves: the program installs Qt's file dialogs, tests a script of answers.
#pragma once

#include <QString>
#include <QStringList>

struct TFileDialogRequest {
  QString Caption;
  QString Folder;         // where the dialog starts
  QString FileName;       // proposed name (save) or preselected file (open)
  QString Filter;         // Qt form: "PBN files (*.pbn);;All files (*)"
  QString DefaultSuffix;  // without the dot, added to a save name typed without one
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Existing files; empty when cancelled. One name at most unless Multiple.
  virtual QStringList OpenFileNames(const TFileDialogRequest& Request, bool Multiple) = 0;
  // A name to write; empty when cancelled. Overwriting is the caller's question.
  virtual QString SaveFileName(const TFileDialogRequest& Request) = 0;
};

// The implementation in force. Until one is set every dialog is cancelled, so a
// headless run never blocks and never writes where nobody chose.
FileDialogs& Dialogs();
// Does not take ownership; pass nullptr to restore the default.
void SetFileDialogs(FileDialogs* dialogs);
