#include "controls/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace {

void Prepare(QFileDialog& dialog, const TFileDialogRequest& Request) {
  dialog.setWindowTitle(Request.Caption);
  if (!Request.Filter.isEmpty()) dialog.setNameFilter(Request.Filter);
  if (!Request.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(Request.DefaultSuffix);
  if (!Request.FileName.isEmpty()) dialog.selectFile(QDir(Request.Folder).filePath(Request.FileName));
}

}  // namespace

QStringList QtFileDialogs::OpenFileNames(const TFileDialogRequest& Request, bool Multiple) {
  QFileDialog dialog(parent_, Request.Caption, Request.Folder);
  Prepare(dialog, Request);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(Multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString QtFileDialogs::SaveFileName(const TFileDialogRequest& Request) {
  QFileDialog dialog(parent_, Request.Caption, Request.Folder);
  Prepare(dialog, Request);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The callers ask about overwriting in their own words, or refuse the target.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}
