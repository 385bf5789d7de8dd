// The SQLite layer under the deal files: its transaction model, reused statements,
// row sets, long texts and the online backup.
#include "deals/sqlite_db.h"

#include "deals/deal_file_probes.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SqliteDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    name_ = dir_.filePath(QStringLiteral("t.db"));
    ASSERT_TRUE(db_.Open(name_));
    ASSERT_TRUE(db_.Execute(QStringLiteral("CREATE TABLE T (ID int, Name, Value)")));
    ASSERT_TRUE(db_.Commit());
  }

  // What another program reading the file sees: only committed rows.
  int64_t CommittedRows() {
    SqlDatabase other(name_, SqlDatabase::OpenMode::ReadOnly);
    SqlQuery count(other);
    EXPECT_TRUE(count.Open(QStringLiteral("SELECT count(*) FROM T")));
    return count.Integer(0);
  }

  QTemporaryDir dir_;
  QString name_;
  SqlDatabase db_;
};

TEST_F(SqliteDbTest, OpenModesAndForeignFiles) {
  SqlDatabase missing;
  EXPECT_FALSE(missing.Open(dir_.filePath(QStringLiteral("none.db")), SqlDatabase::OpenMode::ReadWrite));
  EXPECT_FALSE(missing.LastError().isEmpty());
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("none.db"))));

  const QString text = dir_.filePath(QStringLiteral("text.db"));
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("This is a plain text file, certainly no database at all.\n");
  file.close();
  SqlDatabase foreign(text, SqlDatabase::OpenMode::ReadWrite);
  ASSERT_TRUE(foreign.IsOpen());  // SQLite reads the header only at the first statement
  EXPECT_FALSE(foreign.IsDatabase());
  EXPECT_TRUE(db_.IsDatabase());

  SqlDatabase reader(name_, SqlDatabase::OpenMode::ReadOnly);
  EXPECT_TRUE(reader.IsReadOnly());
  EXPECT_FALSE(reader.Execute(QStringLiteral("INSERT INTO T VALUES (1,'a','b')")));
  EXPECT_FALSE(db_.IsReadOnly());
}

TEST_F(SqliteDbTest, TransactionBeginsAgainAfterEachCommit) {
  EXPECT_FALSE(db_.InTransaction());
  SqlQuery insert(db_);
  ASSERT_TRUE(insert.Exec(QStringLiteral("INSERT INTO T VALUES (1,'a','x')")));
  EXPECT_TRUE(db_.InTransaction());
  EXPECT_EQ(CommittedRows(), 0);
  ASSERT_TRUE(db_.Commit());
  EXPECT_FALSE(db_.InTransaction());
  EXPECT_EQ(CommittedRows(), 1);

  ASSERT_TRUE(insert.Exec(QStringLiteral("INSERT INTO T VALUES (2,'b','y')")));
  EXPECT_TRUE(db_.InTransaction());
  ASSERT_TRUE(db_.Rollback());
  EXPECT_EQ(CommittedRows(), 1);

  // A direct statement is not wrapped: VACUUM refuses to run inside a transaction.
  ASSERT_TRUE(db_.ExecuteDirect(QStringLiteral("VACUUM")));
  EXPECT_FALSE(db_.InTransaction());
  EXPECT_TRUE(db_.Commit());  // nothing open: still a success
}

TEST_F(SqliteDbTest, ReusedStatementBindsAfreshEachTime) {
  SqlQuery insert(db_);
  const QString sql = QStringLiteral("INSERT INTO T VALUES (?1,?2,?3)");
  for (int i = 0; i < 500; ++i) {
    ASSERT_TRUE(insert.Prepare(sql));
    ASSERT_TRUE(insert.Bind(1, i));
    // Every other row leaves parameter 2 unbound: the previous value must not stay.
    if (i % 2 == 0) {
      ASSERT_TRUE(insert.Bind(2, QStringLiteral("n%1").arg(i)));
    }
    ASSERT_TRUE(insert.Bind(3, QString()));
    ASSERT_TRUE(insert.Exec());
  }
  SqlQuery read(db_);
  ASSERT_TRUE(read.Open(
      QStringLiteral("SELECT count(*), sum(Name IS NULL), sum(Value IS NULL), sum(Value='') FROM T")));
  EXPECT_EQ(read.Integer(0), 500);
  EXPECT_EQ(read.Integer(1), 250);  // unbound is NULL
  EXPECT_EQ(read.Integer(2), 0);    // a null QString is the empty text
  EXPECT_EQ(read.Integer(3), 500);
}

TEST_F(SqliteDbTest, RowSetByNameAndPosition) {
  SqlQuery q(db_);
  ASSERT_TRUE(q.Exec(QStringLiteral("INSERT INTO T VALUES (7,'seven','VII'),(3,'three',NULL)")));
  ASSERT_TRUE(q.Open(QStringLiteral("SELECT ID, Name AS Word, Value FROM T WHERE ID>?1 ORDER BY ID"),
                     {QStringLiteral("0")}));
  ASSERT_FALSE(q.Eof());
  EXPECT_EQ(q.ColumnCount(), 3);
  EXPECT_EQ(q.ColumnName(1), QStringLiteral("Word"));
  EXPECT_EQ(q.Integer(QStringLiteral("id")), 3);
  EXPECT_EQ(q.Text(1), QStringLiteral("three"));
  EXPECT_EQ(q.Text(QStringLiteral("WORD")), QStringLiteral("three"));
  EXPECT_TRUE(q.IsNull(QStringLiteral("Value")));
  EXPECT_EQ(q.ColumnIndex(QStringLiteral("Missing")), -1);
  EXPECT_EQ(q.Text(QStringLiteral("Missing")), QString());
  EXPECT_EQ(q.Text(99), QString());
  ASSERT_TRUE(q.Next());
  EXPECT_EQ(q.Text(QStringLiteral("Value")), QStringLiteral("VII"));
  EXPECT_FALSE(q.Next());
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.Text(0), QString());  // past the end: no value, no crash
}

TEST_F(SqliteDbTest, LongTextsComeBackWhole) {
  // Longer than any column limit, with a NUL and non-Latin text inside.
  QString text = QStringLiteral("♠AKQ ");
  text += QString(300000, QLatin1Char('x'));
  text += QChar(0);
  text += QStringLiteral("end ♥");
  SqlQuery q(db_);
  ASSERT_TRUE(q.Prepare(QStringLiteral("INSERT INTO T VALUES (1,'long',?1)")));
  ASSERT_TRUE(q.Bind(1, text));
  ASSERT_TRUE(q.Exec());
  ASSERT_TRUE(q.Open(QStringLiteral("SELECT Value FROM T")));
  EXPECT_EQ(q.LongText(0), text);
  EXPECT_EQ(q.LongText(QStringLiteral("value")).size(), text.size());
}

TEST_F(SqliteDbTest, RefusesWhatWouldBeSilentlyIgnored) {
  SqlQuery q(db_);
  // sqlite3_prepare compiles only the first statement; the second must not vanish.
  EXPECT_FALSE(q.Prepare(QStringLiteral("INSERT INTO T VALUES (1,'a','b'); DROP TABLE T")));
  EXPECT_FALSE(q.LastError().isEmpty());
  EXPECT_FALSE(q.Exec());
  EXPECT_FALSE(q.Prepare(QStringLiteral("SELECT * FROM NoSuchTable")));
  EXPECT_FALSE(q.LastError().isEmpty());
  EXPECT_FALSE(q.Open());
  EXPECT_TRUE(q.Prepare(QStringLiteral("SELECT 1;  \n")));
}

TEST_F(SqliteDbTest, QueriesOutliveTheirConnection) {
  auto db = std::make_unique<SqlDatabase>(name_);
  SqlQuery q(*db);
  ASSERT_TRUE(q.Open(QStringLiteral("SELECT * FROM T")));
  db.reset();  // finalizes the statement before closing
  EXPECT_FALSE(q.Prepare(QStringLiteral("SELECT 1")));
  EXPECT_FALSE(q.Open());
  EXPECT_EQ(q.Text(0), QString());
}

TEST_F(SqliteDbTest, BackupReplacesItsTargetOnlyWhenComplete) {
  SqlQuery q(db_);
  ASSERT_TRUE(q.Exec(QStringLiteral("INSERT INTO T VALUES (1,'a','first')")));
  ASSERT_TRUE(q.Exec(QStringLiteral("INSERT INTO T VALUES (2,'b','second')")));

  const QString target = dir_.filePath(QStringLiteral("copy.db"));
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an older file of that name");
  old.close();

  // SQLite cannot copy from a connection with uncommitted writes: refused, target kept.
  EXPECT_FALSE(db_.Backup(target));
  EXPECT_EQ(Bytes(target), QByteArray("an older file of that name"));
  ASSERT_TRUE(db_.Commit());
  ASSERT_TRUE(q.Open(QStringLiteral("SELECT count(*) FROM T")));  // a read transaction is no obstacle
  ASSERT_TRUE(db_.InTransaction());
  ASSERT_TRUE(db_.Backup(target)) << db_.LastError().toStdString();
  EXPECT_TRUE(db_.InTransaction());  // the source's transaction is left alone
  SqlDatabase copy(target, SqlDatabase::OpenMode::ReadOnly);
  SqlQuery read(copy);
  ASSERT_TRUE(read.Open(QStringLiteral("SELECT group_concat(Value) FROM (SELECT Value FROM T ORDER BY ID)")));
  EXPECT_EQ(read.Text(0), QStringLiteral("first,second"));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2);  // no work file left

  SqlDatabase closed;
  EXPECT_FALSE(closed.Backup(target));
  SqlQuery still(copy);
  ASSERT_TRUE(still.Open(QStringLiteral("SELECT count(*) FROM T")));
  EXPECT_EQ(still.Integer(0), 2);

  // A target folder that does not exist: fails, leaves nothing behind.
  EXPECT_FALSE(db_.Backup(dir_.filePath(QStringLiteral("no/such/folder/x.db"))));
  EXPECT_FALSE(db_.LastError().isEmpty());
}

TEST_F(SqliteDbTest, BackupOverAFileLeftMidWriteIsNotUndoneByItsJournal) {
  SqlQuery q(db_);
  ASSERT_TRUE(q.Exec(QStringLiteral("INSERT INTO T VALUES (1,'a',?1)"), {QString(3000, u'n')}));
  ASSERT_TRUE(db_.Commit());
  // The target as a program stopped in the middle of a write left it: another
  // database with, beside it, the journal that would undo that write.
  const QString target = dir_.filePath(QStringLiteral("copy.db"));
  {
    SqlDatabase old(target);
    ASSERT_TRUE(old.Execute(QStringLiteral("CREATE TABLE Old (Text)")));
    for (int k = 0; k < 20; ++k)
      ASSERT_TRUE(old.Execute(QStringLiteral("INSERT INTO Old VALUES (hex(randomblob(1000)))")));
    ASSERT_TRUE(old.Commit());
  }
  ASSERT_TRUE(LeaveUnfinishedJournal(target, QStringLiteral("DELETE FROM Old"),
                                     dir_.filePath(QStringLiteral("kept"))));

  ASSERT_TRUE(db_.Backup(target)) << db_.LastError().toStdString();
  SqlDatabase copy(target, SqlDatabase::OpenMode::ReadWrite);
  SqlQuery read(copy);
  ASSERT_TRUE(read.Open(QStringLiteral("PRAGMA integrity_check")));
  EXPECT_EQ(read.Text(0), QStringLiteral("ok"));
  ASSERT_TRUE(read.Open(QStringLiteral("SELECT length(Value) FROM T")));
  EXPECT_EQ(read.Integer(0), 3000);
}

}  // namespace
