// The deal list the main window walks after a change of table Player: a bottom player
// chosen in the options after the question at opening was cancelled, the double-dummy
// results recalculated with a filter in force. Each time the user steps through the
// file as it now is, and the report commands are there for it.
#include "controls/panel_button.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/form_switch.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/player_table_form.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/deal_files_helper.h"
#include "mainwindow/window_on_file.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

namespace {

class DealListAfterChange : public MainWindowOnFile {
 protected:
  void TearDown() override {
    RegisterSwitchForm(FilterReportForm, {});
    MainWindowOnFile::TearDown();
  }
  QString WriteClubNight() {
    const QString name = dir.filePath(QStringLiteral("club.pbn"));
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ClubNight());
    return name;
  }
  QAction* Command(const char* Name) { return CommandNamed(*window, QString::fromLatin1(Name)); }
  // F3 as often as the file has deals after the one shown: the IDs shown in turn.
  QStringList WalkWithF3() {
    QStringList shown{DealFile ? DealFile->CurrentGame.ID : QString()};
    for (int k = 0; k < 5 && Command("NextHand1")->isEnabled(); ++k) {
      Key(Qt::Key_F3);
      if (!DealFile || DealFile->CurrentGame.ID == shown.last()) break;
      shown << DealFile->CurrentGame.ID;
    }
    return shown;
  }
  void ExpectReportsEnabled() {
    for (const char* name : {"Scoreboard1", "TeamScores1", "FilterDeals1"})
      EXPECT_TRUE(Command(name)->isEnabled()) << name;
  }
};

TEST_F(DealListAfterChange, ABottomPlayerChosenInTheOptionsAfterACancelledQuestionOpensTheWholeFile) {
  ShowWindow();
  const QString pbn = WriteClubNight();
  dialogs.QueueOpen({pbn});
  WhenModal<TGetFixedPlayer>(window.get(),
                             [](TGetFixedPlayer* dialog) { QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton); });
  Key(Qt::Key_B, Qt::ControlModifier);
  ASSERT_NE(DealFile, nullptr);
  ASSERT_TRUE(DealFile->CurrentGame.ID.isEmpty());
  const QString sql = DealFile->FullName;

  // Options > Change Bottom Player > South.
  bool chosen = false;
  WhenModal<TGetDDOptions>(window.get(), [this, &chosen](TGetDDOptions* options) {
    WhenModal<TGetFixedPlayer>(
        window.get(),
        [&chosen](TGetFixedPlayer* dialog) {
          auto* seats = dialog->findChild<QGroupBox*>(QStringLiteral("BSeat"));
          ASSERT_NE(seats, nullptr);
          const QList<QRadioButton*> items = seats->findChildren<QRadioButton*>();
          ASSERT_GE(items.size(), 4);
          // On its round mark: the rest of the line is no part of the button.
          QTest::mouseClick(items[2], Qt::LeftButton, {}, QPoint(8, items[2]->height() / 2));
          ASSERT_TRUE(items[2]->isChecked());
          chosen = true;
          QTest::mouseClick(dialog->SelectPlayerBtn, Qt::LeftButton);
        },
        [](TGetFixedPlayer* dialog) { return dialog->SelectPlayerBtn->isEnabled(); });
    ASSERT_TRUE(options->ChangeBottomBtn->isEnabled());
    QTest::mouseClick(options->ChangeBottomBtn, Qt::LeftButton);
  });
  ASSERT_TRUE(Command("Options")->isEnabled());
  Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(chosen);

  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT Value FROM Data WHERE ID=0 AND Key='FixedPlayer'")),
            QStringLiteral("**South**"));
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT count(*) FROM Player")), QStringLiteral("4"));
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT count(*) FROM Game WHERE length(Deal) > 60")),
            QStringLiteral("4"));
  ExpectReportsEnabled();
  EXPECT_EQ(WalkWithF3(), (QStringList{"1", "2", "3", "4"}));
  for (int k = 0; k < 3; ++k) Key(Qt::Key_F2);
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
}

// The stand-in for the filter report leaves the deals made in force, as the report does
// when "Contract Made" is marked and the window closed with OK.
TEST_F(DealListAfterChange, RecalculatedResultsAreWalkedUnfilteredOnTheNewTable) {
  ShowWindow();
  OpenChoosingFirstPlayer(WriteClubNight());
  ASSERT_NE(DealFile, nullptr);
  const QString sql = DealFile->FullName;
  RegisterSwitchForm(FilterReportForm, [](QWidget*) {
    DealFile->DealListSQL.Reset();
    DealFile->DealListSQL.Filter.Categories = {{4, QStringLiteral("A"), QString()}};
    DealFile->CurrentID = QStringLiteral("1");
    NextForm = MainForm;
  });
  ASSERT_TRUE(Command("FilterDeals1")->isEnabled());
  Command("FilterDeals1")->trigger();
  ASSERT_EQ(WalkWithF3(), (QStringList{"1", "3"}));

  // Help > Recalculate DD results: every table solved again and table Player built anew.
  ASSERT_TRUE(Command("RecalcDD")->isEnabled());
  Command("RecalcDD")->trigger();
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT count(*) FROM Game WHERE length(OptimumResultTable) >= 18")),
            QStringLiteral("4"));
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT count(*) FROM Player")), QStringLiteral("4"));
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT Result FROM Game WHERE ID=2")), QStringLiteral("7"));
  ExpectReportsEnabled();
  EXPECT_EQ(WalkWithF3(), (QStringList{"1", "2", "3", "4"}));
}

}  // namespace
