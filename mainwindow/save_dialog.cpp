/*
 * Asks the user for a file to save to. It rewrites a filter given as "description|pattern" into
 * Qt's "description (pattern)" form, then hands the folder, proposed name, filter and default
 * suffix to the shared file dialogs.
 */
#include "mainwindow/save_dialog.h"

#include "core/file_dialogs.h"

QString TSaveDialog::ChooseFile(const QString& AProposedName, const QString& AFolder, const QString& AFilter,
                                const QString& ADefaultSuffix) {
  Q_UNUSED(parent_);
  // "PBN Bridge text file|*.pbn" in Qt's form "PBN Bridge text file (*.pbn)".
  const qsizetype bar = AFilter.indexOf(QLatin1Char('|'));
  TFileDialogRequest request;
  request.Folder = AFolder;
  request.FileName = AProposedName;
  // Only the first bar splits the filter; a filter with no bar is passed on unchanged.
  request.Filter =
      bar < 0 ? AFilter : AFilter.left(bar) + QStringLiteral(" (") + AFilter.mid(bar + 1) + QLatin1Char(')');
  request.DefaultSuffix = ADefaultSuffix;
  return Dialogs().SaveFileName(request);
}
