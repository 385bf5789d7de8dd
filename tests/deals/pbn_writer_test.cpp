// The PBN writer: the export format's order and escapes, tags shared by every game of
// the scope written once with "##", line lengths, export mode, and a file that is either
// written whole or not at all (stopped with Esc, or a write that fails halfway).
#include "deals/pbn_writer.h"

#include "common/deal_file_compare.h"
#include "common/file_size_limit.h"
#include "common/fixtures.h"
#include "core/recording_feedback.h"
#include "core/recording_progress.h"
#include "deals/open_deal_file.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

QByteArray FileBytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PBNWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString source = dir_.filePath(QStringLiteral("rules.pbn"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), source));
    deals_ = std::make_unique<TBridgeINI>(source, false);
    ASSERT_TRUE(deals_->IsValid());
    ASSERT_EQ(deals_->CountRows(QStringLiteral("Game")), 3);
  }

  // The lines of an export of the scope; empty when it was not written.
  QStringList Export(int scope, const QStringList& ids = {}) {
    const QString target = dir_.filePath(QStringLiteral("out.pbn"));
    const TWriteOutcome outcome = ExportPBN(*deals_, target, scope, true, ids);
    EXPECT_EQ(outcome.kind, TWriteOutcome::Written) << outcome.error.toStdString();
    bytes_ = FileBytes(target);
    QString text = QString::fromUtf8(bytes_);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
  }

  // The lines of game n (from 1) of an export, the three header lines not counted.
  static QStringList Game(const QStringList& lines, int n) {
    QStringList game;
    int at = 1;
    for (qsizetype i = 3; i < lines.size(); ++i) {
      if (lines.at(i).isEmpty()) {
        ++at;
      } else if (at == n) {
        game << lines.at(i);
      }
    }
    return game;
  }

  RecordingFeedback feedback_;
  QTemporaryDir dir_;
  std::unique_ptr<TBridgeINI> deals_;
  QByteArray bytes_;
};

TEST(EscapePBNValue, QuotesAndBackslashesReadBackAsStored) {
  struct Case {
    const char* id;
    const char* stored;
    const char* written;
  } cases[] = {
      {"plain", "Club Night", "Club Night"},
      {"quote", "say \"hi\"", "say \\\"hi\\\""},
      {"table header keeps its backslash", "Result\\2R", "Result\\2R"},
      {"backslash before a quote", "a\\\"b", "a\\\\\\\"b"},
      {"two backslashes", "a\\\\b", "a\\\\\\b"},
      {"backslash at the end", "C:\\", "C:\\\\"},
      {"tab and line breaks", "a\tb\r\nc", "a b  c"},
      {"accents stay", "Zoë Åsa", "Zoë Åsa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QString written = EscapePBNValue(QString::fromUtf8(c.stored));
    EXPECT_EQ(written, QString::fromUtf8(c.written));
    // The reader decodes what the writer encoded (tabs and breaks aside).
    if (!QString::fromUtf8(c.stored).contains(QLatin1Char('\t'))) {
      const TagPairScan scan = ScanTagPair(QStringLiteral("[Tag \"") + written + QStringLiteral("\"]"), 0);
      EXPECT_EQ(scan.outcome, TagPairScan::Ok);
      EXPECT_EQ(scan.value, QString::fromUtf8(c.stored));
    }
  }
}

TEST_F(PBNWriterTest, WritesTheExportFormatInTheStandardsOrder) {
  const QStringList lines = Export(ssWholeFile);
  EXPECT_FALSE(bytes_.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(bytes_.count("\r\n"), bytes_.count("\n"));  // every line ends in CR LF
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines.at(0), QStringLiteral("% PBN 2.1"));
  EXPECT_EQ(lines.at(1), QStringLiteral("% EXPORT"));
  EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("% Quorbel ")));

  const QStringList game = Game(lines, 1);
  QStringList tagNames;
  for (const QString& line : game) {
    if (line.startsWith(QLatin1Char('['))) tagNames << line.mid(1, line.indexOf(QLatin1Char(' ')) - 1);
  }
  const QStringList expected = {"Event",        "Site",     "Date",
                                "Board",        "West",     "North",
                                "East",         "South",    "Dealer",
                                "Vulnerable",   "Deal",     "Scoring",
                                "Declarer",     "Contract", "Result",
                                "Auction",      "Note",     "Play",
                                "Annotator",    "NAGs",     "OptimumResultTable",
                                "OptimumScore", "Score",    "ScorePercentage",
                                "ScoreTable",   "Stage"};
  EXPECT_EQ(tagNames, expected);
  EXPECT_TRUE(game.contains(QStringLiteral("[Event \"##Club \\\"Night\\\" \\ Pairs\"]")));
  EXPECT_TRUE(game.contains(QStringLiteral("[West \"O'Brien \\\"Bob\\\"\"]")));
  EXPECT_TRUE(game.contains(QStringLiteral("[North \"C:\\Bridge\\\\\"]")));
  EXPECT_TRUE(game.contains(QStringLiteral("[East \"Åsa Ørn\"]")));
  EXPECT_TRUE(game.contains(QStringLiteral("[Contract \"3NT\"]")));
  EXPECT_TRUE(game.contains(QStringLiteral("[Score \"NS 400\"]")));
  EXPECT_TRUE(game.contains(QStringLiteral("[ScorePercentage \"62.5\"]")));
  EXPECT_TRUE(game.contains(QStringLiteral("[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]")));
  EXPECT_TRUE(game.contains(QStringLiteral("N  C  7")));
  EXPECT_TRUE(game.contains(QStringLiteral("W NT  8")));
  // Four calls a line, each padded to three characters and a blank; NAGs apart.
  const qsizetype auction = game.indexOf(QStringLiteral("[Auction \"N\"]"));
  ASSERT_GE(auction, 0);
  EXPECT_EQ(game.at(auction + 1), QStringLiteral("1C $1 Pass 1S  Pass "));
  EXPECT_EQ(game.at(auction + 2), QStringLiteral("2NT $15 Pass 3NT =1= Pass "));
  EXPECT_EQ(game.at(auction + 3), QStringLiteral("Pass Pass "));
  // Cards four a line, each after a blank; a full play has no "*" line.
  const qsizetype play = game.indexOf(QStringLiteral("[Play \"E\"]"));
  ASSERT_GE(play, 0);
  EXPECT_EQ(game.at(play + 1), QStringLiteral(" ST S7 S4 SA"));
  EXPECT_EQ(game.at(play + 13), QStringLiteral(" CJ C8 C5 C2"));
  EXPECT_NE(game.at(play + 14), QStringLiteral("*"));
  // Comments follow their tag and read as comments again.
  const qsizetype result = game.indexOf(QStringLiteral("[Result \"9\"]"));
  ASSERT_GE(result, 0);
  EXPECT_EQ(game.at(result + 1), QStringLiteral("{A brace comment on the result}"));
  EXPECT_TRUE(game.contains(QStringLiteral("; a semicolon comment")) ||
              Game(lines, 2).contains(QStringLiteral("; a semicolon comment")));
}

// Each game: the main tags, Result, the auction with its notes, the play with its
// notes, then the data tags sorted by name with the tables among them, whatever order
// the file they were read from had them in.
TEST_F(PBNWriterTest, EveryGameWritesItsTagsInTheStandardsOrder) {
  const QStringList lines = Export(ssWholeFile);
  // The main tags a game writes (tags common to every game stand in the first only).
  const QStringList main = {"Event", "Site",    "Date",     "Board",    "West",
                            "North", "East",    "South",    "Dealer",   "Vulnerable",
                            "Deal",  "Scoring", "Declarer", "Contract", "Result"};
  struct Case {
    int game;
    QStringList after;  // the tags after Result, in order
  } cases[] = {
      {1,
       {"Auction", "Note", "Play", "Annotator", "NAGs", "OptimumResultTable", "OptimumScore", "Score",
        "ScorePercentage", "ScoreTable", "Stage"}},
      {2, {"Auction", "Play", "NAGs", "Remark", "Score", "Stage"}},
      {3, {"Auction", "Score"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    QStringList tagNames;
    for (const QString& line : Game(lines, c.game))
      if (line.startsWith(QLatin1Char('['))) tagNames << line.mid(1, line.indexOf(QLatin1Char(' ')) - 1);
    const qsizetype result = tagNames.indexOf(QStringLiteral("Result"));
    ASSERT_GE(result, 0) << tagNames.join(QLatin1Char(' ')).toStdString();
    QStringList before = tagNames.mid(0, result + 1);
    QStringList expectedBefore = main;
    expectedBefore.removeIf([&](const QString& name) { return !before.contains(name); });
    EXPECT_EQ(before, expectedBefore);
    EXPECT_EQ(tagNames.mid(result + 1), c.after) << tagNames.join(QLatin1Char(' ')).toStdString();
  }
}

TEST_F(PBNWriterTest, ValuesAreWrittenInTheFormsOtherProgramsRead) {
  struct Case {
    const char* column;
    const char* stored;
    const char* line;
  } cases[] = {
      {"Contract", "3N", "[Contract \"3NT\"]"},
      {"OptimumResult", "3N W", "[OptimumResult \"3NT W\"]"},
      {"OptimumScore", "-100", "[OptimumScore \"NS -100\"]"},
      {"ScoreIMP", "EW 3", "[ScoreIMP \"EW 3\"]"},
      {"ScoreMP", "7", "[ScoreMP \"NS 7\"]"},
      {"ScorePercentage", "54.2", "[ScorePercentage \"54.2\"]"},
      {"Room", "Closed", "[Room \"Closed\"]"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(
        deals_->UpdateGameField(QStringLiteral("3"), QLatin1String(c.column), QString::fromUtf8(c.stored)));
  }
  ASSERT_TRUE(deals_->Commit());
  const QStringList game = Game(Export(ssWholeFile), 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_TRUE(game.contains(QString::fromUtf8(c.line))) << game.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(PBNWriterTest, SharedTagsOnceWithHashesAndNeverForATagOneGameLacks) {
  const QStringList lines = Export(ssWholeFile);
  const QStringList first = Game(lines, 1), second = Game(lines, 2), third = Game(lines, 3);
  EXPECT_TRUE(first.contains(QStringLiteral("[Site \"##Town Hall\"]")));
  EXPECT_TRUE(first.contains(QStringLiteral("[Scoring \"##MP\"]")));
  for (const QStringList& game : {second, third}) {
    EXPECT_FALSE(game.join(QLatin1Char('\n')).contains(QStringLiteral("[Site ")));
    EXPECT_FALSE(game.join(QLatin1Char('\n')).contains(QStringLiteral("##")));
  }
  // Game 3 has no Stage: "##" would give it one.
  EXPECT_TRUE(first.contains(QStringLiteral("[Stage \"Final\"]")));
  EXPECT_TRUE(second.contains(QStringLiteral("[Stage \"Final\"]")));
  EXPECT_FALSE(third.join(QLatin1Char('\n')).contains(QStringLiteral("Stage")));
}

TEST_F(PBNWriterTest, CommonTagsAreCountedWithinTheScope) {
  // Games 1 and 2 share Stage; the third game, outside the scope, does not matter.
  const QStringList lines = Export(ssListedGames, {QStringLiteral("000002"), QStringLiteral("1")});
  const QStringList first = Game(lines, 1), second = Game(lines, 2);
  EXPECT_TRUE(first.contains(QStringLiteral("[Board \"2\"]")));
  EXPECT_TRUE(first.contains(QStringLiteral("[Stage \"##Final\"]")));
  EXPECT_FALSE(second.join(QLatin1Char('\n')).contains(QStringLiteral("Stage")));
  EXPECT_TRUE(Game(lines, 3).isEmpty());
}

TEST_F(PBNWriterTest, OneGameWritesNoHashes) {
  deals_->CurrentGame.ID = QStringLiteral("2");
  const QStringList lines = Export(ssCurrentGame);
  EXPECT_TRUE(Game(lines, 1).contains(QStringLiteral("[Board \"2\"]")));
  EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("##")));
  EXPECT_TRUE(Game(lines, 2).isEmpty());
}

TEST_F(PBNWriterTest, NoBuiltLineRunsPastTheLimitAndStoredValuesStayWhole) {
  // Four calls of twenty NAGs each do not fit on one line; the long note is written whole.
  QString nags;
  for (int n = 20; n < 40; ++n) nags += QStringLiteral("$%1").arg(n);
  ASSERT_TRUE(deals_->UpdateGameField(
      QStringLiteral("3"), QStringLiteral("Auction"),
      QStringList{QStringLiteral("S"), QStringLiteral("1C") + nags, QStringLiteral("1D") + nags,
                  QStringLiteral("1H") + nags, QStringLiteral("1S") + nags, QStringLiteral("Pass"),
                  QStringLiteral("Pass"), QStringLiteral("Pass")}
          .join(QLatin1Char(','))));
  ASSERT_TRUE(deals_->Commit());
  const QStringList lines = Export(ssWholeFile);
  bool longNote = false;
  for (const QString& line : lines) {
    if (line.size() <= 255) continue;
    EXPECT_TRUE(line.startsWith(QStringLiteral("[Note \"01:Long explanation"))) << line.toStdString();
    longNote = longNote || line.endsWith(QStringLiteral("word 11\"]"));
  }
  EXPECT_TRUE(longNote);
  const QStringList third = Game(lines, 3);
  const qsizetype auction = third.indexOf(QStringLiteral("[Auction \"S\"]"));
  ASSERT_GE(auction, 0);
  EXPECT_TRUE(third.at(auction + 1).startsWith(QStringLiteral("1C $20 $21")));
  EXPECT_TRUE(third.at(auction + 1).contains(QStringLiteral("1H $20")));
  EXPECT_TRUE(third.at(auction + 2).startsWith(QStringLiteral("1S $20 $21")));
}

TEST_F(PBNWriterTest, ReadingTheExportBackGivesTheSameGames) {
  const QString target = dir_.filePath(QStringLiteral("again.pbn"));
  ASSERT_EQ(ExportPBN(*deals_, target, ssWholeFile, true).kind, TWriteOutcome::Written);
  const QString first = deals_->FullName;
  deals_.reset();
  TBridgeINI again(target, false);
  ASSERT_TRUE(again.IsValid());
  const DealFileDifferences diff = CompareDealFiles(first, again.FullName);
  EXPECT_EQ(diff.games, 3);
  EXPECT_TRUE(diff.differences.isEmpty()) << diff.differences.join(QLatin1Char('\n')).toStdString();
}

// What the reader stores from damaged or other programs' files is written so that it
// reads back the same: a passed-out board's short contract and notes without a number,
// with the comments that follow them.
TEST_F(PBNWriterTest, PassedOutContractsAndNotesWithoutANumberReadBack) {
  ASSERT_TRUE(deals_->UpdateGameField(QStringLiteral("2"), QStringLiteral("Contract"), QStringLiteral("P")));
  ASSERT_TRUE(
      deals_->WriteData(QStringLiteral("1"), QStringLiteral("PlayNote"), QStringLiteral("no number")));
  ASSERT_TRUE(
      deals_->WriteData(QStringLiteral("1"), QStringLiteral("_PlayNote"), QStringLiteral("\"% on it\"")));
  ASSERT_TRUE(deals_->WriteData(QStringLiteral("2"), QStringLiteral("Note"), QStringLiteral("?")));
  ASSERT_TRUE(
      deals_->WriteData(QStringLiteral("2"), QStringLiteral("_Note"), QStringLiteral("\"% bad number\"")));
  ASSERT_TRUE(deals_->Commit());
  const QStringList lines = Export(ssWholeFile);
  const QStringList second = Game(lines, 2);
  EXPECT_TRUE(second.contains(QStringLiteral("[Contract \"Pass\"]")))
      << second.join(QLatin1Char('\n')).toStdString();
  const qsizetype note = second.indexOf(QStringLiteral("[Note \":?\"]"));
  ASSERT_GE(note, 0) << second.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(second.value(note + 1), QStringLiteral("% bad number"));
  const QStringList first = Game(lines, 1);
  const qsizetype playNote = first.indexOf(QStringLiteral("[Note \":no number\"]"));
  ASSERT_GE(playNote, 0) << first.join(QLatin1Char('\n')).toStdString();
  EXPECT_GT(playNote, first.indexOf(QStringLiteral("[Play \"E\"]")));
  EXPECT_EQ(first.value(playNote + 1), QStringLiteral("% on it"));

  const QString target = dir_.filePath(QStringLiteral("again.pbn"));
  ASSERT_EQ(ExportPBN(*deals_, target, ssWholeFile, true).kind, TWriteOutcome::Written);
  const QString source = deals_->FullName;
  deals_.reset();
  feedback_.clear();
  TBridgeINI again(target, false);
  ASSERT_TRUE(again.IsValid());
  EXPECT_FALSE(feedback_.texts().join(QLatin1Char('\n')).contains(QStringLiteral("Illegal Contract")));
  const DealFileDifferences diff = CompareDealFiles(source, again.FullName);
  // The one difference: PBN's name of the pass.
  ASSERT_EQ(diff.items.size(), 1) << diff.differences.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(diff.items.first().field, QStringLiteral("Contract"));
  EXPECT_EQ(diff.items.first().second, QStringLiteral("Pass"));
}

// LIN imports keep a blank between an alerted call and its note reference or NAG.
TEST_F(PBNWriterTest, CallsWithABlankBeforeTheirNoteAreWrittenWithOne) {
  ASSERT_TRUE(deals_->UpdateGameField(
      QStringLiteral("3"), QStringLiteral("Auction"),
      QStringLiteral("S,\"1S =1=\",Pass,\"2S $15\",Pass,\"3NT =2=\",Pass,Pass,Pass")));
  ASSERT_TRUE(deals_->Commit());
  const QStringList game = Game(Export(ssWholeFile), 3);
  const qsizetype auction = game.indexOf(QStringLiteral("[Auction \"S\"]"));
  ASSERT_GE(auction, 0);
  EXPECT_EQ(game.value(auction + 1), QStringLiteral("1S =1= Pass 2S $15 Pass "));
  EXPECT_EQ(game.value(auction + 2), QStringLiteral("3NT =2= Pass Pass Pass "));
}

TEST_F(PBNWriterTest, ExportModeWritesOnlyScoreAndPercentageOfTheDataTags) {
  deals_->ExportMode = true;
  const QStringList game = Game(Export(ssWholeFile), 1);
  deals_->ExportMode = false;
  const QString text = game.join(QLatin1Char('\n'));
  EXPECT_TRUE(game.contains(QStringLiteral("[Score \"NS 400\"]")));
  EXPECT_TRUE(game.contains(QStringLiteral("[ScorePercentage \"62.5\"]")));
  for (const char* left :
       {"[Stage ", "[Annotator ", "[OptimumScore ", "[OptimumResultTable ", "[ScoreTable "}) {
    EXPECT_FALSE(text.contains(QLatin1String(left))) << left;
  }
  EXPECT_TRUE(text.contains(QStringLiteral("[Auction ")));
}

TEST_F(PBNWriterTest, EscStopsTheExportAndLeavesNoFile) {
  const QString target = dir_.filePath(QStringLiteral("stopped.pbn"));
  RecordingProgress progress;
  progress.escapeAt = 1;
  const TWriteOutcome outcome = ExportPBN(*deals_, target, ssWholeFile, true);
  EXPECT_EQ(outcome.kind, TWriteOutcome::Stopped);
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_EQ(progress.maxValue, 3);
  EXPECT_EQ(progress.finishes, 1);
  EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("stopped*")}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(PBNWriterTest, AWriteFailingHalfwayLeavesTheOldFileAsItWas) {
  const QString target = dir_.filePath(QStringLiteral("old.pbn"));
  const QByteArray old = "% the user's own file\r\n";
  {
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
  }
  TWriteOutcome outcome;
  {
    FileSizeLimit limit(2000);  // the export is about three times as long
    outcome = ExportPBN(*deals_, target, ssWholeFile, true);
  }
  EXPECT_EQ(outcome.kind, TWriteOutcome::Failed);
  EXPECT_FALSE(outcome.error.isEmpty());
  EXPECT_EQ(FileBytes(target), old);
  EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("old*")}, QDir::Files | QDir::Hidden).size(), 1);
}

// The 52 cards, as play items.
QStringList Cards(int count) {
  QStringList cards;
  for (const QChar suit : QStringLiteral("SHDC"))
    for (const QChar rank : QStringLiteral("AKQJT98765432")) cards << QString(suit) + rank;
  return cards.mid(0, count);
}

// The writer's rules, each shown on the lines written for game 2: what is stored, and
// the lines that must stand together in the game, or the text no line may begin with.
TEST_F(PBNWriterTest, WrittenLinesFollowTheWritersRules) {
  struct Case {
    const char* id;
    QList<QPair<QString, QString>> columns;  // Game column, stored value
    QList<QPair<QString, QString>> data;     // Data key, value
    QStringList lines;                       // consecutive lines of the game
    bool playToEnd;                          // the lines are the whole Play section
    QString absent;                          // no line begins so
  };
  const QString c49 = QStringLiteral("N,") + Cards(49).join(QLatin1Char(','));
  const QString c52 = QStringLiteral("N,") + Cards(52).join(QLatin1Char(','));
  const QList<Case> cases = {
      {"auction notes carry two digits, in their order",
       {},
       {{"Note1", "strong"}, {"Note12", "twelve"}, {"Note2", "weak"}},
       {"[Note \"01:strong\"]", "[Note \"02:weak\"]", "[Note \"12:twelve\"]"},
       false,
       {}},
      {"a passed par gets its leading zero",
       {{"OptimumResult", "Pass"}},
       {},
       {"[OptimumResult \"0Pass\"]"},
       false,
       {}},
      {"a no-trump par reads NT", {{"OptimumResult", "3N W"}}, {}, {"[OptimumResult \"3NT W\"]"}, false, {}},
      {"main tags are trimmed",
       {{"West", "  W2  "}, {"Declarer", " W"}, {"Result", "8 "}},
       {},
       {"[West \"W2\"]"},
       false,
       {}},
      {"a blank main tag is unknown", {{"East", "   "}}, {}, {"[East \"?\"]"}, false, {}},
      {"an unfinished play is closed by a star line",
       {{"Play", "N,ST,S7,S4,SA,S9"}},
       {},
       {"[Play \"N\"]", " ST S7 S4 SA", " S9", "*"},
       true,
       {}},
      {"a play closed by its own star gets no other",
       {{"Play", "N,ST,S7,*"}},
       {},
       {"[Play \"N\"]", " ST S7 *"},
       true,
       {}},
      {"a leader without cards writes no play", {{"Play", "N"}}, {}, {}, false, "[Play"},
      {"49 cards count as a finished play", {{"Play", c49}}, {}, {}, false, "*"},
      {"52 cards count as a finished play", {{"Play", c52}}, {}, {}, false, "*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    for (const auto& [column, value] : c.columns)
      ASSERT_TRUE(deals_->UpdateGameField(QStringLiteral("2"), column, value));
    for (const auto& [key, value] : c.data) ASSERT_TRUE(deals_->WriteData(QStringLiteral("2"), key, value));
    ASSERT_TRUE(deals_->Commit());
    const QStringList all = Export(ssWholeFile);
    // The three header lines, then game 1 at once.
    ASSERT_GT(all.size(), 3);
    EXPECT_FALSE(all.at(3).isEmpty());
    const QStringList game = Game(all, 2);
    const QString text = game.join(QLatin1Char('\n'));
    if (!c.lines.isEmpty()) {
      const qsizetype at = game.indexOf(c.lines.first());
      ASSERT_GE(at, 0) << text.toStdString();
      EXPECT_EQ(game.mid(at, c.lines.size()), c.lines) << text.toStdString();
      if (c.playToEnd) {
        // Only the data tags follow the play's lines.
        for (const QString& line : game.mid(at + c.lines.size()))
          EXPECT_TRUE(line.startsWith(QLatin1Char('['))) << text.toStdString();
      }
    }
    for (const QString& line : game) {
      if (!c.absent.isEmpty()) {
        EXPECT_FALSE(line.startsWith(c.absent)) << text.toStdString();
      }
    }
  }
}

}  // namespace

// A team match read from another program: the table numbers come back as written, and
// once a deal of the match has been shown every game names its room, not only the
// games of the deals that were looked at.
TEST(PBNWriterMatch, TableNumbersStayAndEveryTableGetsItsRoom) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  RecordingFeedback feedback;
  const QString source = dir.filePath(QStringLiteral("match.pbn"));
  ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/tables_of_a_match.pbn")), source));
  TBridgeINI deals(source, false);
  ASSERT_TRUE(deals.IsValid());
  ASSERT_EQ(deals.CountRows(QStringLiteral("Game")), 4);
  // The first deal on screen, as the main window shows it.
  deals.CurrentGame.ID = QStringLiteral("1");
  deals.CurrentGame.Deal = deals.ReadGameField(QStringLiteral("1"), QStringLiteral("Deal"), QString());
  deals.FindSameDeals();
  ASSERT_EQ(deals.CurrentGame.TableIDs.size(), 2);

  const QString target = dir.filePath(QStringLiteral("out.pbn"));
  ASSERT_EQ(ExportPBN(deals, target, ssWholeFile, true).kind, TWriteOutcome::Written);
  const QString text = QString::fromUtf8(FileBytes(target));
  QStringList tables, rooms;
  for (const QString& line : text.split(QStringLiteral("\r\n"))) {
    if (line.startsWith(QStringLiteral("[Table "))) tables << line;
    if (line.startsWith(QStringLiteral("[Room "))) rooms << line;
  }
  EXPECT_EQ(tables, (QStringList{"[Table \"11\"]", "[Table \"12\"]", "[Table \"11\"]", "[Table \"12\"]"}));
  EXPECT_EQ(rooms,
            (QStringList{"[Room \"Open\"]", "[Room \"Closed\"]", "[Room \"Open\"]", "[Room \"Closed\"]"}));
}
