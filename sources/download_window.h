// The download window: a user's hand history from the online service for a chosen
// period (the browser fetches it with the user's login; the window waits for the
// file, then imports it), the three kinds of results pages, and a PBN file at a web
// address. Every fetch runs off the window's thread; the window shows that it works,
// takes no other command meanwhile, and Esc stops it.
#pragma once

#include "core/progress_feedback.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <QTimeZone>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QWidget;
class TPanelButton;
struct TResultsImport;
enum class TResultsMode : int;

// A period of the hand-history request: instants in UTC and the part of the file
// name that names it.
struct TDownloadPeriod {
  QDateTime Start, End;  // UTC
  QString Name;
};

// Index 0 today, 1 yesterday, 2 seven days, 3 fourteen days, 4..9 the current month
// and the five before it. Local days are turned into UTC with the zone's true offset
// on that day (summer time included).
TDownloadPeriod DownloadPeriod(int Index, const QDate& Today, const QTimeZone& Zone, bool MonthName,
                               const QLocale& Locale);
// The ten items of the period list.
QStringList DownloadPeriodItems(const QDate& Today, const QLocale& Locale);

class TBBOForm : public QDialog, private ProgressFeedback {
  Q_OBJECT

 public:
  explicit TBBOForm(QWidget* AOwner = nullptr);
  ~TBBOForm() override;

  // The deal file to open after modal result 1.
  QString OutputFile;

  // How long "Get Results" waits for the browser's download at most, and how long
  // the file must keep its size to count as whole.
  int WaitLimitMs = 10 * 60 * 1000;
  int SteadyMs = 1500;
  // Today's date for the period (tests fix it).
  std::function<QDate()> Today = [] { return QDate::currentDate(); };
  std::function<QTimeZone()> Zone = [] { return QTimeZone::systemTimeZone(); };
  // The results-service import (tests replace it).
  std::function<TResultsImport(TResultsMode, const QString& URL, const QString& Target)> ImportResults;
  // Called before a file is written over the deal file of this name (the program
  // commits the open file there).
  std::function<void(const QString& FileName)> BeforeReplace;

  void GetBBOHandsBtnClick();
  void PBNBtnClick();
  void ACBLLiveBtnClick(int Mode);
  // Opens the double-dummy problem site of the settings, only as a web address.
  void LinktoDDNet();

  QLineEdit* DLFedit = nullptr;
  QComboBox* BBOList = nullptr;
  QButtonGroup* Period = nullptr;
  QButtonGroup* MonthName = nullptr;
  QLineEdit* URLEdit = nullptr;
  QLineEdit* PBNurl = nullptr;
  QLabel* Status = nullptr;
  QProgressBar* Bar = nullptr;
  QWidget* Controls = nullptr;
  QWidget* Panel3 = nullptr;  // the hand-history side
  QWidget* Panel4 = nullptr;  // the results side
  QWidget* PeriodBox = nullptr;
  QLabel* Label13 = nullptr;  // the host of the problem site, a link
  TPanelButton* OpenCustomDealerBtn = nullptr;
  TPanelButton* PBNBtn = nullptr;
  // The samples under the recap and hand-record buttons, on the service's host.
  QLabel* Label26 = nullptr;
  QLabel* Label28 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int r) override;

 private:
  // Every caption in the language in force.
  void SetCaptions();
  // Waits for the browser's download of PageFile; false when Esc or the time limit
  // ended the wait (Reason says which).
  bool WaitForPage(const QString& PageFile, QString& Reason);
  QString PageFile() const;
  void Busy(bool On, const QString& Text);
  // The design's least height, or more when the controls need it at this zoom.
  // The sample addresses in the language in force.
  void ShowSamples();
  void FitMinimumHeight();

  // ProgressFeedback while a fetch runs.
  void Start(int maxValue, const QString& caption) override;
  void SetProgress(int value) override;
  void Finish() override;
  void ProcessEvents() override;
  void SetBusy(bool busy) override;

  bool Working = false;
  int AppliedZoom = 0;
  ProgressFeedback* PreviousProgress = nullptr;
};
