#include "controls/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// QFileDialog takes a folder that does not exist for a folder and a file name: it
// starts in the working folder (or the one above, where that exists) with the last
// part typed in the name box, and Open then looks for a file of that name. The default
// data folder does not exist before the first file is kept there, so the dialogs start
// in the nearest folder above it that does.
QString ExistingFolder(const QString& Folder) {
  if (Folder.isEmpty()) return Folder;
  QString folder = QDir::cleanPath(QFileInfo(Folder).absoluteFilePath());
  while (!QFileInfo(folder).isDir()) {
    const QString above = QFileInfo(folder).absolutePath();
    if (above == folder) break;
    folder = above;
  }
  return folder;
}

void Prepare(QFileDialog& dialog, const TFileDialogRequest& Request, const QString& Folder) {
  dialog.setWindowTitle(Request.Caption);
  if (!Request.Filter.isEmpty()) dialog.setNameFilter(Request.Filter);
  if (!Request.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(Request.DefaultSuffix);
  if (!Request.FileName.isEmpty()) dialog.selectFile(QDir(Folder).filePath(Request.FileName));
}

}  // namespace

QStringList QtFileDialogs::OpenFileNames(const TFileDialogRequest& Request, bool Multiple) {
  const QString folder = ExistingFolder(Request.Folder);
  QFileDialog dialog(parent_, Request.Caption, folder);
  Prepare(dialog, Request, folder);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(Multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString QtFileDialogs::SaveFileName(const TFileDialogRequest& Request) {
  const QString folder = ExistingFolder(Request.Folder);
  QFileDialog dialog(parent_, Request.Caption, folder);
  Prepare(dialog, Request, folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The callers ask about overwriting in their own words, or refuse the target.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}
