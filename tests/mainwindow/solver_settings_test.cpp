/*
 * Tests that the main window takes its card style, colour scheme, zoom, screen place, code page
 * and recent files from the settings file, and that it writes zoom, place and recent files back.
 * Each test writes the settings text before it creates the window, because the window reads the
 * file while it is being built. Saved reads back what the window wrote. TearDown destroys the
 * window before it calls CloseSettings and deletes the file, so anything saved at shut-down is
 * written before the cleanup.
 */
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "core/color.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "mainwindow/solver.h"
#include "platform/code_page.h"
#include "platform/system_settings.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The window reads its settings from the test's own configuration folder (see the
// test entry), written here before it is created.
class SolverSettingsTest : public ::testing::Test {
 protected:
  // Making the folder lets WriteSettings open the file. Removing the file means no test starts
  // from settings that an earlier test left behind.
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(platform::SettingsFolderPath()));
    QFile::remove(File());
  }
  void TearDown() override {
    // The window goes first so that its shut-down save finishes before the settings close and the
    // file is deleted.
    window.reset();
    CloseSettings();
    QFile::remove(File());
  }
  static QString File() { return platform::SettingsFolderPath() + "/Quorbel.ini"; }
  static void WriteSettings(const QByteArray& text) {
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // Returns an empty array when no file exists, so the contains checks fail instead of reading a
  // missing file.
  static QByteArray Saved() {
    QFile f(File());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // sendEvent delivers the key press at once, so the zoom has already changed when this returns.
  void PressCtrl(int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, text);
    QApplication::sendEvent(window->Table, &press);
  }

  RecordingFeedback feedback;
  std::unique_ptr<TSolver> window;
};

}  // namespace

TEST_F(SolverSettingsTest, TakesCardStyleSchemeZoomAndPlaceFromTheSettings) {
  WriteSettings(
      "[Options]\r\nCardStyle=3\r\nBackgroundColor=1\r\n[ScreenSize]\r\nMain=20\r\n"
      "[Windows]\r\nForm=50,60,1250,860\r\n");
  window = std::make_unique<TSolver>();
  ASSERT_NE(CardDeck, nullptr);
  EXPECT_EQ(window->CardStyle(), 3);
  EXPECT_EQ(CardDeck->Style(), 3);
  EXPECT_EQ(CardDeck->ScreenPct(), 20);
  EXPECT_EQ(window->MainZoom, 20);
  EXPECT_EQ(window->centralWidget()->palette().color(QPalette::Window), ToQColor(SchemeFormColor(1)));
  EXPECT_EQ(window->Table->BaseColor(), SchemeTableColor(1));
  // Form holds left, top, right, bottom. Here 1250 - 50 gives a width of 1200 and 860 - 60 gives a
  // height of 800, which is QRect(50, 60, 1200, 800).
  EXPECT_EQ(window->geometry(), QRect(50, 60, 1200, 800));
  EXPECT_TRUE(feedback.messages().isEmpty());
}

TEST_F(SolverSettingsTest, CtrlPlusZoomsAndClosingKeepsTheNewZoom) {
  WriteSettings("[ScreenSize]\r\nMain=20\r\n");
  window = std::make_unique<TSolver>();
  const int cardWidth = CardDeck->CardWidth();
  // Starting from Main=20, one Ctrl+Plus brings the zoom to 30 in the window, the options and the
  // deck, and the cards get wider.
  PressCtrl(Qt::Key_Plus, "+");
  EXPECT_EQ(window->MainZoom, 30);
  EXPECT_EQ(Options.MainZoom, 30);
  EXPECT_EQ(CardDeck->ScreenPct(), 30);
  EXPECT_GT(CardDeck->CardWidth(), cardWidth);
  PressCtrl(Qt::Key_Minus, "-");
  PressCtrl(Qt::Key_Equal, "=");
  EXPECT_EQ(window->MainZoom, 30);
  window.reset();
  // No explicit save is called, so Main=30 can only have been written when the window was
  // destroyed.
  EXPECT_TRUE(Saved().contains("\r\nMain=30\r\n"));
}

TEST_F(SolverSettingsTest, WithoutZoomingCtrlPlusLeavesTheZoom) {
  WriteSettings("[Options]\r\nZooming=False\r\n[ScreenSize]\r\nMain=20\r\n");
  window = std::make_unique<TSolver>();
  PressCtrl(Qt::Key_Plus, "+");
  // With Zooming=False, neither Ctrl+Plus nor Ctrl+0 moves the zoom away from 20.
  PressCtrl(Qt::Key_0, "0");
  EXPECT_EQ(window->MainZoom, 20);
  EXPECT_EQ(CardDeck->ScreenPct(), 20);
}

TEST_F(SolverSettingsTest, AConvertedFileBecomesTheNewestRecentFileByItsDealFile) {
  QTemporaryDir dir;
  const QString pbn = dir.filePath("club.pbn");
  {
    QFile f(pbn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
        "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n");
  }
  window = std::make_unique<TSolver>();
  ASSERT_TRUE(window->OpenDealFile(pbn));
  // The recent list records the converted .sql file in slot 0 and keeps the .pbn that was opened
  // out of the saved list.
  EXPECT_EQ(Options.RecentFiles[0], dir.filePath("club.sql"));
  EXPECT_NE(Options.RecentFiles[1], pbn);
  EXPECT_TRUE(Saved().contains(("[RecentFiles]\r\n0=" + dir.filePath("club.sql") + "\r\n").toUtf8()));
  EXPECT_FALSE(Saved().contains(pbn.toUtf8()));
}

// Files of unknown encoding read in the code page the settings name, whatever the desktop.
TEST_F(SolverSettingsTest, CodePageSettingDecidesHowOldFilesRead) {
  // A number maps to its windows- name and a named page is taken as given. An empty setting falls
  // back to the page of the system locale.
  for (const auto& [setting, chosen] : {std::pair<QByteArray, QByteArray>{"1250", "windows-1250"},
                                        {"Big5", "Big5"},
                                        {"", platform::AnsiCodePageFor(QLocale::system())}}) {
    SCOPED_TRACE(setting.toStdString());
    WriteSettings("[Options]\r\nCodePage=" + setting + "\r\n");
    window = std::make_unique<TSolver>();
    EXPECT_EQ(Options.CodePage, QString::fromLatin1(setting));
    EXPECT_EQ(platform::SystemCodePage(), chosen);
    window.reset();
    // Closing the settings makes the next round read the newly written file again.
    CloseSettings();
  }
  // Sets a fixed code page so that later tests do not inherit the system page chosen in the last
  // round.
  platform::InitSystemCodePage(QStringLiteral("1252"));
}

// The window opens where it was left; from a rectangle off this screen (a monitor
// since unplugged, a smaller resolution) it comes back whole, title bar included.
// Exit keeps where the user left it for the next start.
TEST_F(SolverSettingsTest, OpensWhereItWasLeftWholeOnTheScreenAndExitKeepsThePlace) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* saved;
    bool kept;
  };
  // At the smallest zoom the window fits the test's small screen with room to spare.
  const QByteArray zoom = "[ScreenSize]\r\nMain=-40\r\n";
  // The first place fits on the screen and is kept. The other three lie beyond the right edge,
  // beyond the left edge, or above the top, where the title bar would be out of sight.
  for (const Case& c : {Case{"Form=40,50,640,450", true}, Case{"Form=5000,50,5600,450", false},
                        Case{"Form=-3000,50,-2400,450", false}, Case{"Form=40,-400,640,0", false}}) {
    SCOPED_TRACE(c.saved);
    WriteSettings(zoom + "[Windows]\r\n" + c.saved + "\r\n");
    window = std::make_unique<TSolver>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect frame = window->frameGeometry();
    // The frame includes the title bar, so its top-left corner must lie on the available screen.
    EXPECT_TRUE(screen.contains(frame.topLeft())) << frame.x() << "," << frame.y();
    if (c.kept) {
      EXPECT_EQ(window->geometry().topLeft(), QPoint(40, 50));
    }
    window.reset();
    CloseSettings();
  }

  WriteSettings(zoom + "[Windows]\r\nForm=40,50,640,450\r\n");
  window = std::make_unique<TSolver>();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->move(70, 30);
  const QRect left = window->geometry();
  // QAction::trigger does nothing on a disabled action, so the enabled check makes sure Exit
  // really runs.
  ASSERT_TRUE(window->Commands.Exit1->isEnabled());
  window->Commands.Exit1->trigger();
  window.reset();
  const QByteArray saved = Saved();
  EXPECT_TRUE(saved.contains(QStringLiteral("\r\nForm=%1,%2,%3,%4\r\n")
                                 .arg(left.left())
                                 .arg(left.top())
                                 .arg(left.left() + left.width())
                                 .arg(left.top() + left.height())
                                 .toUtf8()))
      << saved.toStdString();
  CloseSettings();

  // The next start takes that place again.
  window = std::make_unique<TSolver>();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  EXPECT_EQ(window->geometry(), left);
}
