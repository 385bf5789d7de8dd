// The main window's file commands: saving and exporting the open deal file or part of
// it, the copy sorted by date and the recalculation of the double-dummy results (the
// merge of chosen files is in solver_merge.cpp). The writing itself is the deal
// model's (deals/save_deals.h, deals/sorted_copy.h): each writes a new file beside its
// target and puts it in place only when it is complete.
#include "core/bridge_types.h"
#include "core/file_dialogs.h"
#include "core/options.h"
#include "core/progress_feedback.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/dd_completion.h"
#include "deals/deal_file_globals.h"
#include "deals/main_query.h"
#include "deals/open_deal_file.h"
#include "deals/save_deals.h"
#include "deals/sorted_copy.h"
#include "deals/write_target.h"
#include "mainwindow/player_table_form.h"
#include "mainwindow/save_dialog.h"
#include "mainwindow/solver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The commands that need an open deal file; submenus by their own action.
QString OpenFileMessage(const QString& name) { return Tr("texts.sb_openfilename").arg(name); }

}  // namespace

void TSolver::ConnectFileCommands() {
  const auto wire = [this](QAction* action, auto slot) { connect(action, &QAction::triggered, this, slot); };
  const TSolverCommands& c = Commands;
  wire(c.MenuItem14, [this]() { SaveEntireFile(0); });
  wire(c.MenuItem15, [this]() { SaveEntireFile(1); });
  wire(c.SavetoCSV, [this]() { SaveEntireFile(2); });
  wire(c.MenuItem17, [this]() { SaveFilteredHands(0); });
  wire(c.MenuItem18, [this]() { SaveFilteredHands(1); });
  wire(c.SavetoCSVFilter, [this]() { SaveFilteredHands(2); });
  wire(c.MenuItem16, [this]() { SaveSQLFile(); });
  wire(c.MenuItem19, [this]() { SavePBNFile(); });
  wire(c.SortOnDate, [this]() { SortOnDateClick(); });
  wire(c.RecalcDD, [this]() { RecalcDDClick(); });
  ConnectContractCommands();
}

void TSolver::SavetoFileType(int Scope, int FileType) {
  if (!DealFile || !DealFile->IsValid()) return;
  if (!SaveDialog) SaveDialog = std::make_shared<TSaveDialog>(this);
  const QString ext = FileType == 1   ? QStringLiteral(".PBN")
                      : FileType == 2 ? QStringLiteral(".CSV")
                                      : QStringLiteral(".SQL");
  const QFileInfo open(DealFile->FullName);
  // For SQL that names the open file itself; the save then proposes a dated name.
  const QString proposed = open.absoluteDir().filePath(open.completeBaseName() + ext);
  SaveDealsAs(*DealFile, *SaveDialog, Scope, proposed, {}, QStringLiteral("DD"), ext);
}

void TSolver::SaveEntireFile(int FileType) {
  if (!DealFile || !DealFile->IsValid()) return;
  if (FileType == 1) {
    // PBN takes every game of the file, also those the deal list leaves out.
    SavetoFileType(ssWholeFile, FileType);
    return;
  }
  // The unfiltered deal list for this save only: the filter of the report stays.
  const TMainQuery kept = DealFile->DealListSQL;
  DealFile->DealListSQL.Reset();
  SavetoFileType(ssDealList, FileType);
  if (DealFile) DealFile->DealListSQL = kept;
}

void TSolver::SaveFilteredHands(int FileType) { SavetoFileType(ssDealList, FileType); }

void TSolver::SaveSQLFile() {
  if (!DealFile || !DealFile->IsValid()) return;
  if (!SaveDialog) SaveDialog = std::make_shared<TSaveDialog>(this);
  SaveDealsAs(*DealFile, *SaveDialog, ssCurrentGame, QString(), {}, QStringLiteral("DD"),
              QStringLiteral(".SQL"));
}

void TSolver::SavePBNFile() {
  if (!DealFile || !DealFile->IsValid()) return;
  if (!SaveDialog) SaveDialog = std::make_shared<TSaveDialog>(this);
  SaveDealsAs(*DealFile, *SaveDialog, ssCurrentGame, QString(), {}, QStringLiteral("DD"),
              QStringLiteral(".PBN"));
}

void TSolver::SortOnDateClick() {
  if (!DealFile || !DealFile->IsValid()) return;
  TFileDialogRequest request;
  request.Folder = DataFolder;
  request.FileName = QFileInfo(DealFile->FullName).fileName() + QStringLiteral(" by date");
  request.Filter = Tr("texts.sb_filtersql");
  request.DefaultSuffix = QStringLiteral("sql");
  QString target;
  for (;;) {
    const QString chosen = Dialogs().SaveFileName(request);
    if (chosen.isEmpty()) return;
    request.FileName = QFileInfo(chosen).fileName();
    request.Folder = QFileInfo(chosen).absolutePath();
    // The copy is a deal file: whatever extension was typed, it is written as ".sql".
    target = DealFileTargetName(chosen);
    if (MapsOntoFile(target, DealFile->FullName)) {
      Feedback().Information(OpenFileMessage(target));
      continue;
    }
    if (QFileInfo::exists(target) && !Feedback().YesNo(TrReplaceFile)) continue;
    break;
  }
  repaint();
  EscapePressed = false;
  Options.FixedPlayer = FixedPlayerName;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TSortedCopyOutcome outcome = CopySortedByDate(*DealFile, target);
  QApplication::restoreOverrideCursor();
  if (outcome.kind == TSortedCopyOutcome::Failed) {
    const QString kept = QFileInfo::exists(target)
                             ? QStringLiteral("\n\n") + Tr("texts.sb_leftasitwas").arg(target)
                             : QString();
    Feedback().Information(Tr("texts.sb_unabletowrite").arg(target, outcome.error) + kept);
    return;
  }
  if (outcome.kind == TSortedCopyOutcome::Stopped)
    Feedback().Information(Tr("texts.sb_copystopped").arg(outcome.copied).arg(outcome.total).arg(target));
  DataFolder = QFileInfo(target).absolutePath();
  OpenFiles({target});
}

void TSolver::RecalcDDClick() {
  if (!DealFile || !DealFile->IsValid()) return;
  EscapePressed = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // No table is marked missing first: each batch replaces its deals' tables and par
  // when it is committed, so a stop or a failure keeps every other deal as it was.
  const TCompletionResult result = CompleteDDResults(*DealFile, true);
  QApplication::restoreOverrideCursor();
  // Batches committed before a stop or a failure changed their deals' tables: table
  // Player is built again in every case, so its figures never describe the old ones.
  {
    TPlayerTableForm form(*DealFile, this);
    form.SkipCompletion();
    form.exec();
  }
  if (result == TCompletionResult::Aborted) {
    Feedback().Information(Tr("texts.sb_recalcstopped"));
  } else if (result == TCompletionResult::Failed) {
    Feedback().Information(Tr("texts.sb_recalcfailed"));
  }
  if (!DealFile) return;
  // The deals are walked unfiltered from the first, on the table just built.
  DealFile->DealListSQL.Reset();
  RereadDealList(QString());
}
