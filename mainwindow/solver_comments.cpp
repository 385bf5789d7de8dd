// The main window's side of the comment window: it is made once with the window,
// and "Hide/Show Bidding Notes" shows or hides it.
#include "mainwindow/comment_form.h"
#include "mainwindow/solver.h"

#include <QAction>

void TSolver::ConnectCommentCommands() {
  if (!CommentForm) new TCommentForm(this);
  connect(Commands.MenuItem4, &QAction::triggered, this, [] {
    if (CommentForm) CommentForm->Toggle();
  });
}
