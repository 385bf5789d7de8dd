// Correcting a player's name throughout the open deal file.
#include "deals/player_names.h"

#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

// Every board has North "ann" and West "Dee", except board 3, whose West is "ANN", so a rename of
// "Ann" that ignores letter case reaches four seats: three North and one West.
class PlayerNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString pbn = dir_.filePath(QStringLiteral("club.pbn"));
    QFile file(pbn);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int board = 1; board <= 3; ++board) {
      file.write(QStringLiteral("[Board \"%1\"]\r\n[North \"ann\"]\r\n[East \"Bob\"]\r\n[South \"Cy\"]\r\n"
                                "[West \"%2\"]\r\n[Dealer \"N\"]\r\n[Deal \"N:AKQJT98765432... "
                                ".AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\"]\r\n\r\n")
                     .arg(board)
                     .arg(board == 3 ? QStringLiteral("ANN") : QStringLiteral("Dee"))
                     .toUtf8());
    }
    file.close();
    deals_ = std::make_unique<TBridgeINI>(pbn, false);
    ASSERT_TRUE(deals_->IsValid());
  }
  QString Field(int id, const char* column) {
    return deals_->ReadGameField(QString::number(id), QString::fromLatin1(column), QString());
  }

  RecordingFeedback feedback_;
  QTemporaryDir dir_;
  std::unique_ptr<TBridgeINI> deals_;
};

TEST_F(PlayerNamesTest, RenamesEverySeatInAnyLetterCase) {
  // The expected 4 is the three North seats plus board 3's West; "Dee" on the other boards must
  // stay.
  EXPECT_EQ(RenamePlayer(*deals_, QStringLiteral("Ann"), QStringLiteral("Anna")), 4);
  EXPECT_EQ(Field(1, "North"), QStringLiteral("Anna"));
  EXPECT_EQ(Field(3, "West"), QStringLiteral("Anna"));
  EXPECT_EQ(Field(1, "West"), QStringLiteral("Dee"));
}

// A rename that fails half-way takes back its own changes and nothing else of what the
// file holds uncommitted.
TEST_F(PlayerNamesTest, AFailedRenameKeepsTheFilesOtherChanges) {
  // The trigger aborts any update of the West column, so the rename fails when it writes board 3's
  // West.
  ASSERT_TRUE(deals_->Connection.Execute(
      QStringLiteral("CREATE TRIGGER NoWest BEFORE UPDATE OF West ON Game BEGIN SELECT RAISE(ABORT, "
                     "'refused'); END")));
  // Committed first, so the trigger is not among the uncommitted changes that the failed rename's
  // rollback could take back.
  ASSERT_TRUE(deals_->Commit());
  // This edit is left uncommitted on purpose: it must survive the failed rename and a later
  // commit.
  ASSERT_TRUE(
      deals_->UpdateGameField(QStringLiteral("2"), QStringLiteral("Event"), QStringLiteral("Edited")));
  EXPECT_EQ(RenamePlayer(*deals_, QStringLiteral("Ann"), QStringLiteral("Anna")), -1);
  EXPECT_EQ(Field(1, "North"), QStringLiteral("ann"));
  EXPECT_EQ(Field(3, "West"), QStringLiteral("ANN"));
  EXPECT_EQ(Field(2, "Event"), QStringLiteral("Edited"));
  ASSERT_TRUE(deals_->Commit());
  EXPECT_EQ(Field(2, "Event"), QStringLiteral("Edited"));
}

TEST_F(PlayerNamesTest, AWriteProtectedFileIsNotRenamed) {
  // FullName is kept before the reset, because the object is released before the file's
  // permissions change and it is opened again read-only.
  const QString sql = deals_->FullName;
  deals_.reset();
  ASSERT_TRUE(QFile::setPermissions(sql, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  deals_ = std::make_unique<TBridgeINI>(sql, false);
  ASSERT_TRUE(deals_->IsValid());
  ASSERT_TRUE(deals_->IsReadOnly());
  EXPECT_EQ(RenamePlayer(*deals_, QStringLiteral("Ann"), QStringLiteral("Anna")), -1);
  EXPECT_EQ(Field(1, "North"), QStringLiteral("ann"));
}

}  // namespace
