// The small window in which everything table Player depends on is brought up to
// date for the bottom player: double-dummy tables and par, opening-lead classes,
// team IMPs, then the table itself. It starts its work 25 ms after it shows and
// closes itself: result 1 when the work ran to its end, 2 when Esc stopped it, 3
// when a step failed (the user is told; the file keeps what was finished).
#pragma once

#include "core/progress_feedback.h"

#include <QDialog>

class QLabel;
class QTimer;
class TBridgeINI;
class TColorProgress;

class TPlayerTableForm : public QDialog, private ProgressFeedback {
  Q_OBJECT

 public:
  // File must stay open while the form is shown.
  explicit TPlayerTableForm(TBridgeINI& File, QWidget* AOwner = nullptr);

  static constexpr int FailedResult = 3;

  // The caller has just completed the double-dummy tables and par itself (the
  // recalculation): done again, every broken deal would be said a second time.
  void SkipCompletion() { FSkipCompletion = true; }

  // The whole work; the timer runs it. Public for tests and for callers that show no
  // window. False when a step failed (not when Esc stopped it).
  bool SetupScoreboard();

  QLabel* Label2 = nullptr;
  TColorProgress* PBar = nullptr;
  // Beside the bar: how many of the deals left are done and the time still needed.
  QLabel* TimeLeft = nullptr;

 signals:
  // After each step of the bar, with the bar's range.
  void ProgressChanged(int Value, int Maximum);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Esc and the window's close button stop the work, they never close the form.
  void reject() override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Timer1Timer();
  void SetLabel(const QString& text);
  // The label's text of Id (with " - Player" when given), set again on a language change.
  void SetLabelId(const char* Id, const QString& Player = {});
  // The caption, with the bottom player's name once the work started.
  void SetCaption();

  // The progress of the jobs, on PBar.
  void Start(int maxValue, const QString& caption) override;
  void SetProgress(int value) override;
  void Finish() override;
  void ProcessEvents() override;
  void SetBusy(bool busy) override;

  TBridgeINI& FFile;
  QTimer* Timer1 = nullptr;
  bool FWorking = false;
  bool FSkipCompletion = false;
  // When the bar's current job started, for the time left.
  qint64 FStartedMs = 0;
  const char* FLabelId = nullptr;
  QString FLabelPlayer;
  QString FCaptionPlayer;
};
