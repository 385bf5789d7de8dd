// The Options command, and the notes after start-up: a newer version, the translation hint.
#include "core/bridge_types.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/version_check.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/launch_switches.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver.h"
#include "mainwindow/version_dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWindow>

void TSolver::Options1Click() {
  QString keptPlayer, keptID;
  if (DealFile) {
    keptPlayer = FixedPlayerName;
    keptID = DealFile->CurrentGame.ID;
  }
  int result = 0;
  {
    TGetDDOptions dialog(this);
    result = dialog.exec();
  }
  if (result != TGetDDOptions::kOK) {
    // Zooming switched off in the dialog stays off whatever closed it, and puts this
    // window back to its design size at once, as it does every other window.
    if (Options.MainZoom != MainZoom) SetMainZoom(Options.MainZoom);
    return;
  }
  if (cardStyle_ != Options.CardStyle) SetCardStyle(Options.CardStyle);
  PlayDelay = Options.SlidingCards ? 1 : 0;
  SetColors();
  ZoomPending = true;
  SetMainZoom(Options.MainZoom);
  if (DealFile) {
    // A new bottom player: the file's deals are seen from someone else, from the first.
    // The list is read again in every case: a bottom player chosen here builds table
    // Player anew, which the list read before knows nothing of.
    if (FixedPlayerName != keptPlayer) keptID.clear();
    // A file whose bottom-player question was cancelled shows no deal until one is chosen.
    if (!keptID.isEmpty() || DealFile->HasRows(QStringLiteral("Player"))) RereadDealList(keptID);
  }
  AdjustWest(Options.WestArea);
  // The addresses of the donation page and of the problem reports may have changed.
  ApplyCommandStates();
}

void TSolver::StartVersionCheck() {
  // Pictures and timings stay free of notes.
  const TLaunchSwitches s = ParseLaunchSwitches(QCoreApplication::arguments());
  if (s.Screenshot.isEmpty()) QTimer::singleShot(50, this, [this] { ShowTranslationHint(); });
  if (Options.VersionPage.trimmed().isEmpty() ||
      !VersionCheckDue(Options.LastUpdateCheck, QDateTime::currentDateTime()))
    return;
  auto* check = new TVersionCheck(this);
  connect(check, &TVersionCheck::Finished, this, [this, check, s](const TVersionCheckResult& r) {
    check->deleteLater();
    if (!r.Newest.isEmpty()) NewestVersion = r.Newest;
    if (!r.Newer || !s.Screenshot.isEmpty() || s.StartupTime) return;
    auto* notice = new TNewVersionForm(this);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->open();  // modal to the window, without holding up the start
    Options.LastUpdateCheck = QDateTime::currentDateTime();
  });
  check->Start(Options.VersionPage, ProgramVersion);
}

void TSolver::ShowTranslationHint() {
  if (!TranslationHintDue(CurrentLanguage)) return;
  // A file named on the command line asks for its bottom player before this window is on
  // the screen. A note opened meanwhile would end up behind the window that comes up
  // afterwards and hold it, with nothing to be seen: the note waits until no other
  // dialog is up and the window shows.
  const QWindow* handle = windowHandle();
  if (QApplication::activeModalWidget() || !handle || !handle->isExposed()) {
    QTimer::singleShot(100, this, [this] { ShowTranslationHint(); });
    return;
  }
  auto* hint = new TTranslateForm(this);
  hint->setAttribute(Qt::WA_DeleteOnClose);
  hint->open();
}
