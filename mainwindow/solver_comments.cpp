// The main window's side of the comment window: it is made once with the window,
// and "Hide/Show Bidding Notes" shows or hides it.
#include "mainwindow/comment_form.h"
#include "mainwindow/solver.h"

#include <QAction>

void TSolver::ConnectCommentCommands() {
  if (!CommentForm) new TCommentForm(this);
  if (QAction* alerts = Command(QStringLiteral("MenuItem4"))) {
    connect(alerts, &QAction::triggered, this, [] {
      if (CommentForm) CommentForm->Toggle();
    });
    alerts->setEnabled(true);
  }
}
