// A settings file written on a full disk: the write is cut short, so the old file must
// stay and the store must say why. Found when an options save under a file-size limit
// left a 64-byte stump of the settings and reported success: Qt's buffered writes hide
// the short write from QSaveFile::commit().
#include "common/file_size_limit.h"
#include "core/ini_store.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(IniStoreFullDisk, ACutShortWriteKeepsTheOldFileAndSaysWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("settings.ini"));
  {
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[Old]\r\nKey=1\r\n");
  }
  TIniStore ini(name, false);
  for (int i = 0; i < 100; ++i)
    ini.WriteString(QStringLiteral("Section"), QStringLiteral("Key%1").arg(i), QString(20, u'v'));
  {
    FileSizeLimit full(64);
    EXPECT_FALSE(ini.UpdateFile());
  }
  EXPECT_FALSE(ini.WriteError.isEmpty());
  QFile after(name);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), QByteArray("[Old]\r\nKey=1\r\n"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("settings.ini")});
  // With room again the same store writes it whole.
  EXPECT_TRUE(ini.UpdateFile());
  EXPECT_GT(QFile(name).size(), 2000);
}
