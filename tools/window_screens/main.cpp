// Pictures of the main window with a deal dealt into the four seats, once per
// card style, for people to look at:
//   window_screens DEALFILE OUTFOLDER
// Run it under xvfb-run (or QT_QPA_PLATFORM=offscreen) after building the target.
#include "controls/message_box_feedback.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "mainwindow/solver.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

int main(int argc, char* argv[]) {
  InitCoreModules();
  QApplication app(argc, argv);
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
      app.processEvents();
      const QString name = QStringLiteral("%1/main_window_style%2.png").arg(out).arg(style);
      if (!solver.grab().save(name)) status = 1;
      std::printf("%s\n", qPrintable(name));
    }
  }
  for (const QString& text : feedback.texts()) std::fprintf(stderr, "message: %s\n", qPrintable(text));
  return status;
}
