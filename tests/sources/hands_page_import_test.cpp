#include "sources/hands_page_import.h"

#include "common/fixtures.h"
#include "core/recording_feedback.h"
#include "deals/sqlite_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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
  for (const QString& text : {QString(), QStringLiteral("<html>Error 404</html>"), Page().left(40)}) {
    const THandsPageImport result = ImportHandsPage(text, target);
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.HandsPage);
  }
  EXPECT_EQ(Bytes(target), "the user's file");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.sql"}));
}

TEST(HandsPageImport, ATargetFolderThatCannotBeWrittenLeavesNoFile) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  const THandsPageImport result = ImportHandsPage(Page(), dir.filePath("missing/folder/x.sql"));
  EXPECT_FALSE(result.Ok);
  EXPECT_TRUE(result.HandsPage);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}
