#include "common/fixtures.h"
#include "controls/panel_button.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/scripted_file_dialogs.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/deal_files_helper.h"
#include "mainwindow/form_switch.h"
#include "mainwindow/jump_dialog.h"
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/window_on_file.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValidator>

namespace {

// Games 1 and 2 are one deal played at two tables (Sam sat South at the first, Tom at
// the second), then three deals of one table each; the dates rise with the IDs but
// 4 and 5 share theirs.
const std::vector<TTestGame> kGames = {
    {"A", "Sam", "2024.01.05"}, {"A", "Tom", "2024.01.05"}, {"B", "Sam", "2024.02.01"},
    {"C", "Sam", "2024.03.10"}, {"D", "Sam", "2024.03.10"},
};

class NavigateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetFileDialogs(&dialogs);
    window = std::make_unique<TSolver>();
    Options.AskFileEXT = false;
    Options.BottomSeat = 2;  // South at the bottom, whoever sits there
    ASSERT_FALSE(window->StartupFailed);
    file = MakeDealFile(dir.path(), QStringLiteral("club"), kGames);
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(window->OpenDealFile(file));
    ASSERT_EQ(DealFile->DealList.Count(), 5);
    feedback.clear();
  }
  void TearDown() override {
    for (int form : {ScoreBoardForm, TeamScoreCardForm, FilterReportForm}) RegisterSwitchForm(form, {});
    NextForm = MainForm;
    window.reset();
    SetFileDialogs(nullptr);
  }

  // The deal list without the games from (below) ID: they get no statistics row that
  // the list takes.
  static void LeaveOut(const QString& condition) {
    ASSERT_TRUE(DealFile->Connection.Execute(QStringLiteral("UPDATE Player SET FP='-' WHERE ") + condition));
    ASSERT_TRUE(DealFile->Commit());
    ASSERT_TRUE(DealFile->RunDealList());
  }
  static void LeaveOutFrom(int id) { LeaveOut(QStringLiteral("IDNo>=%1").arg(id)); }
  static void LeaveOutBelow(int id) { LeaveOut(QStringLiteral("IDNo<%1").arg(id)); }

  QString Shown() const { return DealFile ? DealFile->CurrentGame.ID : QStringLiteral("<no file>"); }
  QAction* Command(const char* name) const { return CommandNamed(*window, QLatin1String(name)); }
  TPanelButton* Button(const char* name) const {
    return qobject_cast<TPanelButton*>(ControlNamed(*window, QLatin1String(name)));
  }
  // A mouse click on a drawn button, with the keys held that the user holds.
  static void Click(TPanelButton* button, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    ASSERT_TRUE(button);
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      keys);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        keys);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
  }
  void Trigger(const char* name) {
    QAction* action = Command(name);
    ASSERT_TRUE(action);
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }

  RecordingFeedback feedback;
  ScriptedFileDialogs dialogs;
  QTemporaryDir dir;
  QString file;
  std::unique_ptr<TSolver> window;
};

TEST_F(NavigateTest, NextDealSkipsTheOtherTableAndNextTableAlternates) {
  EXPECT_EQ(Shown(), "1");
  EXPECT_TRUE(Command("NextTable")->isEnabled());
  EXPECT_FALSE(Command("PriorHand1")->isEnabled());  // the file's first deal
  EXPECT_FALSE(Button("ButPriorDeal")->isEnabled());
  Trigger("NextTable");
  EXPECT_EQ(Shown(), "2");
  Trigger("NextTable");
  EXPECT_EQ(Shown(), "1");
  Trigger("NextTable");
  EXPECT_EQ(Shown(), "2");
  // From the second table the step still lands on the next deal, not on table 2 again.
  Trigger("NextHand1");
  EXPECT_EQ(Shown(), "3");
  EXPECT_FALSE(Command("NextTable")->isEnabled());
  EXPECT_TRUE(Button("ButNextTab")->isHidden());
  // Back to the deal of two tables: the one where the bottom player (Sam) sat.
  Trigger("PriorHand1");
  EXPECT_EQ(Shown(), "1");
}

TEST_F(NavigateTest, CtrlOnTheButtonsGoesToTheEndsAndTheKeysAlwaysStep) {
  Click(Button("ButNextDeal"), Qt::ControlModifier);
  EXPECT_EQ(Shown(), "5");
  EXPECT_FALSE(Command("NextHand1")->isEnabled());  // the file's last deal
  Click(Button("ButPriorDeal"), Qt::ControlModifier);
  EXPECT_EQ(Shown(), "1");
  Click(Button("ButNextDeal"));
  EXPECT_EQ(Shown(), "3");
  // Ctrl held when the mouse went down on the button but let go elsewhere: the key
  // that follows still steps by one deal.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::ControlModifier);
  QApplication::sendEvent(Button("ButNextDeal"), &press);
  Trigger("NextHand1");
  EXPECT_EQ(Shown(), "4");
  Trigger("PriorHand1");
  EXPECT_EQ(Shown(), "3");
}

TEST_F(NavigateTest, AGameShownByAnotherRoadIsWhereTheNextStepStarts) {
  ASSERT_TRUE(window->ShowGame(QStringLiteral("4")));
  Trigger("NextHand1");
  EXPECT_EQ(Shown(), "5");
  ASSERT_TRUE(window->ShowGame(QStringLiteral("2")));
  Trigger("NextHand1");
  EXPECT_EQ(Shown(), "3");
}

TEST_F(NavigateTest, AFilterThatLeavesOutTheHighestIDsStopsAtItsLastRow) {
  LeaveOutFrom(4);
  DealFile->DealList.Locate(QStringLiteral("3"));
  window->NextDealClick(nullptr);
  ASSERT_EQ(Shown(), "3");
  // The file's last ID is 5, so "Next Deal" stays on; the step shows the same deal.
  EXPECT_TRUE(Command("NextHand1")->isEnabled());
  Trigger("NextHand1");
  EXPECT_EQ(Shown(), "3");
  Click(Button("ButNextDeal"), Qt::ControlModifier);
  EXPECT_EQ(Shown(), "3");
  EXPECT_TRUE(feedback.texts().isEmpty());
}

TEST_F(NavigateTest, HoldingF3RunsThroughTheFileWithoutTrouble) {
  window->show();
  QApplication::setActiveWindow(window.get());
  QWidget* target = window->focusWidget() ? window->focusWidget() : window.get();
  // A held key: one press, then many repeats, as the keyboard sends them.
  for (int i = 0; i < 300; ++i) {
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_F3, Qt::NoModifier, QString(), i > 0);
    QApplication::sendEvent(target, &over);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier, QString(), i > 0);
    QApplication::sendEvent(target, &press);
    if (i % 50 == 0) QApplication::processEvents();
  }
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
  QApplication::processEvents();
  // The F3 presses reach the command when the window has the keyboard; either way the
  // command itself must stand being run that often.
  for (int i = 0; i < 300; ++i)
    if (Command("NextHand1")->isEnabled()) Command("NextHand1")->trigger();
  EXPECT_EQ(Shown(), "5");
  for (int i = 0; i < 50; ++i) window->NextDealClick(Command("PriorHand1"));
  EXPECT_EQ(Shown(), "1");
}

// ---- the jump dialog --------------------------------------------------------------

struct JumpCase {
  const char* id;
  const char* date;
  const char* chosen;   // the game chosen; nullptr when the dialog stays open
  const char* message;  // the message shown; nullptr when none
};

class JumpDialogTest : public NavigateTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpDialogTest, OKChoosesAGameOrSaysWhyNot) {
  const JumpCase& c = GetParam();
  // IDs in this file run from 1 to 5.
  TJumpForm jump(*DealFile, window.get());
  jump.show();
  EXPECT_TRUE(jump.IDEdit->text().isEmpty());
  EXPECT_TRUE(jump.DateEdit->text().isEmpty());
  jump.IDEdit->setText(QLatin1String(c.id));
  jump.DateEdit->setText(QLatin1String(c.date));
  DealFile->CurrentID = QStringLiteral("none");
  jump.OKBtnClick();
  if (c.chosen) {
    EXPECT_EQ(jump.result(), QDialog::Accepted);
    EXPECT_EQ(DealFile->CurrentID, QLatin1String(c.chosen));
    EXPECT_TRUE(feedback.texts().isEmpty());
  } else {
    EXPECT_TRUE(jump.isVisible());
    EXPECT_NE(jump.result(), QDialog::Accepted);
    EXPECT_EQ(DealFile->CurrentID, "none");
    EXPECT_EQ(feedback.texts(), QStringList{QString::fromUtf8(c.message)});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumpDialogTest,
    ::testing::Values(JumpCase{"3", "", "3", nullptr}, JumpCase{"", "", nullptr, " is an illegal date"},
                      JumpCase{"0", "2024.02.01", "3", nullptr},
                      // Between two games: the first game of the later date, by ID.
                      JumpCase{"", "2024.02.15", "4", nullptr}, JumpCase{"", "2024.01.01", "1", nullptr},
                      JumpCase{"", "2024.04.01", nullptr, "Beyond last date in file: 2024.03.10"},
                      JumpCase{"", "2024.13.01", nullptr, "2024.13.01 is an illegal date"},
                      JumpCase{"", "2024.02", nullptr, "2024.02 is an illegal date"},
                      JumpCase{"12", "", nullptr, "Outside the 1 to 5 range in this file."},
                      JumpCase{"12", "2024.02.01", nullptr, "Outside the 1 to 5 range in this file."}));

// A number outside the file's IDs, typed as the user types it into the dialog that
// Jump to Deal opens: a warning, not a note, and the dialog stays for another number;
// Esc, pressed where the keyboard is, then closes it and nothing moves.
TEST_F(NavigateTest, ANumberOutsideTheFilesRangeIsWarnedAbout) {
  window->show();
  QApplication::setActiveWindow(window.get());
  QAction* jump = Command("Jumptodeal");
  ASSERT_TRUE(jump);
  ASSERT_TRUE(jump->isEnabled());
  bool stayedOpen = false;
  bool typedInTheNumberBox = false;
  WhenModal<TJumpForm>(
      window.get(),
      [&stayedOpen, &typedInTheNumberBox](TJumpForm* dialog) {
        typedInTheNumberBox = QApplication::focusWidget() == dialog->IDEdit;
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        stayedOpen = dialog->isVisible();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
      },
      [](TJumpForm* dialog) {
        return QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog;
      });
  jump->trigger();
  EXPECT_TRUE(typedInTheNumberBox);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(feedback.messages().size(), 1);
  EXPECT_EQ(feedback.messages().at(0).kind, RecordingFeedback::Kind::Warning);
  EXPECT_EQ(feedback.messages().at(0).text, "Outside the 1 to 5 range in this file.");
  EXPECT_EQ(Shown(), "1");
}

TEST_F(NavigateTest, JumpDialogEditsTakeOnlyWhatTheirValueCanHold) {
  TJumpForm jump(*DealFile, window.get());
  int at = 0;
  QString text = QStringLiteral("12a");
  EXPECT_EQ(jump.IDEdit->validator()->validate(text, at), QValidator::Invalid);
  text = QStringLiteral("1234567");
  EXPECT_EQ(jump.IDEdit->maxLength(), 6);
  text = QStringLiteral("2024-01-01");
  EXPECT_EQ(jump.DateEdit->validator()->validate(text, at), QValidator::Invalid);
  text = QStringLiteral("2024.01.0");
  EXPECT_NE(jump.DateEdit->validator()->validate(text, at), QValidator::Invalid);
  // Text put in past the validator is cut to a date's length, then read as a date.
  jump.DateEdit->setText(QStringLiteral("2024.01.01' OR '1'='1"));
  EXPECT_EQ(jump.DateEdit->text(), "2024.01.01");
  jump.DateEdit->setText(QStringLiteral("2024.1.1'"));
  jump.OKBtnClick();
  EXPECT_NE(jump.result(), QDialog::Accepted);
  EXPECT_EQ(feedback.texts(), QStringList{"2024.1.1' is an illegal date"});
}

TEST_F(NavigateTest, JumpDialogShowsEveryTextWhole) {
  TJumpForm jump(*DealFile, window.get());
  jump.show();
  QApplication::processEvents();
  EXPECT_EQ(jump.windowTitle(), "Jump to deal");
  EXPECT_TRUE(jump.IDEdit->hasFocus() || !QApplication::activeWindow());
  for (QLabel* label : jump.findChildren<QLabel*>()) {
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_TRUE(jump.rect().contains(label->geometry()));
  }
  for (QWidget* w : {static_cast<QWidget*>(jump.OKBtn), static_cast<QWidget*>(jump.CancelBtn),
                     static_cast<QWidget*>(jump.IDEdit), static_cast<QWidget*>(jump.DateEdit)})
    EXPECT_TRUE(jump.rect().contains(w->geometry()));
  // A picture for a person to look at, when asked for.
  const QString shots = qEnvironmentVariable("QUORBEL_SCREENSHOTS");
  if (!shots.isEmpty()) {
    jump.DateEdit->setText(QStringLiteral("2024.02.15"));
    QApplication::processEvents();
    EXPECT_TRUE(jump.grab().save(QDir(shots).filePath(QStringLiteral("jump_dialog.png"))));
  }
}

// Runs the jump command, answering its dialog as a user would.
void JumpTo(TSolver& window, const QString& id) {
  QTimer::singleShot(0, [id] {
    auto* jump = qobject_cast<TJumpForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->windowTitle(), "Jump to deal");
    jump->IDEdit->setText(id);
    jump->OKBtnClick();
  });
  window.JumptodealClick();
}

TEST_F(NavigateTest, JumpShowsTheGameChosenOrStaysWhenTheListLacksIt) {
  QTimer::singleShot(0, [] {
    auto* jump = qobject_cast<TJumpForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(jump);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(jump, &esc);
    EXPECT_EQ(jump->result(), 11);
  });
  Trigger("Jumptodeal");  // closed by Esc: nothing moves
  EXPECT_EQ(Shown(), "1");
  JumpTo(*window, QStringLiteral("4"));
  EXPECT_EQ(Shown(), "4");
  // The deal list leaves out game 2's deal when filtered to the later games only.
  LeaveOutBelow(3);
  DealFile->DealList.Locate(QStringLiteral("4"));
  JumpTo(*window, QStringLiteral("2"));
  EXPECT_EQ(Shown(), "4");
}

// ---- the report windows shown in turn ----------------------------------------------

TEST_F(NavigateTest, ClosingTheScoreboardAfterChoosingADealShowsThatDeal) {
  QStringList shown;
  RegisterSwitchForm(ScoreBoardForm, [&shown](QWidget* main) {
    EXPECT_NE(main, nullptr);
    shown << QStringLiteral("scoreboard at ") + DealFile->CurrentID;
    NextForm = MainForm;
    // The user opens the filter report from the scoreboard.
    NextForm = FilterReportForm;
  });
  RegisterSwitchForm(FilterReportForm, [&shown](QWidget*) {
    shown << QStringLiteral("filter");
    NextForm = MainForm;
    // Only the deals after the first, in reverse order; game 4 picked.
    LeaveOutBelow(3);
    DealFile->DealListSQL.OrderBy = QStringLiteral("ID DESC");
    DealFile->CurrentID = QStringLiteral("4");
  });
  Trigger("NextHand1");
  ASSERT_EQ(Shown(), "3");
  Trigger("Scoreboard1");
  EXPECT_EQ(shown, QStringList({"scoreboard at 3", "filter"}));
  EXPECT_EQ(Shown(), "4");
  // The main window walks the list the report left: descending, so next is 3.
  Trigger("NextHand1");
  EXPECT_EQ(Shown(), "3");
}

TEST_F(NavigateTest, ReturnToAGameTheListLacksShowsTheLowestID) {
  RegisterSwitchForm(TeamScoreCardForm, [](QWidget*) {
    NextForm = MainForm;
    DealFile->CurrentID = QStringLiteral("99");
  });
  Trigger("NextHand1");
  Trigger("TeamScores1");
  EXPECT_EQ(Shown(), "1");
}

TEST_F(NavigateTest, AReportThatDeletesEveryGameClosesTheFileAndAsksForAnother) {
  RegisterSwitchForm(ScoreBoardForm, [](QWidget*) {
    NextForm = MainForm;
    DealFile->DeleteGames({"1", "2", "3", "4", "5"});
  });
  Trigger("Scoreboard1");
  EXPECT_EQ(DealFile, nullptr);
  EXPECT_EQ(feedback.texts(), QStringList{"No deals remain in this file. Open new bridge file."});
  ASSERT_EQ(dialogs.Calls().size(), 1);
  EXPECT_FALSE(dialogs.Calls().at(0).Save);
  EXPECT_FALSE(Command("NextHand1")->isEnabled());
  EXPECT_FALSE(Command("Jumptodeal")->isEnabled());
}

TEST_F(NavigateTest, AFileDeletedWhileOpenIsNoticedAtTheNextStepAndNotMadeAgain) {
  ASSERT_TRUE(QFile::remove(file));
  Trigger("NextHand1");
  EXPECT_EQ(DealFile, nullptr);
  ASSERT_EQ(feedback.texts().size(), 1);
  EXPECT_TRUE(feedback.texts().at(0).contains(file));
  EXPECT_TRUE(feedback.texts().at(0).startsWith("File no longer exists!"));
  // Neither the database nor a journal came back.
  for (const QString& entry : FolderEntries(dir.path()))
    EXPECT_FALSE(entry.startsWith("club.sql")) << entry.toStdString();
  EXPECT_FALSE(Command("NextHand1")->isEnabled());
  // The window goes on: another file opens.
  const QString other = MakeDealFile(dir.path(), QStringLiteral("other"), {{"E", "Sam"}, {"F", "Sam"}});
  ASSERT_TRUE(window->OpenDealFile(other));
  Trigger("NextHand1");
  EXPECT_EQ(Shown(), "2");
}

}  // namespace
