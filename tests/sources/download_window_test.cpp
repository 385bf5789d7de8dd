/*
 * Exercises the recent-deals download window and the period arithmetic behind it. The fixture
 * points the option folders into a temporary directory and queues file dialog answers. It limits
 * web fetching to the loopback address and replaces browser opening with a recorder whose onOpen_
 * hook can act as the browser. Tests call the form's button handlers directly and read the outcome
 * from result(), OutputFile, written files and RecordingFeedback messages. The loopback server
 * serves PBN replies, and PressEscapeAfter measures how quickly a wait ends after Escape.
 */
#include "sources/download_window.h"

#include "../core/loopback_http_server.h"
#include "common/fixtures.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/scripted_file_dialogs.h"
#include "core/translations.h"
#include "core/web_fetch.h"
#include "platform/shell_open.h"
#include "sources/results_import.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Parses ISO text and converts it to UTC, so it compares equal to DownloadPeriod's bounds whatever
// offset the text is written in.
QDateTime Utc(const char* text) { return QDateTime::fromString(QLatin1String(text), Qt::ISODate).toUTC(); }

// New York is five hours behind UTC in winter and four in summer, so local midnight of 5 March is
// 05:00Z and of 1 July 04:00Z. The 7 days up to 12 March start on 5 March and end at 13 March
// 04:00Z, because the clock change of 10 March falls between. Index 4 is the current month and
// each higher index goes back one month. So index 6 from March is January, and from February it is
// December of 2023.
TEST(DownloadPeriods, LocalDaysInUTCWithTheZonesTrueOffset) {
  const QTimeZone york("America/New_York");
  ASSERT_TRUE(york.isValid());
  struct Case {
    const char* what;
    int index;
    QDate today;
    // monthName false drops the month word from the name, leaving "2023-12".
    bool monthName;
    const char *start, *end, *name;
  };
  const Case cases[] = {
      {"today, five hours west",
       0,
       {2024, 3, 5},
       true,
       "2024-03-05T05:00:00Z",
       "2024-03-06T05:00:00Z",
       "2024-03-05 Tuesday"},
      {"today in summer time: four hours",
       0,
       {2024, 7, 1},
       true,
       "2024-07-01T04:00:00Z",
       "2024-07-02T04:00:00Z",
       "2024-07-01 Monday"},
      {"yesterday",
       1,
       {2024, 3, 5},
       true,
       "2024-03-04T05:00:00Z",
       "2024-03-05T05:00:00Z",
       "2024-03-04 Monday"},
      {"7 days across the clock change",
       2,
       {2024, 3, 12},
       true,
       "2024-03-05T05:00:00Z",
       "2024-03-13T04:00:00Z",
       "2024-03-05 to 2024-03-13"},
      {"14 days",
       3,
       {2024, 3, 5},
       true,
       "2024-02-20T05:00:00Z",
       "2024-03-06T05:00:00Z",
       "2024-02-20 to 2024-03-06"},
      {"January from March",
       6,
       {2024, 3, 15},
       true,
       "2024-01-01T05:00:00Z",
       "2024-02-01T05:00:00Z",
       "2024-01 January"},
      {"December of the year before",
       6,
       {2024, 2, 10},
       false,
       "2023-12-01T05:00:00Z",
       "2024-01-01T05:00:00Z",
       "2023-12"},
      {"this month", 4, {2024, 3, 15}, false, "2024-03-01T05:00:00Z", "2024-04-01T04:00:00Z", "2024-03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TDownloadPeriod p = DownloadPeriod(c.index, c.today, york, c.monthName, QLocale::c());
    EXPECT_EQ(p.Start, Utc(c.start));
    EXPECT_EQ(p.End, Utc(c.end));
    EXPECT_EQ(p.Name, QLatin1String(c.name));
  }
  // Four fixed periods come first, then the current month and the five before it, crossing into
  // the previous year.
  EXPECT_EQ(DownloadPeriodItems({2024, 2, 10}, QLocale::c()),
            QStringList({"Today", "Yesterday", "7 days", "14 days", "February", "January", "December",
                         "November", "October", "September"}));
}

using S = LoopbackHttpServer;

class DownloadWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(server_.Listening());
    QDir(dir_.path()).mkpath("downloads");
    QDir(dir_.path()).mkpath("data");
    QDir(dir_.path()).mkpath("settings");
    ApplyColorScheme();
    Options.DownloadFolder = dir_.filePath("downloads");
    Options.BBONames = {};
    Options.BBOBase = "https://bbo.example";
    DataFolder = dir_.filePath("data");
    SettingsFolder = dir_.filePath("settings");
    // Scripted dialogs, loopback-only fetching and a 3000 ms fetch limit keep waits short and
    // local; TearDown sets each back.
    SetFileDialogs(&dialogs_);
    SetWebFetchLoopbackOnly("127.0.0.1");
    SetDefaultWebFetchTotalTimeoutMs(3000);
    // Every URL the form would open is recorded instead. onOpen_ runs right after, so a test can
    // produce the file a browser would.
    platform::SetUrlOpener([this](const QUrl& url) {
      opened_ << url;
      if (onOpen_) onOpen_();
      return true;
    });
    form_ = std::make_unique<TBBOForm>();
    form_->SteadyMs = 300;
    form_->WaitLimitMs = 5000;
    form_->show();
    // processEvents lets the show finish before a test starts.
    QApplication::processEvents();
  }
  // The form goes first, before the server and the hooks it uses. EscapePressed is a global and is
  // cleared so an Escape does not carry into the next test.
  void TearDown() override {
    form_.reset();
    server_.Stop();
    platform::SetUrlOpener({});
    SetFileDialogs(nullptr);
    SetWebFetchLoopbackOnly({});
    SetDefaultWebFetchTotalTimeoutMs(60000);
    EscapePressed = false;
  }
  void PressEscapeAfter(int ms) {
    QTimer::singleShot(ms, form_.get(), [this] {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, {});
      QApplication::sendEvent(form_.get(), &press);
      // escapedAt_ starts when Escape is sent, so elapsed() afterwards measures how long the wait
      // took to stop.
      escapedAt_.start();
    });
  }

  QTemporaryDir dir_;
  S server_;
  RecordingFeedback feedback_;
  ScriptedFileDialogs dialogs_;
  QList<QUrl> opened_;
  std::function<void()> onOpen_;
  std::unique_ptr<TBBOForm> form_;
  QElapsedTimer escapedAt_;
};

// The double-dummy problem site is a setting: its host is a link while the setting
// holds a web address, and nothing shows and nothing opens otherwise.
TEST_F(DownloadWindow, TheProblemSiteLinkShowsOnlyForAWebAddress) {
  // Only http and https addresses show the link, with the address trimmed and the host lowercased.
  // Empty and blank values, other schemes and bare names hide it. A click on the link and a direct
  // LinktoDDNet call each open the page, giving two recorded URLs. With the link hidden, neither
  // opens anything.
  struct TCase {
    const char* page;
    const char* host;  // nullptr: the link is hidden
  };
  const TCase cases[] = {
      {"", nullptr},
      {"   ", nullptr},
      {"https://problems.example/dd/", "problems.example"},
      {" http://Problems.Example ", "problems.example"},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"problems.example", nullptr},
      {"/usr/bin/xterm", nullptr},
  };
  auto* link = form_->findChild<QLabel*>("Label13");
  ASSERT_NE(link, nullptr);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.page);
    Options.DDProblemPage = QLatin1String(c.page);
    // Hiding and showing again makes the form read the changed setting.
    form_->hide();
    form_->show();
    QApplication::processEvents();
    opened_.clear();
    EXPECT_EQ(link->isVisible(), c.host != nullptr);
    if (c.host) {
      EXPECT_EQ(link->text(), QLatin1String(c.host));
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)),
                        Qt::LeftButton, {}, {});
    QApplication::sendEvent(link, &release);
    form_->LinktoDDNet();  // the command itself, whether or not the link shows
    if (c.host) {
      ASSERT_EQ(opened_.size(), 2);
      EXPECT_EQ(opened_[0], QUrl(QString::fromLatin1(c.page).trimmed()));
    } else {
      EXPECT_TRUE(opened_.isEmpty());
    }
  }
  Options.DDProblemPage.clear();
  // A result() of 0 means neither handler closed the window.
  EXPECT_EQ(form_->result(), 0);  // the window stays
}

TEST_F(DownloadWindow, GetResultsWaitsForTheWholePageThenImportsIt) {
  QFile fixture(FixturePath("online/hands_page.html"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  const QByteArray page = fixture.readAll();
  const QString ddb = dir_.filePath("downloads/BBO.ddb");
  // The browser writes its partial file first, and renames it when done.
  onOpen_ = [&] {
    QFile part(ddb + ".part");
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(page.left(100));
    part.close();
    QTimer::singleShot(400, form_.get(), [&] {
      QFile out(ddb + ".part");
      ASSERT_TRUE(out.open(QIODevice::Append));
      out.write(page.mid(100));
      out.close();
      QFile::rename(ddb + ".part", ddb);
    });
  };
  form_->BBOList->setEditText("Ann Lee/x");
  form_->Period->button(0)->setChecked(true);
  // Today and Zone fix the period to 5 March in New York, 05:00Z to 05:00Z the next day. These
  // become start_time and end_time in epoch seconds.
  form_->Today = [] { return QDate(2024, 3, 5); };
  form_->Zone = [] { return QTimeZone("America/New_York"); };
  const QString target = dir_.filePath("data/mine.sql");
  dialogs_.QueueSave(target);
  form_->GetBBOHandsBtnClick();

  ASSERT_EQ(opened_.size(), 1);
  const QUrlQuery query(opened_[0]);
  EXPECT_EQ(opened_[0].host(), "bbo.example");
  // The username is fully decoded before comparing, so the space and the slash must survive the
  // query encoding.
  EXPECT_EQ(query.queryItemValue("username", QUrl::FullyDecoded), "Ann Lee/x");
  EXPECT_EQ(query.queryItemValue("start_time"),
            QString::number(Utc("2024-03-05T05:00:00Z").toSecsSinceEpoch()));
  EXPECT_EQ(query.queryItemValue("end_time"),
            QString::number(Utc("2024-03-06T05:00:00Z").toSecsSinceEpoch()));
  ASSERT_FALSE(dialogs_.Calls().isEmpty());
  // The suggested file name drops the slash from the user name. A saved import gives result 1, and
  // the name becomes FixedPlayer and the first recent name.
  EXPECT_TRUE(dialogs_.Calls().back().Request.FileName.endsWith("Ann Leex 2024-03-05 Tuesday.sql"))
      << dialogs_.Calls().back().Request.FileName.toStdString();
  EXPECT_EQ(form_->result(), 1) << feedback_.texts().join('\n').toStdString();
  EXPECT_EQ(form_->OutputFile, target);
  EXPECT_TRUE(QFile::exists(target));
  EXPECT_EQ(Options.FixedPlayer, "Ann Lee/x");
  EXPECT_EQ(Options.BBONames[0], "Ann Lee/x");
}

// No download ever appears, so only Escape ends the wait. Within a second of it the form is still
// shown, the target is not created, the message says the download stopped, and the controls are
// usable again.
TEST_F(DownloadWindow, EscapeEndsTheWaitAndNothingIsWritten) {
  form_->BBOList->setEditText("ann");
  const QString target = dir_.filePath("data/mine.sql");
  dialogs_.QueueSave(target);
  PressEscapeAfter(300);
  form_->GetBBOHandsBtnClick();
  EXPECT_LT(escapedAt_.elapsed(), 1000);
  EXPECT_TRUE(form_->isVisible());  // Esc stopped the wait, not the window
  EXPECT_FALSE(QFile::exists(target));
  ASSERT_FALSE(feedback_.texts().isEmpty());
  EXPECT_TRUE(feedback_.texts().back().startsWith("The download was stopped."));
  EXPECT_TRUE(form_->Controls->isEnabled());
}

// A blank name is refused with a message before any URL opens. A save dialog with no queued answer
// counts as cancelled and adds no message.
TEST_F(DownloadWindow, ABlankNameOrACancelledDialogDoesNothing) {
  form_->BBOList->setEditText("  ");
  form_->GetBBOHandsBtnClick();
  EXPECT_EQ(feedback_.texts(), QStringList{"BBO Name can not be blank"});
  EXPECT_TRUE(opened_.isEmpty());
  form_->BBOList->setEditText("ann");
  form_->GetBBOHandsBtnClick();  // no answer queued: the dialog is cancelled
  EXPECT_EQ(feedback_.texts().size(), 1);
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(DownloadWindow, PBNFilesComeWholeOrNotAtAll) {
  QByteArray pbn;
  for (int i = 0; i < 20; ++i) pbn += "[Board \"" + QByteArray::number(i + 1) + "\"]\n";
  server_.On("/deals.pbn", [pbn](S& s, int c) { s.Send(c, S::Response(200, "OK", pbn)); });
  server_.On("/missing.pbn", [](S& s, int c) { s.Send(c, S::Response(404, "Not Found", "")); });
  // The slow reply promises 100000 bytes but sends one byte every 50 ms: 1000 × 50 ms is 50
  // seconds, so the transfer can end only through Escape or a limit.
  server_.On("/slow.pbn", [pbn](S& s, int c) {
    if (!s.Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n")) return;
    for (int i = 0; i < 1000; ++i)
      if (!s.Send(c, "x") || !s.Hold(c, 50)) return;
  });
  const QString pageFile = dir_.filePath("settings/PBNGame.pbn");
  struct Case {
    const char* address;
    const char* says;
  };
  // A 404 reply gives "Web file not downloaded.". An address not ending in .pbn, including one
  // with a query after it, is refused as not a PBN file. None of them leaves a page file.
  const Case refused[] = {
      {"/missing.pbn", "Web file not downloaded."},
      {"/deals.txt", "You need to provide a PBN file"},
      {"/deals.pbn?x=1", "You need to provide a PBN file"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.address);
    feedback_.clear();
    form_->PBNurl->setText(server_.Url(QLatin1String(c.address)));
    form_->PBNBtnClick();
    ASSERT_FALSE(feedback_.texts().isEmpty());
    EXPECT_TRUE(feedback_.texts().back().contains(QLatin1String(c.says)))
        << feedback_.texts().back().toStdString();
    EXPECT_FALSE(QFile::exists(pageFile));
  }
  // Esc during a slow transfer: stopped within a second, nothing written.
  form_->PBNurl->setText(server_.Url("/slow.pbn"));
  PressEscapeAfter(300);
  form_->PBNBtnClick();
  EXPECT_LT(escapedAt_.elapsed(), 1000);
  EXPECT_FALSE(QFile::exists(pageFile));
  EXPECT_TRUE(form_->isVisible());

  // A complete reply is saved byte for byte as settings/PBNGame.pbn. That path becomes OutputFile,
  // and the window closes with result 1.
  form_->PBNurl->setText(server_.Url("/deals.pbn"));
  form_->PBNBtnClick();
  EXPECT_EQ(form_->result(), 1);
  EXPECT_EQ(form_->OutputFile, pageFile);
  QFile written(pageFile);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), pbn);
}

// The samples under the results buttons and the address box name the service's host
// of the settings; a PBN address that cannot be read tells why, the service's advice
// and that nothing was fetched, in this order.
TEST_F(DownloadWindow, SamplesNameTheServiceAndAFailedPBNSaysWhatToDo) {
  // The sample texts follow ACBLLiveBase once the window is shown again.
  Options.ACBLLiveBase = "https://live.example";
  form_->hide();
  form_->show();
  QApplication::processEvents();
  EXPECT_EQ(form_->URLEdit->text(), "https://live.example/handrecords/2204102/04201330");
  EXPECT_EQ(form_->Label26->text(), "e.g. https://live.example/event/1710186/2701/1/scores/A/E/13");
  EXPECT_EQ(form_->Label28->text(), "e.g.: https://live.example/handrecords/NABC173/12021000");

  server_.On("/missing.pbn", [](S& s, int c) { s.Send(c, S::Response(404, "Not Found", "")); });
  feedback_.clear();
  form_->PBNurl->setText(server_.Url("/missing.pbn"));
  ASSERT_TRUE(form_->PBNBtn->isEnabled());
  QTest::mouseClick(form_->PBNBtn, Qt::LeftButton);
  ASSERT_EQ(feedback_.texts().size(), 1);
  const QString said = feedback_.texts().back();
  // indexOf returns -1 when a part is missing. The GE and GT checks therefore require every part
  // and this order: the 404 reason, then the advice, then the note that nothing was fetched.
  const qsizetype why = said.indexOf("404"), advice = said.indexOf(Tr("texts.sb_urltimeout")),
                  nothing = said.indexOf(Tr("texts.sb_nowebfile"));
  EXPECT_GE(why, 0) << said.toStdString();
  EXPECT_GT(advice, why) << said.toStdString();
  EXPECT_GT(nothing, advice) << said.toStdString();
}

TEST_F(DownloadWindow, PastedResultsAddressesReachTheImportNormalised) {
  QStringList urls;
  bool disabled = false;
  // The stub import records the URL, notes whether Controls were disabled during it, and returns a
  // failure message.
  form_->ImportResults = [&](TResultsMode, const QString& url, const QString&) {
    urls << url;
    disabled = !form_->Controls->isEnabled();
    TResultsImport r;
    r.Message = "Web file not downloaded.";
    return r;
  };
  // A pasted address is trimmed, its scheme becomes https and its host lowercase, while the path
  // keeps its case. The controls are enabled again afterwards and the import's message is shown.
  // An ftp address is refused with a message and never reaches the import.
  form_->URLEdit->setText("  HTTP://Live.ACBL.org/Event/ABC/Scores\t");
  form_->ACBLLiveBtnClick(0);
  EXPECT_EQ(urls, QStringList{"https://live.acbl.org/Event/ABC/Scores"});
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(form_->Controls->isEnabled());
  EXPECT_EQ(feedback_.texts().back(), "Web file not downloaded.");
  form_->URLEdit->setText("ftp://live.acbl.org/x");
  form_->ACBLLiveBtnClick(1);
  EXPECT_EQ(feedback_.texts().back(), "URL must start with https:");
  EXPECT_EQ(urls.size(), 1);
}

// Showing the window fills eight list entries, shows empty names as "-", checks the saved period,
// and deletes a leftover BBO.ddb in the download folder. Setting QUORBEL_SCREENSHOT saves a
// picture of the window to that path.
TEST_F(DownloadWindow, ShowingItListsRecentNamesAndPeriods) {
  form_->hide();
  Options.BBONames = {"ann", "bob", "", "", "", "", "", ""};
  Options.DownloadPeriod = 3;
  QFile old(dir_.filePath("downloads/BBO.ddb"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.close();
  form_->show();
  QApplication::processEvents();
  EXPECT_EQ(form_->BBOList->count(), 8);
  EXPECT_EQ(form_->BBOList->currentText(), "ann");
  EXPECT_EQ(form_->BBOList->itemText(2), "-");
  EXPECT_EQ(form_->Period->checkedId(), 3);
  EXPECT_FALSE(QFile::exists(dir_.filePath("downloads/BBO.ddb")));
  if (const QString shot = qEnvironmentVariable("QUORBEL_SCREENSHOT"); !shot.isEmpty())
    form_->grab().save(shot);
}

}  // namespace

namespace {

// Ctrl with + on key release raises the Download zoom by 10 and changes the edit's font. With
// Zooming off the same key leaves the zoom at 10. The zoom is set back to 0 for later tests.
TEST_F(DownloadWindow, CtrlPlusZoomsTheWindowWhenZoomingIsOn) {
  Options.Zooming = true;
  Options.Zoom(u"Download") = 0;
  const QFont before = form_->DLFedit->font();
  QKeyEvent plus(QEvent::KeyRelease, Qt::Key_Plus, Qt::ControlModifier, QStringLiteral("+"));
  QApplication::sendEvent(form_.get(), &plus);
  EXPECT_EQ(Options.Zoom(u"Download"), 10);
  EXPECT_NE(form_->DLFedit->font(), before);
  Options.Zooming = false;
  QApplication::sendEvent(form_.get(), &plus);
  EXPECT_EQ(Options.Zoom(u"Download"), 10);
  Options.Zoom(u"Download") = 0;
}

}  // namespace

namespace {

// At its smallest the window still shows every download period in full, also zoomed.
TEST_F(DownloadWindow, TheSmallestWindowShowsEveryPeriod) {
  // Resizing to height 0 leaves the window at its minimum, expected to be at least 493. At zoom 0
  // and 30, every period button must be visible, no shorter than its size hint, and inside the
  // window.
  for (int zoom : {0, 30}) {
    SCOPED_TRACE(zoom);
    Options.Zoom(u"Download") = zoom;
    form_->hide();
    form_->show();
    form_->resize(form_->width(), 0);  // as small as it lets itself be
    QApplication::processEvents();
    EXPECT_GE(form_->height(), 493);
    for (QAbstractButton* period : form_->Period->buttons()) {
      SCOPED_TRACE(period->text().toStdString());
      EXPECT_TRUE(period->isVisible());
      EXPECT_GE(period->height(), period->minimumSizeHint().height());
      const QRect inWindow(period->mapTo(form_.get(), QPoint(0, 0)), period->size());
      EXPECT_TRUE(form_->rect().contains(inWindow));
    }
    if (const QString shot = qEnvironmentVariable("QUORBEL_SCREENSHOT"); !shot.isEmpty() && zoom == 0)
      form_->grab().save(shot);
  }
  Options.Zoom(u"Download") = 0;
}

}  // namespace

// A language chosen while the window is open renames its caption, groups, buttons and
// periods; back in English they read as before.
TEST_F(DownloadWindow, TakesTheLanguageChosenWhileOpen) {
  const QStringList folders{QStringLiteral(QUORBEL_FIXTURES "/../../languages")};
  form_->show();
  QApplication::processEvents();
  auto* pbn = form_->findChild<QGroupBox*>("PBNGroup");
  ASSERT_NE(pbn, nullptr);
  EXPECT_EQ(pbn->title(), "URL Address of PBN file");
  // ApplyLanguage with index 3 loads French from the languages folder beside the fixtures and
  // retitles the open window; index 0 brings the English texts back.
  ASSERT_TRUE(ApplyLanguage(3, folders));  // French
  QApplication::processEvents();
  EXPECT_EQ(form_->windowTitle(), "Télécharger les donnes récentes");
  EXPECT_EQ(pbn->title(), "Adresse URL du fichier PBN");
  EXPECT_EQ(form_->PBNBtn->text(), "Obtenir le fichier PBN");
  EXPECT_EQ(form_->Period->button(0)->text(), "Aujourd'hui");
  ApplyLanguage(0, folders);
  QApplication::processEvents();
  EXPECT_EQ(form_->Period->button(0)->text(), "Today");
  EXPECT_EQ(form_->PBNBtn->text(), "Get PBN File");
}
