/*
 * Builds and runs the download window, which brings deals into a file from three sources. The
 * first is a hand-history page the user's browser saves into the download folder, the second a PBN
 * file fetched by address, and the third pages of a results service read through ImportResults.
 * Each import handler sets OutputFile and closes with done(1) on success; the dealer button closes
 * with 4 and Esc with 11. While a wait or fetch runs, Busy disables the controls and routes
 * progress here, so Esc sets EscapePressed and done() keeps the window open. Settings are loaded
 * in showEvent and stored in done().
 */
#include "sources/download_window.h"

#include "controls/form_texts.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/color.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "core/web_fetch.h"
#include "core/whole_file.h"
#include "platform/shell_open.h"
#include "sources/hand_history_page.h"
#include "sources/hands_page_import.h"
#include "sources/online_addresses.h"
#include "sources/results_import.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include "core/file_dialogs.h"
#include "core/help_topics.h"

namespace {

// The day starts at midnight in the given zone and is then turned into UTC, so the request's epoch
// seconds cover the user's local day.
QDateTime LocalMidnightUTC(const QDate& day, const QTimeZone& zone) {
  return QDateTime(day, QTime(0, 0), zone).toUTC();
}

// What the user can do when the hand history did not come, in the language in force.
QString FailureText() {
  // The translated text uses "\n"; each becomes "\r\n".
  return Tr("texts.sb_bbofailure").replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// Every button is created without a caption and takes the common bevel, rounding and bold font.
// Captions come from SetCaptions by object name.
TPanelButton* Button(QWidget* parent, const QString& caption) {
  auto* b = new TPanelButton(parent);
  b->SetCaption(caption);
  b->SetBevelColor(0x000000);
  b->SetBevelWidth(2);
  b->SetRounding(2);
  b->SetMargin(0);
  b->setMinimumHeight(30);
  TFont f;
  f.setPixelSize(13);
  f.setBold(true);
  b->SetFont(f);
  return b;
}

QLabel* Wrapped(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// Partial downloads of the browsers sit beside the file under these names.
bool PartialBeside(const QString& page) {
  const QFileInfo info(page);
  const QDir dir = info.absoluteDir();
  const QString name = info.fileName();
  for (const char* suffix : {".part", ".crdownload", ".download", ".partial"})
    if (QFileInfo::exists(dir.filePath(name + QLatin1String(suffix)))) return true;
  return !dir.entryList({name + QStringLiteral(".*.part"), QStringLiteral(".") + name + QStringLiteral("*")},
                        QDir::Files | QDir::Hidden)
              .isEmpty();
}

}  // namespace

// Index 0, or any index outside 1 to 9, gives today. Index 1 gives yesterday, 2 and 3 a span
// ending at tomorrow's midnight, and 4 to 9 a whole month. Each range starts at one local midnight
// and ends at another.
TDownloadPeriod DownloadPeriod(int Index, const QDate& Today, const QTimeZone& Zone, bool MonthName,
                               const QLocale& Locale) {
  TDownloadPeriod p;
  const QString day = QStringLiteral("yyyy-MM-dd");
  const auto dayName = [&](const QDate& d) { return d.toString(day) + u' ' + Locale.dayName(d.dayOfWeek()); };
  if (Index <= 0 || Index > 9) {
    p.Start = LocalMidnightUTC(Today, Zone);
    p.End = LocalMidnightUTC(Today.addDays(1), Zone);
    p.Name = dayName(Today);
  } else if (Index == 1) {
    p.Start = LocalMidnightUTC(Today.addDays(-1), Zone);
    p.End = LocalMidnightUTC(Today, Zone);
    p.Name = dayName(Today.addDays(-1));
  } else if (Index <= 3) {
    // "7 days" spans today and the seven before, "14 days" fifteen days.
    p.Start = LocalMidnightUTC(Today.addDays(Index == 2 ? -7 : -14), Zone);
    p.End = LocalMidnightUTC(Today.addDays(1), Zone);
    p.Name = p.Start.date().toString(day) + QStringLiteral(" to ") + p.End.date().toString(day);
  } else {
    // Index 4 is the current month and each step goes one month back: in March, index 6 covers
    // January, from its first day up to the first day of February.
    const QDate first = QDate(Today.year(), Today.month(), 1).addMonths(-(Index - 4));
    p.Start = LocalMidnightUTC(first, Zone);
    p.End = LocalMidnightUTC(first.addMonths(1), Zone);
    p.Name = first.toString(QStringLiteral("yyyy-MM"));
    if (MonthName) p.Name += u' ' + Locale.standaloneMonthName(first.month());
  }
  return p;
}

QStringList DownloadPeriodItems(const QDate& Today, const QLocale& Locale) {
  QStringList items{Tr("texts.sb_today"), Tr("texts.sb_yesterday"), Tr("texts.sb_7days"),
                    Tr("texts.sb_14days")};
  const QDate first(Today.year(), Today.month(), 1);
  // The six months run from the current one backwards, matching indices 4 to 9 of DownloadPeriod.
  for (int i = 0; i < 6; ++i) items << Locale.standaloneMonthName(first.addMonths(-i).month());
  return items;
}

TBBOForm::TBBOForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("BBOForm"));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  setFixedWidth(952);
  // The default importer passes the service base from the settings and today's date; callers may
  // replace ImportResults.
  ImportResults = [](TResultsMode mode, const QString& url, const QString& target) {
    return ImportACBLLive(mode, url, target, Options.ACBLLiveBase,
                          QDate::currentDate().toString("yyyy.MM.dd"));
  };

  auto* outer = new QVBoxLayout(this);
  Controls = new QWidget(this);
  outer->addWidget(Controls, 1);
  auto* columns = new QHBoxLayout(Controls);
  columns->setContentsMargins(0, 0, 0, 0);

  // Left: the hand history of the online service.
  auto* left = new QGroupBox(QStringLiteral("BBO"), Controls);
  left->setObjectName(QStringLiteral("Panel3"));
  Panel3 = left;
  auto* l = new QGridLayout(left);
  auto* folderLabel = new QLabel(left);
  folderLabel->setObjectName(QStringLiteral("DLFLabel"));
  l->addWidget(folderLabel, 0, 0, 1, 2);
  DLFedit = new QLineEdit(left);
  DLFedit->setObjectName(QStringLiteral("DLFedit"));
  l->addWidget(DLFedit, 1, 0, 1, 2);
  TPanelButton* getDL = Button(left, QString());
  getDL->setObjectName(QStringLiteral("GetDLBtn"));
  connect(getDL, &TPanelButton::clicked, this, [this] {
    // The folder found is stored in the settings at once, not only when the window closes.
    Options.DownloadFolder = DownloadsFolder();
    DLFedit->setText(Options.DownloadFolder);
  });
  l->addWidget(getDL, 2, 0);
  TPanelButton* help = Button(left, QString());
  help->setObjectName(QStringLiteral("HelpButton"));
  connect(help, &TPanelButton::clicked, this, [this] { ShowFormHelp(objectName()); });
  l->addWidget(help, 2, 1);
  TPanelButton* bbo = Button(left, QString());
  bbo->setObjectName(QStringLiteral("BBOBut"));
  connect(bbo, &TPanelButton::clicked, this, [] { platform::OpenUrl(QUrl(Options.BBOBase + u'/')); });
  l->addWidget(bbo, 3, 0, 1, 2);
  auto* periodBox = new QGroupBox(left);
  periodBox->setObjectName(QStringLiteral("Period"));
  PeriodBox = periodBox;
  auto* pl = new QGridLayout(periodBox);
  Period = new QButtonGroup(this);
  // Each button's id is its index for DownloadPeriod; ten buttons form two columns of five.
  for (int i = 0; i < 10; ++i) {
    auto* item = new QRadioButton(periodBox);
    Period->addButton(item, i);
    pl->addWidget(item, i % 5, i / 5);
  }
  l->addWidget(periodBox, 4, 0, 1, 2);
  QLabel* browserNote = Wrapped(QString(), left);
  browserNote->setObjectName(QStringLiteral("BrowserNote"));
  l->addWidget(browserNote, 5, 0, 1, 2);
  auto* nameLabel = new QLabel(left);
  nameLabel->setObjectName(QStringLiteral("BBONameLabel"));
  l->addWidget(nameLabel, 6, 0);
  BBOList = new QComboBox(left);
  BBOList->setObjectName(QStringLiteral("BBOList"));
  BBOList->setEditable(true);
  l->addWidget(BBOList, 7, 0);
  TPanelButton* get = Button(left, QString());
  get->setObjectName(QStringLiteral("GetBBOHands"));
  connect(get, &TPanelButton::clicked, this, &TBBOForm::GetBBOHandsBtnClick);
  l->addWidget(get, 7, 1);
  auto* monthBox = new QGroupBox(left);
  monthBox->setObjectName(QStringLiteral("MonthNameGroup"));
  auto* ml = new QHBoxLayout(monthBox);
  MonthName = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    auto* item = new QRadioButton(monthBox);
    item->setObjectName(i == 0 ? QStringLiteral("MonthYes") : QStringLiteral("MonthNo"));
    // Id 0 means month names are added to the period's name, id 1 means they are not.
    MonthName->addButton(item, i);
    ml->addWidget(item);
  }
  l->addWidget(monthBox, 8, 0, 1, 2);
  auto* ddBox = new QGroupBox(left);
  ddBox->setObjectName(QStringLiteral("DDGroup"));
  auto* dl = new QVBoxLayout(ddBox);
  QLabel* ddNote = Wrapped(QString(), ddBox);
  ddNote->setObjectName(QStringLiteral("DDNote"));
  dl->addWidget(ddNote);
  // The site's host, a link while the setting holds a web address; hidden otherwise.
  auto* site = new QLabel(ddBox);
  site->setObjectName(QStringLiteral("Label13"));
  Label13 = site;
  site->setTextFormat(Qt::PlainText);
  site->setCursor(Qt::PointingHandCursor);
  QFont linkFont = site->font();
  linkFont.setUnderline(true);
  site->setFont(linkFont);
  QPalette linkPalette = site->palette();
  linkPalette.setColor(QPalette::WindowText, Qt::blue);
  site->setPalette(linkPalette);
  // eventFilter turns a left click on this label into LinktoDDNet.
  site->installEventFilter(this);
  dl->addWidget(site);
  TPanelButton* dealer = Button(ddBox, QString());
  dealer->setObjectName(QStringLiteral("OpenCustomDealerBtn"));
  OpenCustomDealerBtn = dealer;
  // Result 4 tells the caller to open the custom dealer.
  connect(dealer, &TPanelButton::clicked, this, [this] { done(4); });
  dl->addWidget(dealer);
  l->addWidget(ddBox, 9, 0, 1, 2);
  columns->addWidget(left, 1);

  // Right: the results service and PBN files.
  auto* right = new QGroupBox(QStringLiteral("ACBL Live"), Controls);
  right->setObjectName(QStringLiteral("Panel4"));
  Panel4 = right;
  auto* r = new QVBoxLayout(right);
  TPanelButton* live = Button(right, QString());
  live->setObjectName(QStringLiteral("ACBLLiveBut"));
  connect(live, &TPanelButton::clicked, this, [] { platform::OpenUrl(QUrl(Options.ACBLLiveBase + u'/')); });
  r->addWidget(live);
  URLEdit = new QLineEdit(right);
  URLEdit->setObjectName(QStringLiteral("URLEdit"));
  r->addWidget(URLEdit);
  struct TGroup {
    const char* title;
    const char* button;
  };
  // The position in this table is the mode given to ACBLLiveBtnClick and cast to TResultsMode.
  const TGroup groups[] = {
      {"RecapGroup", "ACBLRecapScores"},
      {"HandRecordsGroup", "ACBLHandRecords"},
      {"SingleGroup", "ACBLSingleGame"},
  };
  for (int mode = 0; mode < 3; ++mode) {
    auto* box = new QGroupBox(right);
    box->setObjectName(QLatin1String(groups[mode].title));
    auto* bl = new QHBoxLayout(box);
    QLabel* sample = Wrapped(QString(), box);
    sample->setTextFormat(Qt::PlainText);
    if (mode < 2) sample->setObjectName(mode == 0 ? QStringLiteral("Label26") : QStringLiteral("Label28"));
    if (mode == 0) Label26 = sample;
    if (mode == 1) Label28 = sample;
    if (mode == 2) sample->setObjectName(QStringLiteral("SingleSample"));
    bl->addWidget(sample, 1);
    TPanelButton* b = Button(box, QString());
    b->setObjectName(QLatin1String(groups[mode].button));
    b->setMinimumWidth(220);
    connect(b, &TPanelButton::clicked, this, [this, mode] { ACBLLiveBtnClick(mode); });
    bl->addWidget(b);
    r->addWidget(box);
  }
  auto* pbnBox = new QGroupBox(right);
  pbnBox->setObjectName(QStringLiteral("PBNGroup"));
  auto* pb = new QGridLayout(pbnBox);
  PBNurl = new QLineEdit(pbnBox);
  PBNurl->setObjectName(QStringLiteral("PBNurl"));
  pb->addWidget(PBNurl, 0, 0);
  TPanelButton* getPBN = Button(pbnBox, QString());
  getPBN->setObjectName(QStringLiteral("PBNBtn"));
  PBNBtn = getPBN;
  getPBN->setMinimumWidth(220);
  connect(getPBN, &TPanelButton::clicked, this, &TBBOForm::PBNBtnClick);
  pb->addWidget(getPBN, 0, 1);
  auto* pbnNote = new QLabel(pbnBox);
  pbnNote->setObjectName(QStringLiteral("PBNNote"));
  pb->addWidget(pbnNote, 1, 0, 1, 2);
  r->addWidget(pbnBox);
  r->addStretch(1);
  columns->addWidget(right, 1);

  auto* statusRow = new QHBoxLayout;
  Status = new QLabel(this);
  Status->setObjectName(QStringLiteral("Status"));
  Bar = new QProgressBar(this);
  // A range of 0 to 0 makes the bar a busy indicator with no percentage.
  Bar->setRange(0, 0);
  Bar->setMaximumWidth(240);
  Bar->hide();
  statusRow->addWidget(Status, 1);
  statusRow->addWidget(Bar);
  outer->addLayout(statusRow);
  // The minimum height is fitted after the captions, since wrapped captions change what the layout
  // needs.
  SetCaptions();
  FitMinimumHeight();
}

void TBBOForm::SetCaptions() {
  // The captions by the controls' names; the window's own caption, the address field's
  // hint and the periods here.
  TranslateForm(this, QStringLiteral("BBOForm"));
  setWindowTitle(Tr("BBOForm.Caption"));
  URLEdit->setPlaceholderText(Tr("BBOForm.URLEdit.Placeholder"));
  // The months in the language chosen in the program, not the system's.
  const QStringList items = DownloadPeriodItems(Today(), TextLocale());
  // The bound on items keeps a short list from leaving buttons unset.
  for (int i = 0; i < 10 && i < items.size(); ++i) Period->button(i)->setText(items[i]);
}

void TBBOForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) SetCaptions();
  QDialog::changeEvent(event);
}

void TBBOForm::FitMinimumHeight() {
  // A height below what the layout needs squeezes the list of periods to nothing.
  QLayout* l = layout();
  // Invalidated first, so the sizes reflect the current captions and zoom.
  l->invalidate();
  int needed = l->totalMinimumSize().height();
  if (l->hasHeightForWidth()) needed = std::max(needed, l->totalHeightForWidth(width()));
  setMinimumHeight(std::max(493, needed));
}

TBBOForm::~TBBOForm() {
  // A window closed during a wait hands progress back to the previous feedback.
  if (Working) SetProgressFeedback(PreviousProgress);
}

// The page is always the fixed name in the folder typed into the edit, not the stored setting.
QString TBBOForm::PageFile() const { return QDir(DLFedit->text()).filePath(QStringLiteral("BBO.ddb")); }

void TBBOForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DLFedit->setText(Options.DownloadFolder);
  // The browser's next download of the page must get exactly this name.
  if (!Options.DownloadFolder.isEmpty()) QFile::remove(PageFile());
  const QColor table = ToQColor(CurrentTableColor), form = ToQColor(CurrentFormColor);
  QPalette p = palette();
  p.setColor(QPalette::Window, table);
  setPalette(p);
  setAutoFillBackground(true);
  for (QWidget* w : {Panel3, Panel4}) {
    QPalette wp = w->palette();
    wp.setColor(QPalette::Window, form);
    w->setPalette(wp);
    w->setAutoFillBackground(true);
  }
  const bool page = IsWebAddress(Options.DDProblemPage);
  Label13->setText(page ? QUrl(Options.DDProblemPage.trimmed()).host() : QString());
  Label13->setVisible(page);
  BBOList->clear();
  for (const QString& name : Options.BBONames) BBOList->addItem(name.isEmpty() ? QStringLiteral("-") : name);
  // With no first name stored, nothing is selected and the edit text is empty.
  BBOList->setCurrentIndex(Options.BBONames[0].isEmpty() ? -1 : 0);
  if (Options.BBONames[0].isEmpty()) BBOList->setEditText(QString());
  SetCaptions();
  // Keeps a stored period within the ten buttons.
  const int period = std::clamp(Options.DownloadPeriod, 0, 9);
  Period->button(period)->setChecked(true);
  MonthName->button(Options.MonthName ? 0 : 1)->setChecked(true);
  // Samples of the addresses the buttons take, on the service's host of the settings.
  Label26->setText(Tr("BBOForm.Example") + u' ' + Options.ACBLLiveBase +
                   QStringLiteral("/event/1710186/2701/1/scores/A/E/13"));
  Label28->setText(Tr("BBOForm.Example") + QStringLiteral(": ") + Options.ACBLLiveBase +
                   QStringLiteral("/handrecords/NABC173/12021000"));
  URLEdit->setText(Options.ACBLLiveBase + QStringLiteral("/handrecords/2204102/04201330"));
  PeriodBox->setToolTip(QStringLiteral("UTC: ") +
                        QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm:ss"));
  const QRect saved = Options.WindowRect(u"DownloadsForm").ToQRect();
  // A stored rectangle is used only when it is at least the minimum height; the width is always
  // 952.
  if (saved.height() >= 493) setGeometry(saved.x(), saved.y(), 952, saved.height());
  KeepOnScreen(*this);
  ApplyZoom(*this, AppliedZoom, Options.Zoom(u"Download"));
  FitMinimumHeight();
  BBOList->setFocus();
}

void TBBOForm::done(int r) {
  if (Working) {
    // The close box while a fetch runs stops the fetch; the window stays.
    EscapePressed = true;
    return;
  }
  Options.DownloadFolder = DLFedit->text();
  // checkedId is -1 when no button is checked, which is stored as 0, today.
  Options.DownloadPeriod = std::max(0, Period->checkedId());
  Options.MonthName = MonthName->checkedId() == 0;
  Options.WindowRect(u"DownloadsForm") = TRect::FromQRect(geometry());
  QDialog::done(r);
}

void TBBOForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (Working) {
      EscapePressed = true;
      return;
    }
    // Result 11 marks a close by Esc.
    done(11);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TBBOForm::LinktoDDNet() {
  if (IsWebAddress(Options.DDProblemPage)) platform::OpenUrl(QUrl(Options.DDProblemPage.trimmed()));
  OpenCustomDealerBtn->update();
}

bool TBBOForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && watched == Label13 &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    LinktoDDNet();
  // The event is passed on after the click has been handled.
  return QDialog::eventFilter(watched, event);
}

void TBBOForm::keyReleaseEvent(QKeyEvent* event) {
  // Zoom keys are ignored while a wait or fetch runs, and the height is refitted after a change.
  if ((event->modifiers() & Qt::ControlModifier) && Options.Zooming && !Working &&
      ZoomKey(event->key(), event->modifiers(), Options.Zoom(u"Download"))) {
    ApplyZoom(*this, AppliedZoom, Options.Zoom(u"Download"));
    FitMinimumHeight();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TBBOForm::Busy(bool On, const QString& Text) {
  Working = On;
  Controls->setEnabled(!On);
  Bar->setVisible(On);
  Status->setText(On ? Text + QStringLiteral("  (Esc stops)") : QString());
  if (On) {
    setFocus();  // Esc reaches the window while its controls are disabled
    // The main window's own progress comes back afterwards.
    PreviousProgress = &Progress();
    SetProgressFeedback(this);
    EscapePressed = false;
  } else {
    SetProgressFeedback(PreviousProgress);
  }
}

// Progress reports are ignored: only ProcessEvents matters here, handling events for up to 50 ms
// so Esc and the browser can proceed.
void TBBOForm::Start(int, const QString&) {}
void TBBOForm::SetProgress(int) {}
void TBBOForm::Finish() {}
void TBBOForm::SetBusy(bool) {}
void TBBOForm::ProcessEvents() { QApplication::processEvents(QEventLoop::AllEvents, 50); }

bool TBBOForm::WaitForPage(const QString& Page, QString& Reason) {
  QElapsedTimer waited;
  waited.start();
  qint64 lastSize = -1;
  QElapsedTimer steady;
  while (!EscapePressed) {
    const QFileInfo info(Page);
    // The page counts as arrived once it exists, is not empty, has no partial download beside it,
    // and has kept one size for SteadyMs. Any change in size restarts that timer, and a missing
    // page resets the size.
    if (info.exists() && !PartialBeside(Page) && info.size() > 0) {
      if (info.size() != lastSize) {
        lastSize = info.size();
        steady.start();
      } else if (steady.elapsed() >= SteadyMs) {
        return true;
      }
    } else {
      lastSize = -1;
    }
    // WaitLimitMs bounds the whole wait, whatever the file does.
    if (waited.elapsed() > WaitLimitMs) {
      Reason = Tr("texts.sb_browsernotdone").arg(Page);
      return false;
    }
    ProcessEvents();
    QThread::msleep(20);
  }
  Reason = Tr("texts.sb_downloadstopped");
  return false;
}

void TBBOForm::GetBBOHandsBtnClick() {
  Options.DownloadFolder = DLFedit->text();
  const QString user = BBOList->currentText().trimmed();
  if (user.isEmpty() || user == u"-") {
    Feedback().Information(Tr("texts.sb_bbonameblank"));
    return;
  }
  // The user name becomes the fixed player and goes to the front of the recent names.
  Options.FixedPlayer = user;
  AddRecentEntry(user, Options.BBONames);
  const TDownloadPeriod period =
      DownloadPeriod(Period->checkedId(), Today(), Zone(), MonthName->checkedId() == 0, TextLocale());
  const QString request = HandHistoryRequestURL(Options.BBOBase, user, period.Start.toSecsSinceEpoch(),
                                                period.End.toSecsSinceEpoch());
  const QString page = PageFile();
  QFile::remove(page);  // an older page must not pass for the new one
  // The browser fetches the page while the save dialog is open. Cancelling the dialog ends here
  // without waiting, though the request has already been opened.
  platform::OpenUrl(QUrl(request));

  TFileDialogRequest save;
  save.Folder = DataFolder;
  save.FileName = QDir(DataFolder).filePath(UserDealFileName(user + u' ' + period.Name));
  save.Filter = Tr("texts.s_sqlfiles") + QStringLiteral(" (*.sql)");
  save.DefaultSuffix = QStringLiteral("sql");
  QString target = Dialogs().SaveFileName(save);
  if (target.isEmpty()) return;
  // The ".sql" suffix is added when the dialog returned a name without it.
  if (!target.endsWith(QLatin1String(".sql"), Qt::CaseInsensitive)) target += QLatin1String(".sql");

  Busy(true, Tr("texts.sb_waitbrowser").arg(page));
  QString reason;
  const bool arrived = WaitForPage(page, reason);
  Busy(false, QString());
  if (!arrived) {
    Feedback().Information(reason + QStringLiteral("\r\n\r\n") + FailureText());
    return;
  }
  QFile file(page);
  if (!file.open(QIODevice::ReadOnly)) {
    Feedback().Information(file.errorString() + QStringLiteral("\r\n\r\n") + FailureText());
    return;
  }
  const QString text = QString::fromUtf8(file.readAll());
  file.close();
  // BeforeReplace hears of the target before the import writes to it.
  if (BeforeReplace) BeforeReplace(target);
  const THandsPageImport imported = ImportHandsPage(text, target);
  // Problems are shown even when the import succeeded.
  if (!imported.Problems.isEmpty()) Feedback().Information(imported.Problems.join(QStringLiteral("\n")));
  if (!imported.Ok) {
    Feedback().Information(FailureText());
    return;
  }
  OutputFile = target;
  done(1);
}

void TBBOForm::PBNBtnClick() {
  const QString address = PBNurl->text().trimmed();
  // The extension of the whole address, a query included: an address whose query
  // follows the file name names no PBN file.
  const qsizetype slash = std::max(address.lastIndexOf(u'/'), address.lastIndexOf(u'\\'));
  // "x/game.pbn" passes; "x/game.pbn?id=1" gives ".PBN?ID=1" and fails; "x/dir.v2/game" has its
  // last dot before the last slash and gives no extension.
  const qsizetype dot = address.lastIndexOf(u'.');
  const QString extension = dot > slash ? address.mid(dot).trimmed().toUpper() : QString();
  if (extension != u".PBN") {
    Feedback().Information(Tr("texts.sb_needpbn"));
    return;
  }
  Busy(true, Tr("texts.sb_readingurl").arg(address));
  TWebFetchLimits limits;
  limits.ConnectTimeoutMs = 5000;
  limits.TotalTimeoutMs = DefaultWebFetchTotalTimeoutMs();
  const TWebFetchResult fetched = FetchURL(address, limits);
  Busy(false, QString());
  if (!fetched.Ok) {
    // Stopped by the user: only that. Otherwise why, the service's advice, and that
    // nothing was fetched.
    Feedback().Information(fetched.Aborted ? fetched.Reason
                                           : CannotOpenURLText(address, fetched.Reason) +
                                                 QStringLiteral("\n\n") + Tr("texts.sb_urltimeout") +
                                                 QStringLiteral("\n\n") + Tr("texts.sb_nowebfile"));
    return;
  }
  // Ten lines or fewer hold no deal: nothing is written.
  if (fetched.Body.count('\n') + (fetched.Body.endsWith('\n') ? 0 : 1) <= 10) return;
  // The fetched file always replaces the same file in the settings folder; BeforeReplace is told
  // of the ".sql" beside it.
  const QString pageFile = QDir(SettingsFolder).filePath(QStringLiteral("PBNGame.pbn"));
  if (BeforeReplace) BeforeReplace(QFileInfo(pageFile).absolutePath() + QStringLiteral("/PBNGame.sql"));
  QString why;
  if (!SaveBytesWhole(fetched.Body, pageFile, why)) {
    Feedback().Information(Tr("texts.s_cannotwrite").arg(pageFile) + QStringLiteral(":\n") + why);
    return;
  }
  OutputFile = pageFile;
  done(1);
}

void TBBOForm::ACBLLiveBtnClick(int Mode) {
  QString error;
  const QString address = NormalizedPastedAddress(URLEdit->text(), error);
  if (address.isEmpty()) {
    // An empty address with no error text gets the general message about the addresses accepted.
    Feedback().Information(error.isEmpty() ? Tr("texts.sb_httpsonly") : error);
    return;
  }
  // Each results import is written to the same fixed file in the data folder.
  const QString target = QDir(DataFolder).filePath(QStringLiteral("ACBLLiveTest.sql"));
  if (BeforeReplace) BeforeReplace(target);
  Busy(true, Tr("texts.sb_readingurl").arg(address));
  const TResultsImport imported = ImportResults(TResultsMode(Mode), address, target);
  Busy(false, QString());
  if (!imported.Problems.isEmpty()) Feedback().Information(imported.Problems.join(QStringLiteral("\n")));
  // Only an Answer of 1 ends the window; any other answer shows the importer's message, if there
  // is one.
  if (imported.Answer != 1) {
    if (!imported.Message.isEmpty()) Feedback().Information(imported.Message);
    return;
  }
  OutputFile = target;
  done(1);
}
