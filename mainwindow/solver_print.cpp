// The File menu's screen print and clipboard copy.
#include "core/bridge_types.h"
#include "core/file_dialogs.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/deal_file_globals.h"
#include "mainwindow/deal_text.h"
#include "mainwindow/screen_pdf.h"
#include "mainwindow/solver.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

// Grabs the central widget, asks for a PDF name under DataFolder, then writes the picture at the
// locale's paper size and reports either success or the writer's reason. A cancelled dialog
// returns an empty name, which ends the command with nothing written.
void TSolver::Print1Click() {
  // The picture first: the save dialog must not be in it.
  const QImage picture = centralWidget()->grab().toImage();
  TFileDialogRequest request;
  request.Caption = Tr("Solver.Print1");
  request.Folder = DataFolder;
  request.FileName = QDir(DataFolder).filePath(QStringLiteral("Quorbel screen.pdf"));
  request.Filter = Tr("texts.sb_filterpdf");
  request.DefaultSuffix = QStringLiteral("pdf");
  const QString fileName = Dialogs().SaveFileName(request);
  if (fileName.isEmpty()) return;
  QString reason;
  // The wait cursor covers only the write; it is restored before either message, so no note is
  // shown under it.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written = WriteScreenPdf(picture, fileName, LocalePaperSize(), reason);
  QGuiApplication::restoreOverrideCursor();
  if (written)
    Feedback().Information(Tr("texts.s_pdfcreated") + QStringLiteral("\n\n") +
                           QDir::toNativeSeparators(fileName));
  else
    Feedback().Information(Tr("texts.s_pdfnotwritten") + QStringLiteral("\n\n") +
                           QDir::toNativeSeparators(fileName) + QStringLiteral("\n") + reason);
}

void TSolver::Copydealtoclipboard1Click() {
  // There is nothing to copy without a loaded file and the bid grid. The text is built from the
  // grid and the seat shown at the bottom.
  if (!DealFile || !BidGrid) return;
  QGuiApplication::clipboard()->setText(DealToText(*BidGrid, ShownBottomSeat));
}
