// The main window as a user drives it: menus and keys through the focused widget,
// the help a desktop without a browser cannot show, the jump dialog's keys, the table
// and the score shown after a file is opened, and the panel without a file.
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/window_on_file.h"

#include "common/fixtures.h"
#include "controls/bridge_lab.h"
#include "controls/help_browser.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "core/scripted_file_dialogs.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/deal_files_helper.h"
#include "mainwindow/jump_dialog.h"
#include "mainwindow/seat_view.h"
#include "platform/shell_open.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

namespace {

// The dialog has the keyboard: keys typed now reach it.
template <class T>
bool HasKeyboard(T* dialog) {
  return QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog;
}

// One game of a PBN file: the deal (a seed letter), South's name, the contract by South
// and the tricks made.
struct TGame {
  const char* Deal;
  const char* South;
  const char* Contract;
  int Tricks;
};

QString Pbn(std::initializer_list<TGame> games) {
  QString text;
  int board = 1;
  for (const TGame& g : games) {
    text +=
        QStringLiteral(
            "[Event \"Club\"]\n[Date \"2024.01.01\"]\n[Board \"%1\"]\n[West \"Wendy\"]\n[North \"Nora\"]\n"
            "[East \"Ed\"]\n[South \"%2\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n[Deal \"%3\"]\n"
            "[Scoring \"IMP\"]\n[Declarer \"S\"]\n[Contract \"%4\"]\n[Result \"%5\"]\n\n")
            .arg(QString::number(board++), QLatin1String(g.South),
                 SeededDeal(unsigned(QLatin1Char(g.Deal[0]).unicode())), QLatin1String(g.Contract),
                 QString::number(g.Tricks));
  }
  return text;
}

class WindowAsUser : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    saved = Options;
    savedFixed = FixedPlayerName;
    savedFolder = ProgramFolder;
    SetFileDialogs(&dialogs);
    window = std::make_unique<TSolver>();
    ASSERT_FALSE(window->StartupFailed);
    Options.AskFileEXT = false;
    Options.AutoPlay = false;
    Options.DDCardsOn = true;
    Options.BottomSeat = 4;
    Options.FixedPlayer.clear();
    FixedPlayerName.clear();
    PlayDelay = 0;
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    feedback.clear();
  }
  void TearDown() override {
    platform::SetUrlOpener({});
    window.reset();
    SetFileDialogs(nullptr);
    Options = saved;
    FixedPlayerName = savedFixed;
    ProgramFolder = savedFolder;
  }

  QString Write(const QString& name, const QString& text) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    return path;
  }
  // What has the keyboard: the focused control, or the active window itself when none
  // of its controls has the focus (as the window system delivers keys).
  static QWidget* Keyboard() {
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  }
  // A key pressed and released on whatever has the keyboard.
  static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* keyboard = Keyboard();
    ASSERT_NE(keyboard, nullptr);
    QTest::keyClick(keyboard, key, mods);
  }
  // The main window has the keyboard again, as the window manager gives it back when a
  // dialog or a passing window closes (the offscreen platform leaves none active).
  void Activate() {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  // File > Open Bridge File, the file chosen in the open dialog.
  void OpenThroughMenu(const QString& name) {
    dialogs.QueueOpen({name});
    Key(Qt::Key_B, Qt::ControlModifier);
    Activate();
  }
  // The file opened as the command line opens it.
  void OpenAsCommandLine(const QString& name) {
    ASSERT_TRUE(window->OpenDealFile(name));
    Activate();
  }
  QString Shown() const { return DealFile ? DealFile->CurrentGame.ID : QStringLiteral("<no file>"); }
  QAction* Command(const char* name) const { return CommandNamed(*window, QLatin1String(name)); }
  QString Text(const char* name) const {
    auto* label = qobject_cast<QLabel*>(ControlNamed(*window, QLatin1String(name)));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
  }
  QString Caption(const char* name) const {
    auto* label = qobject_cast<TBridgeLab*>(ControlNamed(*window, QLatin1String(name)));
    return label ? label->Caption() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
  }
  // The numbers of the position on the table, when they are still to come.
  bool Numbers() {
    if (!window->SolvePending()) return true;
    QSignalSpy solved(window.get(), &TSolver::PositionSolved);
    return solved.wait(30000);
  }

  RecordingFeedback feedback;
  ScriptedFileDialogs dialogs;
  QTemporaryDir dir;
  TOption saved;
  QString savedFixed;
  QString savedFolder;
  std::unique_ptr<TSolver> window;
};

}  // namespace

TEST_F(WindowAsUser, UserGuideWithoutABrowserShowsThePageInTheProgramsOwnView) {
  // The desktop opens nothing (no browser); the help pages lie beside the program, as
  // the build puts them.
  ProgramFolder = QDir(FixturePath("../..")).absolutePath();
  QList<QUrl> asked;
  platform::SetUrlOpener([&asked](const QUrl& url) {
    asked.append(url);
    return false;
  });
  QAction* guide = Command("MenuItem6");
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(guide->isEnabled());
  Key(Qt::Key_H, Qt::ControlModifier);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked.first().toLocalFile().contains("/help/QuorbelHelp/"))
      << asked.first().toString().toStdString();
  EXPECT_TRUE(feedback.messages().isEmpty()) << feedback.texts().join('\n').toStdString();
  auto* view = window->findChild<THelpBrowser*>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->Browser->source(), asked.first());
  EXPECT_FALSE(view->Browser->toPlainText().trimmed().isEmpty());
  EXPECT_FALSE(view->windowTitle().contains(".chm"));
  // Asked again, the same view comes to the front.
  Key(Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(window->findChildren<THelpBrowser*>().size(), 1);
  const QString shots = qEnvironmentVariable("QUORBEL_SCREENSHOTS");
  if (!shots.isEmpty()) {
    EXPECT_TRUE(view->grab().save(QDir(shots).filePath("help_view.png")));
  }
}

TEST_F(WindowAsUser, EnterThatClosesTheJumpDialogPlaysNoCard) {
  const QString file = MakeDealFile(dir.path(), QStringLiteral("club"),
                                    {{"A", "Sam"}, {"B", "Sam"}, {"C", "Sam"}, {"D", "Sam"}});
  OpenAsCommandLine(file);
  ASSERT_TRUE(Numbers());
  ASSERT_EQ(CardsPlayed, 0);
  ASSERT_TRUE(Command("Jumptodeal")->isEnabled());
  bool typed = false;
  WhenModal<TJumpForm>(
      window.get(),
      [&typed](TJumpForm* jump) {
        typed = true;
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, jump->IDEdit);
        QTest::keyClicks(focus, QStringLiteral("3"));
        // Enter goes down in the dialog and closes it; the key comes up over the main window.
        QTest::keyPress(focus, Qt::Key_Return);
      },
      HasKeyboard<TJumpForm>);
  Key(Qt::Key_J, Qt::ControlModifier);
  ASSERT_TRUE(typed);
  EXPECT_EQ(Shown(), "3");
  Activate();
  QWidget* keyboard = Keyboard();
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard->window(), window.get());
  QTest::keyRelease(keyboard, Qt::Key_Return);
  ASSERT_TRUE(Numbers());
  QApplication::processEvents();
  EXPECT_EQ(CardsPlayed, 0);
  // Enter pressed on the table itself still plays.
  Key(Qt::Key_Return);
  ASSERT_TRUE(Numbers());
  QApplication::processEvents();
  EXPECT_EQ(CardsPlayed, 1);
  const QString shots = qEnvironmentVariable("QUORBEL_SCREENSHOTS");
  if (!shots.isEmpty()) {
    WhenModal<TJumpForm>(
        window.get(),
        [shots](TJumpForm* jump) {
          QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("150"));
          EXPECT_TRUE(jump->grab().save(QDir(shots).filePath("jump_dialog_user.png")));
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        },
        HasKeyboard<TJumpForm>);
    Key(Qt::Key_J, Qt::ControlModifier);
  }
}

TEST_F(WindowAsUser, AJumpToAGameTheListLacksKeepsTheTableShown) {
  // Deal A at two tables (IDs 1 and 2), then B and C; C gets no statistics row.
  const QString file = MakeDealFile(dir.path(), QStringLiteral("club"),
                                    {{"A", "Sam"}, {"A", "Tom"}, {"B", "Sam"}, {"C", "Sam"}});
  {
    TBridgeINI edit(file, false);
    ASSERT_TRUE(edit.Connection.Execute(QStringLiteral("UPDATE Player SET FP='-' WHERE IDNo=4")));
    ASSERT_TRUE(edit.Commit());
  }
  Options.BottomSeat = 2;
  OpenAsCommandLine(file);
  ASSERT_EQ(Shown(), "1");
  ASSERT_TRUE(Command("NextTable")->isEnabled());
  Key(Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(Shown(), "2");
  WhenModal<TJumpForm>(
      window.get(),
      [](TJumpForm*) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      },
      HasKeyboard<TJumpForm>);
  Key(Qt::Key_J, Qt::ControlModifier);
  Activate();
  // Game 4 is not in the list: the row stays and the game shown before is shown again.
  EXPECT_EQ(Shown(), "2");
  EXPECT_TRUE(feedback.messages().isEmpty()) << feedback.texts().join('\n').toStdString();
  // From there Next Deal goes on in the list.
  Key(Qt::Key_F3);
  EXPECT_EQ(Shown(), "3");
}

TEST_F(WindowAsUser, TheBottomPlayersTableShowsFirstAfterTheChoice) {
  // Deals A and B were played at two tables each: Tom sat South at the second table of
  // A and the first of B, Sam at the others.
  const QString pbn = Write(
      QStringLiteral("club.pbn"),
      Pbn({{"A", "Sam", "3NT", 9}, {"A", "Tom", "3NT", 8}, {"B", "Tom", "2S", 8}, {"B", "Sam", "2S", 9}}));
  // Tom was the bottom player last time: the dialog chooses him at once.
  Options.FixedPlayer = QStringLiteral("Tom");
  bool asked = false;
  WhenModal<TGetFixedPlayer>(window.get(), [&asked](TGetFixedPlayer*) { asked = true; });
  OpenThroughMenu(pbn);
  ASSERT_TRUE(asked);
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(FixedPlayerName, "Tom");
  EXPECT_EQ(Shown(), "2");
  EXPECT_EQ(DealFile->CurrentGame.Names[South], "Tom");
  Key(Qt::Key_F3);
  EXPECT_EQ(Shown(), "3");
}

TEST_F(WindowAsUser, TheScoreIsTheBottomSeatsWhenASeatOrNoPlayerIsFollowed) {
  // South went one down in four spades: North-South -50, shown as such from South.
  const QString pbn = Write(QStringLiteral("seat.pbn"), Pbn({{"A", "Sam", "4S", 9}, {"B", "Sam", "3NT", 9}}));
  struct TCase {
    const char* id;
    int seatItem;  // the seat chosen in the bottom-player dialog; -1: the command line
    const char* score;
  } cases[] = {
      {"South chosen", 2, "-50"},
      {"West chosen", 3, "50"},
      {"command line", -1, "-50"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.id);
    const QString copy = dir.filePath(QStringLiteral("%1.pbn").arg(c.seatItem + 1));
    QFile::remove(copy);
    QFile::remove(QString(copy).replace(".pbn", ".sql"));
    ASSERT_TRUE(QFile::copy(pbn, copy));
    if (c.seatItem < 0) {
      // How "Open with" starts the program: the file is opened without the question,
      // South at the bottom as the settings hold it.
      Options.BottomSeat = South;
      OpenAsCommandLine(copy);
    } else {
      bool chosen = false;
      const int item = c.seatItem;
      // Once the names are in, the seat is chosen and "Select Bottom Player" clicked.
      WhenModal<TGetFixedPlayer>(
          window.get(),
          [&chosen, item](TGetFixedPlayer* dialog) {
            dialog->SetSeatItem(item);
            QTest::mouseClick(dialog->SelectPlayerBtn, Qt::LeftButton);
            chosen = true;
          },
          [](TGetFixedPlayer* dialog) { return dialog->SelectPlayerBtn->isEnabled(); });
      OpenThroughMenu(copy);
      ASSERT_TRUE(chosen);
    }
    ASSERT_NE(DealFile, nullptr);
    ASSERT_EQ(Shown(), "1");
    EXPECT_EQ(Text("ActScore"), QLatin1String(c.score));
    EXPECT_FALSE(Text("Label3").contains("Teammates")) << Text("Label3").toStdString();
  }
}

TEST_F(WindowAsUser, WithoutAFileTheScorePanelIsEmptyAndPrintDealsIsOff) {
  // At start-up nothing can be printed or scored.
  EXPECT_FALSE(Command("Scoreboard1")->isEnabled());
  EXPECT_FALSE(Command("PrintManyHands1")->isEnabled());
  const QString file = MakeDealFile(dir.path(), QStringLiteral("club"), {{"A", "Sam"}, {"B", "Sam"}});
  OpenAsCommandLine(file);
  ASSERT_FALSE(Caption("ActualContrk").isEmpty());
  EXPECT_TRUE(Command("Scoreboard1")->isEnabled());
  EXPECT_TRUE(Command("PrintManyHands1")->isEnabled());
  // The file goes away under the program; the next step finds it gone.
  ASSERT_TRUE(QFile::remove(file));
  Key(Qt::Key_F3);
  ASSERT_EQ(DealFile, nullptr);
  for (const char* name : {"ThisContract", "ActualContrk", "OtherContractLab"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Caption(name), QString());
  }
  for (const char* name : {"ActMade", "ActScore", "IMPLab"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Text(name), QString());
  }
  EXPECT_FALSE(Command("Scoreboard1")->isEnabled());
  EXPECT_FALSE(Command("PrintManyHands1")->isEnabled());
}
