// After the main window shows: the version check runs in the background and its notice
// comes when the page names a newer version; a page that never answers holds up nothing.
#include "core/loopback_http_server.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/version_check.h"
#include "core/web_fetch.h"
#include "mainwindow/solver.h"
#include "mainwindow/version_dialogs.h"
#include "platform/system_settings.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

QByteArray NewerPage() {
  QByteArray page;
  for (int line = 1; line <= 120; ++line) page += "<p>" + QByteArray::number(line) + "</p>\n";
  return page + "<b>Quorbel Version 1.01</b>\n";
}

class StartupNotes : public ::testing::Test {
 protected:
  using S = LoopbackHttpServer;
  void SetUp() override {
    ASSERT_TRUE(server.Listening());
    SetWebFetchLoopbackOnly(QStringLiteral("127.0.0.1"));
    server.On("/newer", [](S& s, int c) { s.Send(c, S::Response(200, "OK", NewerPage())); });
    server.On("/stall", [](S& s, int c) { s.Hold(c, 30000); });
    ASSERT_TRUE(QDir().mkpath(platform::SettingsFolderPath()));
    QFile::remove(File());
  }
  void TearDown() override {
    window.reset();
    CloseSettings();
    QFile::remove(File());
    SetWebFetchLoopbackOnly(QString());
    NewestVersion.clear();
  }
  static QString File() { return platform::SettingsFolderPath() + "/Quorbel.ini"; }
  void Start(const QString& path, const QByteArray& language = "English", const QByteArray& noMsg = "0") {
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Options]\r\nAskFileExt=False\r\nLanguage=" + language + "\r\nNomsg=" + noMsg +
            "\r\nLastUpdateCheck=2020-01-01 00:00:00\r\n[Services]\r\nVersionPage=" +
            (path.isEmpty() ? QByteArray() : server.Url(path).toUtf8()) + "\r\n");
    f.close();
    window = std::make_unique<TSolver>();
    ASSERT_FALSE(window->StartupFailed);
    window->show();
  }
  template <class Form = TNewVersionForm>
  Form* WaitForNotice(int ms) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (auto* notice = window->findChild<Form*>()) return notice;
    }
    return nullptr;
  }
  S server;
  RecordingFeedback feedback;
  std::unique_ptr<TSolver> window;
};

}  // namespace

TEST_F(StartupNotes, ANewerVersionIsAnnouncedAfterTheWindowShows) {
  Start(QStringLiteral("/newer"));
  TNewVersionForm* notice = WaitForNotice(20000);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Label5->text(), QStringLiteral("1.01 Now available for download at"));
  EXPECT_GT(Options.LastUpdateCheck, QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
  EXPECT_TRUE(feedback.texts().isEmpty());
}

TEST_F(StartupNotes, APageThatNeverAnswersHoldsUpNothingAndShowsNothing) {
  Start(QStringLiteral("/stall"));
  // The window is up and working while the server holds the answer.
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(WaitForNotice(300), nullptr);
  EXPECT_EQ(Options.LastUpdateCheck, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
  // Closing now stops the check (bench/startup_version_check.sh measures the exit).
  window.reset();
}

TEST_F(StartupNotes, TheTranslationHintComesForALanguageNotTickedOff) {
  struct Case {
    const char* Language;
    const char* NoMsg;
    bool Shown;
  } cases[] = {{"German", "0", true}, {"German", "0,5", false}, {"English", "0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Language) + " " + c.NoMsg);
    Start(QString(), QByteArray(c.Language), QByteArray(c.NoMsg));
    EXPECT_EQ(WaitForNotice<TTranslateForm>(400) != nullptr, c.Shown);
    window.reset();
    CloseSettings();
  }
}

// The note comes over the window right after the start; Enter or the space bar, the keys
// a user presses to go on, close it (its one button is drawn: no default push button),
// and the language stays one that is asked about.
TEST_F(StartupNotes, TheTranslationHintClosesWithEnterOrTheSpaceBar) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    Start(QString(), QByteArray("French"));
    QPointer<TTranslateForm> hint = WaitForNotice<TTranslateForm>(5000);
    ASSERT_FALSE(hint.isNull());
    hint->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(hint));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hint.isNull() || !hint->isVisible());
    EXPECT_TRUE(TranslationHintDue(3));
    window.reset();
    CloseSettings();
  }
}

// A file named on the command line asks for its bottom player as the window comes up.
// The note waits for that question to be answered: opened beside it, the note would end
// up behind the main window and hold it, out of sight.
TEST_F(StartupNotes, TheTranslationHintWaitsForADialogThatIsUp) {
  Start(QString(), QByteArray("French"));
  QDialog question(window.get());
  bool hintBesideTheQuestion = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (window->findChild<TTranslateForm*>()) hintBesideTheQuestion = true;
  });
  watch.start(10);
  // Answered well after the note's time has come.
  QTimer::singleShot(500, &question, &QDialog::reject);
  question.exec();
  watch.stop();
  EXPECT_FALSE(hintBesideTheQuestion);
  QPointer<TTranslateForm> hint = WaitForNotice<TTranslateForm>(5000);
  ASSERT_FALSE(hint.isNull());
  EXPECT_TRUE(hint->isVisible());
}
