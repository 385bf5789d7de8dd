// Quorbel: study played bridge deals.
#include "controls/message_box_feedback.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "mainwindow/solver.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  // The file number format and the core's globals exist before anything reads a file.
  InitCoreModules();

  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorbel");
  QApplication::setApplicationVersion(ProgramVersion);

  MessageBoxFeedback feedback;
  SetFeedback(&feedback);

  int status;
  {
    TSolver solver;
    feedback.setParent(&solver);
    if (solver.StartupFailed) {
      status = 1;
    } else {
      solver.show();
      status = app.exec();
    }
  }
  // Once more after the window has gone, as the program always did at its end; a
  // message about it must not name the window as its parent.
  feedback.setParent(nullptr);
  CloseSettings();
  SetFeedback(nullptr);
  return status;
}
