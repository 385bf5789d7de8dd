// The File menu's commands that make a deal file the open one: the open dialog, the
// recent files, the saved online hand-history page; and the two routines they end
// in, OpenFiles and FileWasOpened.
#include "controls/color_panel.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/file_dialogs.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/progress_feedback.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/filter_storage.h"
#include "deals/open_deal_file.h"
#include "deals/player_table.h"
#include "deals/report_state.h"
#include "deals/seat.h"
#include "deals/sqlite_db.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/comment_form.h"
#include "mainwindow/open_hooks.h"
#include "mainwindow/player_table_form.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <chrono>

std::function<bool(const QString& Source, const QString& Target)> ImportBBOddbHook;

namespace {

QString NativeFolderOf(const QString& FileName) {
  return QDir::toNativeSeparators(QFileInfo(FileName).absolutePath());
}

// What keeps a chosen name from being opened, found before anything is closed: a
// name that is gone (opening it would make an empty database of it), a kind the
// program cannot read, an empty file that claims to be a deal file, or a database
// without games (opening it would write the deal tables into it). A file that is
// no database at all is left to the deal file's own check, which says what it found.
QString RefusalOf(const QString& FileName) {
  const QFileInfo info(FileName);
  if (!info.isFile()) return Tr("texts.sb_nolonger") + QStringLiteral("\n") + FileName;
  const QString suffix = info.suffix().toLower();
  if (suffix != QLatin1String("sql") && suffix != QLatin1String("pbn") && suffix != QLatin1String("lin"))
    return Tr("texts.sb_readabletypes") + QStringLiteral("\n") + FileName;
  if (suffix != QLatin1String("sql")) return QString();
  if (info.size() == 0) return Tr("texts.sb_emptyfile").arg(FileName);
  SqlDatabase peek;
  if (!peek.Open(FileName, SqlDatabase::OpenMode::ReadOnly) || !peek.IsDatabase()) return QString();
  bool hasGame = false;
  {
    SqlQuery tables(peek);
    hasGame =
        tables.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='Game'")) &&
        !tables.Eof();
  }
  peek.Close();
  return hasGame ? QString() : Tr("texts.s_nodata") + QStringLiteral("\n") + FileName;
}

// The deal list of a big file is read in steps while the window waits for the user,
// each short enough that a key pressed meanwhile is answered at once. The chain
// follows whatever list the open file holds and ends when it is read.
void FillDealListWhenIdle(QObject* Context) {
  if (!DealFile || !DealFile->DealList.LoadMore(std::chrono::milliseconds(8))) return;
  QTimer::singleShot(0, Context, [Context] { FillDealListWhenIdle(Context); });
}

}  // namespace

void TSolver::ConnectOpenCommands() {
  AskBottomPlayer = [](TSolver& Main) {
    if (!DealFile) return 0;
    TGetFixedPlayer dialog(*DealFile, &Main);
    return dialog.exec();
  };
  connect(Commands.OpenBridgeFile1, &QAction::triggered, this, [this] { OpenBridgeFile1Click(); });
  connect(Controls.OpenFileBtn, &QAbstractButton::clicked, this, [this] { OpenBridgeFile1Click(); });
  connect(Menus.Openrecentbridgefile1, &QMenu::aboutToShow, this, [this] { Openrecentbridgefile1Click(); });
  for (int i = 0; i < 8; ++i)
    connect(Commands.RecentFiles[size_t(i)], &QAction::triggered, this, [this, i] { RecentFileClick(i); });
  connect(Commands.OpenBBOddb, &QAction::triggered, this, [this] { DownloadBBOddbClick(); });
  connect(Commands.MenuItem9, &QAction::triggered, this, [this] { Reportproblems1Click(); });
}

void TSolver::OpenBridgeFile1Click() {
  TFileDialogRequest request;
  request.Caption = Tr("Solver.OpenBridgeFile1");
  request.Folder = DataFolder;
  request.Filter = Tr("texts.sb_filterdealfiles");
  const QStringList names = Dialogs().OpenFileNames(request, true);
  if (!names.isEmpty()) OpenFiles(names);
}

void TSolver::Openrecentbridgefile1Click() {
  for (size_t i = 0; i < 8; ++i) Commands.RecentFiles[i]->setText(Options.RecentFiles[i]);
  ApplyCommandStates();
}

void TSolver::RecentFileClick(int Index) {
  const QString name = Index >= 0 && Index < 8 ? Options.RecentFiles[size_t(Index)] : QString();
  // The entry stays in the list: the file may come back (a drive not mounted).
  if (name.isEmpty() || !QFileInfo(name).isFile()) {
    Feedback().Information(Tr("texts.sb_nolonger") +
                           (name.isEmpty() ? QString() : QStringLiteral("\n") + name));
    return;
  }
  OpenFiles({name});
}

bool TSolver::OpenFiles(const QStringList& Names) {
  if (Names.isEmpty()) return false;
  if (Names.size() > 1) {
    if (!MergeSelectedFiles(Names)) return false;
    FileWasOpened();
    return DealFile != nullptr;
  }
  const QString name = QFileInfo(Names.first()).absoluteFilePath();
  const QString refusal = RefusalOf(name);
  if (!refusal.isEmpty()) {
    Feedback().Information(refusal);
    return false;
  }
  const QString previous = DealFile ? DealFile->FullName : QString();
  const QString previousID = DealFile ? DealFile->CurrentGame.ID : QString();
  if (!CloseDealFile()) return false;
  DataFolder = NativeFolderOf(name);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto* file = new TBridgeINI(name, true);
  QApplication::restoreOverrideCursor();
  bool opened = file->IsValid() && file->HasRows(QStringLiteral("Game"));
  if (file->IsValid() && !opened) Feedback().Information(Tr("texts.s_nodata") + QStringLiteral("\n") + name);
  if (!opened) {
    // The window already shows nothing of a file (CloseDealFile).
    delete file;
    // The user chose another file, not to lose the one that was open.
    if (!previous.isEmpty() && QFileInfo(previous).isFile() && previous != name) {
      auto* again = new TBridgeINI(previous, false);
      if (again->IsValid()) {
        DealFile = again;
        CurrentGame = &DealFile->CurrentGame;
        DataFolder = NativeFolderOf(previous);
        FileWasOpened();
        if (DealFile && !previousID.isEmpty() && DealFile->DealList.Locate(previousID))
          NextDealClick(nullptr);
      } else {
        delete again;
      }
    }
    return false;
  }
  DealFile = file;
  CurrentGame = &DealFile->CurrentGame;
  FixedPlayerName = DealFile->ReadData(QStringLiteral("0"), QStringLiteral("FixedPlayer"), QString());
  if (!FixedPlayerName.isEmpty()) Options.FixedPlayer = FixedPlayerName;
  // The file's own bottom player decides which seat is drawn at the bottom and how the
  // reports title their seat columns: nothing of the file open before carries over. A
  // table built without one stored follows the seats' players, South by default.
  const int choice = BottomSeatChoice(FixedPlayerName);
  if (choice >= 0)
    Options.BottomSeat = choice;
  else if (DealFile->HasRows(QStringLiteral("Player")))
    Options.BottomSeat = 4;
  FileWasOpened();
  return true;
}

void TSolver::FileWasOpened() {
  if (!DealFile) return;
  damageReported_.clear();
  DataFolder = NativeFolderOf(DealFile->FullName);
  AddRecentDealFile(DealFile->FullName);
  ApplyCommandStates();
  // Named from now on, while its bottom player is asked for too.
  ShowFileTitle();
  if (!DealFile->HasRows(QStringLiteral("Game"))) {
    Feedback().Information(Tr("texts.sb_norecords"));
    return;
  }
  // The file's own point count, before its statistics are built: the category codes
  // of its games follow it, never the count chosen in the file open before.
  bool isNumber = false;
  const int points =
      DealFile->ReadData(QStringLiteral("0"), QStringLiteral("PtType"), QString()).toInt(&isNumber);
  PointsShown = isNumber ? points : 0;
  // Stopped (Esc) or failed while the Player table was built: the deals are shown
  // game by game with every double-dummy table finished so far; only a bottom player
  // not chosen leaves the window without a deal.
  bool withoutTable = false;
  if (!DealFile->HasRows(QStringLiteral("Player")) && AskBottomPlayer) {
    EscapePressed = false;
    const int asked = AskBottomPlayer(*this);
    withoutTable = (asked == 1 && EscapePressed) || asked == TPlayerTableForm::FailedResult;
    EscapePressed = false;
    if (asked != 1 && !withoutTable) {
      // The file stays open, named in the title, with no deal of it on the table.
      LastShownID.clear();
      DealFile->CurrentGame.ID.clear();
      ShowNoDeal();
      Table->setFocus();
      return;
    }
  }
  TFillRecord& game = DealFile->CurrentGame;
  game.Participants.Clear();
  game.ParticipantIDs.clear();
  game.SortedParticipantIDs.clear();
  DealFile->DealListSQL.Reset();
  for (TSeat* seat : Seats) seat->FaceUp = true;
  RereadDealList(QString());
  // The table has the keys whatever the first deal holds: a passed-out deal or one
  // without a contract does not reach the play's own focus step, and the window would
  // hand the keys to its first button (Space opening a file again).
  Table->setFocus();
  ZoomPending = true;
  FormResize();
}

void TSolver::RereadDealList(const QString& ShowID) {
  if (!DealFile || DealFileVanished()) return;
  DealFile->ReadIDRange();
  // Games may have come, gone or changed: the tables of a deal are listed again.
  DealFile->TableIDsDeal = QStringLiteral("xxx");
  DealFile->RunDealList();
  TDealList& list = DealFile->DealList;
  // A file without Player statistics (opened without asking for a bottom player, or
  // their building stopped) is walked game by game.
  if (list.IsEmpty() && !DealFile->HasRows(QStringLiteral("Player"))) list.LoadAllGames(DealFile->Connection);
  TFillRecord& game = DealFile->CurrentGame;
  LastShownID.clear();
  // A pending edit of the auction grid belongs to a record that is read again.
  BidGridEdit.clear();
  if (!ShowID.isEmpty() && list.Locate(ShowID)) {
    game.ID = ShowID;
    MovingToDeal = false;
    TargetDeal = list.CurrentDeal();
    ProcessDeal(false);
  } else {
    // The first deal, reached as a move is: at the table of the bottom player.
    list.First();
    if (list.IsEmpty()) game.ID = DealFile->FirstID;
    NavShift = Qt::NoModifier;
    NextDealClick(nullptr);
  }
  ApplyCommandStates();
  FillDealListWhenIdle(this);
}

bool TSolver::OpenDealFile(const QString& FileName) {
  // Programmatic opening (command line, tools, tests): the file's first deal is shown
  // without asking for a bottom player.
  const auto ask = std::move(AskBottomPlayer);
  AskBottomPlayer = nullptr;
  const bool opened = OpenFiles({FileName});
  AskBottomPlayer = ask;
  return opened;
}

void TSolver::DownloadBBOddbClick() {
  if (!ImportBBOddbHook) return;
  TFileDialogRequest page;
  page.Folder = Options.DownloadFolder;
  page.FileName = QStringLiteral("BBO.ddb");
  page.Filter = Tr("texts.sb_filterddb");
  const QStringList source = Dialogs().OpenFileNames(page, false);
  if (source.isEmpty()) return;
  TFileDialogRequest target;
  target.Folder = DataFolder;
  target.FileName = Options.FixedPlayer;
  target.Filter = Tr("texts.sb_filtersql");
  target.DefaultSuffix = QStringLiteral("sql");
  const QString name = Dialogs().SaveFileName(target);
  if (name.isEmpty()) return;
  if (!ImportBBOddbHook(source.first(), name) || !DealFile) return;
  const QString made = DealFile->FullName;
  OpenFiles({made});
  SaveSettings();
}

void TSolver::Reportproblems1Click() {
  QString text = Tr("texts.s_report");
  text.replace(QStringLiteral("%ADDRESS%"), Options.ReportAddress.trimmed());
  Feedback().Information(text);
}

void TSolver::FreeDealFile(bool CommitFirst) {
  if (!DealFile) return;
  if (CommitFirst) DealFile->Commit();
  delete DealFile;
  DealFile = nullptr;
  CurrentGame = nullptr;
}

bool TSolver::CloseDealFile() {
  // The notes of the deal shown go back to its file before that file closes.
  if (CommentForm && !CommentForm->ReleaseDeal(QString())) return false;
  CommentDealID.clear();
  // The statistics lists and the filter report's page are the closed file's.
  FreeFilterLists();
  ReportState().FileOpened();
  FinishAllSlides();
  CleanTable();
  FreeDealFile(true);
  // Nothing of it stays in view while the next file is made ready (merged, converted,
  // its bottom player asked for).
  LastShownID.clear();
  ShowNoDeal();
  ShowFileTitle();
  return true;
}
