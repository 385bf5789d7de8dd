// Moving the main window between deals: the deal list's next and prior deal, the
// tables of one deal, the jump dialog, and the report windows shown in turn.
#include "controls/color_panel.h"
#include "controls/panel_button.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/comment_form.h"
#include "mainwindow/form_switch.h"
#include "mainwindow/jump_dialog.h"
#include "mainwindow/solver.h"

#include <QAction>
#include <QFileInfo>
#include <QMouseEvent>

namespace {

// Takes the modifiers of a mouse press on the deal buttons before the click runs.
class TNavPressWatch : public QObject {
 public:
  explicit TNavPressWatch(TSolver& Main) : QObject(&Main), main_(Main) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress)
      main_.NextDealMouseDown(static_cast<QMouseEvent*>(event)->modifiers());
    return QObject::eventFilter(watched, event);
  }

 private:
  TSolver& main_;
};

}  // namespace

void TSolver::ConnectNavigationCommands() {
  auto* watch = new TNavPressWatch(*this);
  for (TPanelButton* button : {Controls.ButNextDeal, Controls.ButPriorDeal}) {
    button->installEventFilter(watch);
    connect(button, &QAbstractButton::clicked, this, [this, button] { NextDealClick(button); });
  }
  connect(Controls.ButNextTab, &QAbstractButton::clicked, this, [this] { NextTableClick(); });
  for (QAction* action : {Commands.NextHand1, Commands.PriorHand1}) {
    // A held key repeats the step; each repeat is one move.
    action->setAutoRepeat(true);
    connect(action, &QAction::triggered, this, [this, action] { NextDealClick(action); });
  }
  connect(Commands.NextTable, &QAction::triggered, this, [this] { NextTableClick(); });
  connect(Commands.Jumptodeal, &QAction::triggered, this, [this] { JumptodealClick(); });
  connect(Commands.Scoreboard1, &QAction::triggered, this, [this] { ScoreBoardClick(); });
  connect(Commands.TeamScores1, &QAction::triggered, this, [this] { TeamScores1Click(); });
  connect(Commands.FilterDeals1, &QAction::triggered, this, [this] { FilterDeals1Click(); });
}

bool TSolver::DealFileVanished() {
  if (!DealFile || DealFile->FullName.isEmpty() || QFileInfo::exists(DealFile->FullName)) return false;
  const QString name = DealFile->FullName;
  // Nothing is written: a commit now would bring back a journal beside a file that
  // is gone, and a later open of the name would make an empty database of it.
  DealFile->Rollback();
  if (CommentForm) CommentForm->hide();
  CommentDealID.clear();
  FreeDealFile(false);
  LastShownID.clear();
  ProcessDeal(false);
  ApplyCommandStates();
  Feedback().Information(Tr("texts.sb_nolonger") + QStringLiteral("\n") + name);
  return true;
}

void TSolver::NextDealMouseDown(Qt::KeyboardModifiers Shift) { NavShift = Shift; }

void TSolver::NextDealClick(QObject* Sender) {
  if (!DealFile || DealFileVanished()) return;
  TFillRecord& game = DealFile->CurrentGame;
  TDealList& list = DealFile->DealList;
  MovingToDeal = true;
  PreviousDeal = TargetDeal = game.Deal;
  const bool button = Sender && (Sender == Controls.ButNextDeal || Sender == Controls.ButPriorDeal);
  const bool step = button || (Sender && (Sender == Commands.NextHand1 || Sender == Commands.PriorHand1));
  // Only the buttons pass Ctrl: the menu items and their keys always step.
  const bool ctrl = button && NavShift.testFlag(Qt::ControlModifier);
  // A game shown by another road (a printed deal, a game named at start-up) is the
  // place to step from, when the list holds it.
  if (step && !list.IsEmpty() && list.CurrentDeal() != game.Deal) list.Locate(game.ID);
  if (step) {
    const bool forward = Sender == Controls.ButNextDeal || Sender == Commands.NextHand1;
    if (ctrl)
      forward ? list.Last() : list.First();
    else if (forward)
      list.StepToNextDeal(PreviousDeal);
    else
      list.StepToPriorDeal(PreviousDeal);
  }
  // A file whose list holds nothing (no Player statistics yet) keeps the game shown.
  if (!list.IsEmpty()) game.ID = list.CurrentID();
  TargetDeal = list.IsEmpty() ? game.Deal : list.CurrentDeal();
  NavShift = Qt::NoModifier;
  ProcessDeal(false);
}

void TSolver::NextTableClick() {
  if (!DealFile || DealFileVanished()) return;
  TFillRecord& game = DealFile->CurrentGame;
  if (game.TableIDs.isEmpty()) return;
  const int next = (int(game.TableIDs.indexOf(game.ID)) + 1) % int(game.TableIDs.size());
  game.ID = game.TableIDs.at(next);
  LastShownID.clear();
  MovingToDeal = false;
  ProcessDeal(false);
}

void TSolver::JumptodealClick() {
  if (!DealFile || DealFileVanished()) return;
  TJumpForm jump(*DealFile, this);
  if (jump.exec() != QDialog::Accepted) return;
  // A game the list does not hold (filtered out, no Player row) leaves the row where
  // it was and the game shown before is shown again: the row may stand on another
  // table of that deal, which is not the one the user was looking at.
  if (!DealFile->DealList.Locate(DealFile->CurrentID)) {
    MovingToDeal = false;
    ProcessDeal(false);
    return;
  }
  NextDealClick(nullptr);
}

bool TSolver::StatisticsBuilt() {
  if (!DealFile || DealFile->HasRows(QStringLiteral("Player"))) return true;
  // Stopped while they were built, or never asked for (a file opened without the
  // question): an empty window would not say why nor what to do.
  Feedback().Information(Tr("texts.sb_nostatistics"));
  return false;
}

void TSolver::ScoreBoardClick() {
  if (!StatisticsBuilt()) return;
  NextForm = ScoreBoardForm;
  SwitchForm();
}

void TSolver::TeamScores1Click() {
  NextForm = TeamScoreCardForm;
  SwitchForm();
}

void TSolver::FilterDeals1Click() {
  if (!StatisticsBuilt()) return;
  NextForm = FilterReportForm;
  SwitchForm();
}

void TSolver::SwitchForm() {
  if (!DealFile || DealFileVanished()) return;
  // The report windows may delete or change the deal whose notes are open.
  if (CommentForm) CommentForm->ReleaseDeal(DealFile->CurrentGame.ID);
  DealFile->CurrentID = DealFile->CurrentGame.ID;
  DealFile->ReadIDRange();
  // Games may be deleted or changed in the report windows: the tables of the deal
  // are listed again when it is shown.
  DealFile->TableIDsDeal = QStringLiteral("xxx");
  MovingToDeal = true;
  // One window at a time, each naming the next; a loop rather than the windows
  // calling back in, so a long chain of switches never deepens the stack.
  ReportWindowShown(true);
  while (NextForm >= ScoreBoardForm && NextForm < MainForm) {
    ShowSwitchForm(NextForm, this);
    if (!DealFile) break;  // a report window closed the file
  }
  ReportWindowShown(false);
  if (!DealFile) return;
  ReturnFromSB();
}

void TSolver::ReturnFromSB() {
  if (!DealFile || DealFileVanished()) return;
  DealFile->ReadIDRange();
  if (DealFile->CountRows(QStringLiteral("Game")) == 0) {
    Feedback().Information(Tr("texts.sbnohands"));
    if (CommentForm) CommentForm->hide();
    CommentDealID.clear();
    FreeDealFile(false);
    LastShownID.clear();
    ProcessDeal(false);
    ApplyCommandStates();
    OpenBridgeFile1Click();
    return;
  }
  // The report windows may have changed the list's text, its order or the games.
  RereadDealList(DealFile->CurrentID);
}
