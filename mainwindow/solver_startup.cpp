// What the main window tells a user on the first start.
#include "core/options.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "mainwindow/solver.h"

void TSolver::FirstStartNotes() {
  if (!Options.AskFileEXT) return;
  Feedback().Information(Tr("Solver.PBNmsg2"));
  Feedback().Information(Tr("texts.sbscreens"));
  // Kept by the settings file: the notes show once.
  Options.AskFileEXT = false;
}
