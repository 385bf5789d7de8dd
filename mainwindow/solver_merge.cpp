// Several files chosen in the open dialog.
#include "core/user_feedback.h"
#include "mainwindow/solver.h"

bool TSolver::MergeSelectedFiles(const QStringList& Names) {
  Q_UNUSED(Names);
  Feedback().Information(QStringLiteral("Only one file can be opened at a time."));
  return false;
}
