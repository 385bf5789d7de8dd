// The custom dealer adding deals to the file the main window has open, driven as a user
// drives it: F5 from the main window, the deals made and saved with the dealer's buttons.
#include "sources/cust_dealer.h"

#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/scripted_file_dialogs.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"
#include "mainwindow/custom_dealer_hook.h"
#include "mainwindow/deal_files_helper.h"
#include "mainwindow/solver.h"
#include "mainwindow/window_on_file.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

QWidget* Keyboard() {
  return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}

// The dealer is started through the hook the program sets at start-up.
class CustDealerIntoOpenFile : public MainWindowOnFile {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainWindowOnFile::SetUp());
    RunCustomDealerHook = [this](QWidget* owner, QString* output) {
      return RunCustomDealer(owner, rng, output);
    };
  }
  void TearDown() override {
    RunCustomDealerHook = nullptr;
    MainWindowOnFile::TearDown();
  }
  std::mt19937 rng{5};
};

}  // namespace

TEST_F(CustDealerIntoOpenFile, AFailedSaveLeavesTheMainWindowsDealListWorking) {
  Options.BottomSeat = South;
  const QString file =
      MakeDealFile(dir.path(), QStringLiteral("club"), {{"A", "Sam"}, {"B", "Sam"}, {"C", "Sam"}});
  {
    // A file that refuses new games, as a full disk or a damaged file does.
    SqlDatabase refusing(file, SqlDatabase::OpenMode::ReadWrite);
    ASSERT_TRUE(refusing.ExecuteDirect(QStringLiteral(
        "CREATE TRIGGER Refuse BEFORE INSERT ON Game BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
  }
  ASSERT_TRUE(window->OpenDealFile(file));
  ASSERT_NO_FATAL_FAILURE(ShowWindow());
  ASSERT_EQ(DealFile->CurrentGame.ID, "1");

  feedback.Script({true});  // "Add custom deals to" the open file: Yes
  bool saveTried = false;
  WhenModal<TCustDealer>(window.get(), [&saveTried](TCustDealer* dealer) {
    ASSERT_TRUE(dealer->FinishDealingBtn->isEnabled());
    QTest::mouseClick(dealer->FinishDealingBtn, Qt::LeftButton);
    ASSERT_TRUE(dealer->SaveDealBtn->isEnabled());
    QTest::mouseClick(dealer->SaveDealBtn, Qt::LeftButton);
    saveTried = true;
    // The user gives up and closes the dealer.
    QTest::keyClick(Keyboard(), Qt::Key_Escape);
    if (QApplication::activeModalWidget() == dealer) dealer->reject();
  });
  QAction* custom = window->Commands.InputCustomDeal1;
  ASSERT_TRUE(custom->isEnabled());
  custom->trigger();
  ASSERT_TRUE(saveTried);
  EXPECT_FALSE(feedback.messages().isEmpty());  // the failure is reported

  // The main window still walks its file.
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(DealFile->CountRows(QStringLiteral("Game")), 3);  // nothing was added
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QAction* next = window->Commands.NextHand1;
  ASSERT_TRUE(next->isEnabled());
  QTest::keyClick(Keyboard(), Qt::Key_F3);
  EXPECT_EQ(DealFile->CurrentGame.ID, "2");
  QTest::keyClick(Keyboard(), Qt::Key_F3);
  EXPECT_EQ(DealFile->CurrentGame.ID, "3");
}

// The dealer opens where the user left it. The place kept is the window's own corner,
// not its frame's: a window manager frames the dealer only after it is placed, and a
// frame's corner given to it then brings it back a title bar higher at every opening.
TEST_F(CustDealerIntoOpenFile, EachOpeningIsWhereTheUserLeftTheDealer) {
  const QString file = MakeDealFile(dir.path(), QStringLiteral("club"), {{"A", "Sam"}});
  ASSERT_TRUE(window->OpenDealFile(file));
  ASSERT_NO_FATAL_FAILURE(ShowWindow());
  QList<QPoint> places;
  QPoint left;
  for (int opening = 0; opening < 3; ++opening) {
    feedback.Script({true});  // "Add custom deals to" the open file: Yes
    WhenModal<TCustDealer>(window.get(), [&](TCustDealer* dealer) {
      if (places.isEmpty()) {
        // The platform draws a frame, so its corner and the window's differ.
        EXPECT_NE(dealer->pos(), dealer->geometry().topLeft());
        // The user drags it aside by its title bar, its whole frame staying on the
        // screen: the window system moves it.
        const QRect screen = dealer->screen()->availableGeometry();
        const QRect frame = dealer->frameGeometry();
        const auto step = [](int before, int after) { return after >= 30 ? 30 : -std::min(30, before); };
        const QPoint aside(step(frame.left() - screen.left(), screen.right() - frame.right()),
                           step(frame.top() - screen.top(), screen.bottom() - frame.bottom()));
        ASSERT_NE(aside, QPoint());
        left = dealer->geometry().topLeft() + aside;
        dealer->windowHandle()->setPosition(left);
        for (int i = 0; i < 200 && dealer->geometry().topLeft() != left; ++i) QTest::qWait(5);
      }
      places << dealer->geometry().topLeft();
      QTest::keyClick(Keyboard(), Qt::Key_Escape);
      if (QApplication::activeModalWidget() == dealer) dealer->reject();
    });
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QAction* custom = window->Commands.InputCustomDeal1;
    ASSERT_TRUE(custom->isEnabled());
    custom->trigger();
    ASSERT_EQ(places.size(), opening + 1);
    EXPECT_EQ(Options.WindowRect(u"CustomHand").ToQRect().topLeft(), left);
  }
  EXPECT_EQ(places, (QList<QPoint>{left, left, left}));
}
