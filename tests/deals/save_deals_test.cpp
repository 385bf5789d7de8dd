// Saving games of the open deal file: CSV to RFC 4180 read back by Python's csv module,
// new deal files of a scope in its order, appending in one transaction, every kind of
// target left byte for byte as it was when a write fails halfway, and the dialog flow
// of the save commands (replace, append only for deal files, wrong extensions).
#include "deals/save_deals.h"

#include "common/file_size_limit.h"
#include "common/fixtures.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "core/recording_progress.h"
#include "deals/deal_file_probes.h"
#include "deals/open_deal_file.h"
#include "deals/pbn_writer.h"
#include "deals/player_table.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace {

// Gives an empty array when the file cannot be opened, so a missing target and an empty one
// compare the same.
QByteArray FileBytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates first, and is true only when the open succeeds and a single write call takes every
// byte.
bool WriteBytes(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Answers the save dialog from a list of names; an empty name cancels.
class ScriptedChooser final : public TSaveTargetChooser {
 public:
  // Keeps every proposed name and every filter joined to its suffix by a blank, so tests can see
  // what each call was offered. For example "PBN Bridge text file|*.pbn" with "pbn" gives the
  // string checked later. Names are used in order, one per call, and an empty list answers with an
  // empty name.
  QString ChooseFile(const QString& proposed, const QString&, const QString& filter,
                     const QString& suffix) override {
    proposals << proposed;
    filters << filter + QLatin1Char(' ') + suffix;
    return names.isEmpty() ? QString() : names.takeFirst();
  }
  // Tests fill names before the call and read proposals and filters after it.
  QStringList names, proposals, filters;
};

class SaveDealsTest : public ::testing::Test {
 protected:
  // Copies the fixture into the temporary folder so that every test edits its own copy, opens it,
  // and points DataFolder at the same folder; a failed ASSERT here stops the test before its body
  // runs.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString source = dir_.filePath(QStringLiteral("rules.pbn"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), source));
    deals_ = std::make_unique<TBridgeINI>(source, false);
    ASSERT_TRUE(deals_->IsValid());
    DataFolder = dir_.path();
  }
  QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

  RecordingFeedback feedback_;
  QTemporaryDir dir_;
  // Members are destroyed in reverse order, so deals_ goes before dir_, and the deal file is
  // closed before its temporary folder is removed.
  std::unique_ptr<TBridgeINI> deals_;
};

// Only a comma, a double quote, a CR or an LF makes a field quoted, and a quote inside it is
// doubled. A leading minus, an accent or an empty value leaves the field exactly as given.
TEST(CSVField, QuotesOnlyWhatMustBeQuoted) {
  struct Case {
    const char* id;
    const char* value;
    const char* field;
  } cases[] = {
      {"plain", "Smith", "Smith"},
      {"score stays", "-100", "-100"},
      {"comma", "Smith, John", "\"Smith, John\""},
      {"quote", "Bob \"Ace\"", "\"Bob \"\"Ace\"\"\""},
      {"line feed", "a\nb", "\"a\nb\""},
      {"carriage return", "a\rb", "\"a\rb\""},
      {"accent", "Zoë", "Zoë"},
      {"empty", "", ""},
  };
  // The case id labels any failure, because all eight cases share one test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(CSVField(QString::fromUtf8(c.value)), QString::fromUtf8(c.field));
  }
}

TEST_F(SaveDealsTest, CSVReadsBackFieldByFieldThroughPythonsStrictReader) {
  // An empty result means python3 was not found. The skip waits until the byte checks below have
  // run, so those still run without Python.
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  ASSERT_TRUE(
      deals_->UpdateGameField(QStringLiteral("1"), QStringLiteral("West"), QStringLiteral("Smith, John")));
  ASSERT_TRUE(deals_->UpdateGameField(QStringLiteral("1"), QStringLiteral("East"),
                                      QStringLiteral("Line one\r\nLine two")));
  ASSERT_TRUE(deals_->UpdateGameField(QStringLiteral("2"), QStringLiteral("Score"), QStringLiteral("-100")));
  ASSERT_TRUE(deals_->Commit());
  const QString target = Path("games.csv");
  // The fixture holds three games, so the whole-file scope writes three rows.
  const TWriteOutcome outcome = SaveAsCSV(*deals_, target, ssWholeFile);
  ASSERT_EQ(outcome.kind, TWriteOutcome::Written) << outcome.error.toStdString();
  EXPECT_EQ(outcome.games, 3);
  const QByteArray bytes = FileBytes(target);
  // The file must not start with the UTF-8 byte order mark.
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  // The header is exact. North, East, South and West appear twice: first the players in columns 5
  // to 8, then the hands in columns 11 to 14. The header has 29 names, and its line ends in CR LF.
  EXPECT_TRUE(
      bytes.startsWith("ID,Event,Site,Date,Board,West,North,East,South,Dealer,Vulnerable,North,East,South,"
                       "West,Auction,Scoring,Declarer,Contract,Result,Score,ScoreIMP,ScoreMP,ScorePercentage,"
                       "OptimumResult,OptimumScore,Lead,Code,DD Bidding text\r\n"));
  if (python.isEmpty()) GTEST_SKIP() << "python3 is not installed";
  QProcess reader;
  // With newline='' the csv module handles line ends inside quoted fields itself. With strict=True
  // bad quoting raises an error, which ends the script with a nonzero exit code checked below.
  reader.start(python, {QStringLiteral("-c"),
                        QStringLiteral("import csv, json, sys\n"
                                       "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                       "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                        target});
  ASSERT_TRUE(reader.waitForFinished(60000));
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  const QJsonArray rows = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
  // One header row plus three game rows, each with the header's 29 fields.
  ASSERT_EQ(rows.size(), 4);
  for (const auto& row : rows) EXPECT_EQ(row.toArray().size(), 29);
  const QJsonArray first = rows.at(1).toArray();
  EXPECT_EQ(first.at(0).toString(), QStringLiteral("1"));
  // Quotes and backslashes from the fixture come back unchanged, so doubled quotes are the only
  // escape the writer uses.
  EXPECT_EQ(first.at(1).toString(), QStringLiteral("Club \"Night\" \\ Pairs"));
  EXPECT_EQ(first.at(5).toString(), QStringLiteral("Smith, John"));
  EXPECT_EQ(first.at(6).toString(), QStringLiteral("C:\\Bridge\\"));
  // The CR LF stored inside the East player's name survives inside its quoted field.
  EXPECT_EQ(first.at(7).toString(), QStringLiteral("Line one\r\nLine two"));
  EXPECT_EQ(first.at(8).toString(), QStringLiteral("Zoë \\ Ann"));
  EXPECT_EQ(first.at(11).toString(), QStringLiteral("AKQJ.T98.765.432"));  // North's hand
  EXPECT_EQ(first.at(12).toString(), QStringLiteral("T98.765.432.AKQJ"));  // East's
  EXPECT_EQ(first.at(15).toString(), QStringLiteral("1C$1-P-1S-P-2NT$15-P-3NT=1=-P-P-P"));
  // Game 2's Score of -100 sits in column 20 of the third row.
  EXPECT_EQ(rows.at(2).toArray().at(20).toString(), QStringLiteral("-100"));
  EXPECT_EQ(rows.at(3).toArray().at(15).toString(), QStringLiteral("P-P-P-P"));
}

TEST_F(SaveDealsTest, CSVHonoursTheScope) {
  // ssCurrentGame saves only the game whose ID is set here.
  deals_->CurrentGame.ID = QStringLiteral("2");
  const QString target = Path("one.csv");
  ASSERT_EQ(SaveAsCSV(*deals_, target, ssCurrentGame).games, 1);
  const QList<QByteArray> lines = FileBytes(target).split('\n');
  ASSERT_EQ(lines.size(), 3);  // header, one game, nothing after the last CR LF
  EXPECT_TRUE(lines.at(1).startsWith("2,"));
  // The leading zeros in "000003" still match game 3. The rows follow the list's order, 3 then 1,
  // not ID order. The same target is written over.
  ASSERT_EQ(SaveAsCSV(*deals_, target, ssListedGames, {QStringLiteral("000003"), QStringLiteral("1")}).games,
            2);
  const QList<QByteArray> listed = FileBytes(target).split('\n');
  EXPECT_TRUE(listed.at(1).startsWith("3,"));
  EXPECT_TRUE(listed.at(2).startsWith("1,"));
}

TEST_F(SaveDealsTest, CSVCodeOfTheBiddingClassIsItsSize) {
  // The Player rows pair IDNo 1, 2 and 3 with the lines of the same number below: a negative
  // class, the smallest 32-bit int, and a text that is not a number.
  ASSERT_TRUE(deals_->Connection.Execute(QStringLiteral("CREATE TABLE Player (IDNo int, DDBidding)")));
  ASSERT_TRUE(deals_->Connection.Execute(
      QStringLiteral("INSERT INTO Player VALUES (1, '-3'), (2, '-2147483648'), (3, 'none')")));
  ASSERT_TRUE(deals_->Commit());
  const QString target = Path("classes.csv");
  ASSERT_EQ(SaveAsCSV(*deals_, target, ssWholeFile).games, 3);
  const QList<QByteArray> lines = FileBytes(target).split('\n');
  // Splitting on LF gives the header, three games and an empty tail.
  ASSERT_EQ(lines.size(), 5);
  struct Case {
    int line;
    const char* code;
  } cases[] = {{1, "3"}, {2, "2147483648"}, {3, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // trimmed drops the CR. Counting from the end finds Code as the second-to-last field even if
    // an earlier field holds a quoted comma.
    const QList<QByteArray> fields = lines.at(c.line).trimmed().split(',');
    ASSERT_GE(fields.size(), 2);
    // Code is the class's size. -3 gives 3, -2147483648 gives 2147483648, which is past the int
    // range, and "none" gives an empty field.
    EXPECT_EQ(fields.at(fields.size() - 2), QByteArray(c.code));
  }
  EXPECT_TRUE(lines.at(2).trimmed().endsWith(",2147483648,")) << "a class past the labels has none";
}

TEST_F(SaveDealsTest, ANewDealFileHoldsTheScopeInItsOrderUnderNewIDs) {
  // The deal list filtered (board 2's partner left out) and in descending ID order.
  if (!deals_->TableExists(QStringLiteral("Player"))) {
    ASSERT_EQ(BuildPlayerTable(*deals_), TBuildResult::Done);
  }
  deals_->DealListSQL.Filter.ExcludedPartners = {QStringLiteral("N2")};
  deals_->DealListSQL.OrderBy = QStringLiteral("ID DESC");
  const QString target = Path("filtered.sql");
  // ssDealList takes the filter and the order set just above. Two of the three games pass the
  // filter.
  const TWriteOutcome outcome = SaveAsSQL(*deals_, target, ssDealList);
  ASSERT_EQ(outcome.kind, TWriteOutcome::Written) << outcome.error.toStdString();
  TBDB saved(target, false);
  ASSERT_TRUE(saved.IsValid());
  EXPECT_EQ(saved.CountRows(QStringLiteral("Game")), 2);
  // New IDs count from 1 in output order. With ID DESC, new ID 1 holds board 3 and new ID 2 holds
  // board 1.
  EXPECT_EQ(StoredColumn(saved, 1, QStringLiteral("Board")), QStringLiteral("3"));
  EXPECT_EQ(StoredColumn(saved, 2, QStringLiteral("Board")), QStringLiteral("1"));
  EXPECT_EQ(StoredData(saved, 2, QStringLiteral("Stage")), QStringLiteral("Final"));
  EXPECT_EQ(StoredData(saved, 1, QStringLiteral("Stage")), QStringLiteral("<none>"));
  EXPECT_FALSE(saved.TableExists(QStringLiteral("Player")));
}

TEST_F(SaveDealsTest, FileNamesWithMarksOfAddressesAreReadAsNames) {
  // The open file is read through a file address: "#", "?", "%" and blanks in its
  // name must not cut or change it.
  const QString folder = dir_.filePath(QStringLiteral("club #1? 100% Zoë"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString source = folder + QStringLiteral("/night #2?.pbn");
  ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), source));
  TBridgeINI odd(source, false);
  ASSERT_TRUE(odd.IsValid());
  const QString target = folder + QStringLiteral("/copy #3?.sql");
  const TWriteOutcome outcome = SaveAsSQL(odd, target, ssWholeFile);
  ASSERT_EQ(outcome.kind, TWriteOutcome::Written) << outcome.error.toStdString();
  TBDB saved(target, false);
  // All three games arrive, so the name was not cut at "#" or "?".
  EXPECT_EQ(saved.CountRows(QStringLiteral("Game")), 3);
}

TEST_F(SaveDealsTest, AJournalTheOldFileWasLeftWithIsNotPlayedIntoTheNewOne) {
  const QString target = Path("journal.sql");
  ASSERT_EQ(SaveAsSQL(*deals_, target, ssWholeFile).kind, TWriteOutcome::Written);
  // The target now has a journal left beside it whose statement would delete every game.
  ASSERT_TRUE(LeaveUnfinishedJournal(target, QStringLiteral("DELETE FROM Game"), Path("work.journal")));
  deals_->CurrentGame.ID = QStringLiteral("2");
  // The new one-game save must not replay that journal. The file then holds just game 2, not an
  // empty Game table.
  ASSERT_EQ(SaveAsSQL(*deals_, target, ssCurrentGame).kind, TWriteOutcome::Written);
  TBDB saved(target, false);
  ASSERT_TRUE(saved.IsValid());
  EXPECT_EQ(saved.CountRows(QStringLiteral("Game")), 1);
  EXPECT_EQ(StoredColumn(saved, 1, QStringLiteral("Board")), QStringLiteral("2"));
}

TEST_F(SaveDealsTest, AppendingPutsTheGamesAfterTheLastID) {
  const QString target = Path("target.sql");
  ASSERT_EQ(SaveAsSQL(*deals_, target, ssWholeFile).kind, TWriteOutcome::Written);
  deals_->CurrentGame.ID = QStringLiteral("2");
  // The target already holds IDs 1 to 3, so the appended game 2 becomes ID 4.
  const TWriteOutcome outcome = AppendToFile(*deals_, target, ssCurrentGame);
  ASSERT_EQ(outcome.kind, TWriteOutcome::Written) << outcome.error.toStdString();
  {
    // The block ends this reader's lifetime before the next append.
    TBDB saved(target, false);
    EXPECT_EQ(saved.CountRows(QStringLiteral("Game")), 4);
    EXPECT_EQ(StoredColumn(saved, 4, QStringLiteral("Board")), QStringLiteral("2"));
    // A data value ending in a backslash is copied unchanged.
    EXPECT_EQ(StoredData(saved, 4, QStringLiteral("Remark")), QStringLiteral("ends in a backslash \\"));
  }
  // A scoreboard selection appends the games selected, in their order.
  ASSERT_EQ(AppendToFile(*deals_, target, ssListedGames, {QStringLiteral("000003"), QStringLiteral("000001")})
                .games,
            2);
  TBDB again(target, false);
  EXPECT_EQ(again.CountRows(QStringLiteral("Game")), 6);
  EXPECT_EQ(StoredColumn(again, 5, QStringLiteral("Board")), QStringLiteral("3"));
  EXPECT_EQ(StoredColumn(again, 6, QStringLiteral("Board")), QStringLiteral("1"));
}

TEST_F(SaveDealsTest, AWriteFailingHalfwayLeavesEveryKindOfTargetAsItWas) {
  const QString sqlTarget = Path("old.sql");
  ASSERT_EQ(SaveAsSQL(*deals_, sqlTarget, ssWholeFile).kind, TWriteOutcome::Written);
  // Make the games large enough that a copy cannot fit below the limit.
  const QString big(20000, QLatin1Char('x'));
  for (const char* id : {"1", "2", "3"}) {
    ASSERT_TRUE(deals_->WriteData(QLatin1String(id), QStringLiteral("Big"), big));
    ASSERT_TRUE(deals_->UpdateGameField(QLatin1String(id), QStringLiteral("Site"), big));
  }
  ASSERT_TRUE(deals_->Commit());
  ASSERT_TRUE(WriteBytes(Path("old.pbn"), "% old PBN\r\n"));
  ASSERT_TRUE(WriteBytes(Path("old.csv"), "ID\r\n1\r\n"));
  struct Case {
    const char* id;
    const char* target;
    // Each case writes one kind of target. The append case reuses old.sql, which it gets unchanged
    // only because the failed new-deal-file case above must leave it so.
    std::function<TWriteOutcome(const QString&)> write;
  } cases[] = {
      {"pbn", "old.pbn", [&](const QString& f) { return ExportPBN(*deals_, f, ssWholeFile, true); }},
      {"csv", "old.csv", [&](const QString& f) { return SaveAsCSV(*deals_, f, ssWholeFile); }},
      {"new deal file", "old.sql", [&](const QString& f) { return SaveAsSQL(*deals_, f, ssWholeFile); }},
      {"append", "old.sql", [&](const QString& f) { return AppendToFile(*deals_, f, ssWholeFile); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QString target = Path(c.target);
    const QByteArray before = FileBytes(target);
    // Hidden files are listed too, so a temporary or journal file left behind by the failed write
    // shows up as a difference.
    const QStringList filesBefore = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    TWriteOutcome outcome;
    {
      // The limit object lives only around the write call, so the reads and checks after it run
      // without it.
      FileSizeLimit limit(std::max<qint64>(before.size(), 4096) + 8192);
      outcome = c.write(target);
    }
    EXPECT_EQ(outcome.kind, TWriteOutcome::Failed);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(FileBytes(target), before);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
  }
}

TEST_F(SaveDealsTest, TheDialogFlowReplacesAppendsOrAsksAgain) {
  ASSERT_TRUE(WriteBytes(Path("existing.pbn"), "% keep me\r\n"));
  const QString existingSQL = Path("existing.sql");
  ASSERT_EQ(SaveAsSQL(*deals_, existingSQL, ssWholeFile).kind, TWriteOutcome::Written);
  // Joins the recorded messages, to show them when a count check fails.
  const auto text = [](const RecordingFeedback& f) {
    return f.texts().join(QStringLiteral(" | ")).toStdString();
  };
  {
    SCOPED_TRACE("a wrong extension, then an existing PBN file kept, then a new one");
    feedback_.clear();
    // The single scripted answer says no to replacing existing.pbn. The wrong extension asks no
    // question; it only shows a message and opens the dialog again.
    feedback_.Script({false});
    ScriptedChooser dialog;
    dialog.names = {Path("games.txt"), Path("existing.pbn"), Path("fresh.pbn")};
    // A return of 1 marks a file written or appended to, and 2 a save that wrote nothing. The
    // upper-case ".PBN" still gives the lower-case filter and suffix checked below.
    EXPECT_EQ(SaveDealsAs(*deals_, dialog, ssWholeFile, QString(), {}, QStringLiteral("DD"),
                          QStringLiteral(".PBN")),
              1);
    EXPECT_EQ(dialog.proposals.size(), 3);
    // The proposed name starts with the "DD" prefix and a blank.
    EXPECT_TRUE(dialog.proposals.first().startsWith(QStringLiteral("DD ")));
    EXPECT_EQ(dialog.filters.first(), QStringLiteral("PBN Bridge text file|*.pbn pbn"));
    EXPECT_EQ(FileBytes(Path("existing.pbn")), QByteArray("% keep me\r\n"));
    EXPECT_TRUE(QFile::exists(Path("fresh.pbn")));
    const QStringList said = feedback_.texts();
    ASSERT_EQ(said.size(), 3) << text(feedback_);
    EXPECT_EQ(said.at(0), TrOnlyFileType);
    EXPECT_EQ(said.at(1), TrReplaceFile);  // no question about appending to a PBN file
    EXPECT_EQ(said.at(2), QStringLiteral(".pbn file written\n") + Path("fresh.pbn"));
  }
  {
    SCOPED_TRACE("an existing deal file appended to");
    feedback_.clear();
    // No to replacing existing.sql, then yes to appending to it, which a deal file is offered but
    // a PBN file is not.
    feedback_.Script({false, true});
    ScriptedChooser dialog;
    dialog.names = {existingSQL};
    deals_->CurrentGame.ID = QStringLiteral("1");
    EXPECT_EQ(SaveDealsAs(*deals_, dialog, ssCurrentGame, QString(), {}, QStringLiteral("DD"),
                          QStringLiteral(".sql")),
              1);
    TBDB saved(existingSQL, false);
    // Three games were already there, and the current game makes four.
    EXPECT_EQ(saved.CountRows(QStringLiteral("Game")), 4);
    const QStringList said = feedback_.texts();
    ASSERT_EQ(said.size(), 3) << text(feedback_);
    EXPECT_EQ(said.at(1), TrAppend + QLatin1Char(' ') + existingSQL + QLatin1Char('?'));
    EXPECT_EQ(said.at(2), TrDealAppended + QLatin1Char('\n') + existingSQL);
  }
  {
    SCOPED_TRACE("no game in the scope: nothing to ask for");
    feedback_.clear();
    ScriptedChooser dialog;
    dialog.names = {Path("none.pbn")};
    // Game 77 does not exist. The empty scope is caught before the dialog, so nothing is proposed
    // or written.
    EXPECT_EQ(SaveDealsAs(*deals_, dialog, ssListedGames, QString(), {QStringLiteral("77")},
                          QStringLiteral("DD"), QStringLiteral(".pbn")),
              2);
    EXPECT_TRUE(dialog.proposals.isEmpty());
    EXPECT_FALSE(QFile::exists(Path("none.pbn")));
    EXPECT_EQ(feedback_.texts(), QStringList{QStringLiteral("There are no games to save.")});
  }
  {
    SCOPED_TRACE("cancelled");
    ScriptedChooser dialog;
    // The chooser has no names, so it answers with an empty name, which cancels with a return of
    // 2.
    EXPECT_EQ(SaveDealsAs(*deals_, dialog, ssWholeFile, QString(), {}, QStringLiteral("DD"),
                          QStringLiteral(".csv")),
              2);
    EXPECT_EQ(dialog.filters.first(), QStringLiteral("CSV Spreadsheet file|*.csv csv"));
  }
  {
    SCOPED_TRACE("the open deal file itself is refused");
    feedback_.clear();
    ScriptedChooser dialog;
    dialog.names = {deals_->FullName};
    // The open file's own name is passed in and chosen back. It is refused with one message, and
    // the dialog never proposes it.
    EXPECT_EQ(SaveDealsAs(*deals_, dialog, ssWholeFile, deals_->FullName, {}, QStringLiteral("DD"),
                          QStringLiteral(".sql")),
              2);
    EXPECT_NE(dialog.proposals.first(), deals_->FullName);
    ASSERT_EQ(feedback_.texts().size(), 1);
    EXPECT_TRUE(feedback_.texts().first().contains(QStringLiteral("open deal file")));
  }
}

TEST_F(SaveDealsTest, EscStopsASaveAndTheCallerSaysSo) {
  ASSERT_TRUE(WriteBytes(Path("kept.csv"), "old\r\n"));
  RecordingProgress progress;
  // The progress object is set to report Esc.
  progress.escapeAt = 1;
  feedback_.clear();
  // Yes to replacing kept.csv, so the save starts and is then stopped. The old bytes stay, the
  // return is 2, and the second message says it stopped.
  feedback_.Script({true});
  ScriptedChooser dialog;
  dialog.names = {Path("kept.csv")};
  EXPECT_EQ(
      SaveDealsAs(*deals_, dialog, ssWholeFile, QString(), {}, QStringLiteral("DD"), QStringLiteral(".csv")),
      2);
  EXPECT_EQ(FileBytes(Path("kept.csv")), QByteArray("old\r\n"));
  ASSERT_EQ(feedback_.texts().size(), 2);
  EXPECT_TRUE(feedback_.texts().at(1).contains(QStringLiteral("stopped")));
}

// A game without calls, stored as "?" or not at all, is passed out in the Auction
// column, as a dealer's letter alone is.
TEST_F(SaveDealsTest, CSVAuctionOfAGameWithoutCallsIsPass) {
  // Each pass stores game 3's auction again and rewrites calls.csv. "?", an empty value and a
  // dealer's letter alone give "Pass". The dealer and four passes, longer than four characters,
  // give "P-P-P-P".
  for (const char* stored : {"?", "", "S", "S,Pass,Pass,Pass,Pass"}) {
    SCOPED_TRACE(stored);
    ASSERT_TRUE(
        deals_->UpdateGameField(QStringLiteral("3"), QStringLiteral("Auction"), QLatin1String(stored)));
    ASSERT_TRUE(deals_->Commit());
    const QString target = Path("calls.csv");
    ASSERT_EQ(SaveAsCSV(*deals_, target, ssWholeFile).kind, TWriteOutcome::Written);
    const QList<QByteArray> lines = FileBytes(target).split('\n');
    ASSERT_EQ(lines.size(), 5);
    // The fourth line, index 3, is game 3, and column 15 is Auction.
    const QList<QByteArray> fields = lines.at(3).split(',');
    ASSERT_GT(fields.size(), 15);
    EXPECT_EQ(fields.at(0), "3");
    EXPECT_EQ(fields.at(15), QByteArray(stored).size() > 4 ? "P-P-P-P" : "Pass");
  }
}

}  // namespace
