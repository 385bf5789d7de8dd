// Pictures of the main window with a deal dealt into the four seats, once per
// card style, and of the card play in hands as text (style 0) and in pictures
// (style 2): the start of play, a trick with two cards out and the trick
// counts of the seat to play, and East's hand face down. For people to look at:
//   window_screens DEALFILE OUTFOLDER
// The first deal of DEALFILE should have a contract and a recorded play of at
// least two cards. Run it under xvfb-run (or QT_QPA_PLATFORM=offscreen) after
// building the target.
//
// One picture of the window as the program shows it at start:
//   window_screens --screenshot=OUT.png [--language=CODE] [--zoom=N] [--size=WxH]
//                  [--west=0|1] [--game=ID|CONTRACT] DEALFILE
// takes the program's own start-up road with these switches (see
// mainwindow/launch_switches.h); shots.sh beside it makes the usual set.
#include "controls/message_box_feedback.h"
#include "core/bridge_types.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "deals/dds_binding.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/play_engine.h"
#include "deals/seat.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

namespace {

bool Save(TSolver& solver, const QString& name) {
  QApplication::processEvents();
  const bool saved = solver.grab().save(name);
  std::printf("%s\n", qPrintable(name));
  return saved;
}

// The double-dummy value of every card the seat to play may play, on its cards.
void ShowTrickCounts() {
  const TFillRecord& game = DealFile->CurrentGame;
  const bool defenders = game.DefendersOnPlay();
  SolvePosition(3, defenders, game.Strain, -1);
  TSeatView* view = SeatViews[SeatToPlay & 3];
  view->MarkCardTricks(CardTrickValues(game.Level + 6, defenders));
  view->ShowHand();
}

// The play pictures of one card style; false when a picture could not be written.
bool PlayPictures(TSolver& solver, const QString& file, const QString& out, int style) {
  solver.SetCardStyle(style);
  if (!solver.OpenDealFile(file)) return false;
  ShowTrickCounts();
  bool ok = Save(solver, QStringLiteral("%1/play_start_style%2.png").arg(out).arg(style));
  for (int i = 0; i < 2; ++i) {
    CurrentCard = NextRecordedCard(DealFile->CurrentGame);
    solver.MakePlay(1);
  }
  ShowTrickCounts();
  ok = Save(solver, QStringLiteral("%1/play_two_cards_out_style%2.png").arg(out).arg(style)) && ok;
  Seats[East]->FaceUp = false;
  solver.ShowHands();
  ok = Save(solver, QStringLiteral("%1/play_east_face_down_style%2.png").arg(out).arg(style)) && ok;
  Seats[East]->FaceUp = true;
  return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  InitCoreModules();
  QApplication app(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (qstrncmp(argv[i], "--", 2) != 0) continue;
    // The window reads the switches itself when it shows, and closes after the picture.
    TSolver solver;
    if (solver.StartupFailed) return 1;
    solver.show();
    return app.exec();
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_screens DEALFILE OUTFOLDER\n");
    return 2;
  }
  // Nothing may wait for a click here.
  RecordingFeedback feedback;
  const QString out = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(out);
  int status = 0;
  {
    TSolver solver;
    if (solver.StartupFailed) return 1;
    solver.show();
    if (!solver.OpenDealFile(QString::fromLocal8Bit(argv[1]))) {
      std::fprintf(stderr, "cannot open %s\n", argv[1]);
      status = 1;
    }
    for (int style = 0; style <= 3 && status == 0; ++style) {
      solver.SetCardStyle(style);
      if (!Save(solver, QStringLiteral("%1/main_window_style%2.png").arg(out).arg(style))) status = 1;
    }
    for (int style : {0, 2})
      if (status == 0 && !PlayPictures(solver, QString::fromLocal8Bit(argv[1]), out, style)) status = 1;
  }
  for (const QString& text : feedback.texts()) std::fprintf(stderr, "message: %s\n", qPrintable(text));
  return status;
}
