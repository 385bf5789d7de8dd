// The main menu's keys as a user presses them after choosing a language from the
// Language menu: each command's key reaches that command and no other, each Alt
// letter of the menu bar belongs to one item only, and the deal keys move between
// deals and tables as they do in English.
#include "mainwindow/window_on_file.h"

#include "core/options.h"
#include "deals/deal_file_globals.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "mainwindow/languages.h"
#include "mainwindow/window_lookup.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QTest>

#include <map>
#include <vector>

namespace {

// The keys of the main menu, as its items show them.
struct TMenuKey {
  const char* Command;
  const char* Keys;
};
const TMenuKey kMenuKeys[] = {
    {"OpenBridgeFile1", "Ctrl+B"}, {"OpenBBOddb", "Ctrl+Alt+B"},  {"DownloadMenu", "F9"},
    {"InputCustomDeal1", "F5"},    {"SavePemmet", "Ctrl+Alt+J"},  {"SaveNewPlays", "Ctrl+F6"},
    {"PrintOne", "Ctrl+Alt+P"},    {"PrintManyHands1", "Ctrl+P"}, {"Exit1", "Ctrl+X"},
    {"PriorHand1", "F2"},          {"NextHand1", "F3"},           {"NextTable", "Ctrl+N"},
    {"Jumptodeal", "Ctrl+J"},      {"Jumptodeal", "F4"},          {"ChangeContract", "Ctrl+C"},
    {"HideshowOppsCards", "F6"},   {"MenuItem4", "F1"},           {"MenuItem6", "Ctrl+H"},
    {"MenuItem14", "F10"},         {"MenuItem15", "Shift+F10"},   {"SavetoCSV", "Ctrl+F10"},
    {"MenuItem17", "F11"},         {"MenuItem18", "Shift+F11"},   {"SavetoCSVFilter", "Ctrl+F11"},
    {"Scoreboard1", "Ctrl+S"},     {"TeamScores1", "Ctrl+T"},     {"FilterDeals1", "Ctrl+D"},
    {"BBODownload1", "Ctrl+R"},    {"Options", "Ctrl+O"},         {"F0", "Ctrl+M"},
};

// Takes the shortcut events of the watched objects before they act, and notes who got
// which and whether Qt found the key taken twice.
class TShortcutCatcher : public QObject {
 public:
  struct TCaught {
    QString Receiver;
    bool Ambiguous;
  };
  std::vector<TCaught> Caught;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::Shortcut) return false;
    Caught.push_back({Watched->objectName(), static_cast<QShortcutEvent*>(Event)->isAmbiguous()});
    return true;
  }
};

class MenuKeys : public MainWindowOnFile {
 protected:
  void SetUp() override {
    MainWindowOnFile::SetUp();
    // Every catalogue where the program looks for it first.
    oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    const QString languages = dir.filePath(QStringLiteral("data/Quorbel/languages"));
    ASSERT_TRUE(QDir().mkpath(languages));
    const QDir catalogues(QStringLiteral(QUORBEL_FIXTURES "/../../languages"));
    for (const QString& po : catalogues.entryList({QStringLiteral("quorbel.*.po")}, QDir::Files))
      ASSERT_TRUE(QFile::copy(catalogues.filePath(po), languages + u'/' + po));
    Options.Zooming = true;
    Options.BottomSeat = 4;
  }
  void TearDown() override {
    if (window) Choose(QStringLiteral("MenuItem32"));
    MainWindowOnFile::TearDown();
    qputenv("XDG_DATA_HOME", oldData);
  }
  void Choose(const QString& Item) {
    auto* action = window->findChild<QAction*>(Item);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    QCoreApplication::processEvents();
  }
  // A team match of two boards, each played at two tables, opened from the File menu.
  void OpenTeamMatch() {
    const QString file = CopyIn(QStringLiteral(QUORBEL_FIXTURES "/open/team_match.pbn"));
    ASSERT_FALSE(file.isEmpty());
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    ShowWindow();
    OpenChoosingFirstPlayer(file);
    ASSERT_NE(DealFile, nullptr);
  }
  static const TLanguageMenuItem& Item(TLang Language) {
    for (const TLanguageMenuItem& item : LanguageMenuItems())
      if (item.Language == Language) return item;
    return LanguageMenuItems().front();
  }
  QString Shown() const { return DealFile ? DealFile->CurrentGame.ID : QString(); }

  QByteArray oldData;
};

// French, German, Russian, Hebrew (written right to left) and Chinese, chosen one
// after the other from the Language menu with a deal shown.
TEST_F(MenuKeys, EachCommandKeyReachesItsCommandInEachLanguage) {
  ASSERT_NO_FATAL_FAILURE(OpenTeamMatch());
  std::map<QString, QAction*> commands;
  for (const TMenuKey& k : kMenuKeys) {
    QAction* a = CommandNamed(*window, QLatin1String(k.Command));
    if (!a) a = window->findChild<QAction*>(QLatin1String(k.Command));
    ASSERT_NE(a, nullptr) << k.Command;
    commands[a->objectName()] = a;
  }
  for (const TLang language : {3, 5, 14, 23, 16}) {
    const TLanguageMenuItem& item = Item(language);
    SCOPED_TRACE(item.ObjectName);
    ASSERT_NO_FATAL_FAILURE(Choose(QLatin1String(item.ObjectName)));
    ASSERT_EQ(CurrentLanguage, language);

    // The keys reach their commands; the commands themselves are kept from acting.
    TShortcutCatcher catcher;
    for (auto& [name, a] : commands) a->installEventFilter(&catcher);
    int tried = 0;
    for (const TMenuKey& k : kMenuKeys) {
      QAction* a = commands[QLatin1String(k.Command)];
      SCOPED_TRACE(std::string(k.Command) + " " + k.Keys + " (" + a->text().toStdString() + ")");
      EXPECT_TRUE(a->shortcuts().contains(QKeySequence(QLatin1String(k.Keys))));
      // A key does nothing while its command is off.
      if (!a->isEnabled()) continue;
      ++tried;
      catcher.Caught.clear();
      const QKeyCombination key = QKeySequence(QLatin1String(k.Keys))[0];
      Key(key.key(), key.keyboardModifiers());
      ASSERT_EQ(catcher.Caught.size(), 1u);
      EXPECT_EQ(catcher.Caught[0].Receiver, QLatin1String(k.Command));
      EXPECT_FALSE(catcher.Caught[0].Ambiguous);
    }
    for (auto& [name, a] : commands) a->removeEventFilter(&catcher);
    EXPECT_GE(tried, 20);

    // And the deal keys move: board 1 is games 1 and 2, board 2 games 3 and 4.
    const QString start = Shown();
    ASSERT_TRUE(start == QStringLiteral("1") || start == QStringLiteral("2")) << start.toStdString();
    const QString other = start == QStringLiteral("1") ? QStringLiteral("2") : QStringLiteral("1");
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Shown(), other);
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Shown(), start);
    Key(Qt::Key_F3);
    const QString second = Shown();
    EXPECT_TRUE(second == QStringLiteral("3") || second == QStringLiteral("4")) << second.toStdString();
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Shown(), second == QStringLiteral("3") ? QStringLiteral("4") : QStringLiteral("3"));
    Key(Qt::Key_F2);
    EXPECT_TRUE(Shown() == QStringLiteral("1") || Shown() == QStringLiteral("2")) << Shown().toStdString();
  }
}

// Alt with a letter of an item's caption opens that item; two items with one letter
// would share it (the first press one, the next the other), so no language may give
// one letter twice.
TEST_F(MenuKeys, EachAltLetterOfTheMenuBarBelongsToOneItemInEveryLanguage) {
  ASSERT_NO_FATAL_FAILURE(OpenTeamMatch());
  for (const TLanguageMenuItem& language : LanguageMenuItems()) {
    SCOPED_TRACE(language.ObjectName);
    ASSERT_NO_FATAL_FAILURE(Choose(QLatin1String(language.ObjectName)));
    TShortcutCatcher catcher;
    window->menuBar()->installEventFilter(&catcher);
    for (QAction* item : window->menuBar()->actions()) {
      const QKeySequence letter = QKeySequence::mnemonic(item->text());
      if (letter.isEmpty()) continue;
      SCOPED_TRACE(item->text().toStdString() + " " + letter.toString().toStdString());
      catcher.Caught.clear();
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
      // The letter as a keyboard of the language types it: the key and its own text (a
      // Cyrillic or Hebrew key has no ASCII text of its own).
      const auto key = Qt::Key(letter[0].key());
      const QString text = QString(QChar(char16_t(key))).toLower();
      QTest::sendKeyEvent(QTest::Press, target, key, text, Qt::AltModifier);
      QTest::sendKeyEvent(QTest::Release, target, key, text, Qt::AltModifier);
      ASSERT_EQ(catcher.Caught.size(), 1u);
      EXPECT_FALSE(catcher.Caught[0].Ambiguous) << "another item of the menu bar has the same letter";
    }
    window->menuBar()->removeEventFilter(&catcher);
  }
}

}  // namespace
