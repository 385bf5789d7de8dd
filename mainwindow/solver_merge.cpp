// Several files chosen in the open dialog: the merge dialog lists them, and they are
// merged into a new deal file (deals/merge_files.h), which becomes the open one.
#include "core/bridge_types.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/merge_files.h"
#include "deals/open_deal_file.h"
#include "deals/write_target.h"
#include "mainwindow/merge_dialog.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>

namespace {

QString OpenFileMessage(const QString& name) { return Tr("texts.sb_openfilename").arg(name); }

}  // namespace

bool TSolver::MergeSelectedFiles(const QStringList& Names) {
  TNewFilename dialog(this);
  dialog.SelectedFiles = Names;
  if (!dialog.FormShow()) return false;
  QString target;
  QStringList rows;
  for (;;) {
    if (dialog.exec() != 1) return false;
    target = dialog.MergedFileName;
    rows = dialog.RowFiles();
    // The base is copied before the others are read: a listed file as the target
    // would be lost.
    const auto listed = std::find_if(rows.cbegin(), rows.cend(),
                                     [&](const QString& file) { return MapsOntoFile(target, file); });
    if (listed != rows.cend()) {
      Feedback().Information(Tr("texts.sb_mergetargetlisted").arg(target));
      continue;
    }
    if (DealFile && MapsOntoFile(target, DealFile->FullName)) {
      Feedback().Information(OpenFileMessage(target));
      continue;
    }
    if (QFileInfo::exists(target) && !Feedback().YesNo(TrReplaceFile)) continue;
    break;
  }
  DataFolder = QFileInfo(rows.first()).absolutePath();
  EscapePressed = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TMergeFilesOutcome outcome = MergeDealFiles(rows, target);
  QApplication::restoreOverrideCursor();
  if (outcome.kind == TMergeFilesOutcome::Failed) {
    const QString kept = QFileInfo::exists(target)
                             ? QStringLiteral("\n\n") + Tr("texts.sb_leftasitwas").arg(target)
                             : QString();
    Feedback().Information(Tr("texts.sb_unabletomerge").arg(target, outcome.error) + kept);
    return false;
  }
  if (outcome.kind == TMergeFilesOutcome::Stopped)
    Feedback().Information(Tr("texts.sb_mergestopped").arg(outcome.filesMerged).arg(outcome.files).arg(target) +
                           QStringLiteral("\n\n") + MergeReport(outcome.outcomes));
  // The merged file replaces the open one; the opening steps are the caller's.
  if (!CloseDealFile()) return false;
  // Opened with the duplicate check: games the files had in common, or one file held
  // twice, are counted and the user decides whether they go.
  auto* merged = new TBridgeINI(target, true);
  if (!merged->IsValid()) {
    delete merged;
    return false;
  }
  DealFile = merged;
  CurrentGame = &DealFile->CurrentGame;
  DealFile->CurrentGame.UsePlayerTable = false;
  return true;
}
