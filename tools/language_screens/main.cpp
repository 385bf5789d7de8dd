// Pictures of the windows a user reaches from the main window's menus, in one language
// at one zoom, for people to look at: the scoreboard, the filter report, the
// bottom-player dialog, the team scores and the custom dealer with its bidding box,
// each with its frame as the window manager draws it. Run under xvfb-run with a window
// manager (openbox) and the catalogues in the user's data folder; shots.sh beside it
// makes the usual set, the main window included:
//   language_screens OUTFOLDER DEALFILE CODE ZOOM
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/rect.h"
#include "core/translations.h"
#include "deals/dd_completion.h"
#include "deals/deal_file_globals.h"
#include "deals/filter_storage.h"
#include "deals/open_deal_file.h"
#include "deals/player_table.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/solver.h"
#include "reports/filter_report.h"
#include "reports/score_board.h"
#include "reports/team_score_card.h"
#include "sources/cust_dealer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// The window manager maps, frames and paints a new window a moment after it is shown.
void Settle(int ms = 600) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The window as on the screen, its frame and title bar included.
bool Shoot(QWidget& window, const QString& name) {
  window.move(0, 0);
  window.show();
  window.raise();
  window.activateWindow();
  Settle();
  const QRect area = window.frameGeometry();
  const QPixmap picture =
      QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  std::printf("%s\n", qPrintable(name));
  const bool saved = picture.save(name);
  window.hide();
  return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
  InitCoreModules();
  QApplication app(argc, argv);
  if (argc < 5) {
    std::fprintf(stderr, "usage: language_screens OUTFOLDER DEALFILE CODE ZOOM\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  const QString code = QString::fromLocal8Bit(argv[3]);
  const int zoom = QString::fromLocal8Bit(argv[4]).toInt();
  const auto found = std::find(LanguageCodes.begin(), LanguageCodes.end(), code);
  if (found == LanguageCodes.end()) {
    std::fprintf(stderr, "no language %s\n", argv[3]);
    return 2;
  }
  QTemporaryDir data;
  RecordingFeedback feedback;  // no message box stops the run
  const QString suffix = QStringLiteral("_%1_zoom%2.png").arg(code).arg(zoom);

  // The main window puts the language in force the way the Language menu does.
  TSolver solver;
  if (solver.StartupFailed) return 1;
  DataFolder = data.path();
  solver.LanguageClick(TLang(found - LanguageCodes.begin()));
  if (!CurrentCatalogue() && code != u"en") std::fprintf(stderr, "no catalogue for %s\n", argv[3]);
  QApplication::processEvents();
  Options.Zooming = true;
  for (const char16_t* window : {u"ScoreBoard", u"Filter", u"BP", u"Team", u"Main"})
    Options.Zoom(QStringView(window)) = zoom;
  Options.MainZoom = zoom;

  const QString deal = data.filePath(QFileInfo(QString::fromLocal8Bit(argv[2])).fileName());
  if (!QFile::copy(QString::fromLocal8Bit(argv[2]), deal)) return 1;
  QFile(deal).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  TBridgeINI file(deal, false);
  if (!file.IsValid()) return 1;
  FixedPlayerName = QStringLiteral("Zoë \\ Ann");
  // As the program builds the table: par and double-dummy results first, so that the
  // lists show them rather than the mark of a file without them.
  if (CompleteDDResults(file) != TCompletionResult::Done) return 1;
  if (BuildPlayerTable(file) != TBuildResult::Done) return 1;
  file.WriteData(QStringLiteral("0"), QStringLiteral("FilterNote"), QStringLiteral("No"));
  file.DealListSQL.Reset();
  file.CurrentID = QStringLiteral("1");
  bool ok = true;
  {
    Options.ShowBottomOnly = false;
    // Wide enough for every column: the list scrolls sideways in a narrower window.
    Options.WindowRect(u"ScoreBoard") = TRect(10, 10, 1590, 640);
    TScoreBoard board(file);
    ok = Shoot(board, out.filePath(QStringLiteral("scoreboard") + suffix)) && ok;
  }
  {
    TFilterReport report(file);
    report.resize(900, 720);
    ok = Shoot(report, out.filePath(QStringLiteral("filter_report") + suffix)) && ok;
  }
  {
    TGetFixedPlayer dialog(file);
    ok = Shoot(dialog, out.filePath(QStringLiteral("bottom_player") + suffix)) && ok;
  }
  {
    // The team match of the file's first deal, when it is one.
    TTeamScoreCard card;
    card.File = &file;
    card.CurrentID = QStringLiteral("1");
    ok = Shoot(card, out.filePath(QStringLiteral("team_scores") + suffix)) && ok;
  }
  {
    std::mt19937 rng(20261215);
    TCustDealer dealer(nullptr, rng);
    if (!dealer.Prepare(nullptr, [&](const QString&) { return data.filePath(QStringLiteral("custom.sql")); }))
      return 1;
    dealer.Hands.DealCard(0, 3, 14);
    ok = Shoot(dealer, out.filePath(QStringLiteral("custom_dealer") + suffix)) && ok;
    dealer.ButFinishDealing();
    dealer.AddBidBtnClick();
    dealer.BidPadClick(QStringLiteral("N1"));
    dealer.BidPadClick(QStringLiteral("XDblBtn"));
    ok = Shoot(dealer, out.filePath(QStringLiteral("custom_dealer_bidding") + suffix)) && ok;
    dealer.Output.Close();
  }
  for (const QString& text : feedback.texts()) std::fprintf(stderr, "message: %s\n", qPrintable(text));
  return ok ? 0 : 1;
}
