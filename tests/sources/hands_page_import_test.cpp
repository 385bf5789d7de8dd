/*
 * Tests for ImportHandsPage and ImportBBOddb, which read a hands page and write its games to an
 * SQLite deal file. The checks look at what ends up on disk. A finished import replaces any older
 * file at the target and leaves no other files in the folder. A page that is no hands page, or a
 * folder that cannot be written, leaves everything as it was. Each test creates a
 * RecordingFeedback to catch messages, and the last test also checks that the global DealFile
 * changes only after a successful import.
 */
#include "sources/hands_page_import.h"

#include "common/fixtures.h"
#include "core/recording_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString Page() {
  QFile file(FixturePath(QStringLiteral("online/hands_page.html")));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString Cell(const QString& file, const QString& sql) {
  SqlDatabase db(file, SqlDatabase::OpenMode::ReadOnly);
  SqlQuery q(db);
  q.Open(sql);
  return q.Eof() ? QStringLiteral("<none>") : q.Text(0);
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The target starts as plain text, not a database, so the import must write a whole new file in
// its place rather than open the old one.
TEST(HandsPageImport, GamesReachANewDealFileThatReplacesTheOldOne) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  const QString target = dir.filePath("alice_b.sql");
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file");
  }
  const THandsPageImport result = ImportHandsPage(Page(), target);
  ASSERT_TRUE(result.Ok);
  EXPECT_EQ(result.Games, 4);
  EXPECT_EQ(Cell(target, "SELECT COUNT(*) FROM Game"), "4");
  EXPECT_EQ(Cell(target, "SELECT Contract FROM Game WHERE ID = 1"), "4H");
  // The LIN record's names come after the row's and stand.
  EXPECT_EQ(Cell(target, "SELECT South FROM Game WHERE ID = 1"), "bob");
  EXPECT_EQ(Cell(target, "SELECT Value FROM Data WHERE ID = 1 AND Key = 'TeamLink'"),
            "/myhands/hands.php?tourney=1234-5678&amp;offset=0");
  // Hidden files are listed too, so any leftover temporary or journal file would make this check
  // fail.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"alice_b.sql"}));
}

TEST(HandsPageImport, APageThatIsNoHandsPageWritesNothing) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  const QString target = dir.filePath("kept.sql");
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the user's file");
  }
  // The three texts are empty text, an error page, and the first 40 characters of the real page.
  // Each fails with HandsPage false.
  for (const QString& text : {QString(), QStringLiteral("<html>Error 404</html>"), Page().left(40)}) {
    const THandsPageImport result = ImportHandsPage(text, target);
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.HandsPage);
  }
  EXPECT_EQ(Bytes(target), "the user's file");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.sql"}));
}

// The page is recognised, but missing parent folders are not created: Ok is false and the
// temporary folder stays empty.
TEST(HandsPageImport, ATargetFolderThatCannotBeWrittenLeavesNoFile) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  const THandsPageImport result = ImportHandsPage(Page(), dir.filePath("missing/folder/x.sql"));
  EXPECT_FALSE(result.Ok);
  EXPECT_TRUE(result.HandsPage);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(HandsPageImport, ASavedPageReplacesTheOpenFileOnlyWhenImported) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  const QString open = dir.filePath("open.sql");
  // The test sets the global DealFile itself, so each failing case can check that it still names
  // this file.
  DealFile = new TBridgeINI(open, false);
  ASSERT_TRUE(DealFile->IsValid());
  const QString page = dir.filePath("BBO.ddb");
  QFile out(page);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("<html>no hands here</html>");
  out.close();
  struct Case {
    const char* what;
    QString source;
    const char* says;
  };
  const Case failures[] = {
      {"missing page", dir.filePath("none.ddb"), "An error occurred during download."},
      {"no hands page", page, "is no page of hands played"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.what);
    feedback.clear();
    // Each failure must report its own message and must not create the new target.
    EXPECT_FALSE(ImportBBOddb(c.source, dir.filePath("new.sql")));
    EXPECT_TRUE(feedback.texts().join('\n').contains(QLatin1String(c.says)));
    EXPECT_EQ(DealFile->FullName, open);  // the open file stays
    EXPECT_FALSE(QFile::exists(dir.filePath("new.sql")));
  }
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(Page().toUtf8());
  out.close();
  EXPECT_TRUE(ImportBBOddb(page, dir.filePath("new.sql")));
  ASSERT_NE(DealFile, nullptr);
  // Comparing QFileInfo values lets different spellings of one path match.
  EXPECT_EQ(QFileInfo(DealFile->FullName), QFileInfo(dir.filePath("new.sql")));
  EXPECT_GT(DealFile->CountRows("Game"), 0);
  // The test deletes the file it opened and clears the global, so later tests start with no open
  // deal file.
  delete DealFile;
  DealFile = nullptr;
}
