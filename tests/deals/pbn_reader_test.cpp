// The PBN reader writing into a real deal file: games, tags, sections, comments and
// the problems it reports, including damaged files from the wild.
#include "deals/pbn_reader.h"

#include "common/fixtures.h"
#include "core/file_helpers.h"
#include "core/recording_feedback.h"
#include "deals/deal_db.h"
#include "deals/deal_file_probes.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>
#include <memory>

namespace {

class PBNReaderTest : public ::testing::Test {
 protected:
  // Reads text into a new deal file; returns the problems reported.
  QStringList Import(const QString& text) {
    QStringList lines = SplitLines(text);
    return ImportLines(lines);
  }
  QStringList ImportFixture(const QString& name) {
    QStringList lines;
    EXPECT_TRUE(LoadTextFileUTF8(lines, FixturePath(QStringLiteral("pbn/") + name)));
    return ImportLines(lines);
  }
  QStringList ImportLines(QStringList& lines) {
    db_.reset();
    db_ = std::make_unique<TBDB>(dir_.filePath(QStringLiteral("t%1.pbn").arg(++files_)), false);
    EXPECT_TRUE(db_->IsValid());
    TPBNReader reader(record_, *db_);
    // Most texts here are about the format, in games given without a deal.
    reader.KeepGamesWithoutDeal = keepGamesWithoutDeal_;
    EXPECT_TRUE(reader.Run(lines));
    problemsMessage_ = reader.ProblemsMessage();
    return reader.Errors();
  }
  int Games() { return db_->CountRows(QStringLiteral("Game")); }
  QStringList IDs() {
    SqlQuery q(db_->Connection);
    QStringList ids;
    if (q.Open(QStringLiteral("SELECT ID FROM Game ORDER BY ID")))
      for (; !q.Eof(); q.Next()) ids.append(q.Text(0));
    return ids;
  }
  // The stored column text; "<none>" when the game does not exist.
  QString Column(int id, const QString& column) { return StoredColumn(*db_, id, column); }
  // The Data value stored under exactly this key; "<none>" when there is no such row.
  QString Data(int id, const QString& key) { return StoredData(*db_, id, key); }
  int DataRows(int id) {
    SqlQuery q(db_->Connection);
    return q.Open(QStringLiteral("SELECT COUNT(*) FROM Data WHERE ID=?"), {QString::number(id)}) && !q.Eof()
               ? int(q.Integer(0))
               : -1;
  }
  // Message and line number of each problem ("Unknown line format @5").
  static QStringList Problems(const QStringList& errors) {
    QStringList out;
    for (const QString& e : errors) {
      const QStringList parts = e.split(QStringLiteral("\r\n"));
      if (parts.size() != 6) {
        out.append(QStringLiteral("malformed: ") + e);
        continue;
      }
      out.append(parts.at(3) + QLatin1Char('@') + parts.at(5).mid(QStringLiteral("Look near line ").size()));
    }
    return out;
  }

  QTemporaryDir dir_;
  int files_ = 0;
  bool keepGamesWithoutDeal_ = true;
  QString problemsMessage_;  // of the last text read
  TFillRecord record_;
  std::unique_ptr<TBDB> db_;
};

const char* kDeal = "N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765";

// --- games -----------------------------------------------------------------------

TEST_F(PBNReaderTest, GamesAreNumberedInFileOrderWithDefaults) {
  const QStringList errors =
      Import(QStringLiteral("[Board \"1\"]\n[Deal \"%1\"]\n\n\n[Board \"2\"]\n[Scoring \"MP\"]\n"
                            "\n[Board \"3\"]\n")
                 .arg(kDeal));
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(IDs(), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(Column(1, "Deal"), kDeal);
  EXPECT_EQ(Column(1, "Scoring"), "IMP");
  EXPECT_EQ(Column(2, "Scoring"), "MP");
  EXPECT_EQ(Column(3, "Scoring"), "IMP");
  EXPECT_EQ(Column(3, "Score"), "?");
  EXPECT_EQ(Column(3, "Board"), "3");
}

TEST_F(PBNReaderTest, WhatSeparatesGames) {
  // A header of "%" lines and a blank line separate nothing; a game whose last line is
  // a "%" comment still ends at the blank line after it (else the next game would
  // overwrite it); a line of blanks separates like an empty one.
  EXPECT_TRUE(ImportFixture("comment_before_blank.pbn").isEmpty());
  EXPECT_EQ(IDs(), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(Column(1, "Event"), "First");
  EXPECT_EQ(Column(2, "Event"), "Second");
  EXPECT_EQ(Column(3, "Event"), "Third");
  EXPECT_EQ(Data(1, "_HEADER"), "\"% PBN 2.1\",\"% EXPORT\"");
  EXPECT_EQ(Data(1, "_Board"), "\"% a closing remark on board 1\"");
  // A line of one blank also ends a game.
  Import("[Board \"1\"]\n \n[Board \"2\"]");
  EXPECT_EQ(Games(), 2);
}

TEST_F(PBNReaderTest, ASingleLineIsGameOne) {
  EXPECT_TRUE(Import("[Event \"Only\"]").isEmpty());
  EXPECT_EQ(IDs(), QStringList{"1"});
  EXPECT_EQ(Column(1, "Event"), "Only");
}

TEST_F(PBNReaderTest, CommentsBetweenGamesMakeNoEmptyGames) {
  Import("[Board \"1\"]\n\n% about board 2\n\n{ more }\n\n[Board \"2\"]\n\n% the end\n");
  EXPECT_EQ(IDs(), (QStringList{"1", "2"}));
  EXPECT_EQ(Data(2, "_HEADER"), "\"% about board 2\",\"{ more }\"");
  // Trailing comments stay with the last game, behind its last tag.
  EXPECT_EQ(Data(2, "_Board"), "\"% the end\"");
}

TEST_F(PBNReaderTest, CommentsWithoutATagPairMakeNoGame) {
  struct Case {
    const char* id;
    const char* text;
    int games;
    const char* header;  // Data _HEADER of game 1
  } cases[] = {
      // The header lines of an export of no games.
      {"header lines only", "% PBN 2.1\r\n% EXPORT\r\n% Quorbel 1.0 \"\"\r\n", 0, "<none>"},
      {"a brace comment and garbage", "{ nothing }\nno tag here\n", 0, "<none>"},
      // A tag pair that stores nothing still makes the game that keeps the comments.
      {"around an empty tag", "%ShowCardTable 2\n[Event \"\"]\n{\n%\n}\n", 1, "\"%ShowCardTable 2\",{,%,}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Import(QString::fromUtf8(c.text));
    EXPECT_EQ(Games(), c.games);
    EXPECT_EQ(Data(1, "_HEADER"), QString::fromUtf8(c.header));
    if (c.games == 0) {
      EXPECT_EQ(DataRows(1), 0);
    }
  }
}

TEST_F(PBNReaderTest, HTMLWrappedText) {
  EXPECT_TRUE(ImportFixture("html_wrapped.pbn").isEmpty());
  EXPECT_EQ(IDs(), (QStringList{"1", "2"}));
  EXPECT_EQ(Column(1, "Event"), "Wrapped");
  EXPECT_EQ(Column(2, "Board"), "2");
  // The header went with its "<pre>" line.
  EXPECT_EQ(Data(1, "_HEADER"), "\"% EXPORT\"");
  Import("[Board \"1\"]\n<pre>% PBN 2.1 kept\n</pre>\n[Board \"2\"]");
  EXPECT_EQ(Data(1, "_Board"), "\"% PBN 2.1 kept\"");
  EXPECT_EQ(Column(1, "Board"), "2");  // "</pre>" inside separates nothing
}

// --- tags --------------------------------------------------------------------------

TEST_F(PBNReaderTest, TagPairsOnALine) {
  const QStringList errors = ImportFixture("escaped_quote.pbn");
  EXPECT_TRUE(errors.isEmpty()) << Problems(errors).join('\n').toStdString();
  EXPECT_EQ(Column(1, "Event"), "The \"Big\" Game");
  EXPECT_EQ(Column(1, "Site"), "C:\\Bridge\\Club");
  EXPECT_EQ(Data(1, "Annotator"), "Say \"hi\" there");
  EXPECT_EQ(Column(1, "West"), "Smith");
  EXPECT_EQ(Column(1, "North"), "Jones");
  EXPECT_EQ(Column(1, "East"), "Brown");
  EXPECT_EQ(Data(1, "_East"), "\"; a comment after the tag\"");
  EXPECT_EQ(Column(1, "South"), "a]b");
}

TEST_F(PBNReaderTest, TagNamesValuesAndWhereTheyGo) {
  const QStringList errors = Import(
      "[EVENT \"Upper\"][Annotator \"Ann\"][Heading \"h\"][DoubleDummyTricks \"63b3c\"]\n"
      "[OptimumContract \"3NT\"][Site \"\"][ROOM \"open\"][Table \"2\"]\n"
      "[Note \"weak\"][Note \"1:two-suited\"]\n[Contract \"3n\"][Score \"EW 420\"][ScorePercentage \"EW "
      "0\"]\n"
      "[Play \"W\"]\nSA S2 S3 S4\n[Note \"2:lead\"]\n[Inc \"1\"][Id \"9\"]");
  EXPECT_TRUE(errors.isEmpty()) << Problems(errors).join('\n').toStdString();
  EXPECT_EQ(Column(1, "Event"), "Upper");
  EXPECT_EQ(Data(1, "Annotator"), "Ann");
  EXPECT_EQ(Data(1, "Heading"), "<none>");
  EXPECT_EQ(Data(1, "DoubleDummyTricks"), "<none>");
  EXPECT_EQ(Data(1, "OptimumContract"), "<none>");
  EXPECT_EQ(Column(1, "Site"), "");      // an empty value stores nothing
  EXPECT_EQ(Column(1, "Room"), "open");  // only "Room" as written is converted
  EXPECT_EQ(Data(1, "Table"), "2");      // a table number, kept as written
  EXPECT_EQ(Data(1, "Note99"), "weak");
  EXPECT_EQ(Data(1, "Note1"), "two-suited");
  EXPECT_EQ(Data(1, "PlayNote2"), "lead");
  EXPECT_EQ(Column(1, "Contract"), "3NT");
  EXPECT_EQ(Column(1, "Score"), "-420");
  EXPECT_EQ(Column(1, "ScorePercentage"), "100");
  EXPECT_EQ(Column(1, "Inc"), "1");
  EXPECT_EQ(Column(1, "ID"), "1");
  Import("[Room \"open\"]\n\n[Room \"2\"]");
  EXPECT_EQ(Column(1, "Room"), "Open");
  EXPECT_EQ(Column(2, "Room"), "Closed");
}

TEST_F(PBNReaderTest, Inheritance) {
  const QStringList errors = Import(
      "[Event \"##Club Night\"][Site \"Hall\"][Room \"##open\"]\n\n"
      "[Board \"2\"][Site \"#\"]\n\n"
      "[Event \"Final\"][Dealer \"#\"][Site \"Elsewhere\"]\n\n"
      "[Board \"4\"]");
  EXPECT_EQ(Problems(errors), QStringList{"Can not use # feature@5"});
  EXPECT_EQ(Column(1, "Event"), "Club Night");
  EXPECT_EQ(Column(2, "Event"), "Club Night");
  EXPECT_EQ(Column(2, "Site"), "Hall");
  EXPECT_EQ(Column(2, "Room"), "Open");  // replayed through the same conversion
  EXPECT_EQ(Column(3, "Event"), "Final");
  EXPECT_EQ(Column(3, "Dealer"), "");
  EXPECT_EQ(Column(2, "Event"), "Club Night");  // "##" lasts until a game gives its own
  EXPECT_EQ(Column(4, "Event"), "");
  EXPECT_EQ(Column(4, "Site"), "");
}

TEST_F(PBNReaderTest, NothingLeaksFromOneImportToTheNext) {
  Import("[Event \"##Old\"][Contract \"4S\"][Board \"9\"]\n[Declarer \"N\"]");
  // The record still holds what the first file's last game left in it.
  record_.Tags[tpContract] = QStringLiteral("7NT");
  const QStringList errors = Import("[Board \"1\"]\n[Score \"x\"]");
  EXPECT_EQ(Column(1, "Event"), "");
  EXPECT_EQ(Column(1, "Contract"), "");
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors.first().contains("\r\nBoard 1\r\n"));
}

// --- sections ----------------------------------------------------------------------

TEST_F(PBNReaderTest, AuctionAnnotationsNotesAndNAGs) {
  Import(
      "[Dealer \"N\"]\n[Auction \"N\"]\n1C! Pass 1S Pass\n2S Pass Pass Pass\n[Note \"1:x\"]\n\n"
      "[Auction \"E\"]\n1c =1= p 3n\n=2= ! X $15 Pass\nPass AP\n\n"
      "[Auction \"S\"]\n- 1S {a comment}2H{another} X\np p p\n\n"
      "[Auction \"W\"]\n1H\n=1= Pass Pass Pass");
  EXPECT_EQ(Column(1, "Auction"), "N,1C$1,Pass,1S,Pass,2S,Pass,Pass,Pass");
  EXPECT_EQ(Data(1, "NAGs"), "01");
  EXPECT_EQ(Data(1, "Note1"), "x");
  EXPECT_EQ(Column(2, "Auction"), "E,1C=1=,Pass,3NT=2=$1,X$15,Pass,Pass,AP");
  EXPECT_EQ(Data(2, "NAGs"), "01,15");
  EXPECT_EQ(Column(3, "Auction"), "W,1S,2H,X,Pass,Pass,Pass");
  EXPECT_EQ(Data(3, "_Auction"), "\"{a comment}\",{another}");
  EXPECT_EQ(Data(3, "NAGs"), "<none>");
  EXPECT_EQ(Column(4, "Auction"), "W,1H=1=,Pass,Pass,Pass");
  // The last game of a file gets its NAGs as well.
  Import("[Board \"1\"]\n\n[Auction \"N\"]\n1C!! Pass $7 Pass Pass");
  EXPECT_EQ(Data(2, "NAGs"), "03,07");
}

TEST_F(PBNReaderTest, IncompleteAuctions) {
  Import(
      "[Auction \"N\"]\n1S Pass\n[Result \"8\"]\n\n[Auction \"N\"]\n1S Pass\n\n[Auction \"\"]\n[Auction "
      "\"N,1S,Pass\"]");
  // Ended by a tag line: completed with passes.
  EXPECT_EQ(Column(1, "Auction"), "N,1S,Pass,Pass,Pass");
  // Ended by the end of its game: kept as read, marked as going no further.
  EXPECT_EQ(Column(2, "Auction"), "N,1S,Pass,*");
  // A value of more than two items is stored as it stands.
  EXPECT_EQ(Column(3, "Auction"), "N,1S,Pass");
}

TEST_F(PBNReaderTest, PlaySections) {
  QString full = "[Play \"W\"]\n";
  for (int t = 0; t < 13; ++t) full += "SA S2 S3 S4\n";
  QString forty = "[Play \"W\"]\n";
  for (int t = 0; t < 10; ++t) forty += "SA =1= S2 S3 S4\n";
  const QStringList errors =
      Import(full + "[Result \"9\"]\n\n" + forty + "[Result \"9\"]\n[Score \"1\"]\n\n" + forty + "\n" +
             "[Play \"W\"]\nSA S1 S3 S4\n\n[Play \"E\"]\nSA S2\n% a remark\n\n[Play \"N\"]\nSA {lead}\n{x} "
             "S2\n*\n[Result \"9\"]");
  EXPECT_EQ(Problems(errors), QStringList{"Play card error @44"});
  QString cards52 = "W";
  for (int t = 0; t < 13; ++t) cards52 += ",SA,S2,S3,S4";
  EXPECT_EQ(Column(1, "Play"), cards52);
  QString cards40 = "W";
  for (int t = 0; t < 10; ++t) cards40 += ",SA,S2,S3,S4";
  // An unfinished play is marked so however it ends, by a tag line or with its game,
  // as the writer writes it.
  EXPECT_EQ(Column(2, "Play"), cards40 + ",*");
  EXPECT_EQ(Column(3, "Play"), cards40 + ",*");
  EXPECT_EQ(Column(4, "Play"), "W,*");
  // A "%" line between the last cards and the blank line loses nothing.
  EXPECT_EQ(Column(5, "Play"), "E,SA,S2,*");
  EXPECT_EQ(Data(5, "_Play"), "\"% a remark\"");
  // A line of comments only does not end the play.
  EXPECT_EQ(Column(6, "Play"), "N,SA,S2,*");
  EXPECT_EQ(Column(6, "Result"), "9");
}

// As the standard's own examples write them: a ";" comment ending a line, NAGs and
// suffixes apart from their card, irregularity marks, "+" for cards not given.
TEST_F(PBNReaderTest, PlayAndAuctionNotationOfTheStandard) {
  const QStringList errors = Import(
      "[Auction \"W\"]\n- 1D 1S 3H {A1} {A2} ! {B1} $13 =1= {D1} ; end of line\nPass Pass Pass\n"
      "[Play \"W\"]\nSK H3 S4 S3     ; end-of-line PLAY\nSK $200 H3 ! S4 S3 $14\nC5 C2 ^R S5 ^L CK\nS3 C3 +  "
      "SA\n*\n"
      "[Result \"9\"]");
  EXPECT_TRUE(errors.isEmpty()) << Problems(errors).join('\n').toStdString();
  EXPECT_EQ(Column(1, "Auction"), "N,1D,1S,3H=1=$1$13,Pass,Pass,Pass");
  EXPECT_EQ(Column(1, "Play"), "W,SK,H3,S4,S3,SK$200,H3!,S4,S3$14,C5,C2,S5,CK,S3,C3,+,SA,*");
  EXPECT_EQ(Data(1, "_Auction"), "{A1},{A2},{B1},{D1},\"; end of line\"");
  EXPECT_EQ(Data(1, "_Play"), "\"; end-of-line PLAY\"");
}

TEST_F(PBNReaderTest, OptimumResultTable) {
  const QString header = "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\n";
  QString rows;
  for (const char* seat : {"N", "E", "S", "W"})
    for (const char* strain : {"C", "D", "H", "S", "NT"})
      rows += QString("%1 %2 %3\n").arg(seat, strain).arg(QString(seat) == "N" ? 13 : 7);
  QString twice = rows;
  twice.replace("N NT 13", "N S 2");
  const QStringList errors = Import(header + rows + "[Board \"1\"]\n\n" + header + "N  C 9\nN NT\nN  D 7\n" +
                                    header + rows + "\n" + header + "N C 9\nE C 4\n\n" + header + twice);
  EXPECT_EQ(Problems(errors),
            (QStringList{"Optimum Result Table needs 3 values per line @26", "Unknown line format @27"}));
  EXPECT_EQ(Column(1, "OptimumResultTable"), "DDDDD777777777777777");
  EXPECT_EQ(Column(1, "Board"), "1");
  // After a bad row the next table of the game starts afresh.
  EXPECT_EQ(Column(2, "OptimumResultTable"), "DDDDD777777777777777");
  // Cut short by a blank line: header and rows as read.
  EXPECT_EQ(Column(3, "OptimumResultTable"), "Declarer;Denomination\\2R;Result\\2R\r\nN C 9\r\nE C 4\r\n");
  // An entry no row names is unknown, not a value of an earlier table.
  EXPECT_EQ(Column(4, "OptimumResultTable"), "DDD2-777777777777777");
}

TEST_F(PBNReaderTest, OtherTables) {
  Import(
      "[Play \"W\"]\nSA\n*\n[OptimumPlayTable \"S\\8R;H\\8R\"]\na\nb\nc\nd\n[Board \"1\"]\n"
      "[ScoreTable \"PairId_NS\\2R;Score\\6R\"]\n 1     NS 100\n 2     NS 200\n\n"
      "[TotalScoreTable \"Rank\\2R;PairId\\2R\"]\n1 5\n[MyOwnTable \"a;b\"]\nx y\n\n"
      "[OptimumPlayTable \"S\\8R\"]\nx\n");
  EXPECT_EQ(Data(1, "OptimumPlayTable"), "S\\8R;H\\8R,a,b,c,d");
  EXPECT_EQ(Column(1, "Board"), "1");
  EXPECT_EQ(Data(1, "ScoreTable"), "PairId_NS\\2R;Score\\6R\r\n1 NS 100\r\n2 NS 200\r\n");
  EXPECT_EQ(Data(2, "TotalScoreTable"), "Rank\\2R;PairId\\2R\r\n1 5\r\n");
  EXPECT_EQ(Data(2, "MyOwnTable"), "a;b\r\nx y\r\n");
  EXPECT_EQ(Data(3, "OptimumPlayTable"), "S\\8R\r\nx\r\n");
}

// Data tags and tables read the same before the auction (as older exports and other
// programs write them) and after the play (as this program writes them).
TEST_F(PBNReaderTest, DataTagsAndTablesReadTheSameBeforeTheAuctionAndAfterThePlay) {
  const QString head = QStringLiteral(
                           "[Event \"E\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
                           "[Deal \"%1\"]\n[Declarer \"S\"]\n[Contract \"2S\"]\n[Result \"8\"]\n")
                           .arg(QLatin1String(kDeal));
  const QString auction =
      QStringLiteral("[Auction \"N\"]\nPass Pass 1S =1= Pass\n2S Pass Pass Pass\n[Note \"1:five\"]\n");
  const QString play = QStringLiteral("[Play \"W\"]\nHA H2 H3 H4\n*\n");
  const QString data = QStringLiteral(
      "[NAGs \"$1\"]\n[Room \"Open\"]\n[Score \"NS 110\"]\n"
      "[ScoreTable \"PairId_NS\\2R;Score\\6R\"]\n 1     NS 110\n 2     NS 140\n"
      "[Stage \"Final\"]\n[Table \"3\"]\n");
  const auto rows = [this] {
    QStringList out;
    SqlQuery game(db_->Connection);
    EXPECT_TRUE(game.Open(QStringLiteral("SELECT * FROM Game WHERE ID=1")));
    for (int c = 0; !game.Eof() && c < game.ColumnCount(); ++c) out << game.LongText(c);
    SqlQuery data(db_->Connection);
    EXPECT_TRUE(data.Open(QStringLiteral("SELECT Key, Value FROM Data WHERE ID=1 ORDER BY Key")));
    for (; !data.Eof(); data.Next()) out << data.Text(0) + QLatin1Char('=') + data.LongText(1);
    return out;
  };
  EXPECT_TRUE(Import(head + data + auction + play).isEmpty());
  const QStringList before = rows();
  EXPECT_TRUE(Import(head + auction + play + data).isEmpty());
  const QStringList after = rows();
  EXPECT_EQ(before, after);
  EXPECT_TRUE(
      after.contains(QStringLiteral("ScoreTable=PairId_NS\\2R;Score\\6R\r\n1 NS 110\r\n2 NS 140\r\n")))
      << after.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(after.contains(QStringLiteral("Note1=five")));
  EXPECT_EQ(Column(1, "Score"), "110");
  EXPECT_EQ(Column(1, "Room"), "Open");
  EXPECT_EQ(Column(1, "Play"), "W,HA,H2,H3,H4,*");
}

// --- comments ----------------------------------------------------------------------

TEST_F(PBNReaderTest, BraceComments) {
  const QStringList errors = Import(
      "[Event \"x\"]\n   {\n\nThe blank line above is comment text.\n\n    }\n[Site \"y\"]\n"
      "{one} [Board \"1\"] {two}\n{three\n% not a line comment }[West \"w\"]");
  EXPECT_TRUE(errors.isEmpty()) << Problems(errors).join('\n').toStdString();
  EXPECT_EQ(Games(), 1);
  EXPECT_EQ(Column(1, "Site"), "y");
  EXPECT_EQ(Data(1, "_Event"), "{,\" \",\"The blank line above is comment text.\",\" \",\"    }\"");
  EXPECT_EQ(Data(1, "_Site"), "{one}");
  EXPECT_EQ(Data(1, "_Board"), "{two},{three,\"% not a line comment }\"");
  EXPECT_EQ(Column(1, "West"), "w");
}

TEST_F(PBNReaderTest, AStrayBraceDoesNotSwallowTheFile) {
  const QStringList errors = ImportFixture("runaway_brace.pbn");
  EXPECT_EQ(Problems(errors), QStringList{"Missing } in comment @3"});
  EXPECT_EQ(Games(), 2);
  EXPECT_EQ(Column(2, "Event"), "Still read");
  EXPECT_EQ(Data(1, "_Annotator"), "\"{ this comment never ends\"");
}

// --- problems ----------------------------------------------------------------------

TEST_F(PBNReaderTest, EveryProblemWithItsLine) {
  const QStringList errors = ImportFixture("every_error.pbn");
  EXPECT_EQ(Problems(errors), (QStringList{
                                  "Missing \" in tag @4",
                                  "Unknown line format @5",
                                  "No space after tag @6",
                                  "Illegal Key@7",
                                  "Can not use # feature@8",
                                  "Non-numeric score @9",
                                  "Illegal Contract @10",
                                  "Optimum Result Table needs 3 values per line @12",
                                  "Play card error @15",
                                  "Unknown line format @16",
                                  "Missing } in comment @17",
                                  "Unknown line format @18",
                              }));
  ASSERT_FALSE(errors.isEmpty());
  const QStringList first = errors.first().split("\r\n");
  EXPECT_EQ(first.at(0), QFileInfo(db_->FullName).path() + "/t1.pbn");
  EXPECT_EQ(first.at(1), "");
  EXPECT_EQ(first.at(2), "Board 7");
  EXPECT_EQ(first.at(4), "[Site \"x]");
  EXPECT_EQ(errors.at(11).split("\r\n").at(4), "[Site \"x\"");
  // The game is kept with everything that could be read.
  EXPECT_EQ(Column(1, "Event"), "Errors");
  EXPECT_EQ(Column(1, "Score"), "?");
  EXPECT_EQ(Column(1, "Contract"), "Pass");
  EXPECT_EQ(Column(1, "Play"), "W,*");
  EXPECT_EQ(Column(1, "Result"), "9");
  EXPECT_EQ(Column(1, "Room"), "Open");
}

TEST_F(PBNReaderTest, LineNumbersCountFromTheFirstLineKept) {
  const QStringList errors = Import(
      "\n\n[Event \"a\"]\n[Board \"1\"]\n\n[Board \"2\"]\n[Event \"b\"]\n\n"
      "[Board \"3\"]\noops\n");
  EXPECT_EQ(Problems(errors), QStringList{"Unknown line format @8"});
  EXPECT_TRUE(errors.first().contains("\r\nBoard 3\r\n"));
}

TEST_F(PBNReaderTest, TrailingBlanksAndCommentsAfterTagsAreNoErrors) {
  const QStringList errors = Import("[Event \"x\"]   \n[Board \"1\"] % why\n*\n");
  EXPECT_TRUE(errors.isEmpty()) << Problems(errors).join('\n').toStdString();
  EXPECT_EQ(Data(1, "_Board"), "\"% why\"");
}

// Every line that cannot be read is named, in one message; past a screenful the
// rest is counted.
TEST_F(PBNReaderTest, ImportShowsItsProblemsInOneMessageAndTheMissingDeclarers) {
  for (const int bad : {4, TPBNReader::MaxProblemsShown + 3}) {
    SCOPED_TRACE(bad);
    QString text = QString("[Board \"1\"]\n[Deal \"%1\"]\n[Contract \"4S\"]\n").arg(kDeal);
    for (int k = 0; k < bad; ++k) text += QString("bad line %1\n").arg(k);
    QStringList lines = SplitLines(text);
    db_ = std::make_unique<TBDB>(dir_.filePath(QString("shown%1.pbn").arg(bad)), false);
    RecordingFeedback feedback;
    ImportPBN(lines, record_, *db_);
    const QStringList shown = feedback.texts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.at(0).startsWith("A Contract exists but no Declarer for these ID numbers:"));
    const QString& problems = shown.at(1);
    EXPECT_EQ(problems.count(dir_.filePath(QString("shown%1.pbn").arg(bad))), 1);
    const int named = std::min(bad, int(TPBNReader::MaxProblemsShown));
    for (int k = 0; k < bad; ++k) {
      EXPECT_EQ(problems.contains(QString("bad line %1\r\nLook near line %2\r\n").arg(k).arg(k + 4)) ||
                    problems.endsWith(QString("bad line %1\r\nLook near line %2").arg(k).arg(k + 4)),
                k < named)
          << k;
    }
    EXPECT_EQ(problems.endsWith(QString("... and %1 more.").arg(bad - named)), bad > named);
  }
}

TEST_F(PBNReaderTest, TagsWhoseBracketIsOnALaterLine) {
  // Game 2 has its deal: a game cut off before it is not kept (below).
  const QStringList errors = Import("[Event \"Club\"\n  Night\"] [Site \"s\"]\n[Board \"1\"]\n[West \"w\"\n\n[Board \"2\"]\n" +
                                    QString("[Deal \"%1\"]\n[North \"n\"").arg(kDeal));
  EXPECT_EQ(Problems(errors), (QStringList{"Unknown line format @4", "Unknown line format @8"}));
  EXPECT_EQ(Column(1, "Event"), "Club\"Night");
  EXPECT_EQ(Column(1, "Site"), "s");
  EXPECT_EQ(Column(2, "Board"), "2");
}

// --- damaged and foreign files -----------------------------------------------------

TEST_F(PBNReaderTest, EncodingsAndLineBreaks) {
  struct Case {
    const char* file;
    int games;
    QString north;
  };
  const Case cases[] = {
      {"bom_crlf.pbn", 2, QString::fromUtf8("Jos\xc3\xa9")},
      {"latin1.pbn", 1, QString::fromUtf8("Jos\xc3\xa9 M\xc3\xbcller")},
      {"cr_only.pbn", 2, "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QStringList errors = ImportFixture(c.file);
    EXPECT_TRUE(errors.isEmpty()) << Problems(errors).join('\n').toStdString();
    EXPECT_EQ(Games(), c.games);
    if (c.north != "<none>") {
      EXPECT_EQ(Column(1, "North"), c.north);
    }
    EXPECT_EQ(Column(2 - (c.games == 1), "Board"), c.games == 1 ? "1" : "2");
  }
}

// A championship's file gives a board's Board, Dealer, Vulnerable and Deal at its first
// table only; the board's other tables are its games all the same.
TEST_F(PBNReaderTest, OtherTablesOfABoardTakeItsBoardAndDeal) {
  const QStringList errors = ImportFixture("second_tables.pbn");
  EXPECT_TRUE(errors.isEmpty()) << Problems(errors).join('\n').toStdString();
  ASSERT_EQ(IDs(), (QStringList{"1", "2", "3", "4", "5", "6"}));
  for (int id = 2; id <= 6; id += 2) {
    SCOPED_TRACE(id);
    for (const char* column : {"Board", "Dealer", "Vulnerable", "Deal"})
      EXPECT_EQ(Column(id, column), Column(id - 1, column)) << column;
    EXPECT_EQ(Column(id, "Room"), "Closed");
    EXPECT_EQ(Column(id, "North"), "Novak");
  }
  EXPECT_EQ(Column(2, "Board"), "1");
  EXPECT_EQ(Column(2, "Dealer"), "N");
  EXPECT_EQ(Column(2, "Declarer"), "N");
  EXPECT_EQ(Column(2, "Contract"), "4SX");
  EXPECT_EQ(Column(4, "Vulnerable"), "NS");
  EXPECT_NE(Column(3, "Deal"), Column(1, "Deal"));
  EXPECT_TRUE(Data(1, "_HEADER").contains("A final played at two tables")) << Data(1, "_HEADER").toStdString();
}

// A game that gives no deal, neither its own nor that of its board at the table before,
// is no game any later step can use: it is left out, the games after it numbered on,
// and said once with its board. The header comments of a first game left out stay the
// file's.
TEST_F(PBNReaderTest, AGameWithoutADealIsLeftOutAndSaidOnce) {
  const QString text = QString("% Club night\n[Event \"Club\"]\n\n[Board \"1\"]\n[Deal \"%1\"]\n[Dealer \"N\"]\n\n"
                               "[Board \"2\"]\n[Contract \"4S\"]\n[Declarer \"N\"]\n{a note}\n\n"
                               "[Contract \"3NT\"]\n\n[Board \"3\"]\n[Deal \"%1\"]\n")
                           .arg(kDeal);
  QStringList lines = SplitLines(text);
  db_ = std::make_unique<TBDB>(dir_.filePath(QStringLiteral("left_out.pbn")), false);
  RecordingFeedback feedback;
  ImportPBN(lines, record_, *db_);
  EXPECT_EQ(IDs(), (QStringList{"1", "2"}));
  EXPECT_EQ(Column(1, "Board"), "1");
  EXPECT_EQ(Column(2, "Board"), "3");
  EXPECT_TRUE(Column(2, "Contract").isEmpty()) << Column(2, "Contract").toStdString();
  EXPECT_TRUE(Data(1, "_HEADER").contains("Club night")) << Data(1, "_HEADER").toStdString();
  SqlQuery q(db_->Connection);
  ASSERT_TRUE(q.Open("SELECT count(*) FROM Data WHERE ID NOT IN (SELECT ID FROM Game)"));
  EXPECT_EQ(q.Integer(0), 0);
  q.Close();
  ASSERT_EQ(feedback.texts().size(), 1) << feedback.texts().join("\n--\n").toStdString();
  EXPECT_TRUE(feedback.texts().first().endsWith("Games without a deal, not kept: 3. Their boards: ?, 2, ?"))
      << feedback.texts().first().toStdString();
}

// Games cut short keep what was read; the last, cut off in a tag before its deal, is
// nothing but its first tags and is left out, said in one problem naming its board.
TEST_F(PBNReaderTest, TruncatedGamesKeepWhatWasRead) {
  const QStringList errors = ImportFixture("truncated_game.pbn");
  EXPECT_EQ(Problems(errors),
            QStringList{"The file ends in the middle of this game, before its deal: the game is not kept.@16"});
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors.first().contains("\r\nBoard 3\r\n")) << errors.first().toStdString();
  EXPECT_TRUE(errors.first().contains("\r\n[Event \"Open tag\r\n")) << errors.first().toStdString();
  EXPECT_EQ(IDs(), (QStringList{"1", "2"}));
  EXPECT_EQ(Column(1, "Auction"), "N,1S,Pass,2S,*");
  EXPECT_EQ(Column(2, "Play"), "W,SA,S2,S3,S4,HK,H2,*");
  SqlQuery q(db_->Connection);
  ASSERT_TRUE(q.Open("SELECT count(*) FROM Data WHERE ID=3"));
  EXPECT_EQ(q.Integer(0), 0);
}

// A game whose deal was read before the cut stays, as every game read does.
TEST_F(PBNReaderTest, AGameCutAfterItsDealIsKept) {
  const QStringList errors = Import(QString("[Board \"1\"]\n[Deal \"%1\"]\n\n[Board \"2\"]\n[Deal \"%1\"]\n"
                                            "[Contract \"4S").arg(kDeal));
  EXPECT_EQ(Problems(errors), QStringList{"Missing \" in tag @6"});
  EXPECT_EQ(IDs(), (QStringList{"1", "2"}));
  EXPECT_EQ(Column(2, "Deal"), kDeal);
}

TEST_F(PBNReaderTest, GarbageNeitherCrashesNorHangs) {
  QString garbage;
  for (int k = 0; k < 2000; ++k) garbage += QChar(char16_t((k * 7919) % 0xD7FF + 1));
  const QString longLine = "[Event \"" + QString(1 << 20, 'x') + "\"]";
  QString braces;
  for (int k = 0; k < 300000; ++k) braces += "{}";
  const QString text = "[Board \"1\"]\n" + garbage + "\n" + longLine +
                       "\n[\n]\n\"\n[[[[\"\"\"]]]\n{{{{\n}}}}\n" + braces +
                       "\n[Auction \"N\"]\n= = ! $ - - -\n[Play \"S\"]\n{\n\n[OptimumPlayTable \"x\"]\n" +
                       QString(5000, '[') + "\n\n[Board \"2\"]\n[Deal \"" + kDeal + "\"]";
  Import(text);
  EXPECT_EQ(Column(1, "Event").size(), 1 << 20);
  // The blank line after the unclosed "{" ended game 1; the "[[[[" line game 2.
  EXPECT_EQ(IDs(), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(Column(3, "Deal"), kDeal);
}

// The file reader without a list of lines gives the same games, rows and problems.
TEST_F(PBNReaderTest, FileAndLinesReadAlike) {
  keepGamesWithoutDeal_ = false;
  const auto dump = [this] {
    QStringList rows;
    SqlQuery q(db_->Connection);
    for (const char* sql : {"SELECT * FROM Game ORDER BY ID", "SELECT * FROM Data ORDER BY ID, Key"}) {
      if (!q.Open(QString::fromLatin1(sql))) continue;
      for (; !q.Eof(); q.Next()) {
        QStringList cells;
        for (int c = 0; c < q.ColumnCount(); ++c) cells.append(q.LongText(c));
        rows.append(cells.join('|'));
      }
    }
    return rows;
  };
  const QStringList names = QDir(FixturePath("pbn")).entryList({"*.pbn"}, QDir::Files, QDir::Name);
  ASSERT_GE(names.size(), 9);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QStringList listErrors = ImportFixture(name);
    const QStringList listRows = dump();
    db_.reset();
    db_ = std::make_unique<TBDB>(dir_.filePath(QStringLiteral("t%1.pbn").arg(files_)), false);
    RecordingFeedback feedback;
    ASSERT_TRUE(ImportPBNFile(FixturePath("pbn/" + name), record_, *db_));
    EXPECT_EQ(dump(), listRows);
    QStringList shown = feedback.texts();
    shown.removeIf([](const QString& t) { return t.startsWith("A Contract exists"); });
    // The problems in one message, each without the file's name, which heads it once.
    if (problemsMessage_.isEmpty()) {
      EXPECT_TRUE(listErrors.isEmpty());
      EXPECT_TRUE(shown.isEmpty());
    } else {
      ASSERT_EQ(shown.size(), 1);
      EXPECT_EQ(shown[0], problemsMessage_);
      for (qsizetype k = 0; k < listErrors.size() && k < TPBNReader::MaxProblemsShown; ++k) {
        const QString& error = listErrors.at(k);
        EXPECT_TRUE(shown[0].contains(error.mid(error.indexOf("\r\n\r\n") + 4))) << k;
      }
    }
  }
  EXPECT_FALSE(ImportPBNFile(dir_.filePath("missing.pbn"), record_, *db_));
}

// Real files from other producers, when QUORBEL_CORPUS names their folder: none may
// make the reader fail, and the files meant to be correct give games without problems
// of their tag syntax.
TEST_F(PBNReaderTest, Corpus) {
  const QString folder = qEnvironmentVariable("QUORBEL_CORPUS");
  if (folder.isEmpty()) GTEST_SKIP() << "QUORBEL_CORPUS not set";
  const QFileInfoList files = QDir(folder).entryInfoList({"*.pbn"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  for (const QFileInfo& file : files) {
    SCOPED_TRACE(file.fileName().toStdString());
    QStringList lines;
    ASSERT_TRUE(LoadTextFileUTF8(lines, file.filePath()));
    const QStringList errors = ImportLines(lines);
    std::cout << file.fileName().toStdString() << ": " << Games() << " games, " << errors.size()
              << " problems\n";
    for (const QString& p : Problems(errors)) std::cout << "    " << p.toStdString() << "\n";
    if (file.fileName().contains("correct")) {
      EXPECT_GT(Games(), 0);
    }
  }
}

// A play of 49 cards or more counts as finished (the last trick claimed), a shorter one
// without its "*" gets one, however its section ends; a Play tag without cards is kept
// only for the notes and comments that follow it.
TEST_F(PBNReaderTest, PlaysStoredInTheFormTheWriterWrites) {
  QString fortyNine = "[Play \"W\"]\n";
  for (int t = 0; t < 12; ++t) fortyNine += "SA S2 S3 S4\n";
  fortyNine += "SA\n";
  const QStringList errors =
      Import(fortyNine + "[Result \"9\"]\n\n" + fortyNine + "\n" + "[Declarer \"S\"]\n[Play \"W\"]\n\n" +
             "[Declarer \"S\"]\n[Play \"W\"]\n% on the lead\n[Note \"1:first\"]\n\n" +
             "[Auction \"N\"]\nPass Pass Pass Pass\n[Note \"01:padded\"]\n[OptimumResult \"0Pass\"]\n");
  EXPECT_TRUE(errors.isEmpty()) << Problems(errors).join('\n').toStdString();
  QString cards49 = "W";
  for (int t = 0; t < 12; ++t) cards49 += ",SA,S2,S3,S4";
  cards49 += ",SA";
  EXPECT_EQ(Column(1, "Play"), cards49);
  EXPECT_EQ(Column(2, "Play"), cards49);
  EXPECT_EQ(Column(3, "Play"), "");
  EXPECT_EQ(Column(4, "Play"), "W");
  EXPECT_EQ(Data(4, "PlayNote1"), "first");
  EXPECT_EQ(Data(4, "_Play"), "\"% on the lead\"");
  EXPECT_EQ(Data(5, "Note1"), "padded");
  EXPECT_EQ(Column(5, "OptimumResult"), "Pass");
}

}  // namespace
