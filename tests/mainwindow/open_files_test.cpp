#include "controls/color_panel.h"
#include "controls/qt_file_dialogs.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/scripted_file_dialogs.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "deals/sqlite_db.h"
#include "mainwindow/deal_files_helper.h"
#include "mainwindow/merge_dialog.h"
#include "mainwindow/open_hooks.h"
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/window_on_file.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const std::vector<TTestGame> kClub = {{"A", "Sam"}, {"B", "Sam"}, {"C", "Sam"}};

class OpenFilesTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetFileDialogs(&dialogs);
    MakeWindow();
    club = MakeDealFile(dir.path(), QStringLiteral("club"), kClub);
    ASSERT_FALSE(club.isEmpty());
  }
  void TearDown() override {
    window.reset();
    ImportBBOddbHook = nullptr;
    Options.ReportAddress.clear();
    SetFileDialogs(nullptr);
  }
  void MakeWindow() {
    window.reset();
    window = std::make_unique<TSolver>();
    Options.AskFileEXT = false;
    ASSERT_FALSE(window->StartupFailed);
    // A file without Player statistics would ask for the bottom player.
    window->AskBottomPlayer = [this](TSolver&) {
      ++bottomPlayerAsked;
      return 2;
    };
  }
  // Opens Name from the File menu, as a user picks it in the open dialog.
  void OpenFromMenu(const QStringList& names) {
    dialogs.QueueOpen(names);
    QAction* open = CommandNamed(*window, QStringLiteral("OpenBridgeFile1"));
    ASSERT_TRUE(open && open->isEnabled());
    open->trigger();
  }
  // The club file open at its second deal, nothing said yet.
  void OpenClubAtSecondDeal() {
    OpenFromMenu({club});
    ASSERT_NE(DealFile, nullptr);
    CommandNamed(*window, QStringLiteral("NextHand1"))->trigger();
    ASSERT_EQ(DealFile->CurrentGame.ID, "2");
    feedback.clear();
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  static QByteArray Read(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A copy of the club file changed by one statement.
  QString ClubCopy(const QString& name, const QString& change) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(QFile::copy(club, path));
    SqlDatabase db;
    EXPECT_TRUE(db.Open(path, SqlDatabase::OpenMode::ReadWrite));
    EXPECT_TRUE(db.Execute(change)) << db.LastError().toStdString();
    EXPECT_TRUE(db.Commit());
    db.Close();
    return path;
  }

  RecordingFeedback feedback;
  ScriptedFileDialogs dialogs;
  QTemporaryDir dir;
  QString club;
  int bottomPlayerAsked = 0;
  std::unique_ptr<TSolver> window;
};

TEST_F(OpenFilesTest, TheOpenDialogStartsInTheDataFolderAndTheFileShowsItsFirstDeal) {
  ASSERT_TRUE(CommandNamed(*window, QStringLiteral("OpenBridgeFile1"))->isEnabled());
  DataFolder = dir.path();
  // The file's point count for the statistics.
  ClubCopy(QStringLiteral("points.sql"),
           QStringLiteral("INSERT INTO Data (ID, Key, Value) VALUES (0, 'PtType', '3')"));
  PointsShown = 1;
  OpenFromMenu({dir.filePath(QStringLiteral("points.sql"))});
  ASSERT_EQ(dialogs.Calls().size(), 1);
  EXPECT_EQ(dialogs.Calls().at(0).Request.Folder, dir.path());
  EXPECT_TRUE(dialogs.Calls().at(0).Multiple);
  EXPECT_TRUE(dialogs.Calls().at(0).Request.Filter.contains("*.sql"));
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(DealFile->CurrentGame.ID, "1");
  EXPECT_EQ(PointsShown, 3);
  EXPECT_EQ(Options.RecentFiles[0], dir.filePath(QStringLiteral("points.sql")));
  EXPECT_TRUE(CommandNamed(*window, QStringLiteral("NextHand1"))->isEnabled());
  EXPECT_TRUE(feedback.texts().isEmpty()) << feedback.texts().join(" | ").toStdString();
  // A file without the key counts 0.
  OpenFromMenu({club});
  EXPECT_EQ(PointsShown, 0);
}

// Files that cannot be opened: each is named in one message, stays as it was, and
// the file open before is open again at the deal it showed.
struct BadFile {
  const char* name;
  std::function<QString(OpenFilesTest&)> make;  // returns the path to choose
  const char* says;                             // a part of the message
};

class BadFileTest : public OpenFilesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsNamedInOneMessageLeftAsItWasAndThePreviousFileComesBack) {
  const BadFile& c = GetParam();
  OpenClubAtSecondDeal();
  const QString path = c.make(*this);
  const QByteArray before = FileHash(path);
  const QStringList entries = FolderEntries(dir.path());
  OpenFromMenu({path});
  ASSERT_EQ(feedback.texts().size(), 1) << feedback.texts().join(" | ").toStdString();
  EXPECT_TRUE(feedback.texts().at(0).contains(path)) << feedback.texts().at(0).toStdString();
  EXPECT_TRUE(feedback.texts().at(0).contains(QString::fromUtf8(c.says)))
      << feedback.texts().at(0).toStdString();
  EXPECT_EQ(FileHash(path), before);
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(DealFile->FullName, club);
  EXPECT_EQ(DealFile->CurrentGame.ID, "2");
  // Nothing made beside it: no database of a vanished name, no journal.
  window.reset();
  EXPECT_EQ(FolderEntries(dir.path()), entries);
  EXPECT_EQ(FileHash(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFileTest,
    ::testing::Values(
        BadFile{
            "NoDatabase",
            [](OpenFilesTest& t) { return t.Write("noise.sql", QByteArray(3000, 'x') + "not a database"); },
            "no SQLite database"},
        BadFile{"Truncated",
                [](OpenFilesTest& t) {
                  const QByteArray whole = OpenFilesTest::Read(t.club);
                  return t.Write("cut.sql", whole.left(whole.size() / 2));
                },
                "cut.sql"},
        BadFile{"Empty", [](OpenFilesTest& t) { return t.Write("empty.sql", QByteArray()); }, "empty"},
        BadFile{"NoGameTable",
                [](OpenFilesTest& t) { return t.ClubCopy("nogame.sql", QStringLiteral("DROP TABLE Game")); },
                "nogame.sql"},
        BadFile{"OtherProgram",
                [](OpenFilesTest& t) {
                  const QString path = t.dir.filePath("other.sql");
                  SqlDatabase db;
                  EXPECT_TRUE(db.Open(path));
                  EXPECT_TRUE(db.Execute(QStringLiteral("CREATE TABLE Stock (Item text)")));
                  EXPECT_TRUE(db.Commit());
                  db.Close();
                  return path;
                },
                "No hand records in this file!"},
        BadFile{"Vanished", [](OpenFilesTest& t) { return t.dir.filePath("gone.sql"); },
                "File no longer exists!"},
        BadFile{"WrongType", [](OpenFilesTest& t) { return t.Write("notes.txt", "[Deal \"N:...\"]"); },
                "Only .PBN, .LIN and .SQL files can be read."}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Every row of the deal tables as text, read without writing.
QString Content(const QString& path) {
  SqlDatabase db;
  if (!db.Open(path, SqlDatabase::OpenMode::ReadOnly)) return QStringLiteral("<unreadable>");
  QString text;
  {
    SqlQuery q(db);
    for (const char* table : {"Game", "Data", "Player"}) {
      if (!q.Open(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)))) continue;
      for (; !q.Eof(); q.Next())
        for (int c = 0; c < q.ColumnCount(); ++c) text += q.Text(c) + QLatin1Char('|');
      q.Close();
    }
  }
  db.Close();
  return text;
}

int CardsInHands() {
  int cards = 0;
  for (const TSeat* seat : Seats)
    if (seat) cards += seat->TotalCards();
  return cards;
}

// A deal file as this program leaves it, compact and up to date: opening it, looking
// at it and closing it writes nothing, not even a journal beside it.
TEST_F(OpenFilesTest, APlainOpeningOfACurrentFileLeavesItsBytesAsTheyWere) {
  const QString other = MakeDealFile(dir.path(), QStringLiteral("other"), {{"D", "Sam"}});
  // The first opening brings the file up to date.
  OpenFromMenu({club});
  OpenFromMenu({other});
  const QByteArray before = FileHash(club);
  const QStringList entries = FolderEntries(dir.path());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    OpenFromMenu({club});
    ASSERT_EQ(DealFile->FullName, club);
    CommandNamed(*window, QStringLiteral("NextHand1"))->trigger();
    CommandNamed(*window, QStringLiteral("PriorHand1"))->trigger();
    EXPECT_EQ(FolderEntries(dir.path()), entries);
    OpenFromMenu({other});
    EXPECT_EQ(FileHash(club), before);
    EXPECT_EQ(FolderEntries(dir.path()), entries);
  }
  EXPECT_TRUE(feedback.texts().isEmpty()) << feedback.texts().join(" | ").toStdString();
}

// Room left by deleted rows is still given back when the file is opened.
TEST_F(OpenFilesTest, AFileWithFreePagesIsCompactedWhenOpened) {
  const QString bulky =
      ClubCopy(QStringLiteral("bulky.sql"),
               QStringLiteral("INSERT INTO Data (ID, Key, Value) VALUES (0, 'Bulk', hex(zeroblob(200000)))"));
  {
    SqlDatabase db;
    ASSERT_TRUE(db.Open(bulky, SqlDatabase::OpenMode::ReadWrite));
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM Data WHERE Key='Bulk'")));
    ASSERT_TRUE(db.Commit());
  }
  const qint64 size = QFileInfo(bulky).size();
  const QString rows = Content(bulky);
  OpenFromMenu({bulky});
  ASSERT_EQ(DealFile->FullName, bulky);
  OpenFromMenu({club});
  EXPECT_LT(QFileInfo(bulky).size(), size / 4);
  EXPECT_EQ(Content(bulky), rows);
}

// Damaged games inside a sound, compact file: the file opens, the damaged deal shows
// without hands, the window goes on past it, one message names the file (and the
// card of a damaged play), and the file keeps its every byte.
TEST_F(OpenFilesTest, GarbageInDealOrPlayIsSaidOnceAndChangesNoByte) {
  const auto compact = [](const QString& path) {
    SqlDatabase db;
    EXPECT_TRUE(db.Open(path, SqlDatabase::OpenMode::ReadWrite));
    EXPECT_TRUE(db.ExecuteDirect(QStringLiteral("VACUUM")));
    db.Close();
    return path;
  };
  // The club file as the program leaves it, then damaged.
  OpenFromMenu({club});
  OpenFromMenu({MakeDealFile(dir.path(), QStringLiteral("other"), {{"D", "Sam"}})});
  const QString deal = compact(ClubCopy(
      QStringLiteral("deal.sql"), QStringLiteral("UPDATE Game SET Deal='N:xyz.@@ garbage' WHERE ID=2")));
  const QString play = compact(ClubCopy(
      QStringLiteral("play.sql"), QStringLiteral("UPDATE Game SET Contract='3NT', Declarer='S', "
                                                 "Play='W,ZZ,Q9,%%,' || quote(randomblob(40)) WHERE ID=2")));
  feedback.clear();
  for (const QString& path : {deal, play}) {
    SCOPED_TRACE(path.toStdString());
    const QString before = Content(path);
    ASSERT_TRUE(before.contains("garbage") || before.contains("ZZ,Q9"));
    const QByteArray hash = FileHash(path);
    const QStringList entries = FolderEntries(dir.path());
    OpenFromMenu({path});
    ASSERT_NE(DealFile, nullptr);
    EXPECT_EQ(DealFile->FullName, path);
    for (int i = 0; i < 3; ++i) CommandNamed(*window, QStringLiteral("NextHand1"))->trigger();
    EXPECT_EQ(DealFile->CurrentGame.ID, "3");
    CommandNamed(*window, QStringLiteral("PriorHand1"))->trigger();
    EXPECT_EQ(DealFile->CurrentGame.ID, "2");
    if (path == deal) {
      EXPECT_FALSE(DealFile->CurrentGame.DealValid);
      EXPECT_EQ(CardsInHands(), 0);
    } else {
      // The record's first card is not held by the leader: said when play reaches it.
      EXPECT_TRUE(DealFile->CurrentGame.DealValid);
      for (int i = 0; i < 4; ++i) QTest::keyClick(window->Table, Qt::Key_Period);
    }
    CommandNamed(*window, QStringLiteral("NextHand1"))->trigger();
    EXPECT_EQ(DealFile->CurrentGame.ID, "3");
    EXPECT_TRUE(CommandNamed(*window, QStringLiteral("PriorHand1"))->isEnabled());
    OpenFromMenu({club});
    EXPECT_EQ(Content(path), before);
    EXPECT_EQ(FileHash(path), hash);
    EXPECT_EQ(FolderEntries(dir.path()), entries);
    ASSERT_EQ(feedback.texts().size(), 1) << feedback.texts().join(" | ").toStdString();
    EXPECT_TRUE(feedback.texts().at(0).contains(path)) << feedback.texts().at(0).toStdString();
    if (path == play) {
      EXPECT_TRUE(feedback.texts().at(0).contains("ZZ")) << feedback.texts().at(0).toStdString();
    }
    feedback.clear();
  }
}

TEST_F(OpenFilesTest, SeveralFilesChosenGoToTheMergeDialogAndClosingItKeepsTheOpenFile) {
  OpenClubAtSecondDeal();
  const QString other = MakeDealFile(dir.path(), QStringLiteral("other"), {{"D", "Sam"}});
  int shown = 0;
  auto* timer = new QTimer(window.get());
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, &shown]() {
    if (auto* merge = qobject_cast<TNewFilename*>(QApplication::activeModalWidget())) {
      ++shown;
      timer->stop();
      merge->done(11);  // closed without OK
    }
  });
  timer->start();
  OpenFromMenu({club, other});
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(feedback.texts().isEmpty());
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(DealFile->FullName, club);
  EXPECT_EQ(DealFile->CurrentGame.ID, "2");
}

TEST_F(OpenFilesTest, RecentFilesOpenTheirEntryAndAVanishedOneIsSaidAndKept) {
  const QString other = MakeDealFile(dir.path(), QStringLiteral("other"), {{"D", "Sam"}});
  OpenFromMenu({other});
  EXPECT_FALSE(CommandNamed(*window, QStringLiteral("Openrecentbridgefile1"))->isEnabled() &&
               Options.RecentFiles[1].isEmpty());
  OpenFromMenu({club});
  EXPECT_TRUE(CommandNamed(*window, QStringLiteral("Openrecentbridgefile1"))->isEnabled());
  // The submenu shows the names when it opens.
  auto* recent = window->menuBar()->findChild<QMenu*>(QStringLiteral("Openrecentbridgefile1"));
  ASSERT_TRUE(recent);
  emit recent->aboutToShow();
  EXPECT_EQ(CommandNamed(*window, QStringLiteral("F0"))->text(), club);
  EXPECT_EQ(CommandNamed(*window, QStringLiteral("F1"))->text(), other);
  // Ctrl+M is the newest entry: the file open now, opened again.
  EXPECT_EQ(CommandNamed(*window, QStringLiteral("F0"))->shortcut().toString(), "Ctrl+M");
  CommandNamed(*window, QStringLiteral("F1"))->trigger();
  EXPECT_EQ(DealFile->FullName, other);
  CommandNamed(*window, QStringLiteral("F0"))->trigger();
  EXPECT_EQ(DealFile->FullName, other);
  ASSERT_TRUE(QFile::remove(club));
  feedback.clear();
  CommandNamed(*window, QStringLiteral("F1"))->trigger();
  EXPECT_EQ(feedback.texts(), QStringList{"File no longer exists!\n" + club});
  EXPECT_EQ(Options.RecentFiles[1], club);
  EXPECT_FALSE(QFile::exists(club));
  EXPECT_EQ(DealFile->FullName, other);
  // An empty place says the same, without a name.
  feedback.clear();
  CommandNamed(*window, QStringLiteral("F7"))->trigger();
  EXPECT_EQ(feedback.texts(), QStringList{"File no longer exists!"});
}

TEST_F(OpenFilesTest, AFileWithoutStatisticsAsksForTheBottomPlayerAndCancelShowsNoDeal) {
  const QString pbn = Write("plain.pbn", GamesPbn({{"A", "Sam"}, {"B", "Sam"}}).toUtf8());
  OpenFromMenu({pbn});
  EXPECT_EQ(bottomPlayerAsked, 1);
  ASSERT_NE(DealFile, nullptr);
  EXPECT_TRUE(DealFile->CurrentGame.ID.isEmpty());
  EXPECT_FALSE(CommandNamed(*window, QStringLiteral("NextHand1"))->isEnabled());
  EXPECT_EQ(Options.RecentFiles[0], dir.filePath("plain.sql"));
}

TEST_F(OpenFilesTest, AFileOpenedWithoutAskingIsWalkedGameByGame) {
  // The command line's road: no question, and the games without statistics still
  // step with F2 and F3.
  const QString pbn = Write("plain.pbn", GamesPbn({{"A", "Sam"}, {"B", "Sam"}, {"C", "Sam"}}).toUtf8());
  ASSERT_TRUE(window->OpenDealFile(pbn));
  EXPECT_EQ(bottomPlayerAsked, 0);
  EXPECT_EQ(DealFile->CurrentGame.ID, "1");
  CommandNamed(*window, QStringLiteral("NextHand1"))->trigger();
  CommandNamed(*window, QStringLiteral("NextHand1"))->trigger();
  EXPECT_EQ(DealFile->CurrentGame.ID, "3");
  CommandNamed(*window, QStringLiteral("PriorHand1"))->trigger();
  EXPECT_EQ(DealFile->CurrentGame.ID, "2");
  // The menu's road asks again for the next file.
  EXPECT_TRUE(window->AskBottomPlayer);
}

TEST_F(OpenFilesTest, TheHandHistoryPageIsAlwaysAskedForWithBothDialogs) {
  QStringList imported;
  ImportBBOddbHook = [&imported, this](const QString& source, const QString& target) {
    imported << source << target;
    // The import leaves the new file open.
    delete DealFile;
    DealFile = new TBridgeINI(club, false);
    return true;
  };
  MakeWindow();
  QAction* ddb = CommandNamed(*window, QStringLiteral("OpenBBOddb"));
  ASSERT_TRUE(ddb && ddb->isEnabled());
  Options.DownloadFolder = dir.path();
  Options.FixedPlayer = QStringLiteral("Sam");
  // Cancelled at the first dialog, then at the second: nothing imported.
  ddb->trigger();
  dialogs.QueueOpen({dir.filePath("BBO.ddb")});
  ddb->trigger();
  EXPECT_TRUE(imported.isEmpty());
  dialogs.QueueOpen({dir.filePath("BBO.ddb")});
  dialogs.QueueSave(dir.filePath("Sam.sql"));
  ddb->trigger();
  EXPECT_EQ(imported, QStringList({dir.filePath("BBO.ddb"), dir.filePath("Sam.sql")}));
  ASSERT_EQ(dialogs.Calls().size(), 5);
  EXPECT_FALSE(dialogs.Calls().at(0).Save);
  EXPECT_EQ(dialogs.Calls().at(0).Request.Folder, dir.path());
  EXPECT_EQ(dialogs.Calls().at(0).Request.FileName, "BBO.ddb");
  EXPECT_TRUE(dialogs.Calls().at(2).Save);
  EXPECT_EQ(dialogs.Calls().at(2).Request.FileName, "Sam");
  EXPECT_EQ(dialogs.Calls().at(2).Request.DefaultSuffix, "sql");
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(DealFile->FullName, club);
  EXPECT_EQ(DealFile->CurrentGame.ID, "1");
}

// On a first start the data folder (the documents folder and the program's name) is not
// made yet. Each file dialog starts in the nearest folder above its own that exists,
// with nothing typed as the name but what the dialog proposes: the real dialogs, as a
// user sees and answers them.
TEST_F(OpenFilesTest, DialogsOfAFolderNotMadeYetStartInTheNearestOneThatExists) {
  bool imported = false;
  ImportBBOddbHook = [&imported](const QString&, const QString&) { return imported = true; };
  MakeWindow();
  DataFolder = dir.filePath(QStringLiteral("Documents/Quorbel"));
  Options.DownloadFolder = dir.filePath(QStringLiteral("Downloads/Hands"));
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Downloads")));
  Options.FixedPlayer = QStringLiteral("Sam");
  const QString page = Write(QStringLiteral("Downloads/BBO.ddb"), "<html></html>");
  QtFileDialogs real(window.get());
  SetFileDialogs(&real);
  struct Restore {
    ScriptedFileDialogs& scripted;
    ~Restore() { SetFileDialogs(&scripted); }
  } restore{dialogs};

  // What each dialog showed when it came up; then, as a user does, the answer typed
  // into the focused name box with Enter, or Esc where there is none. A dialog that
  // follows is awaited before this one is answered.
  struct Shown {
    QString folder;
    QString name;
  };
  QList<Shown> shown;
  std::function<void(QStringList)> answer = [&](QStringList answers) {
    WhenModal<QFileDialog>(
        window.get(),
        [&, answers](QFileDialog* dialog) mutable {
          auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          ASSERT_NE(name, nullptr);
          shown.append({QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(), name->text()});
          QWidget* focus = QApplication::focusWidget();
          const QString typed = answers.takeFirst();
          if (typed.isEmpty()) {
            QTest::keyClick(focus, Qt::Key_Escape);
            return;
          }
          ASSERT_EQ(focus, name);
          answer(answers);
          QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClicks(focus, typed);
          QTest::keyClick(focus, Qt::Key_Return);
        },
        [](QFileDialog* dialog) {
          const QWidget* focus = QApplication::focusWidget();
          return focus && focus->window() == dialog;
        });
  };
  const QString top = QFileInfo(dir.path()).canonicalFilePath();

  QAction* open = CommandNamed(*window, QStringLiteral("OpenBridgeFile1"));
  ASSERT_TRUE(open && open->isEnabled());
  answer({QString()});
  open->trigger();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.at(0).folder, top);
  EXPECT_EQ(shown.at(0).name, QString());
  EXPECT_EQ(DealFile, nullptr);
  EXPECT_TRUE(feedback.texts().isEmpty()) << feedback.texts().join(" | ").toStdString();

  // The page dialog proposes the page's usual name, the save dialog the bottom player.
  QAction* ddb = CommandNamed(*window, QStringLiteral("OpenBBOddb"));
  ASSERT_TRUE(ddb && ddb->isEnabled());
  answer({page, QString()});
  ddb->trigger();
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown.at(1).folder, top + QStringLiteral("/Downloads"));
  EXPECT_EQ(shown.at(1).name, QStringLiteral("BBO.ddb"));
  EXPECT_EQ(shown.at(2).folder, top);
  EXPECT_EQ(shown.at(2).name, QStringLiteral("Sam"));
  EXPECT_FALSE(imported);
  EXPECT_FALSE(QFileInfo::exists(DataFolder));
}

TEST_F(OpenFilesTest, ReportProblemsIsOffWithoutAnAddressAndNamesItOtherwise) {
  // The settings of a first start have no address.
  EXPECT_FALSE(CommandNamed(*window, QStringLiteral("MenuItem9"))->isEnabled());
  Options.ReportAddress = QStringLiteral("help@example.org");
  window->Reportproblems1Click();
  ASSERT_EQ(feedback.texts().size(), 1);
  EXPECT_TRUE(feedback.texts().at(0).contains("help@example.org"));
  EXPECT_TRUE(feedback.texts().at(0).contains("sample SQL or PBN file"));
}

}  // namespace
