// Merging deal files: every game appended (games held twice are left to the duplicate
// check of the merged file, which asks the user), sources only read, a source that is no
// deal file or is the target skipped by name, Esc keeping what was merged, and a write
// failing halfway leaving the target as it was.
#include "deals/merge_file.h"

#include "common/file_size_limit.h"
#include "common/fixtures.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "core/recording_progress.h"
#include "core/translations.h"
#include "deals/deal_file_probes.h"
#include "deals/open_deal_file.h"
#include "deals/player_table.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace {

QByteArray FileBytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MergeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    overlap_ = Convert("overlap.pbn");
    // And two games without a deal, which the duplicate check must not take for one
    // game twice: such games come from results pages and LIN files, never from a PBN.
    {
      SqlDatabase db(overlap_);
      for (int board : {9, 10})
        EXPECT_TRUE(db.Execute(QStringLiteral("INSERT INTO Game (ID, Event, Date, Board, South, Deal, Scoring, "
                                              "Declarer, Contract, Result) VALUES (%1, 'Club', '2024.05.17', "
                                              "'%2', 'Nobody', '?', 'MP', 'S', '3NT', '9')")
                                   .arg(board - 5)
                                   .arg(board)) &&
                    db.Execute(QStringLiteral("INSERT INTO Data (ID, Key, Value) VALUES (%1, 'Remark', "
                                              "'no deal %2')")
                                   .arg(board - 5)
                                   .arg(board - 8)))
            << db.LastError().toStdString();
      EXPECT_TRUE(db.Commit());
    }
    target_ = std::make_unique<TBridgeINI>(Convert("writer_rules.pbn"), false);
    ASSERT_TRUE(target_->IsValid());
  }
  // The deal file of a fixture of the writer's folder.
  QString Convert(const char* fixture) {
    const QString source = dir_.filePath(QLatin1String(fixture));
    EXPECT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/") + QLatin1String(fixture)), source));
    TBridgeINI converted(source, false);
    EXPECT_TRUE(converted.IsValid());
    return converted.FullName;
  }
  // A deal file of `games` games of distinct deals, each with a Data row of `dataSize`.
  QString Generated(const char* name, int games, int dataSize, const QString& gameSQL = GameTableSQL()) {
    const QString file = dir_.filePath(QLatin1String(name));
    SqlDatabase db(file);
    const QString series =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) ")
            .arg(games);
    EXPECT_TRUE(db.Execute(gameSQL) && db.Execute(DataTableSQL()) &&
                db.Execute(series + QStringLiteral("INSERT INTO Game (ID, Deal, Date, South) SELECT i, "
                                                   "'N:gen' || i, '2024.01.01', 'S' FROM n")) &&
                db.Execute(series + QStringLiteral("INSERT INTO Data (ID, Key, Value) SELECT i, 'Big', "
                                                   "printf('%.*c', %1, 'x') FROM n")
                                        .arg(dataSize)) &&
                db.Commit())
        << db.LastError().toStdString();
    return file;
  }

  RecordingFeedback feedback_;
  QTemporaryDir dir_;
  QString overlap_;
  std::unique_ptr<TBridgeINI> target_;
};

TEST_F(MergeFileTest, OverlappingFilesAreAppendedWholeAndTheDuplicateCheckAsks) {
  const QByteArray source = FileBytes(overlap_);
  const TMergeOutcome first = MergeFile(*target_, overlap_);
  EXPECT_FALSE(first.Skipped || first.Failed || first.Stopped) << first.Why.toStdString();
  EXPECT_EQ(first.Games, 5);
  EXPECT_EQ(first.Merged, 5);  // game 2 of the target and the new game's twin too
  EXPECT_EQ(target_->CountRows(QStringLiteral("Game")), 8);
  EXPECT_EQ(StoredColumn(*target_, 5, QStringLiteral("Board")), QStringLiteral("7"));
  EXPECT_EQ(StoredData(*target_, 5, QStringLiteral("Stage")), QStringLiteral("Semi"));
  EXPECT_EQ(FileBytes(overlap_), source);  // the source was only read
  const QString report = MergeReport({first});
  EXPECT_TRUE(report.contains(QStringLiteral("overlap.sql: 5 games merged."))) << report.toStdString();
  // Opened again with its check, the merged file names its two duplicates; the answer
  // decides.
  const QString name = target_->FullName;
  target_.reset();
  feedback_.Script({true});
  target_ = std::make_unique<TBridgeINI>(name, true);
  ASSERT_EQ(feedback_.texts().size(), 1);
  EXPECT_TRUE(feedback_.texts().first().startsWith(QStringLiteral("2 duplicate deals in this SQL file.")))
      << feedback_.texts().first().toStdString();
  EXPECT_EQ(target_->CountRows(QStringLiteral("Game")), 6);
}

TEST_F(MergeFileTest, PlayerRowsStayOnlyForTheSameBottomPlayer) {
  struct Case {
    const char* id;
    const char* sourcePlayer;
    bool kept;
  } cases[] = {{"same bottom player", "Ann", true}, {"another bottom player", "Bob", false}};
  const QString saved = FixedPlayerName;
  FixedPlayerName = QStringLiteral("Ann");
  const QString base = target_->FullName;
  target_.reset();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    target_.reset();
    const QString fresh = dir_.filePath(QStringLiteral("target%1.sql").arg(++n));
    ASSERT_TRUE(QFile::copy(base, fresh));
    target_ = std::make_unique<TBridgeINI>(fresh, false);
    ASSERT_TRUE(target_->CreatePlayerTable());
    ASSERT_TRUE(target_->Commit());
    const QString source = Generated("players.sql", 2, 1);
    {
      SqlDatabase db(source);
      ASSERT_TRUE(
          db.Execute(PlayerTableSQL()) &&
          db.Execute(QStringLiteral("INSERT INTO Player (IDNo, DDBidding) VALUES (1, '-3'), (2, '5')")) &&
          db.Execute(QStringLiteral("INSERT INTO Data (ID, Key, Value) VALUES (0, 'FixedPlayer', '%1')")
                         .arg(QLatin1String(c.sourcePlayer))) &&
          db.Commit());
    }
    const TMergeOutcome outcome = MergeFile(*target_, source);
    EXPECT_EQ(outcome.Merged, 2);
    EXPECT_EQ(target_->TableExists(QStringLiteral("Player")), c.kept);
    if (c.kept) {
      SqlQuery row(target_->Connection);
      ASSERT_TRUE(row.Open(QStringLiteral("SELECT DDBidding FROM Player WHERE IDNo=4")));
      EXPECT_EQ(row.Text(0), QStringLiteral("-3"));
    }
    // The Data row of ID 0 belongs to the source file, not to a game.
    EXPECT_EQ(StoredData(*target_, 0, QStringLiteral("FixedPlayer")), QStringLiteral("<none>"));
    QFile::remove(source);
  }
  FixedPlayerName = saved;
}

// The file merged into may be the one on screen: its deal list open over table Player
// and a game loaded. Another bottom player's file drops the table all the same, and the
// source goes again after each merge, so that the next file merges too.
TEST_F(MergeFileTest, AFileInUseWithItsListOpenTakesOneFileAfterTheOther) {
  const QString saved = FixedPlayerName;
  FixedPlayerName = QStringLiteral("Ann");
  ASSERT_EQ(BuildPlayerTable(*target_), TBuildResult::Done);
  ASSERT_FALSE(target_->DealListQuery.Eof());
  target_->LoadGame(QStringLiteral("1"), target_->CurrentGame, false);
  ASSERT_TRUE(target_->CurrentGame.DealValid);
  int games = target_->CountRows(QStringLiteral("Game"));
  for (const char* name : {"first.sql", "second.sql"}) {
    SCOPED_TRACE(name);
    const QString source = Generated(name, 2, 1);
    {
      SqlDatabase db(source);
      ASSERT_TRUE(
          db.Execute(QStringLiteral("INSERT INTO Data (ID, Key, Value) VALUES (0, 'FixedPlayer', 'Bob')")) &&
          db.Commit());
    }
    const TMergeOutcome outcome = MergeFile(*target_, source);
    EXPECT_FALSE(outcome.Skipped || outcome.Failed) << outcome.Why.toStdString();
    EXPECT_EQ(outcome.Merged, 2);
    games += 2;
    EXPECT_EQ(target_->CountRows(QStringLiteral("Game")), games);
    EXPECT_FALSE(target_->TableExists(QStringLiteral("Player")));
  }
  FixedPlayerName = saved;
}

TEST_F(MergeFileTest, ASourceThatIsNoDealFileOrTheTargetIsNamedAndSkipped) {
  const QString text = dir_.filePath(QStringLiteral("notes.sql"));
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("just some text, not a database\n");
  file.close();
  const TMergeOutcome notDeals = MergeFile(*target_, text);
  const TMergeOutcome itself = MergeFile(*target_, target_->FullName);
  EXPECT_TRUE(notDeals.Skipped);
  EXPECT_TRUE(itself.Skipped);
  EXPECT_EQ(target_->CountRows(QStringLiteral("Game")), 3);
  const QString report = MergeReport({notDeals, itself});
  EXPECT_TRUE(report.contains(QStringLiteral("notes.sql: not merged, it is no deal file.")));
  EXPECT_TRUE(report.contains(QStringLiteral("rules.sql: not merged")) ||
              report.contains(QStringLiteral("writer_rules.sql: not merged")));
}

// The report is written in the language in force, as the rest of the program.
TEST_F(MergeFileTest, TheReportIsWrittenInTheLanguageInForce) {
  const QString text = dir_.filePath(QStringLiteral("notes.sql"));
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("just some text, not a database\n");
  file.close();
  ASSERT_TRUE(ApplyLanguage(TLang(3), {QStringLiteral(QUORBEL_FIXTURES "/../../languages")}));
  const TMergeOutcome notDeals = MergeFile(*target_, text);
  TMergeOutcome merged;
  merged.FileName = dir_.filePath(QStringLiteral("club.sql"));
  merged.Games = 10;
  merged.Merged = 4;
  merged.Stopped = true;
  const QString report = MergeReport({notDeals, merged});
  ApplyLanguage(0);
  EXPECT_EQ(report, QStringLiteral("notes.sql : non fusionné, ce n’est pas un fichier de donnes.\n"
                                   "club.sql : 4 de ses 10 donnes fusionnées, puis arrêt par Échap."));
}

TEST_F(MergeFileTest, AnOlderSourceIsReadAsItIsWithQuestionMarksForMissingColumns) {
  const QString old =
      Generated("old.sql", 2, 10, QStringLiteral("CREATE TABLE Game (ID int, Deal, Date, South)"));
  const QByteArray before = FileBytes(old);
  const TMergeOutcome outcome = MergeFile(*target_, old);
  EXPECT_EQ(outcome.Merged, 2);
  EXPECT_EQ(StoredColumn(*target_, 4, QStringLiteral("Deal")), QStringLiteral("N:gen1"));
  EXPECT_EQ(StoredColumn(*target_, 4, QStringLiteral("Lead")), QStringLiteral("?"));
  EXPECT_EQ(FileBytes(old), before);  // no upgrade, no journal played back
}

TEST_F(MergeFileTest, EscStopsAfterTheGamesInHandAndKeepsThem) {
  const QString big = Generated("many.sql", 10000, 10);
  RecordingProgress progress;
  progress.escapeAt = 1;
  const TMergeOutcome outcome = MergeFile(*target_, big);
  EXPECT_TRUE(outcome.Stopped);
  EXPECT_GT(outcome.Merged, 0);
  EXPECT_LT(outcome.Merged, 10000);
  EXPECT_EQ(target_->CountRows(QStringLiteral("Game")), 3 + outcome.Merged);
  EXPECT_TRUE(MergeReport({outcome}).contains(QStringLiteral("stopped with Esc")));
  // Committed: another connection sees the games merged before the stop.
  SqlDatabase other(target_->FullName, SqlDatabase::OpenMode::ReadOnly);
  SqlQuery count(other);
  ASSERT_TRUE(count.Open(QStringLiteral("SELECT count(*) FROM Game")));
  EXPECT_EQ(count.Integer(0), 3 + outcome.Merged);
}

// Esc seen inside one step of copying (which takes thousands of games at once) stops
// after the game in hand: the first games of the source are in, each whole with its
// Data row, and the rest of the step is not.
TEST_F(MergeFileTest, EscInsideAStepStopsAfterTheGameInHand) {
  const QString big = Generated("many.sql", 6000, 10);
  const QString name = target_->FullName, pristine = dir_.filePath(QStringLiteral("pristine.sql"));
  target_.reset();
  ASSERT_TRUE(QFile::copy(name, pristine));
  for (const int escapeAt : {1, 1000, 3000}) {
    SCOPED_TRACE(escapeAt);
    QFile::remove(name);
    ASSERT_TRUE(QFile::copy(pristine, name));
    target_ = std::make_unique<TBridgeINI>(name, false);
    RecordingProgress progress;
    progress.escapeAt = escapeAt;
    const TMergeOutcome outcome = MergeFile(*target_, big);
    EXPECT_TRUE(outcome.Stopped);
    EXPECT_GE(outcome.Merged, escapeAt);
    EXPECT_LT(outcome.Merged, escapeAt + 1000);
    EXPECT_EQ(target_->CountRows(QStringLiteral("Game")), 3 + outcome.Merged);
    SqlQuery check(target_->Connection);
    ASSERT_TRUE(check.Open(QStringLiteral(
        "SELECT count(*), sum(g.Deal = 'N:gen' || (g.ID - 3)), sum(d.Value IS NOT NULL) FROM Game g "
        "LEFT JOIN Data d ON d.ID = g.ID AND d.Key = 'Big' WHERE g.ID > 3")));
    EXPECT_EQ(check.Integer(0), outcome.Merged);
    EXPECT_EQ(check.Integer(1), outcome.Merged);  // the first games, in order
    EXPECT_EQ(check.Integer(2), outcome.Merged);  // each with its Data row
    check.Close();
  }
}

// The events pumped while a statement copies may fail; nothing throws through the
// library, and the file merged into stays as it was.
TEST_F(MergeFileTest, AFailureWhileLookingAtTheKeyboardLeavesTheTargetAsItWas) {
  struct Throwing final : ProgressFeedback {
    ProgressFeedback* previous = &Progress();
    Throwing() { SetProgressFeedback(this); }
    ~Throwing() override { SetProgressFeedback(previous == this ? nullptr : previous); }
    void Start(int, const QString&) override {}
    void SetProgress(int) override {}
    void Finish() override {}
    void ProcessEvents() override { throw std::runtime_error("event handler failed"); }
    void SetBusy(bool) override {}
  };
  const QString big = Generated("many.sql", 1000, 10);
  Throwing progress;
  const TMergeOutcome outcome = MergeFile(*target_, big);
  EXPECT_TRUE(outcome.Failed);
  EXPECT_EQ(outcome.Merged, 0);
  EXPECT_EQ(target_->CountRows(QStringLiteral("Game")), 3);
}

TEST_F(MergeFileTest, AWriteFailingHalfwayLeavesTheTargetAsItWas) {
  const QString big = Generated("big.sql", 300, 2000);
  ASSERT_TRUE(target_->Commit());
  const QByteArray before = FileBytes(target_->FullName);
  TMergeOutcome outcome;
  {
    FileSizeLimit limit(before.size() + 65536);
    outcome = MergeFile(*target_, big);
  }
  EXPECT_TRUE(outcome.Failed);
  EXPECT_EQ(outcome.Merged, 0);
  EXPECT_EQ(FileBytes(target_->FullName), before);
  EXPECT_EQ(target_->CountRows(QStringLiteral("Game")), 3);
}

// A merge that fails takes back all it did, the dropped Player table included, and
// leaves no transaction behind: the next store of the open file must not commit half a
// merge. Two faults: a source whose Data rows clash (a write refused by the target),
// and an event handler failing while the games are copied.
TEST_F(MergeFileTest, AFailedMergeLeavesNoTransactionForALaterCommit) {
  const QString saved = FixedPlayerName;
  FixedPlayerName = QStringLiteral("Ann");
  struct Throwing final : ProgressFeedback {
    ProgressFeedback* previous = &Progress();
    Throwing() { SetProgressFeedback(this); }
    ~Throwing() override { SetProgressFeedback(previous == this ? nullptr : previous); }
    void Start(int, const QString&) override {}
    void SetProgress(int) override {}
    void Finish() override {}
    void ProcessEvents() override { throw std::runtime_error("event handler failed"); }
    void SetBusy(bool) override {}
  };
  const QString base = target_->FullName;
  target_.reset();
  for (const bool throwing : {false, true}) {
    SCOPED_TRACE(throwing ? "event handler fails" : "a write is refused");
    const QString fresh = dir_.filePath(throwing ? QStringLiteral("t2.sql") : QStringLiteral("t1.sql"));
    ASSERT_TRUE(QFile::copy(base, fresh));
    target_ = std::make_unique<TBridgeINI>(fresh, false);
    ASSERT_TRUE(target_->CreatePlayerTable());
    ASSERT_TRUE(target_->Commit());
    target_ = std::make_unique<TBridgeINI>(fresh, false);
    ASSERT_TRUE(target_->CurrentGame.UsePlayerTable);
    // Another bottom player's file: the target's Player table is dropped first.
    const QString source = dir_.filePath(throwing ? QStringLiteral("s2.sql") : QStringLiteral("s1.sql"));
    {
      SqlDatabase db(source);
      const QString series =
          QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000) ");
      ASSERT_TRUE(
          db.Execute(GameTableSQL()) &&
          db.Execute(QStringLiteral("CREATE TABLE Data (ID int, Key, Value)")) &&
          db.Execute(series + QStringLiteral("INSERT INTO Game (ID, Deal, Date, South) SELECT i, "
                                             "'N:gen' || i, '2024.01.01', 'S' FROM n")) &&
          db.Execute(QStringLiteral("INSERT INTO Data (ID, Key, Value) VALUES (0, 'FixedPlayer', 'Bob')")) &&
          (throwing ||
           db.Execute(QStringLiteral(
               "INSERT INTO Data (ID, Key, Value) VALUES (700, 'Twice', 'a'), (700, 'Twice', 'b')"))) &&
          db.Commit())
          << db.LastError().toStdString();
    }
    TMergeOutcome outcome;
    {
      std::unique_ptr<Throwing> progress;
      if (throwing) progress = std::make_unique<Throwing>();
      outcome = MergeFile(*target_, source);
    }
    EXPECT_TRUE(outcome.Failed);
    EXPECT_EQ(outcome.Merged, 0);
    EXPECT_FALSE(target_->Connection.InTransaction());
    EXPECT_TRUE(target_->TableExists(QStringLiteral("Player")));
    EXPECT_TRUE(target_->CurrentGame.UsePlayerTable);
    EXPECT_EQ(target_->CountRows(QStringLiteral("Game")), 3);
    // A later store of the open file, then the file as the next start reads it.
    EXPECT_TRUE(target_->Commit());
    target_.reset();
    SqlDatabase check(fresh, SqlDatabase::OpenMode::ReadOnly);
    SqlQuery q(check);
    ASSERT_TRUE(
        q.Open(QStringLiteral("SELECT (SELECT count(*) FROM Game), (SELECT count(*) FROM sqlite_master "
                              "WHERE name='Player'), (SELECT count(*) FROM Data WHERE ID > 3)")));
    EXPECT_EQ(q.Integer(0), 3);
    EXPECT_EQ(q.Integer(1), 1);
    EXPECT_EQ(q.Integer(2), 0);
  }
  FixedPlayerName = saved;
}

}  // namespace
