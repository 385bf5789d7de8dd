// Which commands and buttons of the main window can be used, state by state, as a user
// meets them: a file opened from the File menu, deals reached from the Deal menu, a card
// played by clicking it, a report window open. Every command's key reaches it through
// the window; and a contract changed, then a double-dummy play saved, on one game of a
// five-game file leaves every other game as it was.
#include "common/fixtures.h"
#include "controls/color_panel.h"
#include "controls/panel_button.h"
#include "controls/panel_card.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "core/scripted_file_dialogs.h"
#include "deals/dd_play.h"
#include "deals/deal_file_globals.h"
#include "deals/deal_file_probes.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/player_table.h"
#include "deals/save_deals.h"
#include "deals/seat.h"
#include "mainwindow/comment_form.h"
#include "mainwindow/custom_dealer_hook.h"
#include "mainwindow/download_hook.h"
#include "mainwindow/form_switch.h"
#include "mainwindow/jump_dialog.h"
#include "mainwindow/new_contract.h"
#include "mainwindow/open_hooks.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/report_hooks.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"
#include "platform/shell_open.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// The states a user meets, in the order the table test reaches them.
enum TState : unsigned {
  sNoFile = 1u << 0,
  sFileOpen = 1u << 1,    // a file open, no deal shown (the bottom player not chosen)
  sDealShown = 1u << 2,   // a passed-out deal, neither the first nor the last
  sContract = 1u << 3,    // the last deal, with a contract and no recorded play
  sPlay = 1u << 4,        // the same with a card played
  sTables = 1u << 5,      // the first deal, played at two tables, its play recorded
  sReportOpen = 1u << 6,  // the scoreboard open over the first deal
};
constexpr unsigned kAll = sNoFile | sFileOpen | sDealShown | sContract | sPlay | sTables | sReportOpen;
constexpr unsigned kOpen = sFileOpen | sDealShown | sContract | sPlay | sTables;
constexpr unsigned kShown = sDealShown | sContract | sPlay | sTables;
constexpr unsigned kNotReport = kAll & ~sReportOpen;

// Where each command and button is enabled.
const QMap<QString, unsigned>& Expected() {
  static const QMap<QString, unsigned> table = [] {
    QMap<QString, unsigned> t;
    for (const char* name :
         {"OpenBridgeFile1", "OpenFileBtn", "F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "OpenBBOddb",
          "DownloadMenu", "BBODownload1", "InputCustomDeal1", "HideshowOppsCards", "MenuItem4", "Options"})
      t[QLatin1String(name)] = kNotReport;
    for (const char* name :
         {"Exit1", "MenuItem6", "MenuItem7", "MenuItem8", "MenuItem9", "MenuItem10", "DonateButton"})
      t[QLatin1String(name)] = kAll;
    // Only one file in the recent list once it is open.
    t[QStringLiteral("Openrecentbridgefile1")] = sNoFile;
    for (const char* name :
         {"SaveEntireFile1", "MenuItem14", "MenuItem15", "SavetoCSV", "SaveFilteredHands1", "MenuItem17",
          "MenuItem18", "SavetoCSVFilter", "SavePemmet", "SaveOneDeal", "MenuItem16", "MenuItem19",
          "SaveNewPlays", "SortOnDate", "Print1", "PrintOne", "Copydealtoclipboard1", "RecalcDD"})
      t[QLatin1String(name)] = kOpen;
    for (const char* name : {"PrintManyHands1", "Scoreboard1", "TeamScores1", "FilterDeals1", "Jumptodeal",
                             "ChangeContract", "PanCtls", "ButResetHand", "ShowDDTableBut"})
      t[QLatin1String(name)] = kShown;
    t[QStringLiteral("MenuItem12")] = sContract | sPlay | sTables;  // DD Play: a contract
    t[QStringLiteral("MenuItem13")] = sPlay;                        // New Play: cards played
    t[QStringLiteral("ShowTotalScores")] = 0;                       // no deal came with a score table
    t[QStringLiteral("PriorHand1")] = t[QStringLiteral("ButPriorDeal")] = sDealShown | sContract | sPlay;
    t[QStringLiteral("NextHand1")] = t[QStringLiteral("ButNextDeal")] = sDealShown | sTables;
    t[QStringLiteral("NextTable")] = t[QStringLiteral("ButNextTab")] = sTables;
    t[QStringLiteral("ButActualTrick")] = t[QStringLiteral("ButActualPlay")] = sTables;
    t[QStringLiteral("ShowTrksBut")] = sTables;
    t[QStringLiteral("ButUndo")] = sPlay;
    t[QStringLiteral("ButDDPlay")] = t[QStringLiteral("ButDDCards")] = sContract | sPlay | sTables;
    return t;
  }();
  return table;
}

// The window's commands: the menus' items, their submenus' items and the menu bar's own,
// but the language choices.
QList<QAction*> MenuCommands(const TSolver& window) {
  QList<QAction*> found;
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    if (menu == window.Menus.miLanguage) return;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      if (!a->objectName().isEmpty()) found << a;
      if (a->menu()) walk(a->menu());
    }
  };
  for (QAction* a : window.menuBar()->actions()) {
    if (a->menu())
      walk(a->menu());
    else if (!a->objectName().isEmpty())
      found << a;
  }
  return found;
}

class RecordingChooser : public TSaveTargetChooser {
 public:
  QString ChooseFile(const QString&, const QString&, const QString&, const QString&) override {
    ++Calls;
    return QString();
  }
  int Calls = 0;
};

class CommandStates : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetFileDialogs(&dialogs);
    platform::SetUrlOpener([this](const QUrl&) {
      ++pagesOpened;
      return true;
    });
    saved = Options;
    ImportBBOddbHook = [](const QString&, const QString&) { return false; };
    RunDownloadWindowHook = [this](QWidget*, QString*) {
      ++downloads;
      return 0;
    };
    RunCustomDealerHook = [this](QWidget*, QString*) {
      ++dealers;
      return 0;
    };
    RunPrintFormHook = [this](QWidget*, int PerPage) { printed << PerPage; };
    for (int form : {ScoreBoardForm, TeamScoreCardForm, FilterReportForm})
      RegisterSwitchForm(form, [this, form](QWidget*) {
        reports << form;
        if (snapshotInReport) reportSnapshot = Snapshot();
        NextForm = MainForm;
      });
    window = std::make_unique<TSolver>();
    ASSERT_FALSE(window->StartupFailed);
    // After the window read the settings file: the first-start notes would otherwise
    // show whenever no test before this one left a settings file that had shown them.
    Options.AskFileEXT = false;
    Options.AutoPlay = false;
    Options.SlidingCards = false;
    for (QString& name : Options.RecentFiles) name.clear();
    window->SetCardStyle(2);
    PlayDelay = 0;
    chooser = std::make_shared<RecordingChooser>();
    window->SaveDialog = chooser;
    // The bottom player: cancelled, or chosen, which builds table Player.
    window->AskBottomPlayer = [this](TSolver&) {
      if (!chooseBottomPlayer) return 2;
      FixedPlayerName = QStringLiteral("Sam");
      return BuildPlayerTable(*DealFile) == TBuildResult::Done ? 1 : 2;
    };
    // The addresses, as the options dialog leaves them when it closes.
    Options.ReportAddress = QStringLiteral("help@example.org");
    Options.DonatePage = QStringLiteral("https://example.org/donate");
    window->ApplyCommandStates();
    window->resize(1000, 700);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The five games as a deal file without statistics, as a user's first opening
    // leaves it.
    const QString pbn = dir.filePath(QStringLiteral("five.pbn"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("hand_records/five_games.pbn")), pbn));
    {
      TBridgeINI convert(pbn, false);
      ASSERT_TRUE(convert.IsValid());
      ASSERT_TRUE(convert.Commit());
    }
    ASSERT_TRUE(QFile::remove(pbn));
    file = dir.filePath(QStringLiteral("five.sql"));
    ASSERT_TRUE(QFile::exists(file));
  }
  void TearDown() override {
    // The window keeps the settings as it closes: the ones from before go back.
    Options = saved;
    window.reset();
    ImportBBOddbHook = nullptr;
    RunDownloadWindowHook = nullptr;
    RunCustomDealerHook = nullptr;
    RunPrintFormHook = nullptr;
    for (int form : {ScoreBoardForm, TeamScoreCardForm, FilterReportForm}) RegisterSwitchForm(form, {});
    SetFileDialogs(nullptr);
    platform::SetUrlOpener({});
  }

  // Every command and button named in the expectations, enabled or not.
  QMap<QString, bool> Snapshot() const {
    QMap<QString, bool> shot;
    for (QAction* a : MenuCommands(*window)) shot[a->objectName()] = a->isEnabled();
    for (const QString& name : Expected().keys())
      if (QWidget* w = ControlNamed(*window, name)) shot[name] = w->isEnabled();
    return shot;
  }
  void ExpectState(TState state, const QMap<QString, bool>& shot, const char* what) {
    SCOPED_TRACE(what);
    for (auto it = shot.cbegin(); it != shot.cend(); ++it) {
      ASSERT_TRUE(Expected().contains(it.key()))
          << "a command without expectation: " << it.key().toStdString();
      EXPECT_EQ(it.value(), (Expected().value(it.key()) & state) != 0) << it.key().toStdString();
    }
    for (const QString& name : Expected().keys()) EXPECT_TRUE(shot.contains(name)) << name.toStdString();
  }
  // A command of the menus, triggered as a user can: only when enabled.
  void Trigger(const char* name) {
    QAction* a = CommandNamed(*window, QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
  }
  void OpenFromMenu(bool chooseBottom) {
    chooseBottomPlayer = chooseBottom;
    dialogs.QueueOpen({file});
    Trigger("OpenBridgeFile1");
    ASSERT_NE(DealFile, nullptr);
  }
  // Clicks a card the seat to play may play.
  void ClickACard() {
    TSeatView* view = SeatViews[SeatToPlay & 3];
    ASSERT_NE(view, nullptr);
    for (int i = 1; i <= 13; ++i) {
      TPanelCard* card = view->Cards[size_t(i)];
      if (card && card->isEnabled() && card->isVisible()) {
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCoreApplication::sendPostedEvents(window.get(), 0);
        return;
      }
    }
    FAIL() << "no card to play";
  }
  // Runs Work on the next modal window of kind T, then closes it if Work did not.
  template <typename T>
  void WhenModalShows(std::function<void(T&)> Work, bool* Seen = nullptr) {
    auto* timer = new QTimer(window.get());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Work, Seen]() {
      auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
      if (!dialog) return;
      timer->stop();
      timer->deleteLater();
      if (Seen) *Seen = true;
      if (Work) Work(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    timer->start();
  }

  QTemporaryDir dir;
  ScriptedFileDialogs dialogs;
  RecordingFeedback feedback;
  TOption saved;
  QString file;
  std::unique_ptr<TSolver> window;
  std::shared_ptr<RecordingChooser> chooser;
  bool chooseBottomPlayer = false;
  bool snapshotInReport = false;
  QMap<QString, bool> reportSnapshot;
  QList<int> reports;
  QList<int> printed;
  int downloads = 0;
  int dealers = 0;
  int pagesOpened = 0;
};

TEST_F(CommandStates, EveryCommandAndButtonFollowsTheTableInEachState) {
  // Every command of the menus has its row in the window's table, and the test knows it.
  QStringList inTable;
  for (const TSolver::TEnableRule& rule : TSolver::EnableRules()) {
    if (rule.Command) inTable << (window->Commands.*rule.Command)->objectName();
    if (rule.RecentIndex >= 0)
      inTable << window->Commands.RecentFiles[size_t(rule.RecentIndex)]->objectName();
  }
  for (QAction* a : MenuCommands(*window)) {
    EXPECT_TRUE(inTable.contains(a->objectName())) << a->objectName().toStdString();
    EXPECT_TRUE(Expected().contains(a->objectName())) << a->objectName().toStdString();
  }

  ExpectState(sNoFile, Snapshot(), "no file");

  OpenFromMenu(false);
  ASSERT_TRUE(DealFile->CurrentGame.ID.isEmpty());
  ExpectState(sFileOpen, Snapshot(), "a file open, no deal shown");

  OpenFromMenu(true);
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  Trigger("NextHand1");  // past the second table of the first deal
  Trigger("NextHand1");
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("4"));
  ExpectState(sDealShown, Snapshot(), "a passed-out deal shown");

  Trigger("NextHand1");
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("5"));
  ExpectState(sContract, Snapshot(), "the last deal, with a contract");

  ClickACard();
  ASSERT_EQ(CardsPlayed, 1);
  ExpectState(sPlay, Snapshot(), "a card played");

  for (int i = 0; i < 3; ++i) Trigger("PriorHand1");
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  ExpectState(sTables, Snapshot(), "the first deal, at two tables");

  snapshotInReport = true;
  Trigger("Scoreboard1");
  ASSERT_EQ(reports, QList<int>{ScoreBoardForm});
  ExpectState(sReportOpen, reportSnapshot, "the scoreboard open");
  // Back from it, the deal's commands are as they were.
  ExpectState(sTables, Snapshot(), "back from the scoreboard");
}

TEST_F(CommandStates, EachCommandsKeyReachesIt) {
  OpenFromMenu(true);
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  const auto press = [this](Qt::Key key, Qt::KeyboardModifiers mods) {
    // A dialog closed: the window is active again, as the window manager makes it.
    if (!QApplication::activeWindow()) {
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->window(), window.get());
    QTest::keyClick(focus, key, mods);
  };
  const auto shownID = [] { return DealFile ? DealFile->CurrentGame.ID : QString(); };
  bool seen = false;
  bool commentsShown = false;
  bool show4 = false;
  int saves = 0;
  int dialogCalls = 0;
  int said = 0;
  QWidget* popup = nullptr;
  struct Case {
    const char* command;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::function<void()> before;
    std::function<bool()> acted;
  } cases[] = {
      {"NextHand1", Qt::Key_F3, Qt::NoModifier, {}, [&] { return shownID() == QStringLiteral("3"); }},
      {"PriorHand1", Qt::Key_F2, Qt::NoModifier, {}, [&] { return shownID() == QStringLiteral("1"); }},
      {"NextTable", Qt::Key_N, Qt::ControlModifier, {}, [&] { return shownID() == QStringLiteral("2"); }},
      {"NextTable", Qt::Key_N, Qt::ControlModifier, {}, [&] { return shownID() == QStringLiteral("1"); }},
      {"Jumptodeal", Qt::Key_J, Qt::ControlModifier,
       [&] {
         seen = false;
         WhenModalShows<TJumpForm>({}, &seen);
       },
       [&] { return seen; }},
      {"Jumptodeal", Qt::Key_F4, Qt::NoModifier,
       [&] {
         seen = false;
         WhenModalShows<TJumpForm>({}, &seen);
       },
       [&] { return seen; }},
      {"ChangeContract", Qt::Key_C, Qt::ControlModifier,
       [&] {
         seen = false;
         WhenModalShows<TNewContract>({}, &seen);
       },
       [&] { return seen; }},
      {"Options", Qt::Key_O, Qt::ControlModifier,
       [&] {
         seen = false;
         WhenModalShows<TGetDDOptions>({}, &seen);
       },
       [&] { return seen; }},
      {"HideshowOppsCards", Qt::Key_F6, Qt::NoModifier, [&] { show4 = Options.Show4Hands; },
       [&] { return Options.Show4Hands != show4; }},
      {"MenuItem4", Qt::Key_F1, Qt::NoModifier,
       [&] { commentsShown = CommentForm && CommentForm->isVisible(); },
       [&] { return CommentForm && CommentForm->isVisible() != commentsShown; }},
      {"Scoreboard1", Qt::Key_S, Qt::ControlModifier, [&] { reports.clear(); },
       [&] { return reports == QList<int>{ScoreBoardForm}; }},
      {"TeamScores1", Qt::Key_T, Qt::ControlModifier, [&] { reports.clear(); },
       [&] { return reports == QList<int>{TeamScoreCardForm}; }},
      {"FilterDeals1", Qt::Key_D, Qt::ControlModifier, [&] { reports.clear(); },
       [&] { return reports == QList<int>{FilterReportForm}; }},
      {"PrintOne", Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, [&] { printed.clear(); },
       [&] { return printed == QList<int>{1}; }},
      {"PrintManyHands1", Qt::Key_P, Qt::ControlModifier, [&] { printed.clear(); },
       [&] { return printed == QList<int>{25}; }},
      {"MenuItem14", Qt::Key_F10, Qt::NoModifier, [&] { saves = chooser->Calls; },
       [&] { return chooser->Calls == saves + 1; }},
      {"MenuItem15", Qt::Key_F10, Qt::ShiftModifier, [&] { saves = chooser->Calls; },
       [&] { return chooser->Calls == saves + 1; }},
      {"SavetoCSV", Qt::Key_F10, Qt::ControlModifier, [&] { saves = chooser->Calls; },
       [&] { return chooser->Calls == saves + 1; }},
      {"MenuItem17", Qt::Key_F11, Qt::NoModifier, [&] { saves = chooser->Calls; },
       [&] { return chooser->Calls == saves + 1; }},
      {"MenuItem18", Qt::Key_F11, Qt::ShiftModifier, [&] { saves = chooser->Calls; },
       [&] { return chooser->Calls == saves + 1; }},
      {"SavetoCSVFilter", Qt::Key_F11, Qt::ControlModifier, [&] { saves = chooser->Calls; },
       [&] { return chooser->Calls == saves + 1; }},
      {"SavePemmet", Qt::Key_J, Qt::ControlModifier | Qt::AltModifier, [&] { saves = chooser->Calls; },
       [&] { return chooser->Calls == saves + 1; }},
      // The key of "Save play in SQL" opens its two choices.
      {"SaveNewPlays", Qt::Key_F6, Qt::ControlModifier, [&] { popup = nullptr; },
       [&] {
         popup = QApplication::activePopupWidget();
         const bool open = popup && popup == window->Menus.SaveNewPlays;
         if (popup) popup->close();
         return open;
       }},
      {"DownloadMenu", Qt::Key_F9, Qt::NoModifier, [&] { downloads = 0; }, [&] { return downloads == 1; }},
      {"BBODownload1", Qt::Key_R, Qt::ControlModifier, [&] { downloads = 0; },
       [&] { return downloads == 1; }},
      {"InputCustomDeal1", Qt::Key_F5, Qt::NoModifier, [&] { dealers = 0; }, [&] { return dealers == 1; }},
      {"OpenBBOddb", Qt::Key_B, Qt::ControlModifier | Qt::AltModifier,
       [&] { dialogCalls = int(dialogs.Calls().size()); },
       [&] { return dialogs.Calls().size() == dialogCalls + 1; }},
      {"OpenBridgeFile1", Qt::Key_B, Qt::ControlModifier, [&] { dialogCalls = int(dialogs.Calls().size()); },
       [&] { return dialogs.Calls().size() == dialogCalls + 1; }},
      // The help book opens, or the user is told that it is missing.
      {"MenuItem6", Qt::Key_H, Qt::ControlModifier,
       [&] { said = pagesOpened + int(feedback.texts().size()); },
       [&] { return pagesOpened + int(feedback.texts().size()) == said + 1; }},
      // The newest recent entry, here a file that is gone.
      {"F0", Qt::Key_M, Qt::ControlModifier,
       [&] {
         Options.RecentFiles[0] = dir.filePath(QStringLiteral("gone.sql"));
         feedback.clear();
       },
       [&] {
         return feedback.texts().size() == 1 && feedback.texts()[0].startsWith("File no longer exists!");
       }},
      {"Exit1", Qt::Key_X, Qt::ControlModifier, {}, [&] { return !window->isVisible(); }},
  };
  QStringList keyed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    QAction* action = CommandNamed(*window, QLatin1String(c.command));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->shortcuts().contains(QKeySequence(c.mods | c.key)));
    if (c.before) c.before();
    press(c.key, c.mods);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(c.acted());
    keyed << QLatin1String(c.command);
  }
  // No command with a key is left out.
  for (QAction* a : MenuCommands(*window)) {
    if (!a->shortcuts().isEmpty()) {
      EXPECT_TRUE(keyed.contains(a->objectName())) << a->objectName().toStdString();
    }
  }
}

// The stored columns of one game.
struct TRow {
  QString Deal, Contract, Declarer, Result, Play, Auction;
  bool operator==(const TRow&) const = default;
};
TRow StoredRow(int id) {
  return {StoredColumn(*DealFile, id, QStringLiteral("Deal")),
          StoredColumn(*DealFile, id, QStringLiteral("Contract")),
          StoredColumn(*DealFile, id, QStringLiteral("Declarer")),
          StoredColumn(*DealFile, id, QStringLiteral("Result")),
          StoredColumn(*DealFile, id, QStringLiteral("Play")),
          StoredColumn(*DealFile, id, QStringLiteral("Auction"))};
}

TEST_F(CommandStates, AContractChangedAndAPlaySavedStayWithTheirOwnGame) {
  OpenFromMenu(true);
  std::vector<TRow> before;
  for (int id = 1; id <= 5; ++id) before.push_back(StoredRow(id));
  Trigger("NextHand1");
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("3"));

  // Four hearts by East, made, stored in the file.
  WhenModalShows<TNewContract>([](TNewContract& d) {
    d.LevelItems[3]->click();
    d.TrumpItems[2]->click();
    d.DeclarerItems[1]->click();
    d.ResultItems[4]->click();
    d.SaveBtn->click();
  });
  Trigger("ChangeContract");
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("3"));
  EXPECT_EQ(StoredColumn(*DealFile, 3, QStringLiteral("Contract")), QStringLiteral("4H"));
  EXPECT_EQ(StoredColumn(*DealFile, 3, QStringLiteral("Declarer")), QStringLiteral("E"));

  // The double-dummy play of that contract, saved.
  Trigger("MenuItem12");
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("3"));
  EXPECT_TRUE(feedback.texts().isEmpty()) << feedback.texts().join('\n').toStdString();

  // Every other game as it was; game 3 with its own deal, the new contract and the play
  // of its own hands.
  for (int id : {1, 2, 4, 5}) EXPECT_EQ(StoredRow(id), before[size_t(id - 1)]) << id;
  const TRow three = StoredRow(3);
  EXPECT_EQ(three.Deal, before[2].Deal);
  EXPECT_EQ(three.Contract, QStringLiteral("4H"));
  EXPECT_EQ(three.Declarer, QStringLiteral("E"));
  TFillRecord deal;
  ASSERT_TRUE(deal.ParseDeal(three.Deal));
  const TDDPlayOutcome direct = PlayDoubleDummy(deal.CardMasks, 2, 1);
  ASSERT_EQ(direct.kind, TDDPlayOutcome::Complete);
  EXPECT_EQ(three.Result, QString::number(direct.declarerTricks));
  const QStringList items = three.Play.split(QLatin1Char(','));
  ASSERT_EQ(items.size(), 53) << three.Play.toStdString();
  EXPECT_EQ(items.first(), QStringLiteral("S"));  // South leads against East
  EXPECT_FALSE(three.Play.contains(QLatin1Char('*')));
  // The window shows game 3 as the file holds it now.
  const TFillRecord& shown = DealFile->CurrentGame;
  EXPECT_EQ(shown.Deal, three.Deal);
  EXPECT_EQ(shown.Play, three.Play);
  EXPECT_EQ(shown.Contract, three.Contract);
}

}  // namespace
