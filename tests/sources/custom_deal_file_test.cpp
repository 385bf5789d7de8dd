// Saving custom deals: the rows written, the file chosen, and the files that must
// stay untouched (the open file, a file whose replacement was abandoned, a
// write-protected file).
#include "sources/custom_deal_file.h"

#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Returns the hex SHA-256 of the file's bytes, or an empty array when the file cannot be opened.
// An unchanged hash therefore shows a file was neither written nor replaced.
QByteArray Hash(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// The deal of every test: North all spades, East hearts, South diamonds, West clubs.
TCustomDeal SimpleDeal(int board) {
  TCustomDeal deal;
  // Masks is indexed by seat and then suit, so [0][3] is North's spades and [3][0] West's clubs;
  // all four get the same mask.
  deal.Masks[0][3] = deal.Masks[1][2] = deal.Masks[2][1] = deal.Masks[3][0] = 0x7FFC;
  deal.Board = board;
  // The dealer turns with the board: board 1 gives 0, board 2 gives 1, board 5 gives 0 again.
  deal.Dealer = (board - 1) % 4;
  return deal;
}

class CustomDealFile : public ::testing::Test {
 protected:
  // DataFolder is a global read by the code under test, so it points into this test's temporary
  // folder, and TearDown empties it again.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    DataFolder = dir.path();
  }
  void TearDown() override { DataFolder.clear(); }
  QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  // The value of one cell, read with a connection of its own.
  QString Cell(const QString& file, const QString& sql) {
    SqlDatabase db(file, SqlDatabase::OpenMode::ReadOnly);
    SqlQuery q(db);
    q.Open(sql);
    return q.Eof() ? QStringLiteral("<none>") : q.Text(0);
  }
  QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files); }
  // A deal file with one game and a Player table, as the main window has it open.
  QString MakeOpenFile(const QString& name) {
    const QString path = Path(name);
    {
      TBridgeINI file(path, false);
      // Later tests rely on this game row with ID 7 and board 12: the next saved game gets ID 8
      // and LastBoard reports 12. The FixedPlayer row is expected to survive adding deals.
      file.Connection.Execute(
          QStringLiteral("INSERT INTO Game (ID, Board, Deal, North, East, South, West) VALUES (7, '12', "
                         "'N:...', 'Ann', 'Bob', 'Cy', 'Di')"));
      file.Connection.Execute(
          QStringLiteral("INSERT INTO Data (ID, Key, Value) VALUES (0, 'FixedPlayer', 'Cy')"));
      file.CreatePlayerTable();
      file.Commit();
    }
    {
      // As the main window leaves it: opened once more, so its hash is that of a
      // file the program has seen.
      TBridgeINI again(path, false);
    }
    return path;
  }

  QTemporaryDir dir;
  // Script queues the answers to the questions asked while a file is chosen, and texts() returns
  // the messages shown, in order.
  RecordingFeedback feedback;
};

}  // namespace

// The chooser returns a name without extension, and the file is expected as new.sql. A fresh file
// reports LastBoard 0 and numbers its games 1, 2, 3 with the deal's board. A deal without calls
// stores "?" for declarer and contract and an empty auction. Board 2 is dealt by East, so its
// auction begins "E," and 1H, Pass is completed with two more passes, each call ending in CRLF.
// The bottom player is written as South.
TEST_F(CustomDealFile, NewFileGetsNumberedGamesAndItsBottomPlayer) {
  TCustomDealFile out;
  ASSERT_TRUE(out.ChooseOutputFile(nullptr, [&](const QString&) { return Path(QStringLiteral("new")); }));
  const QString name = Path(QStringLiteral("new.sql"));
  EXPECT_EQ(out.TargetName(), name);
  EXPECT_EQ(out.LastBoard(), 0);
  TCustomDeal first = SimpleDeal(1);
  TCustomDeal second = SimpleDeal(2);
  second.Calls = {QStringLiteral("1H"), QStringLiteral("Pass")};
  TCustomDeal third = SimpleDeal(3);
  third.Calls = {QStringLiteral("Pass"), QStringLiteral("2C(1)"), QStringLiteral("X"),
                 QStringLiteral("Pass"), QStringLiteral("Pass"),  QStringLiteral("Pass")};
  // Only call 1 carries a mark, "2C(1)", stored as "2C=1=". So only Note1 reaches the Data table,
  // and the text for mark 2 is dropped.
  third.AlertTexts = {{1, QStringLiteral("Strong")}, {2, QStringLiteral("cleared before")}};
  // The lead is stored unchanged in the Play column.
  third.Lead = QStringLiteral("S,HA");
  for (const TCustomDeal& d : {first, second, third}) {
    ASSERT_TRUE(out.SaveDeal(d));
  }
  out.Close();
  EXPECT_EQ(Cell(name, QStringLiteral("SELECT group_concat(ID || ':' || Board, ' ') FROM Game")),
            QStringLiteral("1:1 2:2 3:3"));
  EXPECT_EQ(Cell(name, QStringLiteral("SELECT Date FROM Game WHERE ID=1")),
            QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
  EXPECT_EQ(Cell(name, QStringLiteral(
                           "SELECT Event || '|' || Site || '|' || Room || '|' || North || '|' || Scoring "
                           "FROM Game WHERE ID=1")),
            QStringLiteral("Custom Deal|Quorbel Custom Hand Dealer|Open|North|IMP"));
  EXPECT_EQ(
      Cell(name, QStringLiteral("SELECT Declarer || '|' || Contract || '|' || Auction FROM Game WHERE ID=1")),
      QStringLiteral("?|?|"));
  EXPECT_EQ(
      Cell(name, QStringLiteral("SELECT Declarer || '|' || Contract || '|' || Auction FROM Game WHERE ID=2")),
      QStringLiteral("E|1H|E,1H\r\nPass\r\nPass\r\nPass\r\n"));
  EXPECT_EQ(
      Cell(name, QStringLiteral("SELECT Contract || '|' || Auction || '|' || Play FROM Game WHERE ID=3")),
      QStringLiteral("2CX|S,Pass\r\n2C=1=\r\nX\r\nPass\r\nPass\r\nPass\r\n|S,HA"));
  EXPECT_EQ(Cell(name, QStringLiteral("SELECT group_concat(Key || '=' || Value) FROM Data WHERE ID=3")),
            QStringLiteral("Note1=Strong"));
  EXPECT_EQ(Cell(name, QStringLiteral("SELECT Value FROM Data WHERE ID=0 AND Key='FixedPlayer'")),
            QStringLiteral("South"));
}

// A file the dealer created for output and left without any deal is deleted when the dealer goes
// out of scope. Choosing the open file instead and closing leaves its bytes as they were.
TEST_F(CustomDealFile, ClosingWithoutADealRemovesOnlyTheDealersFile) {
  {
    TCustomDealFile out;
    ASSERT_TRUE(
        out.ChooseOutputFile(nullptr, [&](const QString&) { return Path(QStringLiteral("unused.sql")); }));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("unused.sql"))));
  }
  EXPECT_TRUE(Files().isEmpty()) << Files().join(QLatin1Char(' ')).toStdString();

  const QString open = MakeOpenFile(QStringLiteral("open.sql"));
  {
    TBridgeINI file(open, false);
    file.Commit();
    // The hash is taken after this connection has opened and committed, so only what the dealer
    // does can change it.
    const QByteArray before = Hash(open);
    feedback.Script({true});  // add to the open file
    TCustomDealFile out;
    ASSERT_TRUE(out.ChooseOutputFile(&file, [](const QString&) { return QString(); }));
    // The open file's only game has board 12, so LastBoard reads 12.
    EXPECT_EQ(out.LastBoard(), 12);
    out.Close();
    EXPECT_EQ(Hash(open), before);
  }
}

// Adding to the open file asks first, naming the file in full. The saved deal becomes game 8 after
// the existing 7 and takes North's name from Shown. It stores no result or play because Shown's
// masks are not the saved deal's. The Player table is dropped while FixedPlayer keeps Cy.
TEST_F(CustomDealFile, AddingToTheOpenFileKeepsItsBottomPlayerAndDropsPlayer) {
  const QString open = MakeOpenFile(QStringLiteral("open.sql"));
  TBridgeINI file(open, false);
  feedback.Script({true});
  TCustomDealFile out;
  ASSERT_TRUE(out.ChooseOutputFile(&file, [](const QString&) { return QString(); }));
  EXPECT_EQ(feedback.texts().first(), QStringLiteral("Add custom deals to\r\n") + file.FullName);
  TShownGame shown;
  shown.Names = {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy"), QStringLiteral("Di")};
  shown.Result = QStringLiteral("10");
  shown.Play = QStringLiteral("E,SA");
  shown.Contract = QStringLiteral("?");
  shown.Declarer = QStringLiteral("?");
  out.Shown = shown;
  ASSERT_TRUE(out.SaveDeal(SimpleDeal(13)));
  out.Close();
  // The main window's connection commits before the cells are read through separate connections.
  file.Commit();
  EXPECT_EQ(Cell(open, QStringLiteral(
                           "SELECT ID || '|' || North || '|' || Result || '|' || Play FROM Game WHERE ID=8")),
            QStringLiteral("8|Ann||"));  // another deal: the shown play is not carried
  EXPECT_EQ(Cell(open, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='Player'")),
            QStringLiteral("0"));
  EXPECT_EQ(Cell(open, QStringLiteral("SELECT Value FROM Data WHERE ID=0 AND Key='FixedPlayer'")),
            QStringLiteral("Cy"));
}

// Shown holds the same masks as the saved deal and the unbid "?" contract and declarer. So Result
// 10 and the play E,SA are stored with game 8.
TEST_F(CustomDealFile, ShownResultAndPlayCarryOverOnlyForTheSameDealAndContract) {
  const QString open = MakeOpenFile(QStringLiteral("open.sql"));
  TBridgeINI file(open, false);
  feedback.Script({true});
  TCustomDealFile out;
  ASSERT_TRUE(out.ChooseOutputFile(&file, [](const QString&) { return QString(); }));
  TShownGame shown;
  shown.Masks = SimpleDeal(1).Masks;
  shown.Contract = QStringLiteral("?");
  shown.Declarer = QStringLiteral("?");
  shown.Result = QStringLiteral("10");
  shown.Play = QStringLiteral("E,SA");
  out.Shown = shown;
  ASSERT_TRUE(out.SaveDeal(SimpleDeal(1)));
  out.Close();
  file.Commit();
  EXPECT_EQ(Cell(open, QStringLiteral("SELECT Result || '|' || Play FROM Game WHERE ID=8")),
            QStringLiteral("10|E,SA"));
}

// Cancelling the name leads to the default "Custom Deals.sql" in DataFolder, and the yes to
// deleting it is not acted on until a deal is saved. After a round with no deal its bytes are
// unchanged and no other file appears. In the second round the first deal replaces it, so Game
// holds only IDs 1 and 2 and the old game 7 is gone.
TEST_F(CustomDealFile, ReplacedFileStaysUntilTheFirstDeal) {
  const QString old = MakeOpenFile(QStringLiteral("Custom Deals.sql"));
  const QByteArray before = Hash(old);
  {
    feedback.Script({true});  // "Delete this file": yes
    TCustomDealFile out;
    ASSERT_TRUE(out.ChooseOutputFile(nullptr, [](const QString&) { return QString(); }));  // cancelled
    EXPECT_EQ(feedback.texts().first(), QStringLiteral("Delete this file\r\n") + old);
    EXPECT_EQ(Hash(old), before);
  }
  EXPECT_EQ(Hash(old), before);
  EXPECT_EQ(Files(), QStringList{QStringLiteral("Custom Deals.sql")});
  {
    feedback.Script({true});
    TCustomDealFile out;
    ASSERT_TRUE(out.ChooseOutputFile(nullptr, [](const QString&) { return QString(); }));
    ASSERT_TRUE(out.SaveDeal(SimpleDeal(1)));
    ASSERT_TRUE(out.SaveDeal(SimpleDeal(2)));
    EXPECT_EQ(out.TargetName(), old);
  }
  EXPECT_EQ(Files(), QStringList{QStringLiteral("Custom Deals.sql")});
  EXPECT_EQ(Cell(old, QStringLiteral("SELECT group_concat(ID) FROM Game")), QStringLiteral("1,2"));
}

// The test declines the open file and then names it again under .pbn, which still maps to
// mine.sql. The dealer refuses that with a message and asks once more. The second answer, "other",
// is accepted, and the open file keeps its hash.
TEST_F(CustomDealFile, NameOfTheOpenFileIsRefused) {
  const QString open = MakeOpenFile(QStringLiteral("mine.sql"));
  {
    TBridgeINI file(open, false);
    file.Commit();
    const QByteArray before = Hash(open);
    feedback.Script({false});  // not adding to it
    int asked = 0;
    TCustomDealFile out;
    ASSERT_TRUE(out.ChooseOutputFile(&file, [&](const QString&) {
      // First the open file under another extension, then a free name.
      return ++asked == 1 ? Path(QStringLiteral("mine.pbn")) : Path(QStringLiteral("other"));
    }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(feedback.texts().last(),
              Path(QStringLiteral("mine.sql")) +
                  QStringLiteral(" is the open deal file. Choose another name for the custom deals."));
    ASSERT_TRUE(out.SaveDeal(SimpleDeal(1)));
    out.Close();
    EXPECT_EQ(Hash(open), before);
  }
}

TEST_F(CustomDealFile, WriteProtectedOutputSaysSoAndKeepsTheFile) {
  const QString open = MakeOpenFile(QStringLiteral("locked.sql"));
  // Only read permission is left, so adding to the file fails at SaveDeal with a message naming
  // it, and its bytes stay the same.
  QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  const QByteArray before = Hash(open);
  {
    TBridgeINI file(open, false);
    feedback.Script({true});
    TCustomDealFile out;
    ASSERT_TRUE(out.ChooseOutputFile(&file, [](const QString&) { return QString(); }));
    EXPECT_FALSE(out.SaveDeal(SimpleDeal(1)));
    EXPECT_EQ(feedback.texts().last(), open + QStringLiteral(" is write-protected: the deal was not saved."));
  }
  EXPECT_EQ(Hash(open), before);
  // Write permission is given back at the end.
  QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The trigger aborts any insert into Data for game 2, so the second deal fails after its Game row
// is written. SaveDeal returns false, the message names deal 2, and Game keeps only row 1 because
// the whole deal was rolled back.
TEST_F(CustomDealFile, FailedSaveRollsBackAndKeepsEarlierDeals) {
  TCustomDealFile out;
  ASSERT_TRUE(out.ChooseOutputFile(nullptr, [&](const QString&) { return Path(QStringLiteral("f.sql")); }));
  // A full disk at the second deal's note, after its Game row was written.
  out.Output()->Connection.Execute(
      QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON Data WHEN NEW.ID = 2 BEGIN SELECT RAISE(ABORT, "
                     "'disk full'); END"));
  out.Output()->Commit();
  ASSERT_TRUE(out.SaveDeal(SimpleDeal(1)));
  TCustomDeal second = SimpleDeal(2);
  second.Calls = {QStringLiteral("1S(1)")};
  second.AlertTexts = {{1, QStringLiteral("five")}};
  // Clearing feedback makes first() the message of this save alone.
  feedback.clear();
  EXPECT_FALSE(out.SaveDeal(second));
  ASSERT_FALSE(feedback.texts().isEmpty());
  EXPECT_TRUE(feedback.texts().first().startsWith(QStringLiteral("File handling error of deal:\n2")));
  EXPECT_EQ(Cell(Path(QStringLiteral("f.sql")), QStringLiteral("SELECT group_concat(ID) FROM Game")),
            QStringLiteral("1"));
  // The next try goes through once the fault is gone.
  out.Output()->Connection.Execute(QStringLiteral("DROP TRIGGER full"));
  out.Output()->Commit();
  // Once the trigger is dropped the same deal saves, so a failed save leaves the output usable.
  EXPECT_TRUE(out.SaveDeal(second));
}

// DealListQuery stays open on a row of the open file while the dealer writes to it. The save must
// still succeed and drop the Player table.
TEST_F(CustomDealFile, SavingIntoTheOpenFileWhileItsDealListIsRead) {
  // The main window stands on a row of its deal list while the dealer is open.
  const QString open = MakeOpenFile(QStringLiteral("open.sql"));
  TBridgeINI file(open, false);
  file.CreatePlayerTable();
  file.Commit();
  ASSERT_TRUE(file.DealListQuery.Open(QStringLiteral("SELECT ID, Date, Deal FROM Game ORDER BY ID")));
  ASSERT_FALSE(file.DealListQuery.Eof());
  feedback.Script({true});
  TCustomDealFile out;
  ASSERT_TRUE(out.ChooseOutputFile(&file, [](const QString&) { return QString(); }));
  EXPECT_TRUE(out.SaveDeal(SimpleDeal(1))) << feedback.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Cell(open, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='Player'")),
            QStringLiteral("0"));
}
