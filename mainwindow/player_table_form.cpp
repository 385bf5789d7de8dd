#include "mainwindow/player_table_form.h"

#include "controls/color_progress.h"
#include "controls/form_texts.h"
#include "core/bridge_types.h"
#include "core/color.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/dd_completion.h"
#include "deals/lead_classes.h"
#include "deals/open_deal_file.h"
#include "deals/player_table.h"
#include "mainwindow/seat_view.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTimer>

namespace {

// "m:ss", or "h:mm:ss" from an hour on.
QString Duration(qint64 Seconds) {
  const qint64 h = Seconds / 3600, m = (Seconds / 60) % 60, s = Seconds % 60;
  const QString mmss =
      QStringLiteral("%1:%2").arg(m, h > 0 ? 2 : 1, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
  return h > 0 ? QString::number(h) + QLatin1Char(':') + mmss : mmss;
}

}  // namespace

TPlayerTableForm::TPlayerTableForm(TBridgeINI& File, QWidget* AOwner) : QDialog(AOwner), FFile(File) {
  setFixedSize(719, 138);
  Label2 = new QLabel(this);
  Label2->setGeometry(16, 29, 687, 18);
  Label2->setAlignment(Qt::AlignCenter);
  QFont bold(QStringLiteral("Tahoma"));
  bold.setPixelSize(13);
  bold.setBold(true);
  Label2->setFont(bold);
  PBar = new TColorProgress(this);
  PBar->setGeometry(16, 76, 686, 20);
  PBar->SetBackColor(0xFF0000);  // blue
  PBar->SetForeColor(0x00FF00);  // lime
  TimeLeft = new QLabel(this);
  TimeLeft->setGeometry(16, 104, 686, 18);
  TimeLeft->setAlignment(Qt::AlignCenter);
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(25);
  connect(Timer1, &QTimer::timeout, this, &TPlayerTableForm::Timer1Timer);
  SetLabelId("texts.sb_clickcol");
  SetCaption();
  // The work can take minutes: a language chosen meanwhile reaches the open form too.
  KeepTranslated(this, [this] {
    SetCaption();
    if (FLabelId) SetLabelId(FLabelId, FLabelPlayer);
  });
}

void TPlayerTableForm::SetCaption() {
  setWindowTitle(FCaptionPlayer.isEmpty() ? Tr("texts.sb_player")
                                          : Tr("texts.sb_player") + QStringLiteral("  -  ") + FCaptionPlayer);
}

void TPlayerTableForm::SetLabelId(const char* Id, const QString& Player) {
  FLabelId = Id;
  FLabelPlayer = Player;
  SetLabel(Player.isEmpty() ? Tr(Id) : Tr(Id) + QStringLiteral("  -  ") + Player);
}

void TPlayerTableForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EscapePressed = false;
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(CurrentPanelColor));
  setPalette(p);
  FCaptionPlayer = BottomPlayerShown(FixedPlayerName);
  SetCaption();
  SetLabelId("texts.sb_calcdd");
  PBar->SetBackColor(0xFFFFFF);
  PBar->SetProgress(0);
  if (!FWorking) Timer1->start();
}

void TPlayerTableForm::keyPressEvent(QKeyEvent* event) {
  EscapePressed = event->key() == Qt::Key_Escape;
  if (!EscapePressed) QDialog::keyPressEvent(event);
}

void TPlayerTableForm::reject() {
  // Only the end of the work closes the form.
  EscapePressed = true;
}

void TPlayerTableForm::mousePressEvent(QMouseEvent* event) {
  raise();
  QDialog::mousePressEvent(event);
}

void TPlayerTableForm::SetLabel(const QString& text) {
  Label2->setText(text);
  Label2->repaint();
}

void TPlayerTableForm::Timer1Timer() {
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  const bool ok = SetupScoreboard();
  QApplication::restoreOverrideCursor();
  SetLabelId("texts.sb_clickcol");
  // A failed step is no success: the caller must not take the table for built.
  if (!ok) Feedback().Information(Tr("texts.sb_playertablefailed"));
  done(!ok ? FailedResult : EscapePressed ? 2 : 1);
}

bool TPlayerTableForm::SetupScoreboard() {
  FWorking = true;
  ProgressFeedback* previous = &Progress();
  SetProgressFeedback(this);
  ProgramPhase = 5;
  const QString player = FixedPlayerName;
  const QString earlier = FFile.ReadData(QStringLiteral("0"), QStringLiteral("FixedPlayer"), QString());
  // Each step keeps what it finished; Esc skips the steps after it but the team
  // IMPs. A failed completion or classification leaves games to be taken again at
  // the next build, which the table itself does not need.
  bool failed = false;
  TimeLeft->show();
  const TCompletionResult completed = FSkipCompletion ? TCompletionResult::Done : CompleteDDResults(FFile);
  TimeLeft->hide();
  bool go = completed != TCompletionResult::Aborted && !EscapePressed;
  if (go) {
    PBar->SetForeColor(0xFFFF00);
    SetLabelId("texts.sb_calcleads");
    go = ClassifyLeads(FFile) != TLeadsResult::Aborted && !EscapePressed;
  }
  SetLabelId("texts.sb_player", BottomPlayerShown(player));
  // Esc stops the classification and the table, not the team IMPs: they are the
  // games' own results, whoever the statistics follow.
  TeamIMPs(FFile);
  if (go) {
    Options.FixedPlayer = player;
    HideAllCards();
    // The bottom player is stored with the new table, in one commit: a stopped or
    // failed build leaves the file with its earlier table and bottom player.
    PBar->SetForeColor(0x00FF00);
    const TBuildResult built =
        FFile.SetFixedPlayer(player, false) ? BuildPlayerTable(FFile) : TBuildResult::Failed;
    go = built == TBuildResult::Done;
    failed = built == TBuildResult::Failed;
  }
  // Stopped: the bottom player stays the one the file's table was built for.
  if (!go && !earlier.isEmpty()) FixedPlayerName = earlier;
  SetProgressFeedback(previous == this ? nullptr : previous);
  FWorking = false;
  return !failed;
}

void TPlayerTableForm::Start(int maxValue, const QString& caption) {
  FStartedMs = QDateTime::currentMSecsSinceEpoch();
  TimeLeft->clear();
  PBar->SetProgress(0);
  PBar->SetMinValue(0);
  PBar->SetMaxValue(maxValue);
  PBar->raise();
  PBar->show();
  if (!caption.isEmpty()) {
    // A job's own caption comes in the language in force; it stays until the next step.
    FLabelId = nullptr;
    SetLabel(caption);
  }
}

void TPlayerTableForm::SetProgress(int value) {
  PBar->SetProgress(value);
  const int maximum = PBar->MaxValue();
  if (TimeLeft->isVisible() && value > 0 && maximum >= value) {
    // The rate so far stands for the rest: batches of deals take alike on average.
    const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - FStartedMs;
    const qint64 left = (elapsed * (maximum - value) / value + 999) / 1000;
    TimeLeft->setText(Tr("texts.sb_ddprogress")
                          .arg(QLocale().toString(value), QLocale().toString(maximum), Duration(left)));
    TimeLeft->repaint();
  }
  emit ProgressChanged(value, maximum);
}
void TPlayerTableForm::Finish() { PBar->SetProgress(PBar->MaxValue()); }
void TPlayerTableForm::ProcessEvents() { QCoreApplication::processEvents(); }

void TPlayerTableForm::SetBusy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QApplication::restoreOverrideCursor();
}
