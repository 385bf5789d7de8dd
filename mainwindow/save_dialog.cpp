#include "mainwindow/save_dialog.h"

#include <QDir>
#include <QFileDialog>

QString TSaveDialog::ChooseFile(const QString& AProposedName, const QString& AFolder, const QString& AFilter,
                                const QString& ADefaultSuffix) {
  // "PBN Bridge text file|*.pbn" in Qt's form "PBN Bridge text file (*.pbn)".
  const qsizetype bar = AFilter.indexOf(QLatin1Char('|'));
  const QString filter =
      bar < 0 ? AFilter : AFilter.left(bar) + QStringLiteral(" (") + AFilter.mid(bar + 1) + QLatin1Char(')');
  QFileDialog dialog(parent_, QString(), AFolder, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDefaultSuffix(ADefaultSuffix);
  dialog.selectFile(QDir(AFolder).filePath(AProposedName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  return dialog.selectedFiles().first();
}
