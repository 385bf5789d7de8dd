// The copy of a deal file in order of date: IDs renumbered by Date and old ID, Data
// rows following their games, the Player rows with the point count they were built
// under, Esc keeping a partial copy, and a failure leaving an old target untouched.
#include "deals/sorted_copy.h"

#include "common/file_size_limit.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "core/recording_progress.h"
#include "deals/deal_file_probes.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

// Returns an empty array for a file that cannot be opened, so two missing files compare equal.
QByteArray Hash(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class SortedCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // EscapePressed is global and would stop a copy at once if an earlier test left it set.
    EscapePressed = false;
    savedPlayer_ = FixedPlayerName;
    // Matches the 'FixedPlayer' row that MakeSource writes.
    FixedPlayerName = QStringLiteral("Ann");
  }
  void TearDown() override {
    source_.reset();
    FixedPlayerName = savedPlayer_;
    EscapePressed = false;
  }
  // Games (ID, Date) with a note each, file-level rows and, when asked, Player rows.
  void MakeSource(const std::vector<std::pair<int, const char*>>& games, bool withPlayer) {
    // The source is always club.sql in the temporary directory, and later tests name targets
    // relative to it.
    const QString name = dir_.filePath(QStringLiteral("club.sql"));
    {
      // The database lives in its own scope, so it is committed and closed before TBridgeINI opens
      // the same file.
      SqlDatabase db(name);
      ASSERT_TRUE(db.Execute(GameTableSQL()) && db.Execute(DataTableSQL()));
      for (const auto& [id, date] : games) {
        SqlQuery q(db);
        ASSERT_TRUE(q.Exec(QStringLiteral("INSERT INTO Game (ID, Date, Deal, Board) VALUES (?,?,?,?)"),
                           {QString::number(id), QLatin1String(date), QStringLiteral("N:deal%1").arg(id),
                            QString::number(id)}));
        ASSERT_TRUE(q.Exec(QStringLiteral("INSERT INTO Data (ID, Key, Value) VALUES (?, 'Note1', ?)"),
                           {QString::number(id), QStringLiteral("note of %1").arg(id)}));
        if (withPlayer) {
          // The Player table is created once, with the first game.
          if (id == games.front().first) {
            ASSERT_TRUE(db.Execute(PlayerTableSQL()));
          }
          // Filter codes of the width of this program's table: an older table is dropped on opening.
          ASSERT_TRUE(
              q.Exec(QStringLiteral("INSERT INTO Player (IDNo, DDBidding, FilterCodes) VALUES (?, ?, ?)"),
                     {QString::number(id), QStringLiteral("b%1").arg(id),
                      QString(FilterCodesWidth - 2, QLatin1Char('0'))}));
        }
      }
      // ID 0 holds file-level rows: the point count, a filter note and the fixed player.
      ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Data (ID, Key, Value) VALUES (0, 'PtType', '3'), "
                                            "(0, 'FilterNote', 'seen'), (0, 'FixedPlayer', 'Ann')")) &&
                  db.Commit());
    }
    source_ = std::make_unique<TBridgeINI>(name, false);
    ASSERT_TRUE(source_->IsValid());
  }

  QTemporaryDir dir_;
  RecordingFeedback feedback_;
  std::unique_ptr<TBridgeINI> source_;
  QString savedPlayer_;
};

TEST_F(SortedCopyTest, GamesAreRenumberedByDateThenOldIDWithTheirRows) {
  // Dates tie for 2 and 5 on 2023.12.24 and for 1 and 3 on 2024.03.01.
  MakeSource({{1, "2024.03.01"}, {2, "2023.12.24"}, {3, "2024.03.01"}, {4, "2024.01.15"}, {5, "2023.12.24"}},
             true);
  const QString target = dir_.filePath(QStringLiteral("club.sql by date.sql"));
  RecordingProgress progress;
  const TSortedCopyOutcome outcome = CopySortedByDate(*source_, target);
  ASSERT_EQ(outcome.kind, TSortedCopyOutcome::Written) << outcome.error.toStdString();
  EXPECT_EQ(outcome.copied, 5);
  EXPECT_EQ(outcome.total, 5);
  // Five games are too few for the progress display to show.
  EXPECT_FALSE(progress.Visible());
  TBDB copy(target, false);
  ASSERT_TRUE(copy.IsValid());
  // Old IDs in the new order: the two of Christmas, January, the two of March.
  const int order[] = {2, 5, 4, 1, 3};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const int old = order[n - 1];
    // Board holds the old ID, so it shows where each game went; its Note1 and Player rows must
    // have moved with it.
    EXPECT_EQ(StoredColumn(copy, n, QStringLiteral("Board")), QString::number(old));
    EXPECT_EQ(StoredData(copy, n, QStringLiteral("Note1")), QStringLiteral("note of %1").arg(old));
    SqlQuery q(copy.Connection);
    ASSERT_TRUE(q.Open(QStringLiteral("SELECT DDBidding FROM Player WHERE IDNo=?"), {QString::number(n)}));
    EXPECT_EQ(q.Text(0), QStringLiteral("b%1").arg(old));
  }
  EXPECT_EQ(StoredData(copy, 0, QStringLiteral("FixedPlayer")), QStringLiteral("Ann"));
  EXPECT_EQ(StoredData(copy, 0, QStringLiteral("Version")), ProgramVersion);
  // The Player rows were built for this point count: it goes along.
  EXPECT_EQ(StoredData(copy, 0, QStringLiteral("PtType")), QStringLiteral("3"));
  // FilterNote is not carried into the copy.
  EXPECT_EQ(StoredData(copy, 0, QStringLiteral("FilterNote")), QStringLiteral("<none>"));
}

TEST_F(SortedCopyTest, AFileWithoutPlayerTableGivesACopyWithoutOneOrPointCount) {
  MakeSource({{1, "2024.03.01"}, {2, "2023.12.24"}}, false);
  const QString target = dir_.filePath(QStringLiteral("copy.sql"));
  ASSERT_EQ(CopySortedByDate(*source_, target).kind, TSortedCopyOutcome::Written);
  TBDB copy(target, false);
  EXPECT_FALSE(copy.TableExists(QStringLiteral("Player")));
  EXPECT_EQ(StoredData(copy, 0, QStringLiteral("PtType")), QStringLiteral("<none>"));
  EXPECT_EQ(StoredColumn(copy, 1, QStringLiteral("Board")), QStringLiteral("2"));
}

TEST_F(SortedCopyTest, EscKeepsTheGamesCopiedSoFar) {
  std::vector<std::pair<int, const char*>> games;
  // Odd IDs get 2024 and even IDs 2023, so every even ID sorts first.
  for (int id = 1; id <= 5000; ++id) games.push_back({id, id % 2 ? "2024.01.01" : "2023.01.01"});
  MakeSource(games, true);
  const QString target = dir_.filePath(QStringLiteral("partial.sql"));
  RecordingProgress progress;
  // Esc is pressed at the first progress check.
  progress.escapeAt = 1;
  const TSortedCopyOutcome outcome = CopySortedByDate(*source_, target);
  ASSERT_EQ(outcome.kind, TSortedCopyOutcome::Stopped) << outcome.error.toStdString();
  EXPECT_GT(outcome.copied, 0);
  EXPECT_LT(outcome.copied, 5000);
  EXPECT_EQ(outcome.total, 5000);
  TBDB copy(target, false);
  ASSERT_TRUE(copy.IsValid());
  // The Game and Player rows stop at the same count, which equals copied.
  EXPECT_EQ(copy.CountRows(QStringLiteral("Game")), outcome.copied);
  EXPECT_EQ(copy.CountRows(QStringLiteral("Player")), outcome.copied);
  // The even IDs come first: the year before.
  EXPECT_EQ(StoredColumn(copy, 1, QStringLiteral("Board")), QStringLiteral("2"));
}

TEST_F(SortedCopyTest, AFailureHalfwayLeavesTheOldTargetAndTheSourceAsTheyWere) {
  std::vector<std::pair<int, const char*>> games;
  for (int id = 1; id <= 3000; ++id) games.push_back({id, "2024.01.01"});
  MakeSource(games, true);
  const QString target = dir_.filePath(QStringLiteral("old.sql"));
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an old target the user keeps");
  }
  // Committed first, so the source's bytes on disk are final before hashing.
  source_->Commit();
  const QByteArray targetBefore = Hash(target);
  const QByteArray sourceBefore = Hash(source_->FullName);
  TSortedCopyOutcome outcome;
  {
    // The size limit holds only in this scope, which makes the copy of 3000 games fail partway.
    FileSizeLimit limit(20000);
    outcome = CopySortedByDate(*source_, target);
  }
  EXPECT_EQ(outcome.kind, TSortedCopyOutcome::Failed);
  EXPECT_FALSE(outcome.error.isEmpty());
  EXPECT_EQ(Hash(target), targetBefore);
  EXPECT_EQ(Hash(source_->FullName), sourceBefore);
  // No work file is left behind.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
      << QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
}

TEST_F(SortedCopyTest, ATargetThatMapsOntoTheOpenFileIsRefused) {
  MakeSource({{1, "2024.03.01"}}, false);
  source_->Commit();
  const QByteArray before = Hash(source_->FullName);
  // Three spellings of the open file: the same name, another case and a "./" prefix; every one
  // must be refused.
  for (const char* name : {"club.sql", "club.SQL", "./club.sql"}) {
    SCOPED_TRACE(name);
    const TSortedCopyOutcome outcome = CopySortedByDate(*source_, dir_.filePath(QLatin1String(name)));
    EXPECT_EQ(outcome.kind, TSortedCopyOutcome::Failed);
  }
  // The refused copies left the source byte for byte as it was.
  EXPECT_EQ(Hash(source_->FullName), before);
}

}  // namespace
