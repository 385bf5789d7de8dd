// Deal files: their external format, the upgrade of older files, the safety of the
// user's file on failures and conversions, the writers, readers and duplicate check.
#include "deals/deal_db.h"

#include "common/fixtures.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace {

// The statements as other programs and earlier versions know them.
const QString kGameSQL = QStringLiteral(
    "CREATE TABLE Game (ID int,Event COLLATE NOCASE ,Site COLLATE NOCASE ,Date COLLATE NOCASE ,"
    "Board COLLATE NOCASE ,West COLLATE NOCASE ,North COLLATE NOCASE ,East COLLATE NOCASE ,"
    "South COLLATE NOCASE ,Dealer COLLATE NOCASE ,Vulnerable COLLATE NOCASE ,Deal COLLATE NOCASE ,"
    "Scoring COLLATE NOCASE ,Declarer COLLATE NOCASE ,Contract COLLATE NOCASE ,Result COLLATE NOCASE ,"
    "Auction VARCHAR(1000) COLLATE NOCASE ,Play COLLATE NOCASE ,Room COLLATE NOCASE ,"
    "Score COLLATE NOCASE ,ScoreIMP COLLATE NOCASE ,ScoreMP COLLATE NOCASE ,"
    "ScorePercentage COLLATE NOCASE ,Inc COLLATE NOCASE ,OptimumResult COLLATE NOCASE ,"
    "OptimumScore COLLATE NOCASE ,OptimumResultTable COLLATE NOCASE ,Lead COLLATE NOCASE , "
    "PRIMARY KEY (ID));");
// The Data table holds one value per game ID and key, with ID 0 for values of the whole file such
// as FixedPlayer (see OldLayoutUpgradesWithItsDataIntact and DataValueRules). The test compares
// the program's statement with this text character for character, and looks for it as a whole line
// in the shell's .schema output, so even a changed space fails both checks.
const QString kDataSQL =
    QStringLiteral("CREATE TABLE Data (ID int, Key,Value COLLATE NOCASE, PRIMARY KEY (ID,Key));");
// A new file gets no Player table; CreatePlayerTable makes one with this statement. On opening, an
// existing Player table survives only when it passes the checks shown in
// PlayerTableIsKeptOnlyWhenValid.
const QString kPlayerSQL = QStringLiteral(
    "CREATE TABLE Player (IDNo int,Bottom COLLATE NOCASE ,Partner COLLATE NOCASE ,Opp1 COLLATE NOCASE ,"
    "Opp2 COLLATE NOCASE ,FPResult COLLATE NOCASE ,FPScore COLLATE NOCASE ,FPIMPs COLLATE NOCASE ,"
    "FPParScore COLLATE NOCASE ,FPVsPar COLLATE NOCASE ,DDBidding COLLATE NOCASE ,DDPlay COLLATE NOCASE ,"
    "FP COLLATE NOCASE ,FilterCodes COLLATE NOCASE ,DecAdv COLLATE NOCASE , PRIMARY KEY (IDNo));");

// Empty when no sqlite3 program is on the search path; every caller tests for that and skips the
// test rather than failing it.
QString Shell() { return QStandardPaths::findExecutable(QStringLiteral("sqlite3")); }

// Runs sqlite3 on a file with the script on its input; its output.
std::optional<QString> RunShell(const QString& file, const QString& script) {
  // The script goes to the shell's standard input, so several statements and dot-commands such as
  // .schema can be sent in one run.
  QProcess shell;
  shell.start(Shell(), {file});
  // A shell that cannot start gives no value and records no failure of its own; callers that need
  // the shell test Shell() first.
  if (!shell.waitForStarted()) {
    return std::nullopt;
  }
  shell.write(script.toUtf8());
  // Closing the input is what ends the shell's script: without the end of input, sqlite3 would
  // keep waiting and the wait below would run into its 60-second limit.
  shell.closeWriteChannel();
  // A failed statement makes sqlite3 exit with a non-zero code. That exit, or a timeout, is
  // recorded as a test failure together with the shell's error output, and no text is returned.
  if (!shell.waitForFinished(60000) || shell.exitCode() != 0) {
    ADD_FAILURE() << shell.readAllStandardError().toStdString();
    return std::nullopt;
  }
  return QString::fromUtf8(shell.readAllStandardOutput());
}

// The whole file as bytes, or an empty array when it cannot be opened. Tests compare the bytes
// taken before and after an opening to prove that the file was not written at all.
QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixtures are read as UTF-8 text from the deal_db folder and are used as shell scripts that build
// older or foreign files.
QString ReadFixture(const QString& name) {
  return QString::fromUtf8(Bytes(FixturePath(QStringLiteral("deal_db/") + name)));
}

// Each test gets a fresh temporary folder, deleted with the fixture, so file names can repeat
// between tests. It also gets a RecordingFeedback that collects what the code under test shows;
// Script sets the answers to its questions.
class DealDbTest : public ::testing::Test {
 protected:
  // FixedPlayerName is a global that SetFixedPlayer sets, as DataValueRules shows. Clearing it
  // keeps one test's value out of the next.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    FixedPlayerName.clear();
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Older files are made by the sqlite3 shell, as another program would make them.
  void MakeWithShell(const QString& file, const QString& script) {
    // Without the shell no older file can be made, so the test is skipped, not failed.
    if (Shell().isEmpty()) {
      GTEST_SKIP() << "no sqlite3 shell";
    }
    // The script must run to the end: has_value is true only when the shell started, finished in
    // time and exited with code 0.
    ASSERT_TRUE(RunShell(file, script).has_value());
  }

  // One value read with a fresh connection: what is on disk, committed.
  QString Value(const QString& file, const QString& sql) {
    // A separate read-only connection sees only what was committed to disk, not the open
    // transaction of a TBDB in the same test. That is why the checks after a closed scope prove
    // what the file really holds.
    SqlDatabase db(file, SqlDatabase::OpenMode::ReadOnly);
    SqlQuery q(db);
    EXPECT_TRUE(q.Open(sql)) << q.LastError().toStdString();
    // Only the first column of the first row is returned.
    return q.Text(0);
  }

  // Same as Value, but with the first column of every row, in the query's own order.
  QStringList Column(const QString& file, const QString& sql) {
    SqlDatabase db(file, SqlDatabase::OpenMode::ReadOnly);
    SqlQuery q(db);
    QStringList values;
    EXPECT_TRUE(q.Open(sql)) << q.LastError().toStdString();
    for (; !q.Eof(); q.Next()) {
      values << q.Text(0);
    }
    return values;
  }

  // Plain files only. A journal, temporary or half-converted file left in the folder would show up
  // in this list.
  QStringList FilesInDir() const { return QDir(dir_.path()).entryList(QDir::Files); }

  QTemporaryDir dir_;
  RecordingFeedback feedback_;
};

// ---------------------------------------------------------------------------
// Format

TEST_F(DealDbTest, NewFileShowsTheThreeTablesInTheSqliteShell) {
  // A new file must carry exactly the statements other programs know, with Player added only on
  // request.
  const QString file = Path(QStringLiteral("deals.sql"));
  {
    TBDB db(file, false);
    ASSERT_TRUE(db.IsValid());
    EXPECT_TRUE(db.TableExists(QStringLiteral("Game")));
    EXPECT_TRUE(db.TableExists(QStringLiteral("Data")));
    EXPECT_FALSE(db.TableExists(QStringLiteral("Player")));
    // An empty Game table gives the last ID as "0". CountRows gives 0 for a table that does not
    // exist.
    EXPECT_EQ(db.GetLastID(), QStringLiteral("0"));
    EXPECT_EQ(db.CountRows(QStringLiteral("Player")), 0);
    ASSERT_TRUE(db.CreatePlayerTable());
    // The tables are committed before the scope ends, so the shell, a separate process, can read
    // them.
    ASSERT_TRUE(db.Commit());
  }
  // The statement texts are checked apart from any file, then as the shell reads them back from
  // the file.
  EXPECT_EQ(GameTableSQL(), kGameSQL);
  EXPECT_EQ(DataTableSQL(), kDataSQL);
  EXPECT_EQ(PlayerTableSQL(), kPlayerSQL);
  if (Shell().isEmpty()) {
    GTEST_SKIP() << "no sqlite3 shell";
  }
  // .schema prints one statement per line. Matching whole lines proves the file stores each
  // statement unchanged, indices included.
  const QStringList schema =
      RunShell(file, QStringLiteral(".schema\n")).value_or(QString()).split(QLatin1Char('\n'));
  EXPECT_TRUE(schema.contains(kGameSQL)) << schema.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(schema.contains(kDataSQL));
  EXPECT_TRUE(schema.contains(kPlayerSQL));
  EXPECT_TRUE(schema.contains(QStringLiteral("CREATE INDEX GameDeal ON Game(Deal);")));
  EXPECT_TRUE(schema.contains(QStringLiteral("CREATE INDEX GameDate ON Game(Date, ID, Lead);")));
}

// SetFileName replaces only the last extension with a lower-case ".sql", keeping earlier dots. A
// bare name is placed in ProgramFolder.
TEST_F(DealDbTest, FileNameTakesTheSqlExtension) {
  // ProgramFolder is a global; it is cleared at the end so later tests see it empty again.
  ProgramFolder = Path(QStringLiteral("prog"));
  struct Case {
    const char* id;
    QString name;
    QString full;
  } cases[] = {
      {"pbn", Path(QStringLiteral("a.pbn")), Path(QStringLiteral("a.sql"))},
      {"dots", Path(QStringLiteral("a.b.lin")), Path(QStringLiteral("a.b.sql"))},
      {"upper", Path(QStringLiteral("A.SQL")), Path(QStringLiteral("A.sql"))},
      {"no folder", QStringLiteral("x.pbn"), Path(QStringLiteral("prog/x.sql"))},
  };
  QDir().mkpath(ProgramFolder);
  // The object is opened on another name only to have one. SetFileName changes FullName and
  // BareName; no case opens the named file.
  TBDB db(Path(QStringLiteral("z.sql")), false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    db.SetFileName(c.name);
    EXPECT_EQ(db.FullName, c.full);
    EXPECT_EQ(db.BareName, QFileInfo(c.full).fileName());
  }
  ProgramFolder.clear();
}

// ---------------------------------------------------------------------------
// The upgrade on opening

TEST_F(DealDbTest, OldLayoutUpgradesWithItsDataIntact) {
  const QString file = Path(QStringLiteral("old.sql"));
  // The fixture script builds a file in an older layout, the way another program would.
  MakeWithShell(file, ReadFixture(QStringLiteral("old_layout.txt")));
  {
    TBDB db(file, false);
    ASSERT_TRUE(db.IsValid());
    // The upgrade runs silently: no message and no question.
    EXPECT_TRUE(feedback_.messages().isEmpty()) << feedback_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(db.TableExists(QStringLiteral("Player")));  // 46 letters: dropped
  }
  // After the upgrade, the dates are stored as year.month.day with dots, and the lead of each game
  // as "X".
  EXPECT_EQ(Column(file, QStringLiteral("SELECT Date FROM Game ORDER BY ID")),
            QStringList({"2019.03.07", "2019.03.07", "2019.03.07"}));
  EXPECT_EQ(Column(file, QStringLiteral("SELECT Lead FROM Game ORDER BY ID")), QStringList({"X", "X", "X"}));
  // Dropping the invalid Player table also resets each game's optimum result and score to "?". The
  // kept cases in PlayerTableIsKeptOnlyWhenValid keep their score.
  EXPECT_EQ(Column(file, QStringLiteral("SELECT OptimumResult||'/'||OptimumScore FROM Game")),
            QStringList({"?/?", "?/?", "?/?"}));
  // Every other value is where it was.
  EXPECT_EQ(Column(file, QStringLiteral("SELECT Contract||' '||Result||' '||Auction||' '||Play||' '||"
                                        "Score||' '||OptimumResultTable FROM Game ORDER BY ID")),
            QStringList({"3NT 9 1NT Pass 3NT Pass Pass Pass H4 NS 400 97979797979797979797",
                         "4S 10 Pass 1S Pass 4S Pass Pass Pass D2 NS 620 97979797979797979797",
                         "2H 8 2H Pass Pass Pass C5 EW 110 97979797979797979797"}));
  // The deal text, dealer prefix included, stays as stored; the upgrade does not turn it to North
  // first.
  EXPECT_EQ(Value(file, QStringLiteral("SELECT Deal FROM Game WHERE ID=2")),
            QStringLiteral("E:AKQ2.KQ2.AK2.K32 J54.J54.J54.J54 T96.T96.T96.T96 873.A873.Q873.AQ"));
  // Data rows of every ID, ID 0 included, and a value with a backslash come through the rebuild
  // unchanged.
  EXPECT_EQ(Column(file, QStringLiteral("SELECT ID||Key||'='||Value FROM Data ORDER BY ID,Key")),
            QStringList({"0FixedPlayer=Sue", "1Note1=Stayman", "2ScoreTable=Score\\15;R"}));
  // Rebuilt with the collation and today's statement.
  EXPECT_EQ(Value(file, QStringLiteral("SELECT sql||';' FROM sqlite_master WHERE name='Game'")), kGameSQL);
  // The South values were stored in another letter case, so matching 'SUE' finds all three rows
  // only if the rebuilt columns carry COLLATE NOCASE.
  EXPECT_EQ(Value(file, QStringLiteral("SELECT count(*) FROM Game WHERE South='SUE'")), QStringLiteral("3"));
  EXPECT_EQ(Value(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='GameDeal'")),
            QStringLiteral("1"));
  // The index of dates an older file lacks is added as well.
  EXPECT_EQ(Value(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='GameDate'")),
            QStringLiteral("1"));

  // A second opening finds nothing to change.
  {
    // Changed stays false when the opening had nothing to convert.
    TBDB again(file, false);
    EXPECT_FALSE(again.Changed);
  }
  EXPECT_EQ(Column(file, QStringLiteral("SELECT Date||Lead FROM Game ORDER BY ID")),
            QStringList({"2019.03.07X", "2019.03.07X", "2019.03.07X"}));
}

// The upgrade leaves a compact file behind, and a file that needs nothing is not
// written at all: no compaction, no journal, not one byte.
TEST_F(DealDbTest, AnUpgradedFileIsCompactAndACurrentOneIsNeverWritten) {
  const QString file = Path(QStringLiteral("old.sql"));
  MakeWithShell(file, ReadFixture(QStringLiteral("old_layout.txt")));
  { TBDB db(file, false); }
  // The rebuilt table's old pages are given back too.
  EXPECT_EQ(Value(file, QStringLiteral("PRAGMA freelist_count")), QStringLiteral("0"));
  const QByteArray upgraded = Bytes(file);
  const QStringList files = FilesInDir();
  // Both kinds of opening must leave the file and the folder as they were. A journal or temporary
  // file would change FilesInDir, and any write would change the bytes.
  for (const bool checkDuplicates : {false, true}) {
    SCOPED_TRACE(checkDuplicates);
    {
      TBDB again(file, checkDuplicates);
      ASSERT_TRUE(again.IsValid());
      // A read through the object still works while nothing is written.
      EXPECT_EQ(again.ReadGameField(QStringLiteral("2"), QStringLiteral("Date"), QString()), "2019.03.07");
    }
    EXPECT_TRUE(Bytes(file) == upgraded);
    EXPECT_EQ(FilesInDir(), files);
  }
  // Room left by deleted rows is given back at the next opening.
  {
    SqlDatabase db(file, SqlDatabase::OpenMode::ReadWrite);
    // hex(zeroblob(100000)) is a text of 200000 characters, spread over many pages. Deleting it in
    // a second commit leaves those pages on the free list.
    ASSERT_TRUE(db.Execute(
        QStringLiteral("INSERT INTO Data (ID, Key, Value) VALUES (9, 'Bulk', hex(zeroblob(100000)))")));
    ASSERT_TRUE(db.Commit());
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM Data WHERE ID=9")));
    ASSERT_TRUE(db.Commit());
  }
  // This check makes sure free pages exist, so the next check tests the opening and not an already
  // compact file.
  ASSERT_NE(Value(file, QStringLiteral("PRAGMA freelist_count")), QStringLiteral("0"));
  { TBDB db(file, false); }
  // An opening that finds free pages compacts the file, and keeps the Data rows that were not
  // deleted.
  EXPECT_EQ(Value(file, QStringLiteral("PRAGMA freelist_count")), QStringLiteral("0"));
  EXPECT_EQ(Column(file, QStringLiteral("SELECT ID||Key FROM Data ORDER BY ID,Key")),
            QStringList({"0FixedPlayer", "1Note1", "2ScoreTable"}));
}

TEST_F(DealDbTest, UpgradeKeepsClassifiedLeadsAndValidPlayerTable) {
  const QString file = Path(QStringLiteral("leads.sql"));
  // This fixture has lead classes beside lead cards, and a Player table that passes the checks.
  MakeWithShell(file, ReadFixture(QStringLiteral("classified_leads.txt")));
  {
    TBDB db(file, false);
    ASSERT_TRUE(db.IsValid());
    EXPECT_TRUE(db.TableExists(QStringLiteral("Player")));
  }
  // Only the lead card of the import becomes "X"; the classes, "-1" too, stay.
  EXPECT_EQ(Column(file, QStringLiteral("SELECT Lead FROM Game ORDER BY ID")),
            QStringList({"1", "-1", "0", "2", "X", "X"}));
  // With the Player table kept, the optimum scores stay as they were; compare the dropped case in
  // OldLayoutUpgradesWithItsDataIntact.
  EXPECT_EQ(Column(file, QStringLiteral("SELECT OptimumScore FROM Game ORDER BY ID")),
            QStringList({"NS 420", "?", "NS 400", "EW 110", "EW 110", "NS 420"}));
  EXPECT_EQ(Value(file, QStringLiteral("SELECT Bottom FROM Player")), QStringLiteral("Sue"));
}

TEST_F(DealDbTest, PlayerTableIsKeptOnlyWhenValid) {
  // FilterCodes of 46 or 48 letters, or no column Bottom, make the table invalid;
  // a table with Bottom and no rows is valid.
  struct Case {
    const char* id;
    QString player;
    bool kept;
  } cases[] = {
      {"47 letters", QStringLiteral("(1,'Sue','%1')").arg(QString(47, QLatin1Char('A'))), true},
      {"46 letters", QStringLiteral("(1,'Sue','%1')").arg(QString(46, QLatin1Char('A'))), false},
      {"48 letters", QStringLiteral("(1,'Sue','%1')").arg(QString(48, QLatin1Char('A'))), false},
      {"no rows", QString(), true},
  };
  // Each case gets its own file name, so the shell always builds a new file and never adds to the
  // last case's file.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QString file = Path(QStringLiteral("p%1.sql").arg(n++));
    // The current Game and Data statements plus a small Player table, so the Player table is the
    // only thing that differs between cases.
    QString script = kGameSQL + kDataSQL +
                     QStringLiteral(
                         "CREATE TABLE Player (IDNo int, Bottom, FilterCodes);"
                         "INSERT INTO Game (ID,OptimumResult,OptimumScore,Lead) "
                         "VALUES (1,'4S N','NS 420','X');");
    // The "no rows" case leaves out the insert, so the table is empty.
    if (!c.player.isEmpty()) {
      script += QStringLiteral("INSERT INTO Player VALUES %1;").arg(c.player);
    }
    MakeWithShell(file, script);
    { TBDB db(file, false); }
    // The Player table remains exactly in the kept cases.
    EXPECT_EQ(Value(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='Player'")),
              c.kept ? QStringLiteral("1") : QStringLiteral("0"));
    // The game's optimum score follows the table: it is kept with it, and becomes "?" when the
    // table is dropped.
    EXPECT_EQ(Value(file, QStringLiteral("SELECT OptimumScore FROM Game")),
              c.kept ? QStringLiteral("NS 420") : QStringLiteral("?"));
  }
  const QString noBottom = Path(QStringLiteral("nobottom.sql"));
  // A Player table without a Bottom column is dropped, whatever its other columns.
  MakeWithShell(noBottom, kGameSQL + kDataSQL + QStringLiteral("CREATE TABLE Player (IDNo int, Who);"));
  { TBDB db(noBottom, false); }
  EXPECT_EQ(Value(noBottom, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='Player'")),
            QStringLiteral("0"));
}

// ---------------------------------------------------------------------------
// The user's file is safe

TEST_F(DealDbTest, ForeignFilesAreReportedAndNeverWritten) {
  // Three files named .sql that are not deal files: a text file, a database without a Game table,
  // and one whose Game and Data tables have other columns.
  const QString text = Path(QStringLiteral("notes.sql"));
  {
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Event \"A PBN file saved under the wrong name\"]\n");
  }
  const QString other = Path(QStringLiteral("other.sql"));
  MakeWithShell(other, QStringLiteral("CREATE TABLE Addresses (Name, Street); "
                                      "INSERT INTO Addresses VALUES ('Ann','Main Street 1');"));
  const QString chess = Path(QStringLiteral("chess.sql"));
  MakeWithShell(chess, QStringLiteral("CREATE TABLE Game (White, Black, Moves); CREATE TABLE Data (X);"
                                      "INSERT INTO Game VALUES ('Tal','Botvinnik','e4');"));
  // Each is opened with the duplicate check on, the opening that does the most. Each must be
  // refused with exactly one message. Writes and commits then fail, reads give the caller's
  // default, and the bytes stay unchanged.
  for (const QString& file : {text, other, chess}) {
    SCOPED_TRACE(file.toStdString());
    feedback_.clear();
    const QByteArray before = Bytes(file);
    {
      TBDB db(file, true);
      EXPECT_FALSE(db.IsValid());
      ASSERT_EQ(feedback_.messages().size(), 1);
      EXPECT_TRUE(feedback_.texts()[0].contains(QStringLiteral("is not a deal file")));
      EXPECT_FALSE(db.WriteData(QStringLiteral("1"), QStringLiteral("Note1"), QStringLiteral("x")));
      EXPECT_FALSE(db.Commit());
      EXPECT_EQ(db.ReadData(QStringLiteral("1"), QStringLiteral("Note1"), QStringLiteral("none")),
                QStringLiteral("none"));
    }
    EXPECT_EQ(Bytes(file), before);
  }
  // No journal or side file is left beside the three files.
  EXPECT_EQ(FilesInDir(), QStringList({"chess.sql", "notes.sql", "other.sql"}));
}

TEST_F(DealDbTest, WriteIntoReadOnlyFileFailsAndLeavesItByteIdentical) {
  const QString file = Path(QStringLiteral("locked.sql"));
  {
    TBDB db(file, false);
    TFillRecord record;
    ASSERT_TRUE(db.SetTag(QStringLiteral("1"), QStringLiteral("Event"), record, QStringLiteral("Old")));
    ASSERT_TRUE(db.WriteGame(QStringLiteral("1"), record, true));
  }
  // Only read permission is left, so every write to this file must fail.
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  const QByteArray before = Bytes(file);
  {
    TBDB db(file, false);
    ASSERT_TRUE(db.IsValid());
    // The file still opens, and reads work; IsReadOnly tells the caller that writes will fail.
    EXPECT_TRUE(db.IsReadOnly());
    EXPECT_EQ(db.ReadGameField(QStringLiteral("1"), QStringLiteral("Event"), {}), QStringLiteral("Old"));
    // The first failed write shows one message: the fixed heading, then the game's ID and a blank
    // line, before the reason.
    EXPECT_FALSE(db.WriteData(QStringLiteral("1"), QStringLiteral("Note1"), QStringLiteral("new")));
    ASSERT_EQ(feedback_.messages().size(), 1);
    EXPECT_TRUE(feedback_.texts()[0].startsWith(QStringLiteral("File handling error of deal:\n1\n\n")))
        << feedback_.texts()[0].toStdString();
    // WriteFailed stays set until the command ends, so later writes of the same command are
    // refused at once.
    EXPECT_TRUE(db.WriteFailed());
    // The rest of the command is refused without a message of its own.
    EXPECT_FALSE(db.UpdateGameField(QStringLiteral("1"), QStringLiteral("Event"), QStringLiteral("New")));
    // Commit on a failed command returns false and clears WriteFailed, so the next command starts
    // afresh.
    EXPECT_FALSE(db.Commit());
    EXPECT_FALSE(db.WriteFailed());
    // DeleteGames is a new command: it fails again and shows a second message.
    EXPECT_FALSE(db.DeleteGames({QStringLiteral("1")}));
    EXPECT_EQ(feedback_.messages().size(), 2);
  }
  EXPECT_EQ(Bytes(file), before);
  EXPECT_EQ(FilesInDir(), QStringList({"locked.sql"}));
  // Write permission is given back to the owner once the checks are done.
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(DealDbTest, FailedWriteRollsBackTheCommandAndTheProgramGoesOn) {
  // An empty deal file made by the program, before the shell adds the trigger.
  const QString file = Path(QStringLiteral("full.sql"));
  { TBDB db(file, false); }
  // A trigger stands in for a disk that is full when the third row comes.
  MakeWithShell(file, QStringLiteral("CREATE TRIGGER Full BEFORE INSERT ON Data WHEN NEW.Key='Boom' "
                                     "BEGIN SELECT RAISE(ABORT,'database or disk is full'); END;"));
  TBDB db(file, false);
  // The first command is committed, and its bytes become the state that every later failure must
  // return to.
  ASSERT_TRUE(db.WriteData(QStringLiteral("1"), QStringLiteral("Kept"), QStringLiteral("a")));
  ASSERT_TRUE(db.Commit());
  const QByteArray before = Bytes(file);

  // This write belongs to the command that will fail, so it has to be undone as well.
  EXPECT_TRUE(db.WriteData(QStringLiteral("2"), QStringLiteral("Note1"), QStringLiteral("b")));
  // The trigger's abort shows as the message of the write: heading, game ID 2, and the library's
  // error text.
  EXPECT_FALSE(db.WriteData(QStringLiteral("2"), QStringLiteral("Boom"), QStringLiteral("c")));
  EXPECT_EQ(feedback_.texts(), QStringList({"File handling error of deal:\n2\n\ndatabase or disk is full"}));
  // After the failure, further writes in the command are refused without a new message; the list
  // still holds one text.
  EXPECT_FALSE(db.WriteData(QStringLiteral("2"), QStringLiteral("Note2"), QStringLiteral("d")));
  // The commit reports the failure and rolls back the whole command: the bytes are the committed
  // ones, and the note of game 2 is gone.
  EXPECT_FALSE(db.Commit());
  EXPECT_EQ(Bytes(file), before);
  EXPECT_EQ(db.ReadData(QStringLiteral("2"), QStringLiteral("Note1"), QStringLiteral("none")),
            QStringLiteral("none"));

  // The next command works as usual.
  EXPECT_TRUE(db.WriteData(QStringLiteral("3"), QStringLiteral("Note1"), QStringLiteral("e")));
  EXPECT_TRUE(db.Commit());
  // Only the first and the last command are in the file; nothing of the failed one is.
  EXPECT_EQ(Value(file, QStringLiteral("SELECT group_concat(ID||Key) FROM (SELECT * FROM Data ORDER BY ID)")),
            QStringLiteral("1Kept,3Note1"));
}

TEST_F(DealDbTest, ConversionReplacesAnExistingFileOnlyWhenComplete) {
  const QString file = Path(QStringLiteral("event.sql"));
  {
    // The existing file that a conversion must not harm until it is complete.
    TBDB old(file, false);
    ASSERT_TRUE(old.WriteData(QStringLiteral("1"), QStringLiteral("Note1"), QStringLiteral("old")));
  }
  const QByteArray before = Bytes(file);
  TFillRecord record;

  {  // abandoned: the old file stays
    // Opening under a .pbn name gives the .sql name as FullName, with a replacement pending.
    // Writes and commits go elsewhere, so the existing file keeps its bytes.
    TBDB db(Path(QStringLiteral("event.pbn")), false);
    ASSERT_TRUE(db.IsValid());
    EXPECT_TRUE(db.ReplacementPending());
    EXPECT_EQ(db.FullName, file);
    ASSERT_TRUE(db.WriteData(QStringLiteral("1"), QStringLiteral("Note1"), QStringLiteral("new")));
    ASSERT_TRUE(db.Commit());
    EXPECT_EQ(Bytes(file), before);
    // Discarding the replacement leaves no half-made file in the folder.
    db.DiscardReplacement();
  }
  EXPECT_EQ(Bytes(file), before);
  EXPECT_EQ(FilesInDir(), QStringList({"event.sql"}));

  {  // a write failed on the way: the destructor does not put it in place
    TBDB db(Path(QStringLiteral("event.pbn")), false);
    ASSERT_TRUE(db.WriteData(QStringLiteral("1"), QStringLiteral("Note1"), QStringLiteral("new")));
    // Dropping the Data table directly makes the next write fail. The object is then destroyed
    // without putting its file in place.
    ASSERT_TRUE(db.Connection.ExecuteDirect(QStringLiteral("DROP TABLE Data")));
    EXPECT_FALSE(db.WriteData(QStringLiteral("2"), QStringLiteral("Note1"), QStringLiteral("new")));
  }
  EXPECT_EQ(Bytes(file), before);
  EXPECT_EQ(FilesInDir(), QStringList({"event.sql"}));

  {  // completed: renamed over the old file
    TBDB db(Path(QStringLiteral("event.pbn")), false);
    // A game is written through the buffer, then FinishReplacement renames the new file over the
    // old one.
    ASSERT_TRUE(db.SetTag(QStringLiteral("1"), QStringLiteral("Event"), record, QStringLiteral("New")));
    ASSERT_TRUE(db.WriteGame(QStringLiteral("1"), record, true));
    EXPECT_EQ(Bytes(file), before);
    ASSERT_TRUE(db.FinishReplacement());
    EXPECT_FALSE(db.ReplacementPending());
    // The object goes on working on the file in its place.
    EXPECT_TRUE(db.WriteData(QStringLiteral("1"), QStringLiteral("Note1"), QStringLiteral("after")));
  }
  EXPECT_EQ(FilesInDir(), QStringList({"event.sql"}));
  EXPECT_EQ(Value(file, QStringLiteral("SELECT Event FROM Game")), QStringLiteral("New"));
  EXPECT_EQ(Value(file, QStringLiteral("SELECT Value FROM Data")), QStringLiteral("after"));
}

TEST_F(DealDbTest, BackupRefusesTheOpenFileAndCopiesEverythingElse) {
  const QString file = Path(QStringLiteral("main.sql"));
  TBDB db(file, false);
  ASSERT_TRUE(db.WriteData(QStringLiteral("4"), QStringLiteral("Note1"), QStringLiteral("pending")));
  // A backup onto the open file itself is refused, also when the path reaches it through "./", so
  // the paths are compared after normalizing.
  EXPECT_FALSE(db.Backup(file));
  EXPECT_FALSE(db.Backup(Path(QStringLiteral("./main.sql"))));
  const QString copy = Path(QStringLiteral("main backup.sql"));
  ASSERT_TRUE(db.Backup(copy));  // commits what the user sees, then copies it
  EXPECT_EQ(Value(copy, QStringLiteral("SELECT Value FROM Data WHERE ID=4")), QStringLiteral("pending"));
  // The backup commits first, so the pending value is in the original file as well as in the copy.
  EXPECT_EQ(Value(file, QStringLiteral("SELECT Value FROM Data WHERE ID=4")), QStringLiteral("pending"));
}

// ---------------------------------------------------------------------------
// Duplicates and deletion

TEST_F(DealDbTest, DuplicateCheckListsAllButOneOfEachGroup) {
  const QString file = Path(QStringLiteral("dups.sql"));
  const QString deal = QStringLiteral("N:AKQ2.KQ2.AK2.K32 J54.J54.J54.J54 T96.T96.T96.T96 873.A873.Q873.AQ");
  {
    TBDB db(file, false);
    TFillRecord record;
    // Games 2, 4, 7 are one deal, date and South (South in another case for 7);
    // 3 differs by its date, 5 by South, 6 by the deal.
    const struct {
      int id;
      QString date, south, deal;
    } games[] = {{2, "2020.01.02", "Sue", deal},       {3, "2020.01.03", "Sue", deal},
                 {4, "2020.01.02", "Sue", deal},       {5, "2020.01.02", "Sam", deal},
                 {6, "2020.01.02", "Sue", deal + "x"}, {7, "2020.01.02", "SUE", deal}};
    // SetTag with a new ID writes the game buffered before it, so each game is stored when the
    // next one starts.
    for (const auto& g : games) {
      const QString id = QString::number(g.id);
      ASSERT_TRUE(db.SetTag(id, QStringLiteral("Date"), record, g.date));
      ASSERT_TRUE(db.SetTag(id, QStringLiteral("South"), record, g.south));
      ASSERT_TRUE(db.SetTag(id, QStringLiteral("Deal"), record, g.deal));
      ASSERT_TRUE(db.SetTag(id, QStringLiteral("Annotator"), record, QStringLiteral("A") + id));
    }
    // The last game is stored by WriteGame, since no later SetTag follows it.
    ASSERT_TRUE(db.WriteGame(QStringLiteral("7"), record, true));
    // Games 2, 4 and 7 form one group: same deal and date, and South in any letter case. The
    // lowest ID, 2, is kept; the other 4 and 7 are counted and listed in Notes.
    EXPECT_EQ(db.CheckDuplicates(), 2);
    EXPECT_EQ(db.Notes, QStringList({"4", "7"}));
    // The check asks once whether to delete. No answer was scripted, and as the comment below
    // says, nothing is deleted.
    ASSERT_EQ(feedback_.messages().size(), 1);
    EXPECT_EQ(
        feedback_.texts()[0],
        QStringLiteral("2 duplicate deals in this SQL file.\n\nDo you want to delete those duplicates?"));
    EXPECT_EQ(db.CountRows(QStringLiteral("Game")), 6);  // answered No
  }
  feedback_.clear();
  // The next question is answered yes.
  feedback_.Script({true});
  {
    // The opening with the check on finds the same group and deletes 4 and 7 from both Game and
    // Data.
    TBDB db(file, true);  // the check of the opening
    EXPECT_EQ(feedback_.messages().size(), 1);
  }
  EXPECT_EQ(Column(file, QStringLiteral("SELECT ID FROM Game ORDER BY ID")),
            QStringList({"2", "3", "5", "6"}));
  EXPECT_EQ(Column(file, QStringLiteral("SELECT ID FROM Data ORDER BY ID")),
            QStringList({"2", "3", "5", "6"}));
  feedback_.clear();
  {
    // With no duplicates left, the check counts 0 and asks nothing.
    TBDB db(file, true);
    EXPECT_EQ(db.CheckDuplicates(), 0);
  }
  EXPECT_TRUE(feedback_.messages().isEmpty());
}

// Two tables of one board share the deal and, in files of other producers, an empty
// Date and South: they are two games, not one stored twice. The same games stored again
// (a file merged into itself) are duplicates, each copy once.
TEST_F(DealDbTest, TheOtherTableOfABoardIsNoDuplicateButTheSameGameStoredTwiceIs) {
  // Two tables of one board: with another contract at each, and alike in all but the
  // room (nothing else is named at either).
  const struct {
    const char* fixture;
    QStringList kept;
  } cases[] = {
      {"two_tables.pbn", {"1 Open 3NT", "2 Closed 4S"}},
      {"two_rooms.pbn", {"1 Open 3NT", "2 Closed 3NT"}},
  };
  for (const auto& [fixture, kept] : cases) {
    SCOPED_TRACE(fixture);
    // The fixture's base name gives the names of the copied .pbn file and of its .sql file.
    const QString name = QFileInfo(QString::fromLatin1(fixture)).completeBaseName();
    const QString pbn = Path(name + QStringLiteral(".pbn"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("deal_db/") + QLatin1String(fixture)), pbn));
    const QString file = Path(name + QStringLiteral(".sql"));
    {
      // Opening the .pbn file converts it to a .sql file of the same base name, which the checks
      // below read.
      TBridgeINI converted(pbn, false);
      ASSERT_TRUE(converted.IsValid());
      ASSERT_EQ(converted.CountRows(QStringLiteral("Game")), 2);
    }
    // Both games have an empty Date and South, so those fields cannot tell the two tables apart.
    ASSERT_EQ(Column(file, QStringLiteral("SELECT Date || '/' || South FROM Game")), QStringList({"/", "/"}));
    feedback_.clear();
    // A yes is scripted in case a question comes, so a wrong detection would delete a game. None
    // is expected.
    feedback_.Script({true});
    { TBDB db(file, true); }
    EXPECT_TRUE(feedback_.messages().isEmpty()) << feedback_.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Column(file, QStringLiteral("SELECT ID FROM Game ORDER BY ID")), QStringList({"1", "2"}));

    {
      TBDB db(file, false);
      // A temporary copy of every game with its ID raised by 2 stores the same two games a second
      // time.
      ASSERT_TRUE(db.Connection.Execute(QStringLiteral(
          "CREATE TEMP TABLE Copy AS SELECT * FROM Game; UPDATE Copy SET ID=ID+2; "
          "INSERT INTO Game SELECT * FROM Copy; DROP TABLE Copy")));
    }
    feedback_.clear();
    feedback_.Script({true});
    { TBDB db(file, true); }
    // The duplicates are found copy by copy: two are counted, and the lower IDs with their own
    // room and contract remain.
    EXPECT_EQ(feedback_.texts(),
              QStringList(QStringLiteral("2 duplicate deals in this SQL file.\n\nDo you want to delete those duplicates?")));
    EXPECT_EQ(Column(file, QStringLiteral("SELECT ID || ' ' || Room || ' ' || Contract FROM Game ORDER BY ID")),
              kept);
  }
}

// The checks of the opening look only where a game needing them can be: one such
// game among many that need nothing, written late by another program into a file
// this program made, is still found and brought up to date as before.
TEST_F(DealDbTest, OneGameNeedingTheUpgradeAmongManyIsFound) {
  const QString deal1 = QStringLiteral("N:AKQ2.KQ2.AK2.K32 J54.J54.J54.J54 T96.T96.T96.T96 873.A873.Q873.AQ");
  const struct {
    const char* name;
    const char* statement;  // run by "another program" on the finished file
    const char* check;      // read after the opening
    QStringList expected;
    int questions;
  } cases[] = {
      {"date year-month-day",
       "UPDATE Game SET Date='2021-04-05' WHERE ID=2999",
       "SELECT Date FROM Game WHERE ID IN (1, 2999) ORDER BY ID",
       {"2020.01.02", "2021.04.05"},
       0},
      {"date month.day.year",
       "UPDATE Game SET Date='04.05.2021' WHERE ID=2999",
       "SELECT Date FROM Game WHERE ID IN (1, 2999) ORDER BY ID",
       {"2020.01.02", "2021.04.05"},
       0},
      {"lead card",
       "UPDATE Game SET Lead='SA' WHERE ID=2999",
       "SELECT Lead FROM Game WHERE ID IN (1, 2998, 2999) ORDER BY ID",
       {"1", "1", "X"},
       0},
      {"late duplicate",
       "UPDATE Game SET Deal=(SELECT Deal FROM Game WHERE ID=1) WHERE ID=2999",
       "SELECT count(*) FROM Game WHERE ID IN (1, 2999)",
       {"1"},
       1},
      {"duplicate in other letter case",
       "UPDATE Game SET Deal=lower((SELECT Deal FROM Game WHERE ID=1)) WHERE ID=2999",
       "SELECT count(*) FROM Game WHERE ID IN (1, 2999)",
       {"1"},
       1},
      {"nothing", "SELECT 1", "SELECT count(*) FROM Game", {"3000"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new file, so what one case changed is gone in the next.
    const QString file = Path(QStringLiteral("many.sql"));
    QFile::remove(file);
    {
      TBDB db(file, false);
      ASSERT_TRUE(db.IsValid());
      // Every game its own deal, date and South alike: only the deal tells them apart.
      SqlQuery fill(db.Connection);
      // A recursive query writes 3000 games with the same date, South, room and lead class. Game 1
      // gets a real deal through the bound ?1; every other game gets "N:" and its number, so no
      // two deals match.
      ASSERT_TRUE(fill.Exec(
          QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
              "INSERT INTO Game (ID, Date, South, Deal, Room, Lead) "
              "SELECT i, '2020.01.02', 'Sue', CASE WHEN i = 1 THEN ?1 ELSE 'N:' || i END, 'Open', '1' "
              "FROM n"),
          {deal1}));
      ASSERT_TRUE(db.Commit());
    }
    {
      // A plain connection changes one late game after the program finished the file, as another
      // program would.
      SqlDatabase other(file, SqlDatabase::OpenMode::ReadWrite);
      ASSERT_TRUE(other.Execute(QString::fromLatin1(c.statement))) << other.LastError().toStdString();
      ASSERT_TRUE(other.Commit());
    }
    feedback_.clear();
    feedback_.Script({true});
    {
      TBDB db(file, true);
      ASSERT_TRUE(db.IsValid());
    }
    // Only the two duplicate cases ask a question. Answered yes, they delete one of games 1 and
    // 2999, which leaves a count of 1.
    ASSERT_EQ(feedback_.messages().size(), c.questions);
    if (c.questions > 0) {
      EXPECT_EQ(feedback_.texts()[0],
                QStringLiteral("1 duplicate deals in this SQL file.\n\nDo you want to delete those "
                               "duplicates?"));
    }
    // Both date forms become 2021.04.05, so "04.05.2021" is read as month.day.year. The lead card
    // of game 2999 becomes "X", while the class "1" of its neighbours stays. A deal in lower case
    // still counts as the same deal.
    EXPECT_EQ(Column(file, QString::fromLatin1(c.check)), c.expected);
  }
}

TEST_F(DealDbTest, GamesWithoutADealAreNoDuplicatesOfEachOther) {
  // A player's own results of one evening, kept without the cards: the same date and
  // South at every board, and boards that have nothing else in common.
  TBDB db(Path(QStringLiteral("results.sql")), false);
  TFillRecord record;
  // The deals cover no tag at all, "?" twice, and a single blank; game 1 is set to NULL below.
  const QString deals[] = {QString(), QString(), QStringLiteral("?"), QStringLiteral("?"),
                           QStringLiteral(" ")};
  int id = 0;
  for (const QString& deal : deals) {
    const QString key = QString::number(++id);
    ASSERT_TRUE(db.SetTag(key, QStringLiteral("Board"), record, key));
    ASSERT_TRUE(db.SetTag(key, QStringLiteral("Date"), record, QStringLiteral("2020.01.02")));
    ASSERT_TRUE(db.SetTag(key, QStringLiteral("South"), record, QStringLiteral("Sue")));
    if (!deal.isEmpty()) {
      ASSERT_TRUE(db.SetTag(key, QStringLiteral("Deal"), record, deal));
    }
  }
  // Writing the fifth game flushes the last buffered one, so all five rows exist before game 1 is
  // changed.
  ASSERT_TRUE(db.WriteGame(QString::number(id), record, true));
  // Game 1 gets a NULL deal, so a missing value is tested as well as empty text, "?" and a blank.
  ASSERT_TRUE(db.Connection.Execute(QStringLiteral("UPDATE Game SET Deal=NULL WHERE ID=1")));
  feedback_.Script({true});
  // Games without a real deal are never grouped, even though date and South match at every board.
  EXPECT_EQ(db.CheckDuplicates(), 0);
  EXPECT_TRUE(feedback_.messages().isEmpty());
  EXPECT_EQ(db.CountRows(QStringLiteral("Game")), 5);
}

TEST_F(DealDbTest, DeleteGamesBindsEachID) {
  const QString file = Path(QStringLiteral("del.sql"));
  TBDB db(file, false);
  TFillRecord record;
  for (int id = 1; id <= 4; ++id) {
    ASSERT_TRUE(db.SetTag(QString::number(id), QStringLiteral("Board"), record, QString::number(id)));
    ASSERT_TRUE(db.WriteData(QString::number(id), QStringLiteral("Note1"), QStringLiteral("n")));
  }
  ASSERT_TRUE(db.WriteGame(QStringLiteral("4"), record, true));
  ASSERT_TRUE(db.CreatePlayerTable());
  // Player rows with the same numbers, so the deletion is checked across all three tables.
  ASSERT_TRUE(db.Connection.Execute(QStringLiteral("INSERT INTO Player (IDNo) VALUES (1),(2),(3),(4)")));
  // A text that would widen a pasted list deletes nothing.
  ASSERT_TRUE(
      db.DeleteGames({QStringLiteral("2"), QStringLiteral("3) OR (1=1"), QStringLiteral("0 OR 1=1")}));
  // DeleteGames commits on its own; no transaction stays open.
  EXPECT_FALSE(db.Connection.InTransaction());  // committed
  EXPECT_EQ(Column(file, QStringLiteral("SELECT ID FROM Game ORDER BY ID")), QStringList({"1", "3", "4"}));
  EXPECT_EQ(Column(file, QStringLiteral("SELECT ID FROM Data ORDER BY ID")), QStringList({"1", "3", "4"}));
  EXPECT_EQ(Column(file, QStringLiteral("SELECT IDNo FROM Player ORDER BY IDNo")),
            QStringList({"1", "3", "4"}));
}

// ---------------------------------------------------------------------------
// Writers and readers

TEST_F(DealDbTest, BufferedWriterCollectsOneGameAtATime) {
  const QString file = Path(QStringLiteral("w.sql"));
  TBDB db(file, false);
  TFillRecord record;
  // Tag names are matched without regard to case, so the second call replaces the first value in
  // the same field.
  ASSERT_TRUE(db.SetTag(QStringLiteral("1"), QStringLiteral("Vulnerable"), record, QStringLiteral("None")));
  ASSERT_TRUE(db.SetTag(QStringLiteral("1"), QStringLiteral("vulnerable"), record, QStringLiteral("Both")));
  // Annotator is not a Game column. Such tags go to the Data table at once, while Game fields wait
  // in the record.
  ASSERT_TRUE(db.SetTag(QStringLiteral("1"), QStringLiteral("Annotator"), record, QStringLiteral("Ann")));
  // The Data row is there at once, the game only in the record.
  EXPECT_EQ(db.ReadData(QStringLiteral("1"), QStringLiteral("annotator"), {}), QStringLiteral("Ann"));
  EXPECT_EQ(db.CountRows(QStringLiteral("Game")), 0);
  // An ID tag does not renumber the game: below, the game is still found under 1, and nothing
  // under 99.
  ASSERT_TRUE(db.SetTag(QStringLiteral("1"), QStringLiteral("ID"), record, QStringLiteral("99")));
  // The first SetTag for ID 2 writes the buffered game 1 before it starts on game 2.
  ASSERT_TRUE(db.SetTag(QStringLiteral("2"), QStringLiteral("Board"), record, QStringLiteral("2")));
  EXPECT_EQ(db.CountRows(QStringLiteral("Game")), 1);
  EXPECT_EQ(db.ReadGameField(QStringLiteral("1"), QStringLiteral("Vulnerable"), {}), QStringLiteral("Both"));
  EXPECT_EQ(db.ReadGameField(QStringLiteral("99"), QStringLiteral("Vulnerable"), QStringLiteral("none")),
            QStringLiteral("none"));
  // Cleared for the next game: texts up to Play empty, from Room on "?".
  EXPECT_EQ(record.Tags[tpVulnerable], QString());
  EXPECT_EQ(record.Tags[tpBoard], QStringLiteral("2"));
  EXPECT_EQ(record.Tags[tpRoom], QStringLiteral("?"));

  // The buffered game 2 is written and the buffer is emptied. The second call therefore writes
  // nothing, and the changed Board never reaches the file.
  ASSERT_TRUE(db.WriteGame(QStringLiteral("2"), record, false));
  record.Tags[tpBoard] = QStringLiteral("changed");
  ASSERT_TRUE(db.WriteGame(QStringLiteral("2"), record, false));  // nothing buffered: no write
  EXPECT_EQ(db.ReadGameField(QStringLiteral("2"), QStringLiteral("Board"), {}), QStringLiteral("2"));
  EXPECT_EQ(db.GetLastID(), QStringLiteral("2"));
  // ReadIDRange fills FirstID, LastID and GameCount from the stored games.
  db.ReadIDRange();
  EXPECT_EQ(db.FirstID, QStringLiteral("1"));
  EXPECT_EQ(db.LastID, QStringLiteral("2"));
  EXPECT_EQ(db.GameCount, 2);
  ASSERT_TRUE(db.Commit());
  // IDs are stored as integers, not as text.
  EXPECT_EQ(Value(file, QStringLiteral("SELECT typeof(ID) FROM Game LIMIT 1")), QStringLiteral("integer"));
}

TEST_F(DealDbTest, AnImportBeginsWithAnEmptyBuffer) {
  const QString file = Path(QStringLiteral("begin.sql"));
  TBDB db(file, false);
  TFillRecord record;
  ASSERT_TRUE(db.SetTag(QStringLiteral("1"), QStringLiteral("Board"), record, QStringLiteral("7")));
  // BeginImport writes the game still in the buffer and then clears the record.
  ASSERT_TRUE(db.BeginImport(record));
  // The game still buffered is in the file, and the next import's game 1 is a game
  // of its own, not the rest of that one.
  EXPECT_EQ(db.ReadGameField(QStringLiteral("1"), QStringLiteral("Board"), {}), QStringLiteral("7"));
  EXPECT_EQ(record.Tags[tpBoard], QString());
  // After BeginImport, Changed is false and no ID is buffered.
  EXPECT_FALSE(db.Changed);
  EXPECT_TRUE(db.BufferedID.isEmpty());
  ASSERT_TRUE(db.SetTag(QStringLiteral("1"), QStringLiteral("Event"), record, QStringLiteral("Next")));
  // Written as a new game 1, it replaces the earlier row entirely. Its Board is empty, so the read
  // gives the default rather than the old "7".
  ASSERT_TRUE(db.WriteGame(QStringLiteral("1"), record, true));
  EXPECT_EQ(db.ReadGameField(QStringLiteral("1"), QStringLiteral("Board"), QStringLiteral("none")),
            QStringLiteral("none"));
  // Nothing buffered: nothing is written.
  ASSERT_TRUE(db.BeginImport(record));
  EXPECT_EQ(db.CountRows(QStringLiteral("Game")), 1);
}

TEST_F(DealDbTest, DataValueRules) {
  TBDB db(Path(QStringLiteral("d.sql")), false);
  struct Case {
    const char* id;
    QString key, value, stored;
  } cases[] = {
      {"score table collapses blanks", "ScoreTable", "a   b\n  c", "a b\n c"},
      {"total score table too", "TotalScoreTable", "x  y", "x y"},
      {"other keys keep them", "Note1", "a   b", "a   b"},
      {"key case matters for the rule", "scoretable", "a   b", "a   b"},
      {"empty becomes ?", "Note2", "", "?"},
      {"quotes are data", "Note3", "it's \"quoted\"; DROP TABLE Game", "it's \"quoted\"; DROP TABLE Game"},
  };
  // IDs from 10 up give each case its own row.
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(db.WriteData(QString::number(id), c.key, c.value));
    EXPECT_EQ(db.ReadData(QString::number(id), c.key, QStringLiteral("none")), c.stored);
    ++id;
  }
  // Each entry is split at its first "=": later ones stay in the value, and an entry without "="
  // is left out.
  ASSERT_TRUE(db.WriteDataList(QStringLiteral("6"), {"TeamNS=Lions", "no name", "Round=1=2"}));
  // Reading matches keys without regard to case, unlike deleting.
  EXPECT_EQ(db.ReadData(QStringLiteral("6"), QStringLiteral("teamns"), {}), QStringLiteral("Lions"));
  QStringList rows;
  db.LoadDataRows(QStringLiteral("6"), rows);
  rows.sort();
  EXPECT_EQ(rows, QStringList({"Round=1=2", "TeamNS=Lions"}));
  // An empty ID finds nothing and returns the default.
  EXPECT_EQ(db.ReadData(QString(), QStringLiteral("TeamNS"), QStringLiteral("d")), QStringLiteral("d"));
  ASSERT_TRUE(db.DeleteData(QStringLiteral("6"), QStringLiteral("teamns")));  // exact key only
  EXPECT_EQ(db.ReadData(QStringLiteral("6"), QStringLiteral("TeamNS"), {}), QStringLiteral("Lions"));
  ASSERT_TRUE(db.DeleteData(QStringLiteral("6"), QStringLiteral("TeamNS")));
  EXPECT_EQ(db.ReadData(QStringLiteral("6"), QStringLiteral("TeamNS"), QStringLiteral("gone")),
            QStringLiteral("gone"));

  // A name with an apostrophe is stored unchanged under ID 0 and also sets the global
  // FixedPlayerName.
  ASSERT_TRUE(db.SetFixedPlayer(QStringLiteral("O'Brien"), true));
  EXPECT_EQ(FixedPlayerName, QStringLiteral("O'Brien"));
  EXPECT_EQ(db.ReadData(QStringLiteral("0"), QStringLiteral("FixedPlayer"), {}), QStringLiteral("O'Brien"));
}

TEST_F(DealDbTest, GameFieldsOnlyByColumnName) {
  TBDB db(Path(QStringLiteral("g.sql")), false);
  TFillRecord record;
  ASSERT_TRUE(db.SetTag(QStringLiteral("3"), QStringLiteral("Contract"), record, QStringLiteral("4S")));
  // An empty Declarer beside a Contract is what CheckDeclarers reports at the end.
  ASSERT_TRUE(db.SetTag(QStringLiteral("3"), QStringLiteral("Declarer"), record, QString()));
  ASSERT_TRUE(db.WriteGame(QStringLiteral("3"), record, true));
  // Column names are matched without regard to case.
  ASSERT_TRUE(db.UpdateGameField(QStringLiteral("3"), QStringLiteral("result"), QStringLiteral("10")));
  EXPECT_EQ(db.ReadGameField(QStringLiteral("3"), QStringLiteral("Result"), {}), QStringLiteral("10"));
  EXPECT_EQ(db.ReadGameField(QStringLiteral("3"), QStringLiteral("Score"), QStringLiteral("d")),
            QStringLiteral("d"));  // "?"
  // Text that is not a column name is never built into a statement: the read gives the default.
  EXPECT_EQ(db.ReadGameField(QStringLiteral("3"), QStringLiteral("1 FROM Data --"), QStringLiteral("d")),
            QStringLiteral("d"));
  // An update naming no single column is refused before it reaches the file.
  EXPECT_FALSE(
      db.UpdateGameField(QStringLiteral("3"), QStringLiteral("Result=1,Event"), QStringLiteral("x")));
  EXPECT_FALSE(db.WriteFailed());  // a caller's fault, not the file's: the rest stands

  db.CheckDeclarers();
  // CheckDeclarers lists every ID that has a Contract but no Declarer, one per line after the
  // heading.
  EXPECT_EQ(feedback_.texts(), QStringList({"A Contract exists but no Declarer for these ID numbers:\n3"}));
}

TEST(DealDbRoutines, SectionTagKinds) {
  const struct {
    const char* tag;
    int kind;
  } cases[] = {{"Auction", 3},       {"play", 4},       {"OptimumPlayTable", 5}, {"OptimumResultTable", 6},
               {"PlayTimeTable", 7}, {"SCORETABLE", 8}, {"TotalScoreTable", 9},  {"ActionTable", 10},
               {"XTable", 10},       {"Table", 0},      {"TableX", 0},           {"Event", 0},
               {"MyTableTable", 0},  {"Xtable", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // Known names match in any letter case (SCORETABLE gives 8), while "Xtable" with a lower-case
    // ending gives 0, as does "Table" alone.
    EXPECT_EQ(SectionTagKind(QString::fromLatin1(c.tag)), c.kind);
  }
}

TEST(DealDbRoutines, PackDDTable) {
  std::array<std::array<int32_t, 5>, 4> table{};
  table[0] = {7, 8, 13, 12, 10};
  table[1] = {0, 9, 11, 14, -1};
  // Each seat's five values become one character each: digits for 0–9, letters from "A" for 10 up,
  // and "-" for -1. The 20 characters run seat by seat; seats left at zero give "0". For example,
  // 7, 8, 13, 12, 10 become "78DCA".
  EXPECT_EQ(PackDDTable(table), QStringLiteral("78DCA09BD-0000000000"));
  TFillRecord record;
  record.OptimumResultTable = PackDDTable(table);
  // ParseDDTable reads the packed text back into DDTable. The 14 at seat 1 was packed as "D" and
  // reads back as 13, and the "-" reads back as -1.
  record.ParseDDTable();
  EXPECT_EQ(record.DDTable[1][3], 13);
  EXPECT_EQ(record.DDTable[1][4], -1);
}

}  // namespace
