#include "core/options.h"

#include "common/fixtures.h"
#include "core/bridge_types.h"
#include "core/option_helpers.h"
#include "core/recording_feedback.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QDateTime fixedNow;

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// Each test starts as the program does: options zero-filled, a fixed fixedNow, a
// 1920 x 1080 screen, no system settings, an English desktop.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    Options = TOption{};
    NoMsgList.clear();
    fixedNow = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    SettingsHooks.Now = [] { return fixedNow; };
    SettingsHooks.ScreenSize = [] { return QSize(1920, 1080); };
    SettingsHooks.DownloadsFolder = [] { return QStringLiteral("/home/player/Downloads"); };
    SettingsHooks.DesktopLocale = [] { return QLocale(QLocale::English, QLocale::UnitedStates); };
    oldConfigDirs_ = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", system_.path().toUtf8());
    DataFolder = QStringLiteral("/home/player/Documents/Quorbel");
    folder_ = dir_.filePath("config/Quorbel");
  }
  void TearDown() override {
    CloseSettings();
    ResetSettingsHooks();
    qputenv("XDG_CONFIG_DIRS", oldConfigDirs_);
    Options = TOption{};
    NoMsgList.clear();
  }

  QString File() const { return folder_ + "/Quorbel.ini"; }
  void WriteSystemLanguage(const QByteArray& code) {
    ASSERT_TRUE(QDir(system_.path()).mkpath("Quorbel"));
    WriteBytes(system_.filePath("Quorbel/system.ini"), "[Settings]\r\nLanguage=" + code + "\r\n");
  }

  RecordingFeedback feedback_;
  QTemporaryDir dir_;
  QTemporaryDir system_;
  QString folder_;
  QByteArray oldConfigDirs_;
};

}  // namespace

TEST_F(Settings, WithoutAFileTheOptionsAreTheDefaults) {
  OpenSettings(folder_);
  EXPECT_TRUE(QFileInfo(folder_).isDir());
  EXPECT_TRUE(feedback_.messages().isEmpty());
  EXPECT_EQ(Options.Language, "English");
  EXPECT_EQ(CurrentLanguage, 0);
  EXPECT_EQ(Options.BackgroundColor, 6);
  EXPECT_EQ(Options.CardStyle, 2);
  EXPECT_EQ(Options.BottomSeat, 4);
  EXPECT_EQ(Options.FormRect, (TRect{100, 218, 1290, 818}));
  EXPECT_EQ(Options.ScoreBoardRect, (TRect{100, 240, 1124, 840}));
  EXPECT_EQ(Options.DownloadFolder, "/home/player/Downloads");
  EXPECT_EQ(Options.RecentFiles, tOptArray{});
  EXPECT_EQ(Options.BBONames[0], "-");
  EXPECT_EQ(Options.NightGames[7], "-");
  EXPECT_EQ(NoMsgList, QStringList({"0"}));
  EXPECT_EQ(Options.LastUpdateCheck, fixedNow);
  EXPECT_TRUE(Options.AskFileEXT);
  EXPECT_TRUE(Options.DDCardsOn);
  EXPECT_EQ(DataFolder, "/home/player/Documents/Quorbel");
}

TEST_F(Settings, FirstSaveEqualsTheGoldenFileAndASecondDiffersOnlyInLastPlayed) {
  OpenSettings(folder_);
  ASSERT_TRUE(SaveSettings());
  const QByteArray first = ReadBytes(File());
  EXPECT_EQ(first, ReadBytes(FixturePath("settings/first_save.ini")));

  fixedNow = fixedNow.addSecs(3600);
  ASSERT_TRUE(SaveSettings());
  const QList<QByteArray> a = first.split('\n');
  const QList<QByteArray> b = ReadBytes(File()).split('\n');
  ASSERT_EQ(a.size(), b.size());
  for (int i = 0; i < a.size(); ++i) {
    if (a[i].startsWith("LastPlayed="))
      EXPECT_EQ(b[i], "LastPlayed=2026-03-04 06:06:07\r");
    else
      EXPECT_EQ(a[i], b[i]) << "line " << i;
  }
}

TEST_F(Settings, AnOldHandWrittenFileLoadsClampedAndIsSavedInTheCurrentForm) {
  ASSERT_TRUE(QDir().mkpath(folder_));
  const QString kept = dir_.filePath("kept.sql");
  const QString later = dir_.filePath("later.pbn");
  WriteBytes(kept, "x");
  WriteBytes(later, "x");
  QByteArray text = ReadBytes(FixturePath("settings/old_hand_written.ini"));
  text.replace("@DIR@", dir_.path().toUtf8());
  WriteBytes(File(), text);

  OpenSettings(folder_);
  EXPECT_TRUE(feedback_.messages().isEmpty());
  EXPECT_EQ(Options.Language, "English");  // "?" asks the installation, then the desktop
  EXPECT_EQ(Options.BottomSeat, 4);
  EXPECT_EQ(Options.CardStyle, 2);
  EXPECT_EQ(Options.BackgroundColor, 3);
  EXPECT_EQ(Options.MainZoom, 60);
  EXPECT_EQ(Options.OptZoom, -40);
  EXPECT_EQ(Options.ScoreBoardZoom, 0);  // beyond 32 bits
  EXPECT_FALSE(Options.AskFileEXT);
  EXPECT_FALSE(Options.ShowComments);  // from the first [options], not the duplicate
  EXPECT_EQ(Options.FixedPlayer, "Zoë");
  EXPECT_EQ(FixedPlayerName, "Zoë");
  EXPECT_EQ(NoMsgList, QStringList({"3", "5"}));
  EXPECT_EQ(Options.LastUpdateCheck, QDateTime(QDate(2024, 5, 6), QTime(10, 11, 12)));
  EXPECT_EQ(Options.DownloadFolder, "/home/player/Downloads");
  EXPECT_EQ(DataFolder, "/old/Deals");
  EXPECT_EQ(Options.RecentFiles, (tOptArray{kept, later, "", "", "", "", "", ""}));
  EXPECT_EQ(Options.FilterReptRect, Options.FormRect);
  EXPECT_EQ(Options.ScoreBoardRect, (TRect{0, 0, -5, 0}));
  EXPECT_EQ(Options.FormRect, (TRect{10, 20, 800, 600}));

  ASSERT_TRUE(SaveSettings());
  const QString saved = QString::fromUtf8(ReadBytes(File()));
  EXPECT_TRUE(saved.startsWith("[Options]\r\nAskFileExt=False\r\nAutoPlay=False\r\nBackgroundColor=3\r\n"));
  EXPECT_TRUE(saved.contains("\r\nNomsg=3,5\r\n"));
  EXPECT_TRUE(saved.contains("\r\nInitDir=/old/Deals\r\n"));
  EXPECT_TRUE(saved.contains("\r\nLanguage=English\r\n"));
  EXPECT_TRUE(saved.contains("\r\nMain=60\r\n"));
  EXPECT_TRUE(saved.contains("[RecentFiles]\r\n0=" + kept + "\r\n1=" + later + "\r\n2=\r\n"));
  EXPECT_FALSE(saved.contains("Unknown"));
  EXPECT_FALSE(saved.contains("before"));
  EXPECT_FALSE(saved.contains("[options]"));
  EXPECT_EQ(saved.count("[Options]"), 1);
}

TEST_F(Settings, LanguageComesFromTheFileTheInstallationOrTheDesktop) {
  struct Case {
    const char* id;
    const char* fileLine;  // nullptr: no key
    const char* system;    // nullptr: no system file
    QLocale desktop;
    const char* expected;
  } cases[] = {
      {"file", "language=French", "de", QLocale(QLocale::Italian), "French"},
      {"question mark asks the system", "Language=?", "de", QLocale(QLocale::Italian), "German"},
      {"empty asks the system", "Language=", "nl", QLocale(QLocale::Italian), "Dutch"},
      {"unknown system code", nullptr, "klingon", QLocale(QLocale::Italian), "English"},
      {"desktop without system", nullptr, nullptr, QLocale(QLocale::Italian), "Italian"},
      {"british desktop", nullptr, nullptr, QLocale(QLocale::English, QLocale::UnitedKingdom), "British"},
      {"unknown desktop", nullptr, nullptr, QLocale(QLocale::Japanese), "English"},
  };
  static QLocale desktop;
  SettingsHooks.DesktopLocale = [] { return desktop; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    desktop = c.desktop;
    QFile::remove(system_.filePath("Quorbel/system.ini"));
    if (c.system) WriteSystemLanguage(c.system);
    ASSERT_TRUE(QDir().mkpath(folder_));
    WriteBytes(File(), QByteArray("[Options]\r\n") + (c.fileLine ? c.fileLine : "x=1") + "\r\n");
    OpenSettings(folder_);
    EXPECT_EQ(Options.Language, c.expected);
    EXPECT_EQ(CurrentLanguage, LanguageIndex(c.expected));
    CloseSettings();
  }
}

TEST_F(Settings, DownloadFolderAndInitDirChecks) {
  ASSERT_TRUE(QDir().mkpath(folder_));
  const QString real = dir_.path();
  struct Case {
    QString download;
    QString expectedDownload;
  } cases[] = {
      {real, real},
      {real + "/", "/home/player/Downloads"},
      {"C:\\Down\\", "/home/player/Downloads"},
      {"C:\\\\Down", "/home/player/Downloads"},
      {real + "/missing", "/home/player/Downloads"},
      {"", "/home/player/Downloads"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.download.toStdString());
    WriteBytes(File(),
               ("[Options]\r\nDownloadFolder=" + c.download + "\r\nInitDir=C:\\Deals\\\r\n").toUtf8());
    OpenSettings(folder_);
    EXPECT_EQ(Options.DownloadFolder, c.expectedDownload);
    EXPECT_EQ(DataFolder, "C:\\Deals");
    CloseSettings();
  }
  // An empty InitDir takes the folder of the newest recent file that still exists.
  const QString deal = dir_.filePath("deals/a.sql");
  ASSERT_TRUE(QDir().mkpath(dir_.filePath("deals")));
  WriteBytes(deal, "x");
  WriteBytes(File(),
             ("[Options]\r\nInitDir=\r\n[RecentFiles]\r\n0=/gone.sql\r\n1=" + deal + "\r\n").toUtf8());
  OpenSettings(folder_);
  EXPECT_EQ(DataFolder, dir_.filePath("deals"));
}

TEST_F(Settings, WithoutAFolderOfItsOwnTheDataFolderIsQuorbelInTheDocuments) {
  SettingsHooks.DocumentsFolder = [] { return QStringLiteral("/home/player/Documents"); };
  DataFolder.clear();
  OpenSettings(folder_);
  EXPECT_EQ(DataFolder, "/home/player/Documents/Quorbel");
  CloseSettings();
  // A saved folder still wins.
  WriteBytes(File(), "[Options]\r\nInitDir=/old/Deals\r\n");
  DataFolder.clear();
  OpenSettings(folder_);
  EXPECT_EQ(DataFolder, "/old/Deals");
}

TEST_F(Settings, ClampsOnLoad) {
  ASSERT_TRUE(QDir().mkpath(folder_));
  struct Case {
    const char* line;
    int32_t TOption::*field;
    int32_t expected;
  } cases[] = {
      {"[Options]\r\nBottomSeat=5", &TOption::BottomSeat, 5},
      {"[Options]\r\nBottomSeat=-1", &TOption::BottomSeat, 4},
      {"[Options]\r\nBottomSeat=6", &TOption::BottomSeat, 4},
      {"[Options]\r\nCardStyle=3", &TOption::CardStyle, 3},
      {"[Options]\r\nCardStyle=4", &TOption::CardStyle, 2},
      {"[Options]\r\nCardStyle=-1", &TOption::CardStyle, 2},
      {"[Options]\r\nBackgroundColor=0", &TOption::BackgroundColor, 0},
      {"[Options]\r\nBackgroundColor=7", &TOption::BackgroundColor, 6},
      {"[ScreenSize]\r\nMain=-41", &TOption::MainZoom, -40},
      {"[ScreenSize]\r\nMain=60", &TOption::MainZoom, 60},
      {"[ScreenSize]\r\nNotes=61", &TOption::NotesZoom, 60},
      {"[Options]\r\nDownloadPeriod=99999999999", &TOption::DownloadPeriod, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteBytes(File(), QByteArray(c.line) + "\r\n");
    OpenSettings(folder_);
    EXPECT_EQ(Options.*c.field, c.expected);
    CloseSettings();
  }
}

TEST_F(Settings, WindowRectAndZoomReachTheFieldsByKey) {
  OpenSettings(folder_);
  EXPECT_EQ(&Options.WindowRect(u"Form"), &Options.FormRect);
  EXPECT_EQ(&Options.WindowRect(u"scoreboard"), &Options.ScoreBoardRect);
  EXPECT_EQ(&Options.Zoom(u"Main"), &Options.MainZoom);
  EXPECT_EQ(&Options.Zoom(u"BP"), &Options.BPZoom);
  Options.Zoom(u"Main") = 30;
  Options.WindowRect(u"Form") = TRect{1, 2, 3, 4};
  ASSERT_TRUE(SaveSettings());
  const QByteArray saved = ReadBytes(File());
  EXPECT_TRUE(saved.contains("\r\nMain=30\r\n"));
  EXPECT_TRUE(saved.contains("\r\nForm=1,2,3,4\r\n"));
}

// A window whose rectangle is still the default has never been placed by the user
// (its first start); one moved, or kept from a file, has.
TEST_F(Settings, AWindowRectStillTheDefaultIsKnownAsSuch) {
  OpenSettings(folder_);
  EXPECT_EQ(TOption::DefaultWindowRect(u"Comments"), (TRect{1142, 227, 1672, 775}));
  EXPECT_EQ(TOption::DefaultWindowRect(u"scoreboard"), (TRect{100, 240, 1124, 840}));
  EXPECT_TRUE(Options.IsDefaultWindowRect(u"Comments"));
  EXPECT_TRUE(Options.IsDefaultWindowRect(u"ScoreBoard"));
  Options.WindowRect(u"Comments") = TRect{10, 20, 410, 220};
  EXPECT_FALSE(Options.IsDefaultWindowRect(u"Comments"));
  EXPECT_TRUE(Options.IsDefaultWindowRect(u"ScoreTable"));
}

TEST_F(Settings, AFolderThatCannotBeMadeIsToldOnceAndNothingIsSaved) {
  WriteBytes(dir_.filePath("file"), "x");
  OpenSettings(dir_.filePath("file/Quorbel"));
  ASSERT_EQ(feedback_.texts().size(), 1);
  EXPECT_TRUE(feedback_.texts()[0].contains(dir_.filePath("file/Quorbel")));
  EXPECT_TRUE(feedback_.texts()[0].startsWith("Cannot create the settings folder"));
  EXPECT_EQ(Options.CardStyle, 2);
  EXPECT_FALSE(SettingsWritable());
  EXPECT_FALSE(SaveSettings());
  CloseSettings();
  EXPECT_EQ(feedback_.texts().size(), 1);
}

TEST_F(Settings, AFolderThatCannotBeWrittenIsToldOnceAndNothingIsWritten) {
  // Not even root may create files in /proc.
  OpenSettings(QStringLiteral("/proc"));
  ASSERT_EQ(feedback_.texts().size(), 1);
  EXPECT_TRUE(feedback_.texts()[0].startsWith("Cannot write in the settings folder /proc:"));
  EXPECT_TRUE(feedback_.texts()[0].contains("default settings"));
  EXPECT_EQ(Options.BackgroundColor, 6);
  EXPECT_FALSE(SaveSettings());
  CloseSettings();
  EXPECT_EQ(feedback_.texts().size(), 1);
  EXPECT_FALSE(QFile::exists("/proc/Quorbel.ini"));
}

TEST_F(Settings, AnUnreadableFileIsToldOnceAndNeverSavedOver) {
  ASSERT_TRUE(QDir().mkpath(File()));  // a folder stands where the file should be
  OpenSettings(folder_);
  ASSERT_EQ(feedback_.texts().size(), 1);
  EXPECT_TRUE(feedback_.texts()[0].startsWith("Cannot read the settings file " + File()));
  EXPECT_EQ(Options.CardStyle, 2);
  EXPECT_FALSE(SaveSettings());
  CloseSettings();
  EXPECT_EQ(feedback_.texts().size(), 1);
  EXPECT_TRUE(QFileInfo(File()).isDir());
}

TEST_F(Settings, AFailedSaveReturnsFalseKeepsChangedAndIsToldOncePerRun) {
  OpenSettings(folder_);
  ASSERT_TRUE(SaveSettings());
  const QByteArray before = ReadBytes(File());
  // The file turns into a folder behind the program's back: every save now fails.
  ASSERT_TRUE(QFile::remove(File()));
  ASSERT_TRUE(QDir().mkpath(File()));
  EXPECT_FALSE(SaveSettings());
  EXPECT_TRUE(OptionsINI->Changed);
  EXPECT_FALSE(SaveSettings());
  ASSERT_EQ(feedback_.texts().size(), 1);
  EXPECT_TRUE(feedback_.texts()[0].startsWith("Cannot save the settings to " + File()));
  EXPECT_FALSE(before.isEmpty());
}

TEST_F(Settings, ServiceAddressesAreASchemeAndHostOrThePublicOnes) {
  struct Case {
    const char* written;
    const char* read;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"https://mirror.example.org/", "https://mirror.example.org"},
      {"file:///etc", "https://www.bridgebase.com"},
      {"https://mirror.example.org/some/path", "https://www.bridgebase.com"},
      {"https://user:secret@mirror.example.org", "https://www.bridgebase.com"},
      {"not an address", "https://www.bridgebase.com"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ASSERT_TRUE(QDir().mkpath(folder_));
    WriteBytes(File(), QByteArray("[Services]\r\nBBOBase=") + c.written + "\r\n");
    OpenSettings(folder_);
    EXPECT_EQ(Options.BBOBase, QString::fromLatin1(c.read));
    EXPECT_EQ(Options.ACBLLiveBase, "https://live.acbl.org");
    EXPECT_EQ(Options.BBOWebUtilBase, "https://webutil.bridgebase.com");
    CloseSettings();
  }
}

// A file name may hold line breaks, and the bottom player's name comes from deal files:
// saved and loaded again, they are the same texts and the other options stay theirs.
TEST_F(Settings, LineBreaksInARecentFileAndThePlayerNameSurviveASaveAndALoad) {
  const QString hostile = dir_.filePath("a\n[Options]\nLanguage=French.pbn");
  WriteBytes(hostile, "x");
  OpenSettings(folder_);
  Options.Language = QStringLiteral("English");
  Options.ShowComments = true;
  Options.RecentFiles[0] = hostile;
  Options.FixedPlayer = QStringLiteral("Nina\r\n[Options]\r\nShowComments=False");
  ASSERT_TRUE(SaveSettings());
  CloseSettings();
  Options = TOption{};

  OpenSettings(folder_);
  EXPECT_EQ(Options.Language, "English");
  EXPECT_TRUE(Options.ShowComments);
  EXPECT_EQ(Options.RecentFiles[0], hostile);
  EXPECT_EQ(Options.FixedPlayer, "Nina\r\n[Options]\r\nShowComments=False");
  EXPECT_EQ(QString::fromUtf8(ReadBytes(File())).count("[Options]\r\n"), 1);
}
