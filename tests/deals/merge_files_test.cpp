// Merging listed deal files into a new one: the listing reads each file without
// touching it, the proposed name comes from the base names, the merge runs in a new
// file beside the target, and a listed file is never the target.
#include "deals/merge_files.h"

#include "common/file_size_limit.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "core/recording_progress.h"
#include "deals/deal_file_probes.h"
#include "deals/open_deal_file.h"
#include "deals/write_target.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened, so
// tests can tell whether a file's bytes changed.
QByteArray Hash(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A deal file of `games` distinct deals dated `date`, with a Player table, a score table
// and a PBN header, written as another program would (no upgrade ever ran on it).
QString MakeDealFile(const QString& name, int games, const QString& date, const QString& player,
                     const QString& dealPrefix) {
  // The recursive CTE yields i = 1..games, so each INSERT that uses it writes one row per game;
  // with games = 30 and dealPrefix "N:a" the deals run from "N:a1" to "N:a30", all distinct.
  SqlDatabase db(name);
  const QString series =
      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) ").arg(games);
  // The && chain stops at the first failing statement, so LastError names that statement. The
  // score keys sit on games 1 and 2, and FixedPlayer sits on ID 0, which is no game.
  EXPECT_TRUE(
      db.Execute(GameTableSQL()) && db.Execute(DataTableSQL()) && db.Execute(PlayerTableSQL()) &&
      db.Execute(series + QStringLiteral("INSERT INTO Game (ID, Deal, Date, South, Board) SELECT i, "
                                         "'%1' || i, '%2', 'S', i FROM n")
                              .arg(dealPrefix, date)) &&
      db.Execute(series + QStringLiteral("INSERT INTO Player (IDNo, DDBidding) SELECT i, '1' FROM n")) &&
      db.Execute(series + QStringLiteral("INSERT INTO Data (ID, Key, Value) SELECT i, 'Note1', "
                                         "'note ' || i FROM n")) &&
      db.Execute(QStringLiteral("INSERT INTO Data (ID, Key, Value) VALUES (1, 'ScoreTable', 'x'), "
                                "(1, 'TotalScoreTable', 'x'), (2, 'HTMLScores', 'x'), "
                                "(2, '_Header', 'x'), (0, 'FixedPlayer', '%1')")
                     .arg(player)) &&
      db.Commit())
      << db.LastError().toStdString();
  // Returns the name it was given so calls can be used directly as the file's path.
  return name;
}

class MergeFilesTest : public ::testing::Test {
 protected:
  // EscapePressed is shared state that an Esc test leaves set, so it is cleared before and after
  // each test.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    EscapePressed = false;
  }
  void TearDown() override { EscapePressed = false; }
  QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

  QTemporaryDir dir_;
  RecordingFeedback feedback_;
};

TEST_F(MergeFilesTest, TheListingReadsEachFileWithoutChangingIt) {
  const QString file = MakeDealFile(Path("Club 2023-01.sql"), 12, QStringLiteral("2023.01.20"),
                                    QStringLiteral("Ann"), QStringLiteral("N:a"));
  {
    SqlDatabase db(file);
    // Adds game 13 whose deal repeats game 1's "N:a1" and whose date is "?", so the listing meets
    // a duplicate deal and an odd date.
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Game (ID, Deal, Date) VALUES (13, 'N:a1', '?')")) &&
                db.Commit());
  }
  // The hash and the journal check below prove the listing wrote nothing, not even a rollback
  // journal.
  const QByteArray before = Hash(file);
  const TMergeListing row = ListMergeFile(file);
  EXPECT_TRUE(row.Error.isEmpty());
  EXPECT_EQ(row.BareName, QStringLiteral("Club 2023-01.sql"));
  // All 13 rows count, including the duplicate of game 1.
  EXPECT_EQ(row.Deals, 13);
  // "?" sorts after the digits, so it is the newest date; a duplicate deal is not asked about.
  EXPECT_EQ(row.NewestDate, QStringLiteral("?"));
  EXPECT_EQ(row.FixedPlayer, QStringLiteral("Ann"));
  EXPECT_TRUE(feedback_.texts().isEmpty());
  EXPECT_EQ(Hash(file), before);
  EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));

  const QString text = Path("notes.sql");
  // A file ending in .sql that holds plain text, so the listing has to refuse it by its content.
  QFile notes(text);
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("not a database at all, just some text to be refused by the listing");
  notes.close();
  // The refusal comes back in Error rather than as a crash or an empty row.
  EXPECT_FALSE(ListMergeFile(text).Error.isEmpty());
}

TEST(LongestCommonSubstring, Cases) {
  // Each case gives the strings, whether case counts, and the expected text, including the markers
  // returned for an empty list or for no common part.
  struct Case {
    const char* id;
    QStringList list;
    bool caseSensitive;
    const char* expected;
  } cases[] = {
      {"nothing", {}, false, "nul list"},
      {"empties only", {QString(), QString()}, false, "nul list"},
      {"one string", {QStringLiteral("Club")}, false, "Club"},
      {"club months", {QStringLiteral("Club 2023-01"), QStringLiteral("Club 2023-02")}, false, "Club 2023-0"},
      {"in the shortest's letters",
       {QStringLiteral("TEAMS spring"), QStringLiteral("teams")},
       false,
       "teams"},
      {"case counts", {QStringLiteral("TEAMS spring"), QStringLiteral("teams")}, true, "s"},
      {"leftmost of equal length", {QStringLiteral("abxcd"), QStringLiteral("cdyab")}, false, "ab"},
      {"none", {QStringLiteral("abc"), QStringLiteral("xyz")}, false, "no match"},
  };
  // SCOPED_TRACE puts the case id into any failure message from the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(LongestCommonSubstring(c.list, c.caseSensitive), QLatin1String(c.expected));
  }
}

TEST_F(MergeFilesTest, TheProposalIsTheCommonPartOfTheBaseNamesInTheFirstFolder) {
  // Proposals are placed in this folder, not in the folders of the listed files.
  const QString folder = dir_.path();
  // Fallback name built from today's month and day; QString::arg on an int adds no leading zero,
  // so 3 March gives "DD Merge 3-3".
  const QString dated =
      QStringLiteral("DD Merge %1-%2").arg(QDate::currentDate().month()).arg(QDate::currentDate().day());
  // Each case lists full paths and the name expected; the common part must have at least three
  // characters after the trimming, or the dated fallback is used.
  struct Case {
    const char* id;
    QStringList files;
    QString expected;
  } cases[] = {
      {"club months",
       {QStringLiteral("/deals/Club 2023-01.sql"), QStringLiteral("/deals/Club 2023-02.sql")},
       QDir(folder).filePath(QStringLiteral("Club 2023-0"))},
      // Full paths share their folders: only the base names count.
      {"folders alike, names not",
       {QStringLiteral("/home/ann/bridge/north.sql"), QStringLiteral("/home/ann/bridge/south.sql")},
       QDir(folder).filePath(dated)},
      {"two letters are too few",
       {QStringLiteral("/a/xyab.sql"), QStringLiteral("/b/abqq.sql")},
       QDir(folder).filePath(dated)},
      {"three are enough",
       {QStringLiteral("/a/xabc.sql"), QStringLiteral("/b/abcq.sql")},
       QDir(folder).filePath(QStringLiteral("abc"))},
      {"no blanks at the ends",
       {QStringLiteral("/a/x Club y.sql"), QStringLiteral("/b/z Club w.sql")},
       QDir(folder).filePath(QStringLiteral("Club"))},
      // Only a piece of the years: nothing the files have in common.
      {"digits of the dates",
       {QStringLiteral("/deals/club_2023.sql"), QStringLiteral("/deals/bbo_2024.sql")},
       QDir(folder).filePath(dated)},
      {"no separators at the ends",
       {QStringLiteral("/deals/a_team_1.sql"), QStringLiteral("/deals/b_team_2.sql")},
       QDir(folder).filePath(QStringLiteral("team"))},
  };
  // Each case is checked against the same folder.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(MergeProposal(c.files, folder), c.expected);
  }
}

TEST_F(MergeFilesTest, MergedFileHasEveryGameNoScoreTablesNoPlayerTableAndTheSourcesStay) {
  // Two sources with 30 and 20 games, different dates, fixed players and deal prefixes, so the
  // merged rows can be traced back to their source.
  const QString a = MakeDealFile(Path("a.sql"), 30, QStringLiteral("2024.01.01"), QStringLiteral("Ann"),
                                 QStringLiteral("N:a"));
  const QString b = MakeDealFile(Path("b.sql"), 20, QStringLiteral("2024.02.01"), QStringLiteral("Bob"),
                                 QStringLiteral("N:b"));
  // Hashes taken before the merge prove below that neither source changed.
  const QByteArray hashA = Hash(a), hashB = Hash(b);
  const QString target = Path("merged.sql");
  RecordingProgress progress;
  // a is the base and b is appended; the RecordingProgress above is in place while the merge runs.
  const TMergeFilesOutcome outcome = MergeDealFiles({a, b}, target);
  ASSERT_EQ(outcome.kind, TMergeFilesOutcome::Done) << outcome.error.toStdString();
  EXPECT_EQ(outcome.filesMerged, 2);
  EXPECT_EQ(Hash(a), hashA);
  EXPECT_EQ(Hash(b), hashB);
  // Opens the merged file in its own connection, after the merge has finished.
  TBDB merged(target, false);
  ASSERT_TRUE(merged.IsValid());
  // 30 + 20 = 50: every game of both files is kept.
  EXPECT_EQ(merged.CountRows(QStringLiteral("Game")), 50);
  EXPECT_FALSE(merged.TableExists(QStringLiteral("Player")));
  SqlQuery q(merged.Connection);
  // upper(Key) makes the match ignore case, so none of the four score and header keys may survive
  // in any spelling.
  ASSERT_TRUE(
      q.Open(QStringLiteral("SELECT count(*) FROM Data WHERE upper(Key) IN "
                            "('TOTALSCORETABLE','SCORETABLE','HTMLSCORES','_HEADER')")));
  EXPECT_EQ(q.Integer(0), 0);
  q.Close();
  // The base's file-level rows are the merged file's; the appended file's note follows its game.
  EXPECT_EQ(StoredData(merged, 0, QStringLiteral("FixedPlayer")), QStringLiteral("Ann"));
  // b's game 1 follows a's 30 games and so becomes ID 31; its note and date came along with it.
  EXPECT_EQ(StoredData(merged, 31, QStringLiteral("Note1")), QStringLiteral("note 1"));
  EXPECT_EQ(StoredColumn(merged, 31, QStringLiteral("Date")), QStringLiteral("2024.02.01"));
  // Exactly a, b and merged.sql: no temporary or journal file is left beside the target, hidden
  // ones included.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(MergeFilesTest, EscStopsAndThePartialFileIsClosedAndInPlace) {
  const QString a = MakeDealFile(Path("a.sql"), 10, QStringLiteral("2024.01.01"), QStringLiteral("Ann"),
                                 QStringLiteral("N:a"));
  const QString b = MakeDealFile(Path("b.sql"), 10, QStringLiteral("2024.02.01"), QStringLiteral("Ann"),
                                 QStringLiteral("N:b"));
  const QString c = MakeDealFile(Path("c.sql"), 10, QStringLiteral("2024.03.01"), QStringLiteral("Ann"),
                                 QStringLiteral("N:c"));
  const QString target = Path("merged.sql");
  RecordingProgress progress;
  // b is the first file appended, since a is the base.
  progress.escapeAt = 0;  // during the first file appended
  const TMergeFilesOutcome outcome = MergeDealFiles({a, b, c}, target);
  ASSERT_EQ(outcome.kind, TMergeFilesOutcome::Stopped) << outcome.error.toStdString();
  // The stop takes effect after b has been appended: 10 + 10 = 20 games, and c of the 3 files is
  // left out.
  EXPECT_EQ(outcome.filesMerged, 2);
  EXPECT_EQ(outcome.files, 3);
  TBDB merged(target, false);
  EXPECT_EQ(merged.CountRows(QStringLiteral("Game")), 20);
  EXPECT_FALSE(merged.TableExists(QStringLiteral("Player")));
  EXPECT_EQ(StoredData(merged, 1, QStringLiteral("ScoreTable")), QStringLiteral("<none>"));
}

TEST_F(MergeFilesTest, AFailureHalfwayLeavesTargetAndSourcesByteForByte) {
  const QString a = MakeDealFile(Path("a.sql"), 200, QStringLiteral("2024.01.01"), QStringLiteral("Ann"),
                                 QStringLiteral("N:a"));
  // 4000 games with a long deal prefix make b much larger than a, so appending it outgrows the
  // limit below.
  const QString b =
      MakeDealFile(Path("b.sql"), 4000, QStringLiteral("2024.02.01"), QStringLiteral("Ann"),
                   QStringLiteral("N:bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"));
  const QString target = Path("merged.sql");
  // An earlier file at the target name with 3 games, whose bytes must survive the failed merge.
  MakeDealFile(target, 3, QStringLiteral("2020.01.01"), QStringLiteral("Old"), QStringLiteral("N:o"));
  const QByteArray hashA = Hash(a), hashB = Hash(b), hashTarget = Hash(target);
  TMergeFilesOutcome outcome;
  {
    // Caps the size of any file written while the guard lives at a's size plus 64 KiB: enough to
    // copy a, too little for b.
    FileSizeLimit limit(QFileInfo(a).size() + 65536);
    // outcome is assigned inside the block so the limit is lifted before the checks that read
    // files.
    outcome = MergeDealFiles({a, b}, target);
  }
  EXPECT_EQ(outcome.kind, TMergeFilesOutcome::Failed);
  EXPECT_FALSE(outcome.error.isEmpty());
  EXPECT_EQ(Hash(a), hashA);
  EXPECT_EQ(Hash(b), hashB);
  // The earlier target keeps every byte, so the merge cannot have written into it.
  EXPECT_EQ(Hash(target), hashTarget);
  // Only a, b and the old merged.sql remain: the partial new file was removed.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(MergeFilesTest, AListedFileIsNeverTheTarget) {
  const QString a = MakeDealFile(Path("a.sql"), 5, QStringLiteral("2024.01.01"), QStringLiteral("Ann"),
                                 QStringLiteral("N:a"));
  const QString b = MakeDealFile(Path("b.sql"), 5, QStringLiteral("2024.02.01"), QStringLiteral("Ann"),
                                 QStringLiteral("N:b"));
  const QByteArray hashA = Hash(a), hashB = Hash(b);
  // Four targets that map onto a listed file: a and b themselves, b written as "b.SQL" (built by
  // renaming the last part of Path("B.sql")), and a reached through a "/./" folder.
  for (const QString& target : {a, b, Path("B.sql").replace(QStringLiteral("B.sql"), QStringLiteral("b.SQL")),
                                dir_.path() + QStringLiteral("/./a.sql")}) {
    SCOPED_TRACE(target.toStdString());
    // Each of them is refused before anything is written.
    EXPECT_EQ(MergeDealFiles({a, b}, target).kind, TMergeFilesOutcome::Failed);
  }
  EXPECT_EQ(Hash(a), hashA);
  EXPECT_EQ(Hash(b), hashB);
}

TEST(WriteTarget, MappingOntoAFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString open = dir.filePath(QStringLiteral("Club.sql"));
  // Creates an empty Club.sql; the temporary QFile closes it at the end of the statement.
  QFile(open).open(QIODevice::WriteOnly);
  // link.sql is a link to Club.sql, so the "through a link" case must resolve it.
  QFile::link(open, dir.filePath(QStringLiteral("link.sql")));
  // Each case states whether writing to target would write into the open file.
  struct Case {
    const char* id;
    QString target;
    bool maps;
  } cases[] = {
      {"itself", open, true},
      {"extension in capitals", dir.filePath(QStringLiteral("Club.SQL")), true},
      {"through a link", dir.filePath(QStringLiteral("link.sql")), true},
      {"through a dot folder", dir.path() + QStringLiteral("/./Club.sql"), true},
      {"another name", dir.filePath(QStringLiteral("Club2.sql")), false},
      {"a PBN beside it", dir.filePath(QStringLiteral("Club.pbn")), false},
      {"the PBN as a deal file", DealFileTargetName(dir.filePath(QStringLiteral("Club.pbn"))), true},
      {"another folder", dir.filePath(QStringLiteral("sub/Club.sql")), false},
  };
  // Each target is compared with the same open file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(MapsOntoFile(c.target, open), c.maps);
  }
  // A name that already ends in .sql keeps its capitals.
  EXPECT_EQ(DealFileTargetName(QStringLiteral("/x/a.SQL")), QStringLiteral("/x/a.SQL"));
  // A .pbn extension is replaced by .sql.
  EXPECT_EQ(DealFileTargetName(QStringLiteral("/x/a.pbn")), QStringLiteral("/x/a.sql"));
  EXPECT_EQ(DealFileTargetName(QStringLiteral("/x/a")), QStringLiteral("/x/a.sql"));
  // ".sql" in the middle of the name is not an extension, so ".sql" is added after the whole name.
  EXPECT_EQ(DealFileTargetName(QStringLiteral("/x/Club.sql by date")),
            QStringLiteral("/x/Club.sql by date.sql"));
}

}  // namespace
