// Cancel in the bottom-player question of a file being opened: the file stays open,
// and the window shows no deal rather than the makings of one; the next file shows its
// deals whole again.
#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/panel_button.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/window_on_file.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace {

void ExpectNoDealInView(const TSolver& window) {
  // No auction, board, contract, result or score of a deal is in view.
  auto* auction = qobject_cast<TBridgeGrid*>(ControlNamed(window, QStringLiteral("BidGrid")));
  ASSERT_NE(auction, nullptr);
  EXPECT_FALSE(auction->isVisible());
  auto* contract = qobject_cast<TBridgeLab*>(ControlNamed(window, QStringLiteral("ActualContrk")));
  ASSERT_NE(contract, nullptr);
  EXPECT_TRUE(contract->Caption().isEmpty()) << contract->Caption().toStdString();
  for (const char* name : {"TheBoardNo", "ActMade", "ActScore", "IMPLab", "DDResultTrks"}) {
    auto* label = qobject_cast<QLabel*>(ControlNamed(window, QString::fromLatin1(name)));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_TRUE(label->text().isEmpty()) << name << ": " << label->text().toStdString();
  }
  for (const char* name : {"BG1", "BG2", "BG3", "BG4"}) {
    QWidget* hand = ControlNamed(window, QString::fromLatin1(name));
    ASSERT_NE(hand, nullptr) << name;
    EXPECT_FALSE(hand->isVisible()) << name;
  }
}

}  // namespace

using BottomPlayerCancelled = MainWindowOnFile;

TEST_F(BottomPlayerCancelled, KeepsTheFileOpenWithNoDealOnTheWindow) {
  ShowWindow();
  const QString pbn = CopyIn(QStringLiteral(QUORBEL_FIXTURES "/open/team_match.pbn"));
  ASSERT_FALSE(pbn.isEmpty());
  dialogs.QueueOpen({pbn});
  bool asked = false;
  WhenModal<TGetFixedPlayer>(window.get(), [&asked](TGetFixedPlayer* dialog) {
    asked = true;
    ASSERT_TRUE(dialog->CancelBtn->isEnabled());
    QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
  });
  QAction* open = CommandNamed(*window, QStringLiteral("OpenBridgeFile1"));
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(open->isEnabled());
  Key(Qt::Key_B, Qt::ControlModifier);
  ASSERT_TRUE(asked);

  // The file is open and named in the title.
  ASSERT_NE(DealFile, nullptr);
  EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("team_match")))
      << window->windowTitle().toStdString();
  EXPECT_FALSE(CommandNamed(*window, QStringLiteral("NextHand1"))->isEnabled());
  ExpectNoDealInView(*window);
  // Another language draws the window again, still without a deal.
  QMenu* languages = window->findChild<QMenu*>(QStringLiteral("miLanguage"));
  ASSERT_NE(languages, nullptr);
  QAction* before = nullptr;
  QAction* other = nullptr;
  for (QAction* item : languages->actions()) {
    if (item->isChecked()) before = item;
    if (item->isEnabled() && !item->isChecked() && !other) other = item;
  }
  ASSERT_NE(before, nullptr);
  ASSERT_NE(other, nullptr);
  other->trigger();
  ExpectNoDealInView(*window);
  // The language is the whole program's: the next tests find the one they started in.
  before->trigger();
}

// A window that has shown no deal yet has no contract on any of its panels.
TEST_F(BottomPlayerCancelled, AWindowWithoutAFileShowsNoContract) {
  ShowWindow();
  ASSERT_EQ(DealFile, nullptr);
  for (TBridgeLab* lab : window->findChildren<TBridgeLab*>())
    EXPECT_TRUE(!lab->isVisible() || lab->Caption().isEmpty())
        << lab->objectName().toStdString() << ": " << lab->Caption().toStdString();
}

// The window without a deal hands the next file's deal every panel of it back: the
// traveller of a deal that has one shows in place of the auction.
TEST_F(BottomPlayerCancelled, TheNextFilesDealShowsItsTraveller) {
  ShowWindow();
  const QString cancelled = CopyIn(QStringLiteral(QUORBEL_FIXTURES "/open/team_match.pbn"));
  ASSERT_FALSE(cancelled.isEmpty());
  dialogs.QueueOpen({cancelled});
  WhenModal<TGetFixedPlayer>(window.get(), [](TGetFixedPlayer* dialog) {
    QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
  });
  Key(Qt::Key_B, Qt::ControlModifier);
  ExpectNoDealInView(*window);

  const QString rules = CopyIn(QStringLiteral(QUORBEL_FIXTURES "/writer/writer_rules.pbn"));
  ASSERT_FALSE(rules.isEmpty());
  bool asked = false;
  OpenChoosingFirstPlayer(rules, {}, &asked);
  ASSERT_TRUE(asked);
  ASSERT_NE(DealFile, nullptr);
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  auto* traveller = qobject_cast<TBridgeGrid*>(ControlNamed(*window, QStringLiteral("ScoreGrid")));
  ASSERT_NE(traveller, nullptr);
  EXPECT_TRUE(traveller->isVisible());
  EXPECT_GT(traveller->RowCount(), 1);
}
