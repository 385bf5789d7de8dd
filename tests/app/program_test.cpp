// The program as a user starts it: its own process, with folders of its own.
#include "common/fixtures.h"
#include "core/translations.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

namespace {

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    for (const char* sub : {"config", "data", "run"}) QDir(home.path()).mkpath(sub);
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUORBEL_DIALOG_LOG", home.filePath("dialogs.log"));
  }

  void Start(QProcess& p, const QStringList& args = {}) {
    p.setProcessEnvironment(env);
    p.start(QUORBEL_BINARY, args);
    ASSERT_TRUE(p.waitForStarted(10000));
  }
  // Runs the program to its end; its exit code.
  int Run(const QStringList& args = {}, int timeoutMs = 60000) {
    QProcess p;
    Start(p, args);
    EXPECT_TRUE(p.waitForFinished(timeoutMs));
    stderrText = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
  // Waits until the running first copy listens.
  bool WaitListening(QProcess& p) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000 && p.state() == QProcess::Running) {
      if (QFile::exists(home.filePath("run/quorbel.socket"))) return true;
      QThread::msleep(50);
    }
    return false;
  }
  // Every file of the settings folder with its contents and time.
  QStringList SettingsSnapshot() {
    QStringList out;
    QDir dir(home.filePath("config/Quorbel"));
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden))
      out << f.fileName() + " " + f.lastModified().toString(Qt::ISODateWithMs) + " " +
                 QString::fromLatin1(Read("config/Quorbel/" + f.fileName()).toBase64());
    return out;
  }
  // Starts a second copy and checks that it hands over and leaves the settings alone.
  void SecondCopy() {
    const QStringList before = SettingsSnapshot();
    EXPECT_EQ(Run({home.filePath("some.pbn")}), 0) << stderrText.toStdString();
    EXPECT_EQ(SettingsSnapshot(), before);
  }
  void WaitDialogs(int count) {
    QElapsedTimer t;
    t.start();
    while (Dialogs().size() < count && t.elapsed() < 20000) QThread::msleep(50);
  }
  QByteArray Read(const QString& name) {
    QFile f(home.filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QStringList Dialogs() { return QString::fromUtf8(Read("dialogs.log")).split('\n', Qt::SkipEmptyParts); }

  QTemporaryDir home;
  QProcessEnvironment env;
  QString stderrText;
};

}  // namespace

TEST_F(Program, NoDisplayExplainsXvfbAndExitsTwo) {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
  EXPECT_EQ(Run(), 2);
  EXPECT_TRUE(stderrText.contains("xvfb-run")) << stderrText.toStdString();
  EXPECT_FALSE(QFile::exists(home.filePath("config/Quorbel")));
}

TEST_F(Program, SettingsFolderThatCannotBeMadeEndsWithoutWindow) {
  QFile blocker(home.filePath("config/Quorbel"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Dialogs(), QStringList{"information\tCannot create " + home.filePath("config/Quorbel")});
}

// First start with empty folders; a second copy hands over, exits 0 and leaves the
// settings as they were; SIGTERM ends the first the way closing its window does.
TEST_F(Program, FirstStartSecondCopyAndSigterm) {
  const QString ini = "config/Quorbel/Quorbel.ini";
  QProcess first;
  Start(first);
  ASSERT_TRUE(WaitListening(first)) << first.readAllStandardError().toStdString();
  WaitDialogs(1);
  SecondCopy();
  // The running copy said it made the folder, gave the two notes of a first start,
  // then said that a second copy was started.
  WaitDialogs(4);
  const QStringList dialogs = Dialogs();
  ASSERT_EQ(dialogs.size(), 4);
  EXPECT_EQ(dialogs.at(0), "information\tFile created: " + home.filePath(ini));
  EXPECT_TRUE(dialogs.at(1).startsWith("information\tRight click a PBN or LIN bridge file"))
      << dialogs.at(1).toStdString();
  EXPECT_TRUE(dialogs.at(2).startsWith("information\tMost Quorbel Windows")) << dialogs.at(2).toStdString();
  EXPECT_EQ(dialogs.at(3),
            "information\tQuorbel was started again while this copy is running. The new copy has ended and "
            "this one goes on; a file it was given is not opened: open it here from the File menu.");

  ::kill(pid_t(first.processId()), SIGTERM);
  ASSERT_TRUE(first.waitForFinished(60000));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
  // The window's shut-down saved the settings, its rectangle among them, and that the
  // first-start notes were given.
  EXPECT_TRUE(Read(ini).contains("Form")) << Read(ini).toStdString();
  EXPECT_TRUE(Read(ini).contains("AskFileExt=False")) << Read(ini).toStdString();

  // Next start: no first-start message; a second copy leaves the settings file alone.
  QProcess again;
  Start(again);
  ASSERT_TRUE(WaitListening(again));
  SecondCopy();
  WaitDialogs(5);
  EXPECT_EQ(Dialogs().size(), 5);
  ::kill(pid_t(again.processId()), SIGTERM);
  ASSERT_TRUE(again.waitForFinished(60000));
  EXPECT_EQ(again.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(again.exitCode(), 0);
}

// SIGTERM during start-up, before the window is up: the program still ends with 0.
TEST_F(Program, SigtermWhileStarting) {
  QProcess p;
  Start(p);
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(home.filePath("run/quorbel.socket")) && t.elapsed() < 60000) QThread::msleep(5);
  ::kill(pid_t(p.processId()), SIGTERM);
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
}

// SIGTERM while the window's showing waits in its own dialogs (the first-start notes, as
// a user sees them, over a file that opens the comment and total-score windows): the
// program ends as closing its window does, rather than going on into its main loop.
TEST_F(Program, SigtermDuringTheFirstStartNotes) {
  env.remove("QUORBEL_DIALOG_LOG");
  // The settings folder is there, so the first dialog is the first of the notes.
  ASSERT_TRUE(QDir(home.path()).mkpath("config/Quorbel"));
  const QString deal = home.filePath("deal.pbn");
  ASSERT_TRUE(QFile::copy(FixturePath("writer/writer_rules.pbn"), deal));
  QFile::setPermissions(deal, QFile::ReadOwner | QFile::WriteOwner);
  QProcess first;
  Start(first, {deal});
  ASSERT_TRUE(WaitListening(first)) << first.readAllStandardError().toStdString();
  // A second copy is answered only from an event loop: once it has handed over, the
  // first waits in the notes, which nobody closes.
  SecondCopy();
  ASSERT_EQ(first.state(), QProcess::Running);
  ::kill(pid_t(first.processId()), SIGTERM);
  ASSERT_TRUE(first.waitForFinished(60000));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
  EXPECT_TRUE(Read("config/Quorbel/Quorbel.ini").contains("AskFileExt=False"));
}

// A copy that was killed leaves its lock and socket behind; the next copy is first.
TEST_F(Program, CopyAfterOneThatWasKilled) {
  QProcess killed;
  Start(killed);
  ASSERT_TRUE(WaitListening(killed));
  killed.kill();
  ASSERT_TRUE(killed.waitForFinished(60000));
  ASSERT_TRUE(QFile::exists(home.filePath("run/quorbel.lock")));

  QProcess next;
  Start(next);
  QElapsedTimer t;
  t.start();
  // It takes over the lock (the lock file names the holder first) before a second copy
  // comes: one started earlier would race it for the lock left behind.
  const QByteArray holder = QByteArray::number(next.processId());
  while (t.elapsed() < 60000 && next.state() == QProcess::Running &&
         Read("run/quorbel.lock").split('\n').value(0) != holder)
    QThread::msleep(50);
  ASSERT_EQ(Read("run/quorbel.lock").split('\n').value(0), holder)
      << next.readAllStandardError().toStdString();
  // It is first: it stays up rather than handing over to the dead copy.
  t.restart();
  while (t.elapsed() < 3000 && next.state() == QProcess::Running) QThread::msleep(50);
  ASSERT_EQ(next.state(), QProcess::Running) << next.readAllStandardError().toStdString();
  SecondCopy();
  ::kill(pid_t(next.processId()), SIGTERM);
  ASSERT_TRUE(next.waitForFinished(60000));
  EXPECT_EQ(next.exitCode(), 0);
}

namespace {

// "Open with" starts the program with the file: it is converted and, as a file chosen
// in the program, asks for its bottom player (the scripted run's log answers No).
TEST_F(Program, AFileOnTheCommandLineAsksForTheBottomPlayer) {
  const QString pbn = home.filePath("data/match.pbn");
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUORBEL_FIXTURES "/open/team_match.pbn"), pbn));
  QProcess p;
  Start(p, {pbn});
  ASSERT_TRUE(WaitListening(p)) << p.readAllStandardError().toStdString();
  WaitDialogs(4);
  const QStringList dialogs = Dialogs();
  const QString question = "yesno\tSelect Bottom Player: " + home.filePath("data/match.sql");
  EXPECT_TRUE(dialogs.contains(question)) << dialogs.join('\n').toStdString();
  EXPECT_TRUE(QFile::exists(home.filePath("data/match.sql")));
  ::kill(pid_t(p.processId()), SIGTERM);
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// A language asked for on the command line is the one every window speaks from the
// start: the first-start notes and the file's opening come in it, not in English.
TEST_F(Program, TheLanguageOfTheCommandLineSpeaksFromTheFirstMessage) {
  TTextCatalogue french;
  ASSERT_TRUE(
      french.Load(QFileInfo(QStringLiteral(QUORBEL_BINARY)).dir().filePath("languages/quorbel.fr.po")));
  const QString note = french.Lookup(QStringLiteral("Solver.PBNmsg2"));
  ASSERT_FALSE(note.isEmpty());
  const QString pbn = home.filePath("data/match.pbn");
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUORBEL_FIXTURES "/open/team_match.pbn"), pbn));
  QProcess p;
  Start(p, {QStringLiteral("--language=fr"), pbn});
  ASSERT_TRUE(WaitListening(p)) << p.readAllStandardError().toStdString();
  WaitDialogs(4);
  const QStringList dialogs = Dialogs();
  EXPECT_TRUE(dialogs.contains("information\t" + note)) << dialogs.join('\n').toStdString();
  ::kill(pid_t(p.processId()), SIGTERM);
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

}  // namespace

// A start that finds no working solver library, as "Open with" starts the program
// with a file and as a start without one: the one message says what is wrong, where the
// library is looked for and which package brings it; the program ends with 1 before
// its window, its first-start notes or the file. No deal file is made.
TEST_F(Program, AStartWithoutAWorkingSolverLibrarySaysSoAndEnds) {
  struct TCase {
    const char* name;
    bool emptyFile;  // else a library of that name without the solver's functions
    bool withFile;
    const char* says;
  };
  const TCase cases[] = {
      {"empty library, a file given", true, true,
       "libdds.so.0 not found / not loaded\\nProgram will be terminated"},
      {"empty library, no file", true, false,
       "libdds.so.0 not found / not loaded\\nProgram will be terminated"},
      {"not the solver, a file given", false, true,
       "Double Dummy functions not found! The file libdds.so.0 found at "},
  };
  // The settings folder is there, so nothing is said about making it; the first-start
  // notes would still come with the window.
  ASSERT_TRUE(QDir(home.path()).mkpath("config/Quorbel"));
  const QString path = env.value("LD_LIBRARY_PATH");
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = home.filePath(QStringLiteral("lib%1").arg(++n));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString library = folder + "/libdds.so.0";
    if (c.emptyFile) {
      QFile empty(library);
      ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    } else {
      ASSERT_TRUE(QFile::copy(QStringLiteral(QUORBEL_NOT_A_SOLVER), library));
    }
    env.insert("LD_LIBRARY_PATH", path.isEmpty() ? folder : folder + ":" + path);
    QFile::remove(home.filePath("dialogs.log"));
    const QString pbn = home.filePath(QStringLiteral("data/match%1.pbn").arg(n));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORBEL_FIXTURES "/open/team_match.pbn"), pbn));
    EXPECT_EQ(Run(c.withFile ? QStringList{pbn} : QStringList{}), 1) << stderrText.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("data/match%1.sql").arg(n))));
    const QStringList dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1) << dialogs.join('\n').toStdString();
    EXPECT_TRUE(dialogs.at(0).startsWith(QStringLiteral("information\t") + QString::fromUtf8(c.says)))
        << dialogs.at(0).toStdString();
    // Where it looked, first the folder put first, and what to install.
    EXPECT_TRUE(dialogs.at(0).contains("in these folders, in this order: " + folder + ", "))
        << dialogs.at(0).toStdString();
    EXPECT_TRUE(dialogs.at(0).contains("sudo apt install libdds0")) << dialogs.at(0).toStdString();
  }
}

// A solver library whose file looks right (the name, a library for this machine, the
// functions) but that the loader cannot load, a library it needs being missing: the
// message that says what the loader found comes once, and the program ends with 1.
TEST_F(Program, ASolverLibraryThatLooksRightButDoesNotLoadIsToldAndEnds) {
  ASSERT_TRUE(QDir(home.path()).mkpath("config/Quorbel"));
  const QString folder = home.filePath("lib");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUORBEL_SOLVER_LACKING_A_LIBRARY), folder + "/libdds.so.0"));
  const QString path = env.value("LD_LIBRARY_PATH");
  env.insert("LD_LIBRARY_PATH", path.isEmpty() ? folder : folder + ":" + path);
  EXPECT_EQ(Run(), 1) << stderrText.toStdString();
  const QStringList dialogs = Dialogs();
  const QStringList told = dialogs.filter("information\tlibdds.so.0 not found / not loaded");
  ASSERT_EQ(told.size(), 1) << dialogs.join('\n').toStdString();
  EXPECT_TRUE(told.at(0).contains("The system says: libneeded_elsewhere.so")) << told.at(0).toStdString();
  EXPECT_TRUE(told.at(0).contains("in these folders, in this order: " + folder + ", ")) << told.at(0).toStdString();
}

// A deal shown: the solver library is mapped on a thread of its own at the start, its
// memory is returned at the close, and the program still ends with 0 (the library's
// own clean-up at exit, run in its order, crashed a program that mapped it late).
TEST_F(Program, DealShownThenClosedEndsWithZero) {
  QDir(home.filePath("config")).mkpath("Quorbel");
  QFile pbn(home.filePath("one.pbn"));
  ASSERT_TRUE(pbn.open(QIODevice::WriteOnly));
  pbn.write(
      "[Event \"Club\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
      "[Deal \"N:QJ6.K652.J85.T98 873.J97.AT764.Q4 K5.T83.KQ9.A7652 AT942.AQ4.32.KJ3\"]\n\n");
  pbn.close();
  QProcess p;
  Start(p, {"--startup-time", pbn.fileName()});
  ASSERT_TRUE(p.waitForFinished(120000));
  const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_TRUE(out.startsWith("startup_ms ")) << out.toStdString();
}
