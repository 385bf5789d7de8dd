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
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
